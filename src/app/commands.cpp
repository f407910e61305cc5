// The registered commands and their argument lists; the bodies live in their own modules.
#include "app/command_table.h"
#include "google_auth/google_auth.h"
#include "http/http_request.h"
#include "keychain/keychain.h"
#include "shell_exec/shell_exec.h"

namespace zelvanor {

namespace {

using Args = std::vector<Json>;

// An optional argument that was left out arrives as null and gives an empty map.
std::map<std::string, std::string> headers_of(const Json& value) {
  if (value.is_null()) return {};
  return value.get<std::map<std::string, std::string>>();
}

// The parsed record is dropped: this run only checks the input, so that a malformed record is
// rejected as an invalid argument. The body parses the same value again, since arguments travel as
// Json.
Json read_http_request(const Json& value) {
  parse_http_request(value);  // throws the reader's text for a malformed record
  return value;
}

// Answers with the record's JSON text, its keys in declared order.
template <class Record>
Completion<Record> record_of(Settle settle) {
  // The text is compact, without line breaks or indentation. The `replace` handler puts a
  // substitute character in place of invalid UTF-8 where dump would otherwise throw, so a record
  // holding such bytes still gets its answer.
  return {[done = std::move(settle.done)](Record record) {
            done(to_json(record).dump(-1, ' ', false,
                                      nlohmann::ordered_json::error_handler_t::replace));
          },
          std::move(settle.failed)};
}

// The indexes into `a` follow each argument list, because decode_args fills it in declared order;
// reordering a list means changing the indexes too. For run_http_get, a[0] is the URL and a[1] the
// headers, null if not given. A nullptr in third place leaves `body` empty, and the function after
// it is `start`.
const CommandDef kCommands[] = {
    {"keychain_set",
     {{"account", read_text}, {"value", read_text}},
     [](const Args& a) -> Json {
       // Nothing comes back from the call, so the page gets null as the sign of success.
       keychain_set(a[0].get<std::string>(), a[1].get<std::string>());
       return nullptr;
     }},
    {"keychain_get",
     {{"account", read_text}},
     [](const Args& a) -> Json {
       // An account without a stored value resolves to null; it is not an error.
       auto value = keychain_get(a[0].get<std::string>());
       return value ? Json(*value) : Json(nullptr);
     }},
    {"keychain_delete",
     {{"account", read_text}},
     [](const Args& a) -> Json {
       keychain_delete(a[0].get<std::string>());
       return nullptr;
     }},
    {"run_http_get",
     {{"url", read_text}, {"headers", read_text_map, true}},
     nullptr,
     [](const Args& a, Settle settle) {
       // Returns without waiting for the response; `settle` moves into the completion, which
       // answers later.
       start_http_get(a[0].get<std::string>(), headers_of(a[1]), HttpOptions{},
                      record_of<HttpResponse>(std::move(settle)));
     }},
    {"run_http_request",
     {{"req", read_http_request}},
     nullptr,
     [](const Args& a, Settle settle) {
       start_http_request(parse_http_request(a[0]), HttpOptions{},
                          record_of<HttpResponse>(std::move(settle)));
     }},
    {"run_shell_command",
     {{"command", read_text}},
     nullptr,
     [](const Args& a, Settle settle) {
       // Follows the same path as the HTTP commands, with the answer built from a ShellOutput
       // record.
       start_shell_command(a[0].get<std::string>(), ShellOptions{},
                           record_of<ShellOutput>(std::move(settle)));
     }},
    {"mint_google_access_token",
     {{"keyJson", read_text}, {"scope", read_text}},
     [](const Args& a) -> Json {
       // This runs on a worker thread, and an exception thrown here reaches run_command, which
       // rejects the call.
       return mint_google_access_token(a[0].get<std::string>(), a[1].get<std::string>());
     }},
    {"invalidate_google_token_cache",
     {{"clientEmail", read_text}, {"scope", read_text}},
     [](const Args& a) -> Json {
       invalidate_google_token_cache(a[0].get<std::string>(), a[1].get<std::string>());
       return nullptr;
     }},
};

}  // namespace

// The span points at a static table, which is what lets executor tasks refer to its entries.
std::span<const CommandDef> registered_commands() { return kCommands; }

// Ties the table to the signature that run() gives the builder as its command handler, and passes
// on false for an unknown name.
bool command_table(host::Call& call, host::Executor& executor) {
  return dispatch_command(registered_commands(), call, executor);
}

}  // namespace zelvanor
