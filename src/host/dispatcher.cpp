#include "host/dispatcher.h"

#include <exception>

namespace zelvanor::host {

namespace {
constexpr std::string_view kPluginPrefix = "plugin:";
}

Dispatcher::Dispatcher(CommandHandler commands, Executor& executor, GrantCheck granted)
    : commands_(std::move(commands)), executor_(executor), granted_(std::move(granted)) {}

void Dispatcher::add_service(std::unique_ptr<Service> service) {
  std::string key(service->name());
  services_[key] = std::move(service);
}

Service* Dispatcher::service(std::string_view name) const {
  auto it = services_.find(name);
  return it == services_.end() ? nullptr : it->second.get();
}

void Dispatcher::dispatch_message(std::string_view message, ResponderPtr responder) {
  Json parsed = Json::parse(message, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("cmd") ||
      !parsed["cmd"].is_string()) {
    responder->reject("invalid bridge message: expected {\"cmd\": text, \"args\": object}");
    return;
  }
  Call call{parsed["cmd"].get<std::string>(), Json::object(), std::move(responder)};
  if (auto it = parsed.find("args"); it != parsed.end() && !it->is_null()) call.args = *it;
  dispatch(std::move(call));
}

void Dispatcher::dispatch(Call call) {
  std::string_view name = call.name;
  try {
    if (name.starts_with(kPluginPrefix)) {
      std::string_view rest = name.substr(kPluginPrefix.size());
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
