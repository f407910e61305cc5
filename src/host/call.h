#pragma once
// One page call and the way back to the page. Shared by the bridge, the command handler
// and the services; nothing here knows of GTK.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "host/failure.h"

namespace zelvanor::host {

using Json = nlohmann::json;

// Answers one page call exactly once, from any thread. A responder dropped without an
// answer rejects the call, so the page's promise is never left unsettled.
class Responder {
 public:
  virtual ~Responder() = default;
  void resolve(Json value);
  // Resolves with a value already written as JSON text (keeps the writer's key order).
  void resolve_json_text(std::string text);
  void reject(std::string message);
  // As reject, with the code the page tells this failure apart by.
  void reject(std::string message, Failure failure);
  bool answered() const { return answered_.load(); }

 protected:
  virtual void deliver_value(Json value) = 0;
  virtual void deliver_error(std::string message) = 0;
  // A responder that sends codes on overrides this; by default the message goes alone.
  virtual void deliver_failure(std::string message, Failure) { deliver_error(std::move(message)); }
  // Parses by default; a responder that sends text on as it is overrides this.
  virtual void deliver_json_text(std::string text) { deliver_value(Json::parse(text)); }
  // Subclasses call this from their destructor.
  void settle_if_dropped();

 private:
  std::atomic<bool> answered_{false};
};

using ResponderPtr = std::shared_ptr<Responder>;

struct Call {
  std::string name;
  Json args;
  ResponderPtr responder;
};

// Runs work off the main thread.
class Executor {
 public:
  virtual ~Executor() = default;
  virtual void spawn(std::function<void()> task) = 0;
};

// Returns false when the name is not one of the handler's commands (the host then answers
// "Command {} not found").
using CommandHandler = std::function<bool(Call&, Executor&)>;

}  // namespace zelvanor::host
