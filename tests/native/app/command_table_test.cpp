#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "support/test_host.h"

namespace zelvanor {
namespace {

using testing::InlineExecutor;
using Capture = testing::CapturingResponder;

using host::Json;

struct Outcome {
  bool handled;
  std::shared_ptr<Capture> reply;
};

Outcome call(std::span<const CommandDef> table, std::string name, Json args) {
  InlineExecutor exec;
  auto reply = std::make_shared<Capture>();
  host::Call c{std::move(name), std::move(args), reply};
  bool handled = dispatch_command(table, c, exec);
  return {handled, reply};
}

std::vector<CommandDef> test_table(std::vector<std::string>* seen = nullptr) {
  return {
      {"keychain_set",
       {{"account", read_text}, {"value", read_text}},
       [seen](const std::vector<Json>& a) -> Json {
         if (seen) seen->push_back(a[0].get<std::string>() + "=" + a[1].get<std::string>());
         return nullptr;
       }},
      {"run_http_get",
       {{"url", read_text}, {"headers", read_text_map, true}},
       [](const std::vector<Json>& a) -> Json {
         return Json{{"url", a[0]}, {"headers", a[1]}};
       }},
      {"run_shell_command",
       {{"command", read_text}},
       [](const std::vector<Json>& a) -> Json {
         throw std::runtime_error("Shell failed: " + a[0].get<std::string>());
       }},
  };
}

TEST(CommandTable, MatchesWholeCaseSensitiveNamesOnly) {
  auto table = test_table();
  struct Case {
    std::string name;
    bool handled;
  } cases[] = {
      {"keychain_set", true},        {"Keychain_set", false},
      {"keychain_set ", false},      {"keychain_se", false},
      {"run_http_get", true},        {"run_http", false},
      {std::string(30, 'a'), false}, {"", false},
  };
  for (const auto& c : cases) {
    auto out = call(table, c.name, Json::object({{"account", "a"}, {"value", "v"}, {"url", "u"}}));
    EXPECT_EQ(out.handled, c.handled) << c.name;
    if (!c.handled) {
      EXPECT_FALSE(out.reply->answered()) << c.name;
    }
  }
}

TEST(CommandTable, RegisteredNamesAreAllDispatchable) {
  std::vector<std::string> names;
  for (const auto& def : registered_commands()) names.emplace_back(def.name);
  EXPECT_EQ(names, (std::vector<std::string>{"keychain_set", "keychain_get", "keychain_delete",
                                             "run_http_get", "run_http_request",
                                             "run_shell_command", "mint_google_access_token",
                                             "invalidate_google_token_cache"}));
  for (const auto& name : names) {
    EXPECT_GE(name.size(), 12u);
    EXPECT_LE(name.size(), 29u);
  }
}

TEST(CommandTable, ArgumentErrorsUseTheReaderTexts) {
  std::vector<std::string> seen;
  auto table = test_table(&seen);
  struct Case {
    std::string name;
    Json args;
    std::string error;
  } cases[] = {
      {"keychain_set", Json::object(),
       "invalid args `account` for command `keychain_set`: command keychain_set missing required "
       "key account"},
      {"keychain_set",
       {{"account", "a"}, {"value", 5}},
       "invalid args `value` for command `keychain_set`: invalid type: integer `5`, expected a "
       "string"},
      {"keychain_set",
       {{"account", nullptr}, {"value", "v"}},
       "invalid args `account` for command `keychain_set`: invalid type: null, expected a string"},
      {"keychain_set",
       {{"account", true}, {"value", 1.5}},
       "invalid args `account` for command `keychain_set`: invalid type: boolean `true`, expected "
       "a string"},
      {"keychain_set",
       {{"account", "a"}, {"value", Json::array()}},
       "invalid args `value` for command `keychain_set`: invalid type: sequence, expected a "
       "string"},
      {"run_http_get",
       {{"url", "u"}, {"headers", {{"A", 1}}}},
       "invalid args `headers` for command `run_http_get`: invalid type: integer `1`, expected a "
       "string"},
      {"run_http_get",
       {{"url", "u"}, {"headers", "x"}},
       "invalid args `headers` for command `run_http_get`: invalid type: string \"x\", expected a "
       "map"},
  };
  for (const auto& c : cases) {
    auto out = call(table, c.name, c.args);
    ASSERT_TRUE(out.handled);
    EXPECT_EQ(out.reply->error.value_or("<none>"), c.error) << c.args.dump();
  }
  EXPECT_TRUE(seen.empty()) << "a body ran despite bad arguments";
}

TEST(CommandTable, OptionalArgumentAbsentOrNullReadsAsNone) {
  auto table = test_table();
  for (Json args : {Json{{"url", "u"}}, Json{{"url", "u"}, {"headers", nullptr}}}) {
    auto out = call(table, "run_http_get", args);
    ASSERT_TRUE(out.reply->value.has_value()) << args.dump();
    EXPECT_TRUE((*out.reply->value)["headers"].is_null());
  }
  auto out = call(table, "run_http_get", {{"url", "u"}, {"headers", {{"A", "b"}}}});
  EXPECT_EQ((*out.reply->value)["headers"], (Json{{"A", "b"}}));
}

TEST(CommandTable, BodyFailureAndSuccessAreAnsweredOnce) {
  std::vector<std::string> seen;
  auto table = test_table(&seen);
  auto failed = call(table, "run_shell_command", {{"command", "x"}});
  EXPECT_EQ(failed.reply->error, "Shell failed: x");
  auto ok = call(table, "keychain_set", {{"account", "a"}, {"value", "v"}});
  ASSERT_TRUE(ok.reply->value.has_value());
  EXPECT_TRUE(ok.reply->value->is_null());
  EXPECT_EQ(seen, std::vector<std::string>{"a=v"});
}

TEST(CommandTable, TasksRunOnTheExecutorNotInTheHandler) {
  struct Deferred : host::Executor {
    std::vector<std::function<void()>> tasks;
    void spawn(std::function<void()> t) override { tasks.push_back(std::move(t)); }
  } exec;
  auto table = test_table();
  auto first = std::make_shared<Capture>();
  auto second = std::make_shared<Capture>();
  host::Call a{"run_http_get", {{"url", "1"}}, first};
  host::Call b{"run_http_get", {{"url", "2"}}, second};
  ASSERT_TRUE(dispatch_command(table, a, exec));
  ASSERT_TRUE(dispatch_command(table, b, exec));
  EXPECT_FALSE(first->answered());
  // The later call may finish first.
  exec.tasks[1]();
  EXPECT_TRUE(second->answered());
  EXPECT_FALSE(first->answered());
  exec.tasks[0]();
  EXPECT_EQ((*first->value)["url"], "1");
}

}  // namespace
}  // namespace zelvanor
