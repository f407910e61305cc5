#pragma once
// The program's native commands, called by name from the page.

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "host/call.h"

namespace zelvanor {

using host::Json;

// Checks one argument and returns the value the body takes; throws json_read::ReadError.
using ArgReader = Json (*)(const Json& value);

Json read_text(const Json& value);
Json read_text_map(const Json& value);

struct ArgDef {
  std::string_view key;
  ArgReader read;
  bool optional = false;
};

// Decoded arguments, in declared order; an absent optional one is null.
using CommandBody = std::function<Json(const std::vector<Json>& args)>;

// The way back for a command that waits on the command loop instead of a worker thread.
struct Settle {
  std::function<void(std::string json_text)> done;
  std::function<void(std::string error)> failed;
};
// Starts the work and returns at once; throws for input it refuses before starting.
using AsyncCommandBody = std::function<void(const std::vector<Json>& args, Settle settle)>;

// Exactly one of `body` (runs on a worker thread) and `start` (runs on the caller's thread
// and must not block) is set.
struct CommandDef {
  std::string_view name;
  std::vector<ArgDef> args;
  CommandBody body;
  AsyncCommandBody start = nullptr;
};

// The eight registered commands.
std::span<const CommandDef> registered_commands();

// Starts the named command (a blocking body as a task on the executor); false when the
// name is not one of `commands` (the call is then left to the host to answer).
bool dispatch_command(std::span<const CommandDef> commands, host::Call& call,
                      host::Executor& executor);

bool command_table(host::Call& call, host::Executor& executor);

}  // namespace zelvanor
