/*
 * Checks the text of the autostart desktop entry, how an existing entry is read as on or off, and
 * the service that writes and removes the file. The service tests work in a temporary folder and
 * send commands by name through a harness, whose reply carries a value or an error.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "harness.h"
#include "host/services/autostart_entry.h"
#include "host/services/autostart_service.h"

namespace zelvanor::host {
namespace {

using testing::TempDir;

TEST(AutostartEntry, StartsTheProgramWithoutArguments) {
  EXPECT_EQ(autostart_entry("/usr/bin/zelvanor"),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Zelvanor\n"
            "Exec=\"/usr/bin/zelvanor\"\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
}

// Two layers of escaping add up. Quoting puts a backslash before a dollar sign, double quote,
// backtick or backslash, and the desktop file format then doubles each backslash. A dollar sign
// thus gets two backslashes in front, and a single backslash becomes four. A percent sign is
// doubled because alone it would start a field code.
TEST(AutostartEntry, QuotesThePathAsOneArgument) {
  struct Case {
    std::string path, exec;
  } cases[] = {
      {"/opt/My Apps/zelvanor", R"(Exec="/opt/My Apps/zelvanor")"},
      {"/opt/$HOME/z", R"(Exec="/opt/\\$HOME/z")"},
      {"/opt/a\"b`c/z", R"(Exec="/opt/a\\"b\\`c/z")"},
      {"/opt/back\\slash/z", R"(Exec="/opt/back\\\\slash/z")"},
      {"/opt/100%/z", R"(Exec="/opt/100%%/z")"},
  };
  for (const auto& c : cases) {
    // The line breaks on both sides make the whole line match, not just a part of it.
    std::string entry = autostart_entry(c.path);
    EXPECT_NE(entry.find("\n" + c.exec + "\n"), std::string::npos) << entry;
  }
  // A line break would end the Exec line early and turn the rest of the path into a line of its
  // own.
  EXPECT_THROW(autostart_entry("/opt/new\nline/z"), std::invalid_argument);
}

// Hidden=true wins even though the same entry also says enabled. A missing enabled key counts as
// on, while text that is no desktop entry counts as off.
TEST(AutostartEntry, SessionSwitchesAreHonoured) {
  const std::string entry = autostart_entry("/usr/bin/zelvanor");
  struct Case {
    std::string text;
    bool enabled;
  } cases[] = {
      {entry, true},
      {entry + "Hidden=true\n", false},
      {"[Desktop Entry]\nType=Application\nExec=z\nX-GNOME-Autostart-enabled=false\n", false},
      {"[Desktop Entry]\nType=Application\nExec=z\n", true},
      {"not a desktop file", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(autostart_entry_enabled(c.text), c.enabled) << c.text;
}

TEST(AutostartService, EnableDisableAndAsk) {
  TempDir tmp;
  const std::string file = tmp / "config/autostart/zelvanor.desktop";
  testing::ServiceHarness service(
      std::make_unique<AutostartService>(file, "/usr/bin/zelvanor", testing::inline_executor()));

  EXPECT_EQ(service.call("is_enabled").value, false);
  EXPECT_EQ(service.call("enable").value, nullptr);  // creates the missing folders
  EXPECT_EQ(testing::read_file(file), autostart_entry("/usr/bin/zelvanor"));
  EXPECT_EQ(service.call("is_enabled").value, true);
  EXPECT_EQ(service.call("enable").value, nullptr);  // again: still one entry
  EXPECT_EQ(service.call("disable").value, nullptr);
  EXPECT_FALSE(testing::present(file));
  EXPECT_EQ(service.call("is_enabled").value, false);
  EXPECT_EQ(service.call("disable").value, nullptr);  // already off is no failure
}

// A plain file named config stands where a folder is needed, so the folders cannot be created.
TEST(AutostartService, FailuresNameTheStepAndTheCause) {
  TempDir tmp;
  testing::write_file(tmp / "config", "a file where the folder should be");
  testing::ServiceHarness service(std::make_unique<AutostartService>(
      tmp / "config/autostart/zelvanor.desktop", "/usr/bin/zelvanor", testing::inline_executor()));
  auto enable = service.call("enable");
  ASSERT_TRUE(enable.error);
  EXPECT_EQ(*enable.error,
            "enable failed: " + (tmp / "config/autostart") + ": Not a directory (os error 20)");
  // An entry that cannot be reached reads as off.
  EXPECT_EQ(service.call("is_enabled").value, false);
}

}  // namespace
}  // namespace zelvanor::host
