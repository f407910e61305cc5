/*
 * Answers the permission operations at once and hands each notification to the executor, where the
 * libnotify call runs and then settles the page's call. Arguments are read before the task is
 * spawned, so a bad one throws out of handle and no task starts. A failed send travels as an
 * exception to the task's own catch, which rejects with its text.
 */
#include "host/services/notification_service.h"

#include <mutex>
#include <stdexcept>

#include <libnotify/notify.h>

#include "host/services/service_args.h"

namespace zelvanor::host {

namespace {

// libnotify keeps process-wide state; one caller at a time.
std::mutex notify_mutex;

void send(const std::string& app_name, const std::string& title, const std::string& body) {
  std::lock_guard lock(notify_mutex);
  // Set up on first use, with the lock held so that two workers cannot both run notify_init.
  if (!notify_is_initted() && !notify_init(app_name.c_str()))
    throw std::runtime_error("notify failed: the notification service could not be set up");
  NotifyNotification* n =
      notify_notification_new(title.c_str(), body.empty() ? nullptr : body.c_str(), nullptr);
  GError* error = nullptr;
  bool shown = notify_notification_show(n, &error);
  g_object_unref(n);
  if (!shown) {
    // The text is copied first, because error->message is freed together with the error.
    std::string cause = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw std::runtime_error("notify failed: " + cause);
  }
}

}  // namespace

void NotificationService::handle(std::string_view op, Call& call) {
  if (op == "is_permission_granted") {
    call.responder->resolve(true);
  } else if (op == "request_permission") {
    call.responder->resolve("granted");
  } else if (op == "notify") {
    std::string title = service_args::text(call, "title");
    std::string body = service_args::optional_text(call, "body").value_or("");
    // The task owns its strings and its share of the responder, so it needs neither `call` nor
    // this service once handle has returned.
    executor_.spawn([app = app_name_, title = std::move(title), body = std::move(body),
                     responder = call.responder] {
      try {
        send(app, title, body);
        responder->resolve(nullptr);
      } catch (const std::exception& e) {
        responder->reject(e.what());
      }
    });
  } else {
    call.responder->reject(call.name + " failed: unknown operation");
  }
}

}  // namespace zelvanor::host
