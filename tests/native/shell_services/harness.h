#pragma once
// Drives a service the way the bridge does, with the work run inline, in a temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "host/dispatcher.h"

namespace zelvanor::host::testing {

struct InlineExecutor : Executor {
  void spawn(std::function<void()> task) override { task(); }
};

inline InlineExecutor& inline_executor() {
  static InlineExecutor executor;
  return executor;
}

struct Reply {
  std::optional<Json> value;
  std::optional<std::string> error;
  std::optional<Json> coded;  // a coded failure, in the form the page gets it
};

class Capture : public Responder {
 public:
  ~Capture() override { settle_if_dropped(); }
  Reply reply;

 protected:
  void deliver_value(Json v) override { reply.value = std::move(v); }
  void deliver_error(std::string e) override { reply.error = std::move(e); }
  void deliver_failure(std::string e, Failure failure) override {
    reply.coded = failure_json(e, failure);
    reply.error = std::move(e);
  }
};

// Every "plugin:" call is granted: the grants are the manifest's business, tested there.
class ServiceHarness {
 public:
  explicit ServiceHarness(std::unique_ptr<Service> service)
      : dispatcher_([](Call&, Executor&) { return false; }, executor_,
                    [](std::string_view) { return true; }),
        name_(service->name()) {
    dispatcher_.add_service(std::move(service));
  }

  Reply call(const std::string& op, Json args = Json::object()) {
    auto capture = std::make_shared<Capture>();
    dispatcher_.dispatch(Call{"plugin:" + name_ + "|" + op, std::move(args), capture});
    return capture->reply;
  }

 private:
  InlineExecutor executor_;
  Dispatcher dispatcher_;
  std::string name_;
};

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zelvanor-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    // Canonical from the start, so expected paths compare as the scope sees them.
    path_ = std::filesystem::canonical(path_).string();
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
};

inline void write_file(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool present(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace zelvanor::host::testing
