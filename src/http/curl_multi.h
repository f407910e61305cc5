#pragma once
// libcurl's multi interface driven by a GLib main context: every transfer of the program
// runs on the command loop's one thread, waiting on its sockets and timers, never blocking.

#include <curl/curl.h>
#include <glib.h>

#include <functional>
#include <map>

namespace zelvanor::http_detail {

class CurlMulti {
 public:
  explicit CurlMulti(GMainContext* context);
  ~CurlMulti();
  CurlMulti(const CurlMulti&) = delete;
  CurlMulti& operator=(const CurlMulti&) = delete;

  // Starts `easy`; `done` gets the transfer's result code once it has ended, after the
  // handle has left the multi handle (so it may be set up and added again). Call these on
  // the context's thread.
  void add(CURL* easy, std::function<void(CURLcode)> done);

 private:
  static int on_socket(CURL* easy, curl_socket_t socket, int what, void* self, void* socket_data);
  static int on_timer(CURLM* multi, long timeout_ms, void* self);
  static gboolean on_socket_ready(gint fd, GIOCondition condition, gpointer self);
  static gboolean on_timeout(gpointer self);
  void act(curl_socket_t socket, int events);
  void collect_finished();

  GMainContext* context_;
  CURLM* multi_;
  GSource* timer_ = nullptr;
  std::map<curl_socket_t, GSource*> sockets_;
  std::map<CURL*, std::function<void(CURLcode)>> running_;
};

// The multi handle of the command loop.
CurlMulti& command_transfers();

}  // namespace zelvanor::http_detail
