/*
 * Reads whole text files and folder listings through granted folders' descriptors, giving batches
 * and listings as finished JSON text. Single and batch reads share read_into, which locates the
 * path, opens it below its grant and accepts only valid UTF-8. Batches run it on several threads
 * over one FileOps object; listings come from the index when there is one, else straight from the
 * folder.
 */
#include "host/services/fs_ops.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <thread>

#include "host/beneath.h"
#include "host/dir_index.h"
#include "host/json_text.h"
#include "host/parallel_for.h"
#include "host/services/fs_ops_internal.h"
#include "host/services/listed_folders.h"
#include "host/utf8.h"

// Reads of texts, alone or in batches, and folder listings.

namespace zelvanor::host {

using fs_detail::fail;
using fs_detail::fail_errno;
using fs_detail::read_all;

namespace {

// A new buffer doubles from 4096 bytes: a 60,000-byte file leaves 65,536, which is kept, and a
// 70,000-byte file leaves 131,072, which is dropped.
constexpr size_t kKeptReadBuffer = size_t{64} << 10;

// hardware_concurrency may answer 0, which the clamp lifts to one thread; 16 cores give 8.
size_t reader_threads() {
  // Asking costs a read of /sys on every call.
  static const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  return threads;
}

}  // namespace

// The view points into `buffer`, which is often longer than the text, and holds only until the
// buffer is changed.
std::string_view FileOps::read_into(const char* op, const std::string& path, std::string& buffer) {
  Target t = locate(op, path, Access::read);
  int root = root_fd(op, t, false);
  Fd fd(open_beneath(root, t.anchor.rel, O_RDONLY));
  if (!fd) fail_errno(op, t.shown, errno);
  size_t size = 0;
  if (!read_all(fd.get(), buffer, size)) fail_errno(op, t.shown, errno);
  std::string_view text(buffer.data(), size);
  if (!valid_utf8(text)) fail(op, t.shown, "stream did not contain valid UTF-8");
  return text;
}

std::string FileOps::read_text(const char* op, const std::string& path) {
  std::string buffer;
  // The read finishes before the resize, which cuts the buffer from at least 4096 bytes to the
  // text's length.
  buffer.resize(read_into(op, path, buffer).size());
  return buffer;
}

std::string FileOps::read_texts(const std::vector<std::string>& paths) {
  // Each file's JSON string is made on the thread that read it; this thread only joins them.
  std::vector<std::string> parts(paths.size());
  parallel_for(paths.size(), reader_threads(), [&](size_t i) {
    thread_local std::string buffer;
    try {
      std::string_view text = read_into("read_text_files", paths[i], buffer);
      parts[i].reserve(text.size() + text.size() / 8 + 2);
      append_json_escaped(parts[i], text);
    } catch (const std::exception&) {
      parts[i].clear();  // null in its place, also after a part written halfway
    }
    // The helper threads stay: a large file's buffer does not.
    if (buffer.size() > kKeptReadBuffer) std::string().swap(buffer);
  });
  // Two brackets, then each part or a four-letter null with a comma: a 7-byte part and a failed
  // one reserve 2 + 8 + 5 = 15.
  size_t size = 2;
  for (const auto& part : parts) size += (part.empty() ? 4 : part.size()) + 1;
  std::string out;
  out.reserve(size);
  out += '[';
  for (const auto& part : parts) {
    if (out.size() > 1) out += ',';
    out += part.empty() ? std::string_view("null") : std::string_view(part);
  }
  out += ']';
  return out;
}

std::string FileOps::read_dir(const std::string& path, const std::string& from, const char* match,
                              bool names_only) {
  Target t = locate("read_dir", path, Access::read);
  Fd fd = open_folder("read_dir", t);
  std::vector<DirEntry> entries;
  if (index_) {
    size_t kept = 0;
    entries = index_->list(fd.get(), from, match, listed_ ? &kept : nullptr);
    if (listed_ && kept > 0) listed_->note(t.path, kept);
  } else {
    entries = list_folder(fd.get(), from, match);
  }
  std::string out = "[";
  for (const auto& e : entries) {
    if (out.size() > 1) out += ',';
    if (names_only) {
      append_json_string(out, e.name);
      continue;
    }
    out += "{\"name\":";
    append_json_string(out, e.name);
    out += ",\"isFile\":";
    // An entry that is none of the three kinds, such as a socket, has false in all three fields.
    out += e.type == DT_REG ? "true" : "false";
    out += ",\"isDirectory\":";
    out += e.type == DT_DIR ? "true" : "false";
    out += ",\"isSymlink\":";
    out += e.type == DT_LNK ? "true" : "false";
    out += '}';
  }
  out += ']';
  return out;
}

void FileOps::keep_listing(const std::string& path) {
  if (!index_) return;
  Target t = locate("read_dir", path, Access::read);
  // The descriptor is a temporary that lives until keep returns.
  index_->keep(open_folder("read_dir", t).get());
}

}  // namespace zelvanor::host
