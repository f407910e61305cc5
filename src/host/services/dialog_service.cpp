/*
 * Turns page calls into native GTK dialogs. Arguments are read and checked before a widget is
 * built; the dialog is then shown and the method returns, so the answer comes later, from the
 * response signal. A file chooser carries its state to that signal in a heap record, and its picks
 * enter the scope on the executor before the page gets them. A message box answers straight from
 * its signal with true or false.
 */
#include "host/services/dialog_service.h"

#include <cctype>
#include <vector>

#include "host/services/service_args.h"
#include "json/json_read.h"

namespace zelvanor::host {

namespace {

struct Filter {
  std::string name;
  std::vector<std::string> extensions;
};

// An absent argument gives no filters. A ReadError raised anywhere in the loop is caught here and
// reported against `filters` as a whole.
std::vector<Filter> read_filters(const Call& call) {
  std::vector<Filter> out;
  auto value = service_args::optional_value(call, "filters");
  if (!value) return out;
  try {
    if (!value->is_array()) json_read::fail_type(*value, "a sequence");
    for (const auto& item : *value) {
      if (!item.is_object()) json_read::fail_type(item, "struct DialogFilter");
      Filter f;
      f.name = json_read::as_string(item.value("name", Json()));
      const Json& exts = item.contains("extensions") ? item["extensions"] : Json::array();
      if (!exts.is_array()) json_read::fail_type(exts, "a sequence");
      for (const auto& e : exts) f.extensions.push_back(json_read::as_string(e));
      out.push_back(std::move(f));
    }
  } catch (const json_read::ReadError& e) {
    service_args::fail(call, "filters", e.what());
  }
  return out;
}

// What the response handler needs after open_chooser has returned. The handler owns this record
// and the chooser reference in it, and releases both; the scope is shared so that the task it
// spawns can outlive them.
struct PendingChooser {
  ResponderPtr responder;
  Executor* executor;
  std::shared_ptr<FileScope> scope;
  GtkFileChooserNative* chooser;
  bool save, directory, multiple, recursive;
};

void on_chooser_response(GtkNativeDialog*, int response, gpointer data) {
  auto* p = static_cast<PendingChooser*>(data);
  std::vector<std::string> picked;
  // Any response but ACCEPT leaves `picked` empty, which the page sees as null.
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(p->chooser));
    for (GSList* n = names; n; n = n->next) {
      picked.emplace_back(static_cast<char*>(n->data));
      // GTK hands over both the strings and the list, so each name is copied and then freed.
      g_free(n->data);
    }
    g_slist_free(names);
  }
  g_object_unref(p->chooser);
  // `recursive` counts only together with `directory`: a file pick with it set still gets
  // GrantKind::file.
  GrantKind kind = !p->directory  ? GrantKind::file
                   : p->recursive ? GrantKind::tree
                                  : GrantKind::folder;
  bool as_list = p->multiple && !p->save;
  // Resolving the picks touches the file system: off the main thread.
  p->executor->spawn(
      [scope = p->scope, responder = p->responder, picked = std::move(picked), kind, as_list] {
        for (const auto& path : picked) scope->add_pick(path, kind);
        if (picked.empty())
          responder->resolve(nullptr);
        else
          responder->resolve(as_list ? Json(picked) : Json(picked.front()));
      });
  delete p;
}

}  // namespace

// Letters become two-case sets, and glob characters such as `*` become one-character sets so that
// they match literally: "7z" gives "*.7[zZ]" and "a*" gives "*.[aA][*]".
std::string extension_glob(std::string_view extension) {
  std::string out = "*.";
  for (char c : extension) {
    auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      out += '[';
      out += static_cast<char>(std::tolower(u));
      out += static_cast<char>(std::toupper(u));
      out += ']';
    } else if (c == '[' || c == ']' || c == '*' || c == '?' || c == '\\') {
      out += '[';
      out += c;
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

void DialogService::handle(std::string_view op, Call& call) {
  if (op == "open") {
    open_chooser(call, false);
  } else if (op == "save") {
    open_chooser(call, true);
  } else if (op == "message") {
    message(call);
  } else {
    call.responder->reject(call.name + " failed: unknown operation");
  }
}

void DialogService::open_chooser(Call& call, bool save) {
  using namespace service_args;
  auto title = optional_text(call, "title");
  auto default_path = optional_text(call, "defaultPath");
  auto filters = read_filters(call);
  bool directory = !save && flag(call, "directory");
  bool multiple = !save && flag(call, "multiple");
  bool recursive = flag(call, "recursive");

  GtkFileChooserAction action = save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                            : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      title ? title->c_str() : nullptr, host_.window, action, nullptr, nullptr);
  auto* fc = GTK_FILE_CHOOSER(chooser);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_file_chooser_set_select_multiple(fc, multiple);
  gtk_file_chooser_set_local_only(fc, TRUE);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
  for (const auto& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const auto& ext : f.extensions)
      gtk_file_filter_add_pattern(filter, extension_glob(ext).c_str());
    gtk_file_chooser_add_filter(fc, filter);
  }
  if (default_path && !default_path->empty()) {
    const std::string& path = *default_path;
    if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) {
      gtk_file_chooser_set_current_folder(fc, path.c_str());
    } else if (save) {
      // A path that is no existing folder is split at its last slash: "/home/a.txt" gives folder
      // "/home" and name "a.txt". For "/a.txt" the slash is at 0, so one character is kept and the
      // folder is "/". Without a slash, npos + 1 wraps to 0 and the whole text is the name.
      size_t slash = path.rfind('/');
      if (slash != std::string::npos)
        gtk_file_chooser_set_current_folder(fc, path.substr(0, slash ? slash : 1).c_str());
      gtk_file_chooser_set_current_name(fc, path.substr(slash + 1).c_str());
    } else {
      gtk_file_chooser_set_filename(fc, path.c_str());
    }
  }
  // Ownership passes to the handler, which deletes the record on the response. It holds its own
  // copy of the responder, since `call` is only borrowed for this method.
  auto* pending = new PendingChooser{call.responder, host_.executor, scope_,   chooser,
                                     save,           directory,      multiple, recursive};
  g_signal_connect(chooser, "response", G_CALLBACK(on_chooser_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void DialogService::message(Call& call) {
  using namespace service_args;
  std::string text = service_args::text(call, "message");
  auto title = optional_text(call, "title");
  std::string kind = optional_text(call, "kind").value_or("info");
  std::string buttons = optional_text(call, "buttons").value_or("Ok");
  GtkMessageType type = kind == "info"      ? GTK_MESSAGE_INFO
                        : kind == "warning" ? GTK_MESSAGE_WARNING
                        : kind == "error"   ? GTK_MESSAGE_ERROR
                                            : GTK_MESSAGE_OTHER;
  // GTK_MESSAGE_OTHER is the mark of an unrecognised `kind` here, refused before a box is built.
  if (type == GTK_MESSAGE_OTHER)
    fail(call, "kind",
         "unknown variant `" + kind + "`, expected one of `info`, `warning`, `error`");
  if (buttons != "Ok" && buttons != "OkCancel")
    fail(call, "buttons", "unknown variant `" + buttons + "`, expected one of `Ok`, `OkCancel`");

  // The text goes in through "%s" because GTK reads this argument as a printf format: a message
  // such as "100% done" would otherwise be misread.
  GtkWidget* dialog = gtk_message_dialog_new(
      host_.window, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
      buttons == "Ok" ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s", text.c_str());
  if (title) gtk_window_set_title(GTK_WINDOW(dialog), title->c_str());
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  // Only OK confirms; Cancel, Escape and closing the box do not.
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkDialog* d, int response, gpointer data) {
        (*static_cast<ResponderPtr*>(data))->resolve(response == GTK_RESPONSE_OK);
        // Destroying the dialog drops its signal closure, whose notifier deletes the heap copy of
        // the responder.
        gtk_widget_destroy(GTK_WIDGET(d));
      }),
      new ResponderPtr(call.responder),
      [](gpointer data, GClosure*) { delete static_cast<ResponderPtr*>(data); }, GConnectFlags(0));
  gtk_widget_show(dialog);
}

}  // namespace zelvanor::host
