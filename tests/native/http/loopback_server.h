/*
 * Runs an httplib server on a thread of its own from construction to destruction, so a test can
 * send it real requests. The constructor sets up the echo routes and the request counter, binds a
 * free port, starts the thread and returns once the server is running; the destructor stops the
 * server and joins the thread. A test adds further routes through the dereference operators.
 */
#pragma once
// An HTTP(S) server on 127.0.0.1 for the duration of one test, with an echo route
// that answers what it received (method, headers with lower-case names, body) as JSON.

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace zelvanor::testing {

class LoopbackServer {
 public:
  LoopbackServer() : LoopbackServer(std::make_unique<httplib::Server>(), "http") {}
  // Taking the server from the caller allows a subclass, such as one that speaks TLS, with the
  // scheme to match.
  LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme)
      : server_(std::move(server)), scheme_(std::move(scheme)) {
    server_->Get("/echo", echo);
    server_->Post("/echo", echo);
    // Runs before routing, so a request for an unknown path counts too; Unhandled lets routing go
    // on.
    server_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++requests_;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    // Listening blocks until stop, hence the thread. The wait below keeps a very short test from
    // calling stop before the server runs.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    server_->stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& operator*() { return *server_; }
  httplib::Server* operator->() { return server_.get(); }

  int port() const { return port_; }
  int requests() const { return requests_; }
  std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
    return scheme_ + "://" + host + ":" + std::to_string(port_) + path;
  }

  static void echo(const httplib::Request& request, httplib::Response& response) {
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) {
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // Repeated headers collapse into one entry that holds the value visited last.
      headers[lower] = value;
    }
    // httplib adds these itself on the server side.
    headers.erase("remote_addr");
    headers.erase("remote_port");
    headers.erase("local_addr");
    headers.erase("local_port");
    const nlohmann::json echoed = {{"method", request.method},
                                   {"target", request.target},
                                   {"headers", headers},
                                   {"body", request.body}};
    response.set_content(echoed.dump(), "application/json");
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  int port_ = 0;
  // Counted on the server's threads while the test reads it.
  std::atomic<int> requests_ = 0;
  std::thread thread_;
};

}  // namespace zelvanor::testing
