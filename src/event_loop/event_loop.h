#pragma once
// A thread that runs a GLib main context of its own. Commands that wait (child processes,
// HTTP transfers) attach their sources here, so any number can be in flight at once while
// the worker pool stays free for file calls.

#include <glib.h>

#include <functional>

namespace zelvanor {

class EventLoop {
 public:
  EventLoop();
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Runs `task` on the loop's thread, in the order posted.
  void post(std::function<void()> task);
  // The context the loop's thread runs; attach sources here, from that thread.
  GMainContext* context() const { return context_; }

 private:
  GMainContext* context_;
  GMainLoop* loop_;
  GThread* thread_;
};

// The loop the native commands share; started on first use and never stopped.
EventLoop& command_loop();

// Attaches a source to the loop's context and drops our reference; returns its id.
guint attach(GSource* source, GMainContext* context);

}  // namespace zelvanor
