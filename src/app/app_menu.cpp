/*
 * Builds the menu bar and connects each item to what it does. setup_app_menu creates one
 * accelerator group, fills three menus through the small helpers and packs the bar into the
 * application's layout. Settings sends an event to the page through handle_menu_event, the Edit
 * items run editing commands in the web view, and the others act on the window itself. The
 * handlers keep plain pointers to the application and the window, so both must outlive the menu
 * items.
 */
#include "app/app_menu.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/app.h"

namespace zelvanor {

namespace {

// An underscore in the label marks the mnemonic letter. The menu owns the new item, so callers use
// the returned pointer without releasing it.
GtkWidget* item(GtkWidget* menu, const char* label) {
  GtkWidget* w = gtk_menu_item_new_with_mnemonic(label);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), w);
  return w;
}

void separator(GtkWidget* menu) {
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
}

// A shortcut bound through the window's accelerator group.
void bind(GtkWidget* w, GtkAccelGroup* accel, guint key, GdkModifierType mods) {
  // The key emits the same "activate" signal as a click, so one handler serves both.
  gtk_widget_add_accelerator(w, "activate", accel, key, mods, GTK_ACCEL_VISIBLE);
}

// A shortcut the web view handles itself (editing keys): shown, not bound, so the page's
// own key handling stays as it is.
void show_shortcut(GtkWidget* w, guint key, GdkModifierType mods) {
  // The child is checked before the cast, so an item with another kind of child just shows no
  // shortcut.
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(w));
  if (GTK_IS_ACCEL_LABEL(label)) gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, mods);
}

// The command pointer is stored on the item without a copy, so it must stay valid as long as the
// item does; the callers pass WebKit's string constants.
void editing_item(GtkWidget* menu, const char* label, const char* command, guint key,
                  GdkModifierType mods, host::App* app) {
  GtkWidget* w = item(menu, label);
  show_shortcut(w, key, mods);
  g_object_set_data(G_OBJECT(w), "zelvanor-command", const_cast<char*>(command));
  // The lambda captures nothing, because GTK needs a plain function pointer: the application comes
  // in as user data and the command is read back from the item. The view is asked for at the time
  // of the click.
  g_signal_connect(
      w, "activate", G_CALLBACK(+[](GtkMenuItem* mi, gpointer app) {
        auto* a = static_cast<host::App*>(app);
        auto* cmd = static_cast<const char*>(g_object_get_data(G_OBJECT(mi), "zelvanor-command"));
        webkit_web_view_execute_editing_command(a->view(), cmd);
      }),
      app);
}

// Returns the inner menu, not the title item on the bar, so that callers can append entries to it
// directly.
GtkWidget* submenu(GtkWidget* bar, const char* title) {
  GtkWidget* top = gtk_menu_item_new_with_label(title);
  GtkWidget* menu = gtk_menu_new();
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
  gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  return menu;
}

}  // namespace

std::string setup_app_menu(host::App& app) {
  GtkWindow* window = app.window();
  // Checked before a widget is created, so the error return leaves nothing to clean up.
  if (!window || !app.layout()) return "menu: the main window does not exist";
  GtkAccelGroup* accel = gtk_accel_group_new();
  gtk_window_add_accel_group(window, accel);
  GtkWidget* bar = gtk_menu_bar_new();

  GtkWidget* appmenu = submenu(bar, "Zelvanor");
  GtkWidget* settings = item(appmenu, "Settings...");
  bind(settings, accel, GDK_KEY_comma, GDK_CONTROL_MASK);
  g_signal_connect(settings, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer a) {
                     handle_menu_event(*static_cast<host::App*>(a), "app-settings");
                   }),
                   &app);
  separator(appmenu);
  GtkWidget* quit = item(appmenu, "_Quit");
  bind(quit, accel, GDK_KEY_q, GDK_CONTROL_MASK);
  // The swapped form passes the window as the first argument, which is what gtk_window_close
  // expects. Quit therefore takes the same path as Close Window.
  g_signal_connect_swapped(quit, "activate", G_CALLBACK(gtk_window_close), window);

  GtkWidget* edit = submenu(bar, "Edit");
  editing_item(edit, "_Undo", WEBKIT_EDITING_COMMAND_UNDO, GDK_KEY_z, GDK_CONTROL_MASK, &app);
  editing_item(edit, "_Redo", WEBKIT_EDITING_COMMAND_REDO, GDK_KEY_z,
               GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK), &app);
  separator(edit);
  editing_item(edit, "Cu_t", WEBKIT_EDITING_COMMAND_CUT, GDK_KEY_x, GDK_CONTROL_MASK, &app);
  editing_item(edit, "_Copy", WEBKIT_EDITING_COMMAND_COPY, GDK_KEY_c, GDK_CONTROL_MASK, &app);
  editing_item(edit, "_Paste", WEBKIT_EDITING_COMMAND_PASTE, GDK_KEY_v, GDK_CONTROL_MASK, &app);
  editing_item(edit, "Select _All", WEBKIT_EDITING_COMMAND_SELECT_ALL, GDK_KEY_a, GDK_CONTROL_MASK,
               &app);

  GtkWidget* win = submenu(bar, "Window");
  GtkWidget* minimize = item(win, "Mi_nimize");
  bind(minimize, accel, GDK_KEY_m, GDK_CONTROL_MASK);
  g_signal_connect_swapped(minimize, "activate", G_CALLBACK(gtk_window_iconify), window);
  separator(win);
  GtkWidget* close = item(win, "_Close Window");
  bind(close, accel, GDK_KEY_w, GDK_CONTROL_MASK);
  g_signal_connect_swapped(close, "activate", G_CALLBACK(gtk_window_close), window);

  // The bar keeps its natural size and takes no share of spare room.
  gtk_box_pack_start(app.layout(), bar, FALSE, FALSE, 0);
  // The window holds its own reference to the group, so the shortcuts go on working.
  g_object_unref(accel);
  return {};
}

void handle_menu_event(host::App& app, std::string_view id) {
  // The inner quotes make the payload a JSON string.
  if (id == "app-settings") app.emit("navigate", "\"/app-settings\"");
}

}  // namespace zelvanor
