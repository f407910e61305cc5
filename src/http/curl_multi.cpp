/*
 * Ties libcurl's multi interface to a GLib main context. libcurl tells on_socket() and on_timer()
 * what it waits for, and these turn it into GSources; when one fires, act() passes the event back
 * and then collects the transfers that ended. Nothing is locked, so all of it has to run on the
 * context's thread.
 */
#include "http/curl_multi.h"

#include <glib-unix.h>

#include <vector>

#include "event_loop/event_loop.h"

namespace zelvanor::http_detail {

CurlMulti::CurlMulti(GMainContext* context) : context_(context), multi_(curl_multi_init()) {
  curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, on_socket);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, on_timer);
  curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
}

CurlMulti::~CurlMulti() {
  for (auto& [socket, source] : sockets_) {
    g_source_destroy(source);
    g_source_unref(source);
  }
  if (timer_ != nullptr) {
    g_source_destroy(timer_);
    g_source_unref(timer_);
  }
  curl_multi_cleanup(multi_);
}

void CurlMulti::add(CURL* easy, std::function<void(CURLcode)> done) {
  // Stored first so that the failure path below can find it. If libcurl refuses the handle, `done`
  // runs inside add(), before it returns.
  running_[easy] = std::move(done);
  const CURLMcode rc = curl_multi_add_handle(multi_, easy);
  if (rc != CURLM_OK) {
    auto callback = std::move(running_[easy]);
    running_.erase(easy);
    callback(CURLE_FAILED_INIT);
  }
}

int CurlMulti::on_socket(CURL*, curl_socket_t socket, int what, void* data, void*) {
  auto* self = static_cast<CurlMulti*>(data);
  // A source is replaced, not altered, when libcurl changes its interest. The map holds its own
  // reference beside the context's, hence both destroy and unref.
  if (auto it = self->sockets_.find(socket); it != self->sockets_.end()) {
    g_source_destroy(it->second);
    g_source_unref(it->second);
    self->sockets_.erase(it);
  }
  if (what == CURL_POLL_REMOVE) return 0;
  int condition = G_IO_ERR | G_IO_HUP;
  if (what & CURL_POLL_IN) condition |= G_IO_IN;
  if (what & CURL_POLL_OUT) condition |= G_IO_OUT;
  GSource* source = g_unix_fd_source_new(socket, GIOCondition(condition));
  g_source_set_callback(source, G_SOURCE_FUNC(on_socket_ready), self, nullptr);
  g_source_attach(source, self->context_);
  self->sockets_[socket] = source;
  return 0;
}

int CurlMulti::on_timer(CURLM*, long timeout_ms, void* data) {
  auto* self = static_cast<CurlMulti*>(data);
  if (self->timer_ != nullptr) {
    g_source_destroy(self->timer_);
    g_source_unref(self->timer_);
    self->timer_ = nullptr;
  }
  // -1 means libcurl wants no timer; 0 gives a source that is due at once.
  if (timeout_ms < 0) return 0;
  self->timer_ = g_timeout_source_new(static_cast<guint>(timeout_ms));
  g_source_set_callback(self->timer_, on_timeout, self, nullptr);
  g_source_attach(self->timer_, self->context_);
  return 0;
}

gboolean CurlMulti::on_socket_ready(gint fd, GIOCondition condition, gpointer data) {
  int events = 0;
  if (condition & G_IO_IN) events |= CURL_CSELECT_IN;
  if (condition & G_IO_OUT) events |= CURL_CSELECT_OUT;
  if (condition & (G_IO_ERR | G_IO_HUP)) events |= CURL_CSELECT_ERR;
  // libcurl may replace this socket's source from inside; the source stays for it to manage.
  static_cast<CurlMulti*>(data)->act(fd, events);
  // If on_socket() destroyed this source during act(), continuing does not revive it.
  return G_SOURCE_CONTINUE;
}

gboolean CurlMulti::on_timeout(gpointer data) {
  auto* self = static_cast<CurlMulti*>(data);
  // One-shot: libcurl sets a new timer when it needs one.
  GSource* fired = self->timer_;
  // Cleared before act(): otherwise on_timer() would unref the fired source, and the unref below
  // would do so a second time.
  self->timer_ = nullptr;
  self->act(CURL_SOCKET_TIMEOUT, 0);
  if (fired != nullptr) g_source_unref(fired);
  return G_SOURCE_REMOVE;
}

void CurlMulti::act(curl_socket_t socket, int events) {
  int running = 0;
  curl_multi_socket_action(multi_, socket, events, &running);
  collect_finished();
}

void CurlMulti::collect_finished() {
  // Results are copied out first, because a message is no longer valid once its handle is removed,
  // and the callbacks below may add new transfers.
  std::vector<std::pair<CURL*, CURLcode>> finished;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg == CURLMSG_DONE)
      finished.emplace_back(message->easy_handle, message->data.result);
  }
  for (auto [easy, result] : finished) {
    curl_multi_remove_handle(multi_, easy);
    auto it = running_.find(easy);
    if (it == running_.end()) continue;
    // Taken out of the map before the call: `done` may add the same handle again, and erasing
    // afterwards would drop that new entry.
    auto done = std::move(it->second);
    running_.erase(it);
    done(result);
  }
}

CurlMulti& command_transfers() {
  static CurlMulti* multi = new CurlMulti(command_loop().context());  // lives as long as the loop
  return *multi;
}

}  // namespace zelvanor::http_detail
