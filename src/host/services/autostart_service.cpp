/*
 * Turns launch at login on and off by writing or removing one entry file, and reads that file to
 * report the state. handle picks the work by operation and spawns it on the executor. The file
 * functions report failure by throwing, and the spawned task turns the result into the answer or
 * the exception into a rejection.
 */
#include "host/services/autostart_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <stdexcept>

#include <glib.h>

#include "host/os_error.h"
#include "host/services/autostart_entry.h"

namespace zelvanor::host {

namespace {

[[noreturn]] void fail(const char* op, const std::string& path, const std::string& cause) {
  throw std::runtime_error(std::string(op) + " failed: " + path + ": " + cause);
}

void enable(const std::string& file, const std::string& executable) {
  // Built before the folder or file is touched, so a program path that an entry cannot hold leaves
  // an existing entry as it was.
  std::string text;
  try {
    text = autostart_entry(executable);
  } catch (const std::invalid_argument& e) {
    fail("enable", file, e.what());
  }
  std::string folder = file.substr(0, file.rfind('/'));
  if (g_mkdir_with_parents(folder.c_str(), 0755) != 0) fail("enable", folder, os_error_text(errno));
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("enable", file, os_error_text(errno));
  ssize_t written = write(fd, text.data(), text.size());
  int error = written < 0 ? errno : EIO;  // a short write of a few bytes is a failed write
  // A close error counts only after a write that did not fail, so the first error is the one
  // reported; -1 forces the mismatch tested below.
  if (close(fd) != 0 && written >= 0) written = -1, error = errno;
  if (written != static_cast<ssize_t>(text.size())) fail("enable", file, os_error_text(error));
}

void disable(const std::string& file) {
  // An entry that is already gone is the state asked for, so disabling twice succeeds.
  if (unlink(file.c_str()) != 0 && errno != ENOENT) fail("disable", file, os_error_text(errno));
}

bool is_enabled(const std::string& file) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means that part of the path is not a folder, so no entry can exist there either.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    fail("is_enabled", file, os_error_text(errno));
  }
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  // Kept before close, which may overwrite errno.
  int error = errno;
  close(fd);
  if (n < 0) fail("is_enabled", file, os_error_text(error));
  return autostart_entry_enabled(text);
}

}  // namespace

void AutostartService::handle(std::string_view op, Call& call) {
  std::function<Json()> work;
  if (op == "enable") {
    // The work reads the members through this, so the service must outlive the tasks it spawns.
    work = [this] {
      enable(entry_file_, executable_);
      return Json(nullptr);
    };
  } else if (op == "disable") {
    work = [this] {
      disable(entry_file_);
      return Json(nullptr);
    };
  } else if (op == "is_enabled") {
    work = [this] { return Json(is_enabled(entry_file_)); };
  } else {
    call.responder->reject(call.name + " failed: unknown operation");
    return;
  }
  // The task may run after handle has returned, so it holds its own copy of the responder and no
  // reference to call.
  executor_.spawn([work = std::move(work), responder = call.responder] {
    try {
      responder->resolve(work());
    } catch (const std::exception& e) {
      responder->reject(e.what());
    }
  });
}

}  // namespace zelvanor::host
