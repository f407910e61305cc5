#pragma once
// The file operations behind "plugin:fs|*", each reached through the descriptor of a granted
// folder. Failures throw FsError with the text the page shows: "<op> failed: <path>: <cause>".
// Locating and folder changes live in fs_ops.cpp, reads and listing in fs_reads.cpp, writes
// and conditional replaces in fs_writes.cpp.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/beneath.h"
#include "host/call.h"
#include "host/failure.h"
#include "host/file_scope.h"

namespace zelvanor::host {

class DirIndex;
class ListedFolders;

struct FsError : std::runtime_error {
  using std::runtime_error::runtime_error;
  FsError(const std::string& message, Failure code)
      : std::runtime_error(message), failure(std::move(code)) {}
  std::optional<Failure> failure;  // for the failures the page tells apart by a code
};

// The cause of every refusal, whatever lies at the path or beyond it.
inline constexpr const char* kNotAllowed = "path is not allowed";

// The file each folder's conditional replaces lock, left in the folder.
inline constexpr const char* kFolderLockName = ".zelvanor.lock";

struct TextFile {
  std::string path;
  std::string contents;
  bool create_new = false;  // refused when the file exists
};

// One per call; `base` is the folder relative paths count from, or null.
class FileOps {
 public:
  // `listed`, where given, hears of every large folder listed through the index.
  FileOps(const FileScope& scope, const std::string* base, DirIndex* index = nullptr,
          ListedFolders* listed = nullptr)
      : scope_(scope), base_(base), index_(index), listed_(listed) {}

  bool exists(const std::string& path);
  void mkdir(const std::string& path, bool recursive);
  std::string read_text(const char* op, const std::string& path);
  // As read_text, into the start of `buffer`, which is kept for the next file: the text read.
  std::string_view read_into(const char* op, const std::string& path, std::string& buffer);
  // JSON text of the texts in order, null in place of each file that cannot be read (or is
  // not allowed).
  std::string read_texts(const std::vector<std::string>& paths);
  // The text goes to a temporary file beside the target, which then replaces it; with
  // `create_new`, only while nothing has the target's name ("File exists", coded `exists`,
  // otherwise).
  void write_text(const std::string& path, const std::string& contents, bool create_new = false);
  // Each file replaced atomically; null for each written, else its error text, or for a coded
  // failure its failure_json.
  Json write_texts(const std::vector<TextFile>& files);
  // Replaces the file atomically only while it holds exactly `expected` (nothing: only while
  // it is missing); false, touching nothing, when it holds anything else or cannot be read.
  bool replace_text_if(const std::string& path, const std::string& contents,
                       const std::optional<std::string>& expected);
  void rename(const std::string& from, const std::string& to);
  // Watches the data folder at `path` for the writes below it (FileScope::watch); whether it
  // is there.
  bool watch_folder(const std::string& path, bool create);
  void remove(const std::string& path, bool recursive);
  // JSON text of the entries sorted by name; `from` keeps names at or after it, `match` (an
  // fnmatch pattern, or null) those it matches; `names_only` answers plain names.
  std::string read_dir(const std::string& path, const std::string& from, const char* match,
                       bool names_only);
  // Reads the folder into the index, as its first listing would; nothing without an index.
  void keep_listing(const std::string& path);
  // Leftover temporary files older than an hour in that one folder; how many went.
  size_t remove_stale_temps(const std::string& path);

 private:
  struct Target {
    std::string shown;  // as the page named it, joined to its base folder
    Anchor anchor;
    std::string path;  // normalised
  };
  struct Parent;

  Target locate(const char* op, const std::string& path, Access access);
  // The granted folder's descriptor, checked once per call.
  int root_fd(const char* op, Target& t, bool create);
  Parent open_parent(const char* op, Target& t, int flags);
  Fd open_folder(const char* op, Target& t);
  void write_one(const char* op, Target& t, const std::string& contents, bool create_new);

  const FileScope& scope_;
  const std::string* base_;
  DirIndex* index_;
  ListedFolders* listed_;
  std::mutex checked_mutex_;
  std::vector<size_t> checked_;
  std::vector<size_t> moved_;              // checked and found moved: every write of the call fails
  std::atomic<uint64_t> checked_bits_{0};  // the same, for the first 64 grants
};

}  // namespace zelvanor::host
