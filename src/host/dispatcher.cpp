/*
 * Turns a page's message into a Call and routes it by name. dispatch_message parses and, if that
 * yields a call, passes it to dispatch, which picks a service for a plugin name and the command
 * handler otherwise. Messages that cannot be parsed or routed are answered through the responder,
 * and so are standard exceptions thrown on the way.
 */
#include "host/dispatcher.h"

#include <exception>
#include <optional>

namespace zelvanor::host {

namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

// Parses a bridge message, refusing nesting past the limit while parsing: deeper parts are
// never built, so nothing later can recurse through them.
std::optional<Json> parse_bounded(std::string_view message) {
  // Tells a message nested too deep from malformed text, since both leave a discarded or partial
  // value.
  bool too_deep = false;
  Json parsed = Json::parse(
      message,
      [&](int depth, Json::parse_event_t event, Json&) {
        // The parser counts the outermost value as depth 0, so 256 nested levels pass (depths 0 to
        // 255) and the 257th sets the flag.
        if (depth >= static_cast<int>(kMaxMessageDepth) &&
            (event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start))
          too_deep = true;
        return !too_deep;
      },
      false);
  if (too_deep) return std::nullopt;
  return parsed;
}

}  // namespace

Dispatcher::Dispatcher(CommandHandler commands, Executor& executor, GrantCheck granted)
    : commands_(std::move(commands)), executor_(executor), granted_(std::move(granted)) {}

void Dispatcher::add_service(std::unique_ptr<Service> service) {
  // The key is copied out before the service is moved. A second service of the same name replaces
  // the first.
  std::string key(service->name());
  services_[key] = std::move(service);
}

Service* Dispatcher::service(std::string_view name) const {
  auto it = services_.find(name);
  return it == services_.end() ? nullptr : it->second.get();
}

std::optional<Call> Dispatcher::parse_message(std::string_view message, ResponderPtr responder) {
  if (message.size() > kMaxMessageBytes) {
    responder->reject("invalid bridge message: larger than " +
                      std::to_string(kMaxMessageBytes >> 20) + " MiB");
    return std::nullopt;
  }
  std::optional<Json> bounded = parse_bounded(message);
  if (!bounded) {
    responder->reject("invalid bridge message: nested deeper than " +
                      std::to_string(kMaxMessageDepth) + " levels");
    return std::nullopt;
  }
  Json& parsed = *bounded;
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("cmd") ||
      !parsed["cmd"].is_string()) {
    responder->reject("invalid bridge message: expected {\"cmd\": text, \"args\": object}");
    return std::nullopt;
  }
  // The responder is moved only here, after the last rejection that needs it.
  Call call{parsed["cmd"].get<std::string>(), Json::object(), std::move(responder)};
  // Missing or null args leave the empty object; a value of another type is passed on unchecked,
  // so handlers must test it.
  if (auto it = parsed.find("args"); it != parsed.end() && !it->is_null())
    call.args = std::move(*it);
  return call;
}

void Dispatcher::dispatch_message(std::string_view message, ResponderPtr responder) {
  if (auto call = parse_message(message, std::move(responder))) dispatch(std::move(*call));
}

void Dispatcher::dispatch(Call call) {
  std::string_view name = call.name;
  try {
    if (name.starts_with(kPluginPrefix)) {
      std::string_view rest = name.substr(kPluginPrefix.size());
      // For "plugin:a|bc", rest is "a|bc" and bar is 1: service "a" gets operation "bc", while the
      // grant check sees the full name.
      auto bar = rest.find('|');
      if (bar == std::string_view::npos || !granted_(name)) {
        call.responder->reject(call.name + " not allowed: window `main` has no grant for it");
        return;
      }
      Service* svc = service(rest.substr(0, bar));
      if (!svc) {
        call.responder->reject(call.name + " failed: the " + std::string(rest.substr(0, bar)) +
                               " service is not available");
        return;
      }
      svc->handle(rest.substr(bar + 1), call);
      return;
    }
    if (!commands_(call, executor_)) call.responder->reject("Command " + call.name + " not found");
  } catch (const std::exception& e) {
    call.responder->reject(e.what());
  }
}

}  // namespace zelvanor::host
