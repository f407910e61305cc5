#pragma once
// Opening below a folder descriptor without following any symbolic link, so a link swapped
// in while a call runs cannot lead anywhere else. `rel` is relative, with no "." or ".."
// components; "" names the folder itself. Returns a descriptor or -1 with errno set (ELOOP
// when a link stood in the way).

#include <sys/types.h>

#include <string>
#include <string_view>

namespace zelvanor::host {

int open_beneath(int dir, std::string_view rel, int flags, mode_t mode = 0);

// Turns the kernel's openat2 off or on again, so the component-by-component walk that older
// kernels get can be tested here too.
void use_openat2(bool enabled);

// Splits "a/b/c" into "a/b" and "c" ("" and "c" for a single name).
std::pair<std::string_view, std::string_view> split_last(std::string_view rel);

// A descriptor closed when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

}  // namespace zelvanor::host
