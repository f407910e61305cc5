#include "host/dir_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <locale.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "host/beneath.h"
#include "host/sorted_names.h"

namespace zelvanor::host {

namespace {

constexpr uint32_t kWatchMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

unsigned char type_at(int dir, const char* name, bool* present) {
  struct stat st;
  *present = fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!*present) return DT_UNKNOWN;
  return static_cast<unsigned char>(IFTODT(st.st_mode));
}

template <typename Visit>
bool read_folder(int dir, Visit visit) {
  int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* listing = fdopendir(fd);
  if (!listing) {
    close(fd);
    return false;
  }
  while (dirent* e = readdir(listing)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN) {
      bool present;
      type = type_at(dir, e->d_name, &present);
      if (!present) continue;
    }
    visit(name, type);
  }
  closedir(listing);
  return true;
}

// The C locale reads bytes, C.UTF-8 characters; for an ASCII pattern and name both answer
// the same, and the C locale without turning both into wide characters for each name (a
// quarter of the time).
struct MatchLocales {
  locale_t bytes = newlocale(LC_ALL_MASK, "C", nullptr);
  locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
};

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// The names a pattern keeps, on the calling thread; every name without a pattern.
class NameMatch {
 public:
  explicit NameMatch(const char* pattern)
      : pattern_(pattern), ascii_pattern_(pattern && is_ascii(pattern)) {
    if (pattern_) previous_ = uselocale(nullptr);
  }
  ~NameMatch() {
    if (pattern_) uselocale(previous_);
  }
  NameMatch(const NameMatch&) = delete;
  NameMatch& operator=(const NameMatch&) = delete;

  bool keeps(std::string_view name) {
    if (!pattern_) return true;
    // A folder's names are at most NAME_MAX bytes; fnmatch needs one ending in NUL.
    char text[NAME_MAX + 1];
    if (name.size() > NAME_MAX) return false;
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    static const MatchLocales locales;
    locale_t wanted = ascii_pattern_ && is_ascii(name) ? locales.bytes : locales.utf8;
    if (!wanted) wanted = previous_;  // no C.UTF-8 on this system: the user's locale
    if (wanted != current_ && uselocale(wanted)) current_ = wanted;
    return fnmatch(pattern_, text, 0) == 0;
  }

 private:
  const char* pattern_;
  bool ascii_pattern_;
  locale_t previous_ = nullptr;
  locale_t current_ = nullptr;
};

}  // namespace

std::vector<DirEntry> list_folder(int dir, std::string_view from, const char* match) {
  std::vector<DirEntry> out;
  NameMatch matches(match);
  read_folder(dir, [&](std::string_view name, unsigned char type) {
    if (name >= from && matches.keeps(name)) out.push_back({std::string(name), type});
  });
  std::sort(out.begin(), out.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return out;
}

struct DirIndex::Folder {
  Fd fd;  // the folder, for looking up a name it was told about
  int watch = -1;
  SortedNames names;
  uint64_t used = 0;
};

DirIndex::DirIndex(size_t max_folders) : max_folders_(max_folders) {
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  stop_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // Without a watch nothing is kept: every listing reads the folder.
  if (inotify_ >= 0 && stop_ >= 0) watcher_ = std::thread([this] { watch_loop(); });
}

DirIndex::~DirIndex() {
  if (watcher_.joinable()) {
    uint64_t one = 1;
    if (write(stop_, &one, sizeof one) < 0) {
      // The watcher also ends when the descriptor closes below.
    }
    watcher_.join();
  }
  if (inotify_ >= 0) close(inotify_);
  if (stop_ >= 0) close(stop_);
}

std::vector<DirEntry> DirIndex::list(int dir, std::string_view from, const char* match,
                                     size_t* kept_names) {
  if (kept_names) *kept_names = 0;
  std::lock_guard lock(mutex_);
  Folder* folder = kept(dir);
  if (!folder) return list_folder(dir, from, match);
  if (kept_names) *kept_names = folder->names.size();
  std::vector<DirEntry> out;
  NameMatch matches(match);
  folder->names.each_from(from, [&](std::string_view name, unsigned char type) {
    if (matches.keeps(name)) out.push_back({std::string(name), type});
  });
  return out;
}

void DirIndex::keep(int dir) {
  std::lock_guard lock(mutex_);
  kept(dir);
}

DirIndex::Folder* DirIndex::kept(int dir) {
  struct stat st;
  if (!watcher_.joinable() || fstat(dir, &st) != 0) return nullptr;
  Key key{st.st_dev, st.st_ino};
  auto it = folders_.find(key);
  if (it == folders_.end()) {
    auto folder = std::make_unique<Folder>();
    folder->fd = Fd(fcntl(dir, F_DUPFD_CLOEXEC, 0));
    if (!folder->fd) return nullptr;
    // Watched before it is read, so a change made meanwhile is seen afterwards.
    std::string self = "/proc/self/fd/" + std::to_string(folder->fd.get());
    folder->watch = inotify_add_watch(inotify_, self.c_str(), kWatchMask);
    if (folder->watch < 0) return nullptr;
    if (!read_folder(dir, [&](std::string_view name, unsigned char type) {
          folder->names.append(name, type);
        })) {
      inotify_rm_watch(inotify_, folder->watch);
      return nullptr;
    }
    if (folders_.size() >= max_folders_) {
      auto oldest = std::min_element(folders_.begin(), folders_.end(), [](auto& a, auto& b) {
        return a.second->used < b.second->used;
      });
      Key gone = oldest->first;
      inotify_rm_watch(inotify_, oldest->second->watch);
      drop(gone);
    }
    folder->names.sort();
    by_watch_[folder->watch] = key;
    it = folders_.emplace(key, std::move(folder)).first;
    count_ = folders_.size();
  }
  it->second->used = ++clock_;
  return it->second.get();
}

void DirIndex::note(int dir, const std::string& name) {
  if (count_.load(std::memory_order_relaxed) == 0) return;
  struct stat st;
  if (fstat(dir, &st) != 0) return;
  std::lock_guard lock(mutex_);
  auto it = folders_.find({st.st_dev, st.st_ino});
  if (it != folders_.end()) refresh(*it->second, name);
}

// Looked up under the lock, so whichever look-up comes last decides, and the last one comes
// after the last change: its own note, or the watch's event.
void DirIndex::refresh(Folder& folder, const std::string& name) {
  bool present;
  unsigned char type = type_at(folder.fd.get(), name.c_str(), &present);
  if (present)
    folder.names.set(name, type);
  else
    folder.names.erase(name);
}

void DirIndex::drop(const Key& key) {
  auto it = folders_.find(key);
  if (it == folders_.end()) return;
  by_watch_.erase(it->second->watch);
  folders_.erase(it);
  count_ = folders_.size();
}

void DirIndex::watch_loop() {
  alignas(inotify_event) char buf[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
  pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    ssize_t n = read(inotify_, buf, sizeof buf);
    if (n <= 0) continue;
    std::lock_guard lock(mutex_);
    for (char* p = buf; p < buf + n;) {
      auto* event = reinterpret_cast<inotify_event*>(p);
      p += sizeof(inotify_event) + event->len;
      if (event->mask & IN_Q_OVERFLOW) {
        // Events were lost: nothing kept can be trusted.
        while (!folders_.empty()) {
          inotify_rm_watch(inotify_, folders_.begin()->second->watch);
          drop(folders_.begin()->first);
        }
        continue;
      }
      auto watch = by_watch_.find(event->wd);
      if (watch == by_watch_.end()) continue;
      Key key = watch->second;
      if (event->mask & (IN_DELETE_SELF | IN_IGNORED | IN_UNMOUNT)) {
        drop(key);
        continue;
      }
      if (event->len > 0) refresh(*folders_.at(key), std::string(event->name));
    }
  }
}

}  // namespace zelvanor::host
