#pragma once
// The text a command body fails with, for comparing against the page's texts.

#include <exception>
#include <string>

namespace zelvanor::testing {

// what() of the exception `run` throws, or "<no error>" when it returns.
template <typename Run>
std::string error_text(Run&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no error>";
}

}  // namespace zelvanor::testing
