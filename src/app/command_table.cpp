/*
 * Finds a called command by name, checks its arguments and answers through the call's responder. A
 * command with `start` is decoded and started on the caller's thread; one with `body` is decoded
 * and run in an executor task. Both paths use decode_args, so a command's code sees only a
 * complete list in declared order. A std::exception thrown by that code becomes a rejection with
 * its text.
 */
#include "app/command_table.h"

#include <exception>
#include <optional>

#include "json/json_read.h"

namespace zelvanor {

namespace {

// Registered names are 12 to 29 characters long; anything else is refused unread.
constexpr size_t kShortestName = 12;
// Both bounds are inclusive: keychain_set has 12 characters and invalidate_google_token_cache 29.
// A new command with a shorter or longer name is not found until the bounds are widened.
constexpr size_t kLongestName = 29;

// Arguments that are not an object count as having no keys. Null stands for absence only when the
// argument is optional; for a required one it goes to the reader, which decides.
Json decode_arg(const CommandDef& def, const ArgDef& arg, const Json& args) {
  std::string key(arg.key);
  const Json* value = nullptr;
  if (args.is_object()) {
    auto it = args.find(key);
    if (it != args.end()) value = &*it;
  }
  if (!value || (arg.optional && value->is_null())) {
    if (arg.optional) return nullptr;
    throw json_read::ReadError("command " + std::string(def.name) + " missing required key " + key);
  }
  return arg.read(*value);
}

// An empty result means the call has already been rejected, so the caller must return without
// answering again.
std::optional<std::vector<Json>> decode_args(const CommandDef& def, const host::Call& call) {
  std::vector<Json> decoded;
  decoded.reserve(def.args.size());
  for (const auto& arg : def.args) {
    try {
      decoded.push_back(decode_arg(def, arg, call.args));
    } catch (const std::exception& e) {
      call.responder->reject("invalid args `" + std::string(arg.key) + "` for command `" +
                             std::string(def.name) + "`: " + e.what());
      return std::nullopt;
    }
  }
  return decoded;
}

void run_command(const CommandDef& def, const host::Call& call) {
  const auto decoded = decode_args(def, call);
  if (!decoded) return;
  try {
    call.responder->resolve(def.body(*decoded));
  } catch (const std::exception& e) {
    call.responder->reject(e.what());
  } catch (...) {
    call.responder->reject("command " + std::string(def.name) + " failed");
  }
}

void start_command(const CommandDef& def, const host::Call& call) {
  const auto decoded = decode_args(def, call);
  if (!decoded) return;
  // Each callback keeps its own copy of the pointer, because the answer may come after this
  // function has returned.
  host::ResponderPtr responder = call.responder;
  try {
    def.start(*decoded,
              {[responder](std::string text) { responder->resolve_json_text(std::move(text)); },
               [responder](std::string error) { responder->reject(std::move(error)); }});
  } catch (const std::exception& e) {
    responder->reject(e.what());
  }
}

}  // namespace

Json read_text(const Json& value) { return json_read::as_string(value); }

Json read_text_map(const Json& value) { return json_read::as_string_map(value); }

bool dispatch_command(std::span<const CommandDef> commands, host::Call& call,
                      host::Executor& executor) {
  const std::string& name = call.name;
  if (name.size() < kShortestName || name.size() > kLongestName) return false;
  for (const auto& def : commands) {
    if (def.name.size() != name.size() || def.name != name) continue;
    // The task copies the call but only refers to the definition, so the command list must outlive
    // the task.
    if (def.start)
      start_command(def, call);
    else
      executor.spawn([&def, call]() { run_command(def, call); });
    // True means the call was taken, even if its arguments are rejected later.
    return true;
  }
  return false;
}

}  // namespace zelvanor
