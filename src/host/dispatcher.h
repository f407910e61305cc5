#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/call.h"
#include "host/service.h"

namespace zelvanor::host {

// Bounds of one bridge message, checked before it is parsed any further: a message past
// them is answered with an error, and the host goes on.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{128} << 20;
inline constexpr std::size_t kMaxMessageDepth = 256;

// Routes page calls: "plugin:SVC|OP" to the granted service, anything else to the command
// handler. Knows nothing of the web view, so it is tested on its own.
class Dispatcher {
 public:
  using GrantCheck = std::function<bool(std::string_view command)>;

  Dispatcher(CommandHandler commands, Executor& executor, GrantCheck granted);

  void add_service(std::unique_ptr<Service> service);
  Service* service(std::string_view name) const;

  // `message` is the page's JSON text {"cmd": name, "args": {...}}.
  void dispatch_message(std::string_view message, ResponderPtr responder);
  void dispatch(Call call);
  // The parsing half of dispatch_message, safe on any thread: the call, or nothing once the
  // responder has been answered with the error.
  static std::optional<Call> parse_message(std::string_view message, ResponderPtr responder);
  Executor& executor() const { return executor_; }

 private:
  CommandHandler commands_;
  Executor& executor_;
  GrantCheck granted_;
  std::map<std::string, std::unique_ptr<Service>, std::less<>> services_;
};

}  // namespace zelvanor::host
