#pragma once
#include <source_location>
#include <stdexcept>
#include <string>

namespace zelvanor {

// An unrecoverable failure; carries where it was raised for the hook's line.
struct Panic : std::runtime_error {
  Panic(const std::string& message, std::source_location where)
      : std::runtime_error(message), where(where) {}
  std::source_location where;
};

// Installs the process-wide hook for fatal errors (terminate and fatal signals). It prints
// "[zelvanor] C++ panic at FILE:LINE" and then hands over to the handler it replaced.
void install_fatal_hook();

// Writes the hook's line for `where` to standard error.
void report_panic_location(const char* file, unsigned line);

// Ends the process through the hook.
[[noreturn]] void panic(const std::string& message,
                        std::source_location where = std::source_location::current());

}  // namespace zelvanor
