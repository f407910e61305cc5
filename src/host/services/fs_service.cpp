#include "host/services/fs_service.h"

#include <malloc.h>

#include "host/dir_index.h"
#include "host/services/fs_ops.h"
#include "host/services/service_args.h"

namespace zelvanor::host {

namespace {

// As long as a name can be.
constexpr size_t kMaxPattern = 255;

// `files`: [{path, contents, createNew?}], read like every other argument.
std::vector<TextFile> text_files(const Call& call) {
  auto value = service_args::optional_value(call, "files");
  if (!value)
    service_args::fail(call, "files", "command " + call.name + " missing required key files");
  if (!value->is_array()) service_args::fail(call, "files", "invalid type: expected a sequence");
  std::vector<TextFile> out;
  for (const auto& item : *value) {
    if (!item.is_object() || !item.contains("path") || !item["path"].is_string() ||
        !item.contains("contents") || !item["contents"].is_string())
      service_args::fail(call, "files", "each file needs a text `path` and a text `contents`");
    bool create_new = false;
    if (item.contains("createNew")) {
      if (!item["createNew"].is_boolean())
        service_args::fail(call, "files", "`createNew` of a file must be true or false");
      create_new = item["createNew"].get<bool>();
    }
    out.push_back(
        {item["path"].get<std::string>(), item["contents"].get<std::string>(), create_new});
  }
  return out;
}

// `match`: a pattern for fnmatch, which would stop at a NUL and read the rest as no pattern.
std::optional<std::string> name_pattern(const Call& call) {
  auto match = service_args::optional_text(call, "match");
  if (match && (match->size() > kMaxPattern || match->find('\0') != std::string::npos))
    service_args::fail(
        call, "match",
        "a pattern of at most " + std::to_string(kMaxPattern) + " bytes without NUL characters");
  return match;
}

// Small answers go through Json; the large ones are written as JSON text directly.
std::string text_of(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

const std::string* base_folder(const ShellFolders& folders, std::string_view name) {
  if (name == "AppData") return &folders.app_data;
  if (name == "Home") return &folders.home;
  if (name == "Resource") return &folders.resource;
  return nullptr;
}

FileService::FileService(std::shared_ptr<const FileScope> scope, ShellFolders folders,
                         Executor& executor, const std::string& listed_file)
    : scope_(std::move(scope)),
      folders_(std::move(folders)),
      executor_(executor),
      index_(std::make_shared<DirIndex>()) {
  if (!listed_file.empty()) listed_ = std::make_shared<ListedFolders>(listed_file);
}

// With the page's first file call rather than at start: the host's start overlaps the web
// process's launch, which this work would slow down, and the page lists its folders only a
// few hundred milliseconds after its first call.
void FileService::read_in_listed_folders() {
  if (!listed_) return;
  for (const auto& path : listed_->at_start()) {
    executor_.spawn([scope = scope_, index = index_, path] {
      try {
        FileOps(*scope, nullptr, index.get()).keep_listing(path);
      } catch (const std::exception&) {
        // Gone or no longer granted: the page's own listing says so if it asks.
      }
    });
  }
}

void FileService::handle(std::string_view op_view, Call& call) {
  using namespace service_args;
  std::call_once(read_in_, [this] { read_in_listed_folders(); });
  std::string op(op_view);
  const std::string* base = nullptr;
  if (auto dir = optional_text(call, "baseDir")) {
    base = base_folder(folders_, *dir);
    if (!base)
      fail(call, "baseDir",
           "unknown variant `" + *dir + "`, expected one of `AppData`, `Home`, `Resource`");
  }
  std::function<std::string(FileOps&)> work;
  if (op == "exists") {
    work = [path = text(call, "path")](FileOps& fs) { return text_of(fs.exists(path)); };
  } else if (op == "mkdir") {
    work = [path = text(call, "path"), recursive = flag(call, "recursive")](FileOps& fs) {
      fs.mkdir(path, recursive);
      return text_of(nullptr);
    };
  } else if (op == "read_text_file") {
    work = [path = text(call, "path")](FileOps& fs) {
      return text_of(fs.read_text("read_text_file", path));
    };
  } else if (op == "read_text_files") {
    // One call for many small files; a file that cannot be read gives null in its place.
    work = [paths = text_list(call, "paths")](FileOps& fs) { return fs.read_texts(paths); };
  } else if (op == "write_text_file") {
    // Every write replaces its file atomically; `createNew` refuses to replace one.
    work = [path = text(call, "path"), contents = text(call, "contents"),
            create_new = flag(call, "createNew")](FileOps& fs) {
      fs.write_text(path, contents, create_new);
      return text_of(nullptr);
    };
  } else if (op == "replace_text_file_if") {
    // `expected`: the text the file must still hold, or null when it must still be missing.
    auto expected = optional_value(call, "expected");
    if (expected && !expected->is_string())
      fail(call, "expected", "invalid type: expected a string or null");
    work = [path = text(call, "path"), contents = text(call, "contents"),
            expected = expected ? std::optional<std::string>(expected->get<std::string>())
                                : std::nullopt](FileOps& fs) {
      return text_of(fs.replace_text_if(path, contents, expected));
    };
  } else if (op == "write_text_files") {
    // Many files in one call, each replaced atomically; for each null, the error text, or the
    // form of a coded failure.
    work = [files = text_files(call)](FileOps& fs) { return text_of(fs.write_texts(files)); };
  } else if (op == "rename") {
    work = [from = text(call, "oldPath"), to = text(call, "newPath")](FileOps& fs) {
      fs.rename(from, to);
      return text_of(nullptr);
    };
  } else if (op == "remove") {
    work = [path = text(call, "path"), recursive = flag(call, "recursive")](FileOps& fs) {
      fs.remove(path, recursive);
      return text_of(nullptr);
    };
  } else if (op == "read_dir") {
    work = [path = text(call, "path"), from = optional_text(call, "from").value_or(""),
            match = name_pattern(call), names_only = flag(call, "namesOnly")](FileOps& fs) {
      return fs.read_dir(path, from, match ? match->c_str() : nullptr, names_only);
    };
  } else if (op == "watch_folder") {
    // The data folder: no later write lands in or re-creates it once its path leads elsewhere.
    work = [path = text(call, "path"), create = flag(call, "create")](FileOps& fs) {
      return text_of(fs.watch_folder(path, create));
    };
  } else if (op == "remove_stale_temps") {
    work = [path = text(call, "path")](FileOps& fs) {
      return text_of(fs.remove_stale_temps(path));
    };
  } else {
    call.responder->reject(call.name + " failed: unknown operation");
    return;
  }
  // Batches allocate many small texts on several threads; once the last call in flight is
  // done, what they freed goes back to the system instead of staying in malloc's arenas.
  bool large = op == "read_text_files" || op == "write_text_files" || op == "read_dir";
  in_flight_->fetch_add(1);
  executor_.spawn([scope = scope_, index = index_, listed = listed_, in_flight = in_flight_, large,
                   base, work = std::move(work), responder = call.responder] {
    try {
      FileOps ops(*scope, base, index.get(), listed.get());
      responder->resolve_json_text(work(ops));
    } catch (const FsError& e) {
      if (e.failure)
        responder->reject(e.what(), *e.failure);
      else
        responder->reject(e.what());
    } catch (const std::exception& e) {
      responder->reject(e.what());
    }
    if (in_flight->fetch_sub(1) == 1 && large) malloc_trim(0);
  });
}

}  // namespace zelvanor::host
