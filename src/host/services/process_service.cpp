#include "host/services/process_service.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/os_error.h"

namespace zelvanor::host {

std::vector<std::string> start_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    args.push_back(raw.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

void ProcessService::handle(std::string_view op, Call& call) {
  if (op != "restart") {
    call.responder->reject(call.name + " failed: unknown operation");
    return;
  }
  std::vector<std::string> args = start_arguments();
  if (args.empty()) args.push_back(executable_);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  // The path read at start, not /proc/self/exe: after an update that link names the old,
  // replaced file, and the restart has to start the installed one.
  execv(executable_.c_str(), argv.data());
  int error = errno;
  execv("/proc/self/exe", argv.data());
  call.responder->reject("restart failed: " + executable_ + ": " + os_error_text(error));
}

}  // namespace zelvanor::host
