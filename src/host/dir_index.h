#pragma once
// Sorted listings of the folders the page lists, kept in memory: built on the first listing,
// kept current by the file service's own changes (told synchronously, so a listing after a
// write sees it) and by an inotify watch for changes from outside (a synced folder, another
// program). A listing from a name then costs the names it returns, not the whole folder.

#include <sys/types.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zelvanor::host {

struct DirEntry {
  std::string name;
  unsigned char type;  // DT_REG, DT_DIR, DT_LNK, ...
  bool operator==(const DirEntry&) const = default;
};

// `match`, where given, is an fnmatch(3) pattern with no flags ('/' and a leading '.' are plain
// characters), read as UTF-8 whatever the user's locale: `?` is one character, ranges go by
// code point.

// The folder `dir` read now, sorted by name, only names at or after `from` that `match` keeps.
std::vector<DirEntry> list_folder(int dir, std::string_view from, const char* match = nullptr);

class DirIndex {
 public:
  // At most `max_folders` folders are kept; the one listed longest ago goes first.
  explicit DirIndex(size_t max_folders = 16);
  ~DirIndex();
  DirIndex(const DirIndex&) = delete;
  DirIndex& operator=(const DirIndex&) = delete;

  // The listing of the open folder `dir` from `from` on, of the names `match` keeps;
  // `kept_names`, where given, is set to how many names the folder holds if it is kept, else 0.
  std::vector<DirEntry> list(int dir, std::string_view from, const char* match = nullptr,
                             size_t* kept_names = nullptr);
  // Reads the open folder `dir` into the index now, as its first listing would (a start can
  // do this before the page asks).
  void keep(int dir);
  // `name` in the open folder `dir` was just created, replaced, renamed or removed.
  void note(int dir, const std::string& name);

 private:
  struct Folder;
  using Key = std::pair<dev_t, ino_t>;
  // The folder's kept listing, read in now if it is new; null when it cannot be kept. Under
  // the lock.
  Folder* kept(int dir);
  void watch_loop();
  void drop(const Key& key);
  void refresh(Folder& folder, const std::string& name);

  size_t max_folders_;
  std::mutex mutex_;
  std::map<Key, std::unique_ptr<Folder>> folders_;
  std::map<int, Key> by_watch_;
  std::atomic<size_t> count_{0};
  uint64_t clock_ = 0;
  int inotify_ = -1;
  int stop_ = -1;
  std::thread watcher_;
};

}  // namespace zelvanor::host
