/*
 * Turns a call's JSON arguments into typed values, and the readers' ReadErrors into an ArgError
 * naming the key and the command. Required values are looked up with find and fail when absent;
 * optional ones go through optional_value, where absence gives nothing or the caller's fallback.
 */
#include "host/services/service_args.h"

#include "json/json_read.h"

namespace zelvanor::host::service_args {

namespace {

// The return type is the reader's own. The catch branch needs no return because fail is noreturn,
// and exceptions other than ReadError pass through unchanged.
template <typename Read>
auto read(const Call& call, const char* key, Read reader) {
  try {
    return reader();
  } catch (const json_read::ReadError& e) {
    fail(call, key, e.what());
  }
}

// The pointer leads into call.args, so it holds only while those stay alive and unchanged.
// Arguments that are not an object count as having no keys, which makes a required one missing.
const Json* find(const Call& call, const char* key) {
  if (!call.args.is_object()) return nullptr;
  auto it = call.args.find(key);
  return it == call.args.end() ? nullptr : &*it;
}

}  // namespace

void fail(const Call& call, const char* key, const std::string& cause) {
  throw ArgError("invalid args `" + std::string(key) + "` for command `" + call.name +
                 "`: " + cause);
}

std::string text(const Call& call, const char* key) {
  const Json* value = find(call, key);
  if (!value) fail(call, key, "command " + call.name + " missing required key " + key);
  return read(call, key, [&] { return json_read::as_string(*value); });
}

std::optional<Json> optional_value(const Call& call, const char* key) {
  return json_read::optional_field(call.args, key);
}

std::optional<std::string> optional_text(const Call& call, const char* key) {
  auto value = optional_value(call, key);
  if (!value) return std::nullopt;
  return read(call, key, [&] { return json_read::as_string(*value); });
}

bool flag(const Call& call, const char* key, bool fallback) {
  auto value = optional_value(call, key);
  if (!value) return fallback;
  return read(call, key, [&] { return json_read::as_bool(*value); });
}

std::vector<std::string> text_list(const Call& call, const char* key) {
  const Json* value = find(call, key);
  if (!value) fail(call, key, "command " + call.name + " missing required key " + key);
  return read(call, key, [&] {
    // Checked inside the reader, where a ReadError still gains the key and command. One item that
    // fails to read fails the whole list.
    if (!value->is_array()) json_read::fail_type(*value, "a sequence");
    std::vector<std::string> out;
    out.reserve(value->size());
    for (const auto& item : *value) out.push_back(json_read::as_string(item));
    return out;
  });
}

}  // namespace zelvanor::host::service_args
