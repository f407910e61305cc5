#include "host/services/fs_service.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "host/os_error.h"
#include "host/services/service_args.h"

namespace zelvanor::host {

namespace {

// An operation's failure with the text the page shows: "<op> failed: <path>: <cause>".
struct FsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The path itself could not be walked (a link loop, ".." below a missing folder).
struct UnwalkablePath : FsError {
  UnwalkablePath(const std::string& text, int error) : FsError(text), error(error) {}
  int error;
};

[[noreturn]] void fail(std::string_view op, const std::string& path, const std::string& cause) {
  throw FsError(std::string(op) + " failed: " + path + ": " + cause);
}

std::string printable(std::string path) {
  std::string out;
  for (char c : path) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out;
}

struct Target {
  std::string shown;  // as the page named it, joined to its base folder
  std::string real;   // canonical; what the system call gets
};

enum class Follow { all, not_last };

bool valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    bool overlong =
        (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

class FileOps {
 public:
  FileOps(const FileScope& scope, const std::string* base) : scope_(scope), base_(base) {}

  Target locate(std::string_view op, const std::string& path, Follow follow) const {
    std::string shown = path;
    if (base_ && (path.empty() || path.front() != '/'))
      shown = path.empty() ? *base_ : *base_ + "/" + path;
    if (shown.find('\0') != std::string::npos)
      fail(op, printable(shown), "path contains a NUL character");
    if (shown.empty() || shown.front() != '/')
      fail(op, shown, "path must be absolute when no base directory is given");
    int error = 0;
    auto real = follow == Follow::all ? resolve_path(shown, &error) : resolve_entry(shown, &error);
    if (!real)
      throw UnwalkablePath(std::string(op) + " failed: " + shown + ": " + os_error_text(error),
                           error);
    if (!scope_.allows(*real)) fail(op, shown, "path is not allowed by the file-access scope");
    return {std::move(shown), std::move(*real)};
  }

  bool exists(const std::string& path) const {
    Target t;
    try {
      t = locate("exists", path, Follow::all);
    } catch (const UnwalkablePath& e) {
      // Nothing exists below a missing folder.
      if (e.error == ENOENT || e.error == ENOTDIR) return false;
      throw;
    }
    struct stat st;
    if (stat(t.real.c_str(), &st) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    fail("exists", t.shown, os_error_text(errno));
  }

  void mkdir(const std::string& path, bool recursive) const {
    Target t = locate("mkdir", path, Follow::all);
    if (!recursive) {
      if (::mkdir(t.real.c_str(), 0777) != 0) fail("mkdir", t.shown, os_error_text(errno));
      return;
    }
    struct stat st;
    if (stat(t.real.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    // The canonical path has no links left in its existing part, so each prefix is a folder
    // to create or one that is there.
    for (size_t slash = 1; slash != std::string::npos;) {
      slash = t.real.find('/', slash + 1);
      std::string prefix = t.real.substr(0, slash);
      if (::mkdir(prefix.c_str(), 0777) == 0) continue;
      int error = errno;
      if (error == EEXIST && stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
      fail("mkdir", t.shown, os_error_text(error == EEXIST ? ENOTDIR : error));
    }
  }

  std::string read_text(std::string_view op, const std::string& path) const {
    Target t = locate(op, path, Follow::all);
    int fd = open(t.real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) fail(op, t.shown, os_error_text(errno));
    std::string out;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
      ssize_t n = read(fd, buf, sizeof buf);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        int error = errno;
        close(fd);
        fail(op, t.shown, os_error_text(error));
      }
      out.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    if (!valid_utf8(out)) fail(op, t.shown, "stream did not contain valid UTF-8");
    return out;
  }

  void write_text(const std::string& path, const std::string& contents) const {
    Target t = locate("write_text_file", path, Follow::all);
    int fd = open(t.real.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) fail("write_text_file", t.shown, os_error_text(errno));
    size_t done = 0;
    while (done < contents.size()) {
      ssize_t n = write(fd, contents.data() + done, contents.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        int error = errno;
        close(fd);
        fail("write_text_file", t.shown, os_error_text(error));
      }
      done += static_cast<size_t>(n);
    }
    if (close(fd) != 0) fail("write_text_file", t.shown, os_error_text(errno));
  }

  void rename(const std::string& from, const std::string& to) const {
    Target a = locate("rename", from, Follow::not_last);
    Target b = locate("rename", to, Follow::not_last);
    if (::rename(a.real.c_str(), b.real.c_str()) != 0)
      fail("rename", a.shown + " -> " + b.shown, os_error_text(errno));
  }

  void remove(const std::string& path, bool recursive) const {
    Target t = locate("remove", path, Follow::not_last);
    struct stat st;
    if (lstat(t.real.c_str(), &st) != 0) fail("remove", t.shown, os_error_text(errno));
    if (!S_ISDIR(st.st_mode)) {
      if (unlink(t.real.c_str()) != 0) fail("remove", t.shown, os_error_text(errno));
    } else if (!recursive) {
      if (rmdir(t.real.c_str()) != 0) fail("remove", t.shown, os_error_text(errno));
    } else {
      // Links inside are removed, never followed.
      std::error_code ec;
      std::filesystem::remove_all(t.real, ec);
      if (ec) fail("remove", t.shown, os_error_text(ec.value()));
    }
  }

  // Sorted by name. `from` keeps only names at or after it, so a caller can list the newest
  // part of a folder whose names begin with a date; `names_only` answers plain names.
  Json read_dir(const std::string& path, const std::string& from, bool names_only) const {
    Target t = locate("read_dir", path, Follow::all);
    DIR* dir = opendir(t.real.c_str());
    if (!dir) fail("read_dir", t.shown, os_error_text(errno));
    std::vector<std::pair<std::string, unsigned char>> entries;
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == ".." || name < from) continue;
      unsigned char type = e->d_type;
      if (type == DT_UNKNOWN) {
        struct stat st;
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
          type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
      }
      entries.emplace_back(std::move(name), type);
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end());
    Json out = Json::array();
    if (names_only) {
      for (auto& [name, type] : entries) out.push_back(std::move(name));
      return out;
    }
    for (const auto& [name, type] : entries)
      out.push_back({{"name", name},
                     {"isFile", type == DT_REG},
                     {"isDirectory", type == DT_DIR},
                     {"isSymlink", type == DT_LNK}});
    return out;
  }

 private:
  const FileScope& scope_;
  const std::string* base_;
};

}  // namespace

const std::string* base_folder(const ShellFolders& folders, std::string_view name) {
  if (name == "AppData") return &folders.app_data;
  if (name == "Home") return &folders.home;
  if (name == "Resource") return &folders.resource;
  return nullptr;
}

void FileService::handle(std::string_view op_view, Call& call) {
  using namespace service_args;
  std::string op(op_view);
  const std::string* base = nullptr;
  if (auto dir = optional_text(call, "baseDir")) {
    base = base_folder(folders_, *dir);
    if (!base)
      fail(call, "baseDir",
           "unknown variant `" + *dir + "`, expected one of `AppData`, `Home`, `Resource`");
  }
  std::function<Json(const FileOps&)> work;
  if (op == "exists") {
    work = [path = text(call, "path")](const FileOps& fs) { return Json(fs.exists(path)); };
  } else if (op == "mkdir") {
    work = [path = text(call, "path"), recursive = flag(call, "recursive")](const FileOps& fs) {
      fs.mkdir(path, recursive);
      return Json(nullptr);
    };
  } else if (op == "read_text_file") {
    work = [path = text(call, "path")](const FileOps& fs) {
      return Json(fs.read_text("read_text_file", path));
    };
  } else if (op == "read_text_files") {
    // One call for many small files; a file that cannot be read gives null in its place.
    work = [paths = text_list(call, "paths")](const FileOps& fs) {
      Json out = Json::array();
      for (const auto& path : paths) {
        try {
          out.push_back(fs.read_text("read_text_files", path));
        } catch (const FsError&) {
          out.push_back(nullptr);
        }
      }
      return out;
    };
  } else if (op == "write_text_file") {
    work = [path = text(call, "path"), contents = text(call, "contents")](const FileOps& fs) {
      fs.write_text(path, contents);
      return Json(nullptr);
    };
  } else if (op == "rename") {
    work = [from = text(call, "oldPath"), to = text(call, "newPath")](const FileOps& fs) {
      fs.rename(from, to);
      return Json(nullptr);
    };
  } else if (op == "remove") {
    work = [path = text(call, "path"), recursive = flag(call, "recursive")](const FileOps& fs) {
      fs.remove(path, recursive);
      return Json(nullptr);
    };
  } else if (op == "read_dir") {
    work = [path = text(call, "path"), from = optional_text(call, "from").value_or(""),
            names_only = flag(call, "namesOnly")](const FileOps& fs) {
      return fs.read_dir(path, from, names_only);
    };
  } else {
    call.responder->reject(call.name + " failed: unknown operation");
    return;
  }
  executor_.spawn([scope = scope_, base, work = std::move(work), responder = call.responder] {
    try {
      responder->resolve(work(FileOps(*scope, base)));
    } catch (const std::exception& e) {
      responder->reject(e.what());
    }
  });
}

}  // namespace zelvanor::host
