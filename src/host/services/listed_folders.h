#pragma once
// The large folders the page listed in the last run, kept in a small file so that the next
// start can read them into the folder index while the web process is still starting: the
// first listing of a folder of many thousand names reads and sorts all of them, and on a
// large workspace it is the longest wait before the dashboard's reads can go out. Only a
// hint: a missing or stale file costs that wait and nothing else.

#include <mutex>
#include <string>
#include <vector>

namespace zelvanor::host {

class ListedFolders {
 public:
  // A folder counts as large from this many names on.
  static constexpr size_t kLargeFolder = 1000;

  // Reads `file`. One that is not what this class writes is moved aside (".bad" appended)
  // and reported, one that cannot be read is left alone and never written this run.
  explicit ListedFolders(std::string file);

  // The absolute paths of the folders the file names, in its order.
  const std::vector<std::string>& at_start() const { return at_start_; }
  // `path` (absolute) was listed and holds `names` names. When it is not among the folders
  // at start, the file is replaced by the large folders listed this run, first listed first.
  void note(const std::string& path, size_t names);

 private:
  void save();

  std::string file_;
  bool writable_ = true;
  std::vector<std::string> at_start_;
  std::mutex mutex_;
  std::vector<std::string> this_run_;
};

}  // namespace zelvanor::host
