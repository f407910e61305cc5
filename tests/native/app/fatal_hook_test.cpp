#include <gtest/gtest.h>

#include <csignal>

#include "app/fatal_hook.h"

namespace zelvanor {
namespace {

// The hook prints exactly one line naming file and line, then the standard report follows.
TEST(FatalHookDeathTest, PanicPrintsOneLineWithFileAndLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  int line = 0;
  EXPECT_DEATH(
      {
        install_fatal_hook();
        line = __LINE__ + 1;
        panic("boom");
      },
      "^\\[zelvanor\\] C\\+\\+ panic at [^\n]*fatal_hook_test\\.cpp:[0-9]+\n"
      "terminate called after throwing an instance of 'zelvanor::Panic'\n  what\\(\\):  boom");
  (void)line;
}

// Under AddressSanitizer the signal goes on to its handler, whose report follows the line.
#ifdef __SANITIZE_ADDRESS__
#define AFTER_THE_LINE "(AddressSanitizer:DEADLYSIGNAL\n.*)?$"
#else
#define AFTER_THE_LINE "$"
#endif

TEST(FatalHookDeathTest, FatalSignalPrintsTheLineOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        install_fatal_hook();
        std::raise(SIGSEGV);
      },
      "^\\[zelvanor\\] C\\+\\+ panic at signal SIGSEGV:0\n" AFTER_THE_LINE);
}

}  // namespace
}  // namespace zelvanor
