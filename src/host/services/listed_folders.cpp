#include "host/services/listed_folders.h"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/call.h"
#include "host/os_error.h"

namespace zelvanor::host {

namespace {

// A start reads in a few folders at most; a page lists one data folder at a time.
constexpr size_t kMaxFolders = 4;
// Far larger than any list this class writes.
constexpr gsize kMaxFileSize = 64 * 1024;

bool usable_path(const Json& item) {
  if (!item.is_string()) return false;
  const auto& path = item.get_ref<const std::string&>();
  return !path.empty() && path.front() == '/' && path.find('\0') == std::string::npos;
}

}  // namespace

ListedFolders::ListedFolders(std::string file) : file_(std::move(file)) {
  gchar* data = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(file_.c_str(), &data, &size, &error)) {
    if (!g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
      std::fprintf(stderr, "[zelvanor] could not read %s: %s\n", file_.c_str(), error->message);
      writable_ = false;
    }
    g_error_free(error);
    return;
  }
  std::string text(data, size);
  g_free(data);
  Json doc = size <= kMaxFileSize ? Json::parse(text, nullptr, false) : Json();
  if (!doc.is_object() || !doc.contains("folders") || !doc["folders"].is_array()) {
    std::string aside = file_ + ".bad";
    bool moved = std::rename(file_.c_str(), aside.c_str()) == 0;
    std::fprintf(stderr, "[zelvanor] %s is not a list of folders; %s\n", file_.c_str(),
                 moved ? ("moved it to " + aside).c_str() : "left it as it is");
    writable_ = moved;
    return;
  }
  for (const auto& item : doc["folders"]) {
    if (!usable_path(item)) continue;
    const auto& path = item.get_ref<const std::string&>();
    if (std::find(at_start_.begin(), at_start_.end(), path) == at_start_.end() &&
        at_start_.size() < kMaxFolders)
      at_start_.push_back(path);
  }
}

void ListedFolders::note(const std::string& path, size_t names) {
  if (names < kLargeFolder) return;
  std::lock_guard lock(mutex_);
  if (std::find(this_run_.begin(), this_run_.end(), path) != this_run_.end() ||
      this_run_.size() >= kMaxFolders)
    return;
  this_run_.push_back(path);
  // Written when a folder is new: a run that lists fewer of them (a page that has not got
  // there yet) leaves the file alone, and one that moved to another folder drops the old.
  if (std::find(at_start_.begin(), at_start_.end(), path) == at_start_.end()) save();
}

void ListedFolders::save() {
  if (!writable_) return;
  std::string folder = file_.substr(0, file_.rfind('/'));
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    std::fprintf(stderr, "[zelvanor] could not save %s: %s\n", file_.c_str(),
                 os_error_text(errno).c_str());
    return;
  }
  std::string text = Json{{"folders", this_run_}}.dump(2);
  GError* error = nullptr;
  // Written to a temporary file and renamed over the old one.
  if (!g_file_set_contents(file_.c_str(), text.data(), static_cast<gssize>(text.size()), &error)) {
    std::fprintf(stderr, "[zelvanor] could not save %s: %s\n", file_.c_str(), error->message);
    g_error_free(error);
  }
}

}  // namespace zelvanor::host
