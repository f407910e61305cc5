#include "host/file_scope.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace zelvanor::host {

namespace {

// Same limit as the kernel's.
constexpr int kMaxLinks = 40;

std::deque<std::string> split(std::string_view path) {
  std::deque<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string join(const std::vector<std::string>& parts) {
  if (parts.empty()) return "/";
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out;
}

bool read_link(const std::string& path, std::string& target) {
  std::string buf(256, '\0');
  for (;;) {
    ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < buf.size()) {
      target.assign(buf.data(), static_cast<size_t>(n));
      return true;
    }
    buf.resize(buf.size() * 2);
  }
}

std::optional<std::string> fail(int* error, int code) {
  if (error) *error = code;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> resolve_path(std::string_view path, int* error) {
  if (path.empty() || path.front() != '/') return fail(error, EINVAL);
  std::deque<std::string> todo = split(path);
  std::vector<std::string> out;
  int missing_error = 0;  // set once a component does not exist (or cannot be looked at)
  bool at_non_folder = false;
  int links = 0;
  while (!todo.empty()) {
    std::string part = std::move(todo.front());
    todo.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      // The kernel stops below a missing folder or a file; going back up from there would
      // let a link beside it go unresolved.
      if (missing_error) return fail(error, missing_error);
      if (at_non_folder) return fail(error, ENOTDIR);
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(std::move(part));
    if (missing_error) continue;
    std::string here = join(out);
    struct stat st;
    if (lstat(here.c_str(), &st) != 0) {
      missing_error = errno;
      continue;
    }
    at_non_folder = !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode);
    if (!S_ISLNK(st.st_mode)) continue;
    if (++links > kMaxLinks) return fail(error, ELOOP);
    std::string target;
    if (!read_link(here, target)) return fail(error, errno);
    out.pop_back();
    if (!target.empty() && target.front() == '/') out.clear();
    auto target_parts = split(target);
    todo.insert(todo.begin(), target_parts.begin(), target_parts.end());
  }
  return join(out);
}

std::optional<std::string> resolve_entry(std::string_view path, int* error) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return fail(error, EINVAL);
  std::string_view name = path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return resolve_path(path, error);
  auto parent = resolve_path(slash == 0 ? std::string_view("/") : path.substr(0, slash), error);
  if (!parent) return std::nullopt;
  return (*parent == "/" ? "" : *parent) + "/" + std::string(name);
}

std::string_view grant_kind_name(GrantKind kind) {
  switch (kind) {
    case GrantKind::file:
      return "file";
    case GrantKind::folder:
      return "folder";
    case GrantKind::tree:
      return "tree";
  }
  return "file";
}

std::optional<GrantKind> grant_kind_from_name(std::string_view name) {
  for (auto kind : {GrantKind::file, GrantKind::folder, GrantKind::tree})
    if (grant_kind_name(kind) == name) return kind;
  return std::nullopt;
}

bool grant_covers(const ScopeGrant& grant, std::string_view path) {
  if (path == grant.path) return true;
  if (grant.kind == GrantKind::file) return false;
  std::string_view root = grant.path == "/" ? std::string_view() : std::string_view(grant.path);
  if (!path.starts_with(root) || path.size() <= root.size() + 1 || path[root.size()] != '/')
    return false;
  if (grant.kind == GrantKind::tree) return true;
  return path.find('/', root.size() + 1) == std::string_view::npos;
}

FileScope::FileScope(std::span<const std::string> patterns,
                     const std::map<std::string, std::string>& folders) {
  for (const auto& pattern : patterns) {
    std::string_view rest = pattern;
    GrantKind kind = GrantKind::file;
    if (rest.ends_with("/**")) {
      kind = GrantKind::tree;
      rest.remove_suffix(3);
    } else if (rest.ends_with("/*")) {
      kind = GrantKind::folder;
      rest.remove_suffix(2);
    }
    std::string path(rest);
    if (rest.starts_with("$")) {
      size_t end = rest.find('/');
      auto it = folders.find(std::string(
          rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1)));
      if (it == folders.end()) throw std::runtime_error("file scope: unknown folder in " + pattern);
      path = it->second + std::string(end == std::string_view::npos ? "" : rest.substr(end));
    }
    roots_.push_back({std::move(path), kind});
  }
  refresh_roots();
}

void FileScope::refresh_roots() const {
  std::vector<ScopeGrant> resolved;
  for (const auto& root : roots_)
    if (auto path = resolve_path(root.path)) resolved.push_back({*path, root.kind});
  resolved_roots_ = std::move(resolved);
}

bool FileScope::allows(const std::string& canonical) const {
  auto covered = [&](const std::vector<ScopeGrant>& grants) {
    return std::any_of(grants.begin(), grants.end(),
                       [&](const ScopeGrant& g) { return grant_covers(g, canonical); });
  };
  {
    std::shared_lock lock(mutex_);
    if (covered(resolved_roots_) || covered(picks_)) return true;
  }
  // The app-data folder may have been created (or moved) since the roots were resolved.
  std::unique_lock lock(mutex_);
  refresh_roots();
  return covered(resolved_roots_);
}

bool FileScope::add_pick(std::string_view path, GrantKind kind) {
  auto resolved = resolve_path(path);
  if (!resolved) return false;
  std::vector<ScopeGrant> snapshot;
  std::function<void(std::vector<ScopeGrant>)> listener;
  {
    std::unique_lock lock(mutex_);
    ScopeGrant grant{*resolved, kind};
    if (std::find(picks_.begin(), picks_.end(), grant) != picks_.end()) return true;
    picks_.push_back(std::move(grant));
    snapshot = picks_;
    listener = listener_;
  }
  if (listener) listener(std::move(snapshot));
  return true;
}

void FileScope::restore(std::vector<ScopeGrant> picks) {
  std::unique_lock lock(mutex_);
  for (auto& grant : picks) {
    if (grant.path.empty() || grant.path.front() != '/') continue;
    if (std::find(picks_.begin(), picks_.end(), grant) == picks_.end())
      picks_.push_back(std::move(grant));
  }
}

std::vector<ScopeGrant> FileScope::picks() const {
  std::shared_lock lock(mutex_);
  return picks_;
}

void FileScope::on_picks_changed(std::function<void(std::vector<ScopeGrant>)> listener) {
  std::unique_lock lock(mutex_);
  listener_ = std::move(listener);
}

}  // namespace zelvanor::host
