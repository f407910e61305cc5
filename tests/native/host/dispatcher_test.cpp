/*
 * Drives bridge messages through the dispatcher and checks the reply each one gets, then tests the
 * event queue and the responder on their own. A message is parsed, then goes either to the command
 * handler or, for "plugin:" names, through the grant check to a service. Replies land in a
 * capturing responder, which the tests read as soon as the dispatch call returns. The event tests
 * share one hub between sender and listener, and there the order of emit, listen and page reset
 * decides what is delivered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/dispatcher.h"
#include "host/event_hub.h"
#include "host/services/event_service.h"
#include "support/test_host.h"

namespace zelvanor::host {
namespace {

using testing::InlineExecutor;
using Capture = testing::CapturingResponder;

// Answers as the "fs" service and returns the operation and arguments it was given, so a test can
// see how the dispatcher split "plugin:fs|read_text_file". It accepts any operation, which means a
// refusal must come from the dispatcher.
struct EchoService : Service {
  std::string_view name() const override { return "fs"; }
  void handle(std::string_view op, Call& call) override {
    call.responder->resolve(Json{{"op", op}, {"args", call.args}});
  }
};

// The dispatcher holds callbacks that use `commands_seen` and is built with `exec`, so both are
// declared before it: members are constructed in declaration order and destroyed in reverse.
struct Fixture : ::testing::Test {
  InlineExecutor exec;
  std::vector<std::string> commands_seen;
  Dispatcher dispatcher{[this](Call& c, Executor&) {
                          // Returning false tells the dispatcher that the name is unknown, which
                          // the caller sees as "Command ... not found".
                          if (c.name != "keychain_get") return false;
                          commands_seen.push_back(c.name);
                          c.responder->resolve("secret");
                          return true;
                        },
                        exec,
                        [](std::string_view cmd) {
                          // The updater is granted although no test adds such a service; that lets
                          // a call pass the grant check and reach the "service is not available"
                          // error.
                          return cmd == "plugin:fs|read_text_file" ||
                                 cmd == "plugin:updater|check" || cmd == "plugin:event|listen";
                        }};

  std::shared_ptr<Capture> send(std::string_view message) {
    auto reply = std::make_shared<Capture>();
    dispatcher.dispatch_message(message, reply);
    return reply;
  }
};

TEST_F(Fixture, RoutesCommandsAndGrantedServiceCalls) {
  dispatcher.add_service(std::make_unique<EchoService>());
  auto r = send(R"({"cmd":"plugin:fs|read_text_file","args":{"path":"a"}})");
  ASSERT_TRUE(r->value);
  EXPECT_EQ((*r->value)["op"], "read_text_file");
  EXPECT_EQ((*r->value)["args"]["path"], "a");

  auto k = send(R"({"cmd":"keychain_get","args":{"account":"x"}})");
  EXPECT_EQ(k->value, Json("secret"));
  EXPECT_EQ(commands_seen, std::vector<std::string>{"keychain_get"});
}

TEST_F(Fixture, RefusalsAndErrors) {
  dispatcher.add_service(std::make_unique<EchoService>());
  struct Case {
    const char* message;
    const char* error;
  } cases[] = {
      {R"({"cmd":"plugin:fs|write_file","args":{}})",
       "plugin:fs|write_file not allowed: window `main` has no grant for it"},
      {R"({"cmd":"plugin:fs","args":{}})",
       "plugin:fs not allowed: window `main` has no grant for it"},
      {R"({"cmd":"plugin:updater|check"})",
       "plugin:updater|check failed: the updater service is not available"},
      {R"({"cmd":"keychain_gett","args":{}})", "Command keychain_gett not found"},
      // Control characters are shown, never cut the text or hide in it.
      {R"({"cmd":"keychain_get\u0000","args":{}})", R"(Command keychain_get\u0000 not found)"},
      {R"({"cmd":"keychain_get\u0000\u001b[2Kx\u007f\ny"})",
       "Command keychain_get\\u0000\\u001b[2Kx\\u007f\ny not found"},
      // C1 controls and bidi formatting marks too; other letters stay as they are.
      {R"({"cmd":"keychain_get\u0085\u009b[2K\u0080\u009f"})",
       R"(Command keychain_get\u0085\u009b[2K\u0080\u009f not found)"},
      {R"({"cmd":"fil\u202eexe.txt\u2066\u2067\u2068\u2069\u202a\u202b\u202c\u202d"})",
       R"(Command fil\u202eexe.txt\u2066\u2067\u2068\u2069\u202a\u202b\u202c\u202d not found)"},
      {R"({"cmd":"a\u061cb\u200ec\u200fd"})", R"(Command a\u061cb\u200ec\u200fd not found)"},
      {R"({"cmd":"Grüße € \u2603 \ud83d\udd11 \u2028"})",
       "Command Grüße € \u2603 \U0001F511 \u2028 not found"},
      {R"({"cmd":"plugin:fs|write_file\u0000"})",
       R"(plugin:fs|write_file\u0000 not allowed: window `main` has no grant for it)"},
      {R"(not json)", "invalid bridge message: expected {\"cmd\": text, \"args\": object}"},
      {R"({"args":{}})", "invalid bridge message: expected {\"cmd\": text, \"args\": object}"},
  };
  for (const auto& c : cases) {
    auto r = send(c.message);
    EXPECT_EQ(r->error.value_or("<none>"), c.error) << c.message;
  }
  EXPECT_TRUE(commands_seen.empty());
}

// Arguments nested `depth` levels deep inside the message's own object.
std::string nested_args(std::size_t depth, char open = '[', char close = ']') {
  // The message's own object is level 1, so depth 255 reaches exactly the 256 allowed levels and
  // depth 256 makes 257.
  return R"({"cmd":"plugin:fs|read_text_file","args":)" + std::string(depth, open) +
         std::string(depth, close) + "}";
}

TEST_F(Fixture, DeepOrHugeMessagesAreRefusedAndTheHostGoesOn) {
  dispatcher.add_service(std::make_unique<EchoService>());
  const std::string too_deep = "invalid bridge message: nested deeper than 256 levels";
  struct Case {
    const char* name;
    std::string message;
    std::optional<std::string> error;
  };
  std::string objects = R"({"cmd":"plugin:fs|read_text_file","args":)";
  for (int i = 0; i < 300; ++i) objects += R"({"a":)";
  objects += '1';
  // 300 braces close the nested objects and one more closes the message itself.
  objects.append(301, '}');
  // The unclosed case is not valid JSON, yet it must report its depth: the limit has to apply
  // while reading, before the end of the text is reached. In the size case the argument string
  // alone fills the limit, so the text around it pushes the message over.
  const std::vector<Case> cases = {
      {"the deepest allowed", nested_args(255), std::nullopt},
      {"one level too deep", nested_args(256), too_deep},
      {"half a million arrays", nested_args(500'000), too_deep},
      {"objects", objects, too_deep},
      {"unclosed depth", std::string(500'000, '['), too_deep},
      {"over the size limit",
       R"({"cmd":"x","args":")" + std::string(kMaxMessageBytes, 'a') + R"("})",
       "invalid bridge message: larger than 128 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto reply = send(c.message);
    EXPECT_EQ(reply->error, c.error);
    // Each reply carries either a value or an error, never both and never neither.
    EXPECT_EQ(reply->value.has_value(), !c.error);
  }
  // The same dispatcher must still answer an ordinary call after all the refusals.
  EXPECT_EQ((*send(R"({"cmd":"plugin:fs|read_text_file","args":{}})")->value)["op"],
            "read_text_file");
}

// Events wait under their own name: listening to "other" releases nothing, while listening to
// "navigate" delivers what was queued, and later events go straight to the sink.
TEST(EventHub, QueuesUntilThePageListens) {
  EventHub hub;
  std::vector<std::string> delivered;
  hub.set_sink([&](const std::string& e, const std::string& p) { delivered.push_back(e + p); });
  hub.emit("navigate", "\"/app-settings\"");
  EXPECT_TRUE(delivered.empty());
  hub.listen("other");
  EXPECT_TRUE(delivered.empty());
  hub.listen("navigate");
  EXPECT_EQ(delivered, std::vector<std::string>{"navigate\"/app-settings\""});
  hub.emit("navigate", "\"/\"");
  EXPECT_EQ(delivered.size(), 2u);
  // A reload must listen again before it gets events.
  hub.page_reset();
  hub.emit("navigate", "\"/x\"");
  // The count stays at 2 because the event is queued again, not lost; the next listen delivers it.
  EXPECT_EQ(delivered.size(), 2u);
  hub.listen("navigate");
  EXPECT_EQ(delivered.back(), "navigate\"/x\"");
}

TEST(EventService, ListenThroughTheBridgeFlushesTheQueue) {
  EventHub hub;
  std::vector<std::string> delivered;
  hub.set_sink([&](const std::string& e, const std::string&) { delivered.push_back(e); });
  hub.emit("navigate", "\"/app-settings\"");
  EventService svc(hub);
  auto ok = std::make_shared<Capture>();
  Call call{"plugin:event|listen", Json{{"event", "navigate"}}, ok};
  // Calling the service directly leaves out the dispatcher and its grant check, so only the link
  // from service to hub is tested.
  svc.handle("listen", call);
  // Success is a reply holding JSON null, which differs from having no reply at all.
  EXPECT_TRUE(ok->value && ok->value->is_null());
  EXPECT_EQ(delivered, std::vector<std::string>{"navigate"});
  auto bad = std::make_shared<Capture>();
  // Without an "event" argument there is nothing to listen to, so the call must be rejected.
  Call missing{"plugin:event|listen", Json::object(), bad};
  svc.handle("listen", missing);
  EXPECT_TRUE(bad->error.has_value());
}

TEST(Responder, DroppedWithoutAnswerRejects) {
  std::optional<std::string> error;
  struct Probe : Responder {
    std::optional<std::string>* out;
    explicit Probe(std::optional<std::string>* o) : out(o) {}
    // This has to run in the most derived destructor: once the base destructor runs, virtual calls
    // no longer reach Probe's deliver_error.
    ~Probe() override { settle_if_dropped(); }

   protected:
    void deliver_value(Json) override {}
    void deliver_error(std::string e) override { *out = e; }
  };
  { Probe p(&error); }
  EXPECT_TRUE(error.has_value());
}

}  // namespace
}  // namespace zelvanor::host
