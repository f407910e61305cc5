/*
 * Runs a GLib main loop on a thread of its own and feeds it tasks from other threads. The
 * constructor makes the context and loop before starting the thread, post wraps each task in a
 * one-shot source on that context, and the destructor stops the loop through the same queue before
 * it joins and frees.
 */
#include "event_loop.h"

#include <cstdio>
#include <exception>

namespace zelvanor {

EventLoop::EventLoop()
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)), thread_(nullptr) {
  thread_ = g_thread_new(
      "command-loop",
      [](gpointer data) -> gpointer {
        auto* self = static_cast<EventLoop*>(data);
        // Makes GLib's asynchronous calls started on this thread deliver their callbacks to this
        // context instead of the global default one.
        g_main_context_push_thread_default(self->context_);
        g_main_loop_run(self->loop_);
        g_main_context_pop_thread_default(self->context_);
        return nullptr;
      },
      this);
}

EventLoop::~EventLoop() {
  // Quitting is posted, not called directly: a quit issued before g_main_loop_run has begun would
  // be lost and the join would wait forever. Tasks posted earlier still run first.
  post([this] { g_main_loop_quit(loop_); });
  g_thread_join(thread_);
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

void EventLoop::post(std::function<void()> task) {
  // Always deferred, also from the loop's own thread: a task never runs inside its caller.
  GSource* source = g_idle_source_new();
  // Idle sources start at a lower priority, where busier sources on this context could hold tasks
  // back.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        // An exception must not unwind through GLib's C frames.
        try {
          (*static_cast<std::function<void()>*>(data))();
        } catch (const std::exception& e) {
          std::fprintf(stderr, "[zelvanor] command loop task failed: %s\n", e.what());
        }
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  attach(source, context_);
}

EventLoop& command_loop() {
  static EventLoop* loop = new EventLoop();  // never destroyed: tasks may outlive main()
  return *loop;
}

guint attach(GSource* source, GMainContext* context) {
  const guint id = g_source_attach(source, context);
  // The context holds its own reference once the source is attached, so the source lives on until
  // it is removed.
  g_source_unref(source);
  return id;
}

}  // namespace zelvanor
