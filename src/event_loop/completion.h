#pragma once
// How a command that runs on the event loop hands back its result: exactly one of the two
// callbacks is called, on the loop's thread.

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>

namespace zelvanor {

template <class T>
struct Completion {
  std::function<void(T)> done;
  std::function<void(std::string)> failed;
};

// Starts an asynchronous command and blocks until it settles; a failure is thrown as
// `Error` with its text. For callers that have a thread to spare (tests, tools).
template <class Error, class T, class Start>
T wait_for(Start&& start) {
  auto promise = std::make_shared<std::promise<std::pair<T, std::optional<std::string>>>>();
  auto future = promise->get_future();
  std::forward<Start>(start)(Completion<T>{[promise](T value) {
                                             promise->set_value({std::move(value), std::nullopt});
                                           },
                                           [promise](std::string error) {
                                             promise->set_value({T{}, std::move(error)});
                                           }});
  auto [value, error] = future.get();
  if (error) throw Error(*error);
  return std::move(value);
}

}  // namespace zelvanor
