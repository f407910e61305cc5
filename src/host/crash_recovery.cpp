/*
 * Watches a web view for the end of its web process and decides between reloading the page and
 * asking the user. on_terminated compares the time with the previous termination kept in Recovery;
 * a repeat packs a Question and hands it to the main loop, where ask_or_quit shows the dialog and
 * on_answer acts on the reply and frees the Question.
 */
#include "host/crash_recovery.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/services/locale_tag.h"

namespace zelvanor::host {

namespace {

// In microseconds, the unit of g_get_monotonic_time. The comparison is strict: a gap of 59 s
// counts as a repeat, one of exactly 60 s does not.
constexpr gint64 kRepeatWindowUs = 60 * G_USEC_PER_SEC;

struct Texts {
  const char* title;
  const char* detail;
  const char* quit;
  const char* reload;
};

const Texts& texts() {
  static const Texts english{
      "The page of Zelvanor stopped again",
      "The part of Zelvanor that shows its window ended unexpectedly twice within a minute. "
      "Your saved data is not affected. You can quit now or try to reload the page once more.",
      "_Quit", "_Reload"};
  static const Texts german{
      "Die Seite von Zelvanor wurde erneut beendet",
      "Der Teil von Zelvanor, der das Fenster anzeigt, wurde innerhalb einer Minute zweimal "
      "unerwartet beendet. Ihre gespeicherten Daten sind nicht betroffen. Sie können Zelvanor "
      "jetzt beenden oder versuchen, die Seite noch einmal zu laden.",
      "_Beenden", "_Neu laden"};
  // The variables go in by POSIX precedence, LC_ALL first. With no tag, or one that does not start
  // with "de", the texts are English.
  const auto tag = locale_from_environment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                           std::getenv("LANG"));
  return tag && tag->starts_with("de") ? german : english;
}

const char* reason_text(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "exceeded the memory limit";
    default:
      return "was ended";
  }
}

// Owned by the signal connection. A last_termination of 0 means no termination has been seen yet.
struct Recovery {
  GtkWindow* window;
  gint64 last_termination = 0;
};

struct Question {
  Recovery* state;
  WebKitWebView* view;  // a reference held until the answer
};

void on_answer(GtkDialog* dialog, int response, gpointer data) {
  auto* q = static_cast<Question*>(data);
  gtk_widget_destroy(GTK_WIDGET(dialog));
  // Closing the dialog without a button sends another response code and so quits, as the quit
  // button does.
  if (response == GTK_RESPONSE_REJECT)
    webkit_web_view_reload(q->view);
  else
    gtk_widget_destroy(GTK_WIDGET(q->state->window));
  // Destroying the window takes the view with it; this reference has kept the object valid until
  // now.
  g_object_unref(q->view);
  delete q;
}

// Runs from the main loop, not inside the view's signal: quitting destroys the window and
// the view with it, which must not happen while the view is still emitting.
gboolean ask_or_quit(gpointer data) {
  auto* q = static_cast<Question*>(data);
  const Texts& t = texts();
  GtkWidget* dialog = gtk_message_dialog_new(q->state->window, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_NONE, "%s", t.title);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", t.detail);
  gtk_window_set_title(GTK_WINDOW(dialog), t.title);
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), t.reload, GTK_RESPONSE_REJECT, t.quit,
                         GTK_RESPONSE_CLOSE, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
  g_signal_connect(dialog, "response", G_CALLBACK(on_answer), q);
  gtk_widget_show(dialog);
  // Makes the idle callback run once; otherwise another dialog would open on the next idle turn.
  return G_SOURCE_REMOVE;
}

void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* state = static_cast<Recovery*>(data);
  std::fprintf(stderr, "[zelvanor] the web process %s\n", reason_text(reason));
  // Ended on purpose by the host itself (on quit): nothing to recover.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  const gint64 now = g_get_monotonic_time();
  // Without the test for 0, a first crash within a minute of the clock's start would pass for a
  // repeat.
  const bool again =
      state->last_termination != 0 && now - state->last_termination < kRepeatWindowUs;
  // Stored on a repeat too, so the gap runs from the latest termination: with ends at 10 s, 40 s
  // and 95 s, the second (30 s) and the third (55 s) both ask.
  state->last_termination = now;
  if (again)
    g_idle_add(ask_or_quit, new Question{state, WEBKIT_WEB_VIEW(g_object_ref(view))});
  else
    webkit_web_view_reload(view);
}

}  // namespace

void install_crash_recovery(WebKitWebView* view, GtkWindow* window) {
  g_signal_connect_data(
      view, "web-process-terminated", G_CALLBACK(on_terminated), new Recovery{window},
      [](gpointer p, GClosure*) { delete static_cast<Recovery*>(p); }, GConnectFlags(0));
}

}  // namespace zelvanor::host
