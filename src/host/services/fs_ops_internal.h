#pragma once
// Pieces the files of FileOps share (fs_ops.cpp, fs_reads.cpp, fs_writes.cpp); nothing else
// includes this.

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "host/beneath.h"
#include "host/os_error.h"
#include "host/services/fs_ops.h"

namespace zelvanor::host {

struct FileOps::Parent {
  Fd fd;
  std::string name;
};

namespace fs_detail {

// "<op> failed: <path>: <cause>", the form of every failure of the file service.
inline FsError error_at(std::string_view op, const std::string& path, const std::string& cause,
                        std::optional<Failure> code = std::nullopt) {
  std::string message = std::string(op) + " failed: " + path + ": " + cause;
  return code ? FsError(message, std::move(*code)) : FsError(message);
}

[[noreturn]] inline void fail(std::string_view op, const std::string& path,
                              const std::string& cause) {
  throw error_at(op, path, cause);
}

// A link met below a granted folder is never followed: refused like any path outside.
inline std::string cause_of(int error) {
  return error == ELOOP || error == EXDEV ? kNotAllowed : os_error_text(error);
}

[[noreturn]] inline void fail_errno(std::string_view op, const std::string& path, int error) {
  fail(op, path, cause_of(error));
}

// Reads what `fd` holds into the start of `buffer`, which only grows (so the next file's read
// neither allocates nor clears it again); false with errno set on a failure.
inline bool read_all(int fd, std::string& buffer, size_t& size) {
  if (buffer.size() < 4096) buffer.resize(4096);
  size = 0;
  for (;;) {
    if (size == buffer.size()) buffer.resize(buffer.size() * 2);
    ssize_t n = read(fd, buffer.data() + size, buffer.size() - size);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    size += static_cast<size_t>(n);
  }
}

}  // namespace fs_detail

}  // namespace zelvanor::host
