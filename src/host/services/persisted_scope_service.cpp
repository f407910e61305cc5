#include "host/services/persisted_scope_service.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include <glib.h>

#include "host/os_error.h"

namespace zelvanor::host {

// Saves run on the worker pool, one at a time. Picks are only ever added, so the longer list
// is the newer one and a save that arrives late never replaces it.
struct PersistedScopeService::Writer {
  std::string file;
  std::mutex mutex;
  size_t saved = 0;

  void save(const std::vector<ScopeGrant>& picks) {
    std::lock_guard lock(mutex);
    if (picks.size() <= saved) return;
    std::string folder = file.substr(0, file.rfind('/'));
    std::string text = picks_to_json(picks);
    GError* error = nullptr;
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
      std::fprintf(stderr, "[zelvanor] could not save the picked folders to %s: %s\n", file.c_str(),
                   os_error_text(errno).c_str());
      return;
    }
    // Written to a temporary file and renamed over the old one.
    if (!g_file_set_contents(file.c_str(), text.data(), static_cast<gssize>(text.size()), &error)) {
      std::fprintf(stderr, "[zelvanor] could not save the picked folders: %s\n", error->message);
      g_error_free(error);
      return;
    }
    saved = picks.size();
  }
};

std::string picks_to_json(const std::vector<ScopeGrant>& picks) {
  Json list = Json::array();
  for (const auto& p : picks)
    list.push_back({{"path", p.path}, {"kind", std::string(grant_kind_name(p.kind))}});
  return Json{{"picks", std::move(list)}}.dump(2);
}

std::vector<ScopeGrant> picks_from_json(std::string_view text) {
  std::vector<ScopeGrant> out;
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("picks") || !doc["picks"].is_array())
    return out;
  for (const auto& item : doc["picks"]) {
    if (!item.is_object() || !item.contains("path") || !item["path"].is_string() ||
        !item.contains("kind") || !item["kind"].is_string())
      continue;
    auto path = item["path"].get<std::string>();
    auto kind = grant_kind_from_name(item["kind"].get<std::string>());
    if (!kind || path.empty() || path.front() != '/') continue;
    out.push_back({std::move(path), *kind});
  }
  return out;
}

PersistedScopeService::PersistedScopeService(std::shared_ptr<FileScope> scope, std::string file,
                                             Executor& executor)
    : writer_(std::make_shared<Writer>()) {
  writer_->file = std::move(file);
  // Read here, before the page loads: its first file call may need a restored pick.
  std::ifstream in(writer_->file, std::ios::binary);
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    scope->restore(picks_from_json(text.str()));
    writer_->saved = scope->picks().size();
  }
  scope->on_picks_changed([writer = writer_, &executor](std::vector<ScopeGrant> picks) {
    executor.spawn([writer, picks = std::move(picks)] { writer->save(picks); });
  });
}

void PersistedScopeService::handle(std::string_view, Call& call) {
  call.responder->reject(call.name + " failed: unknown operation");
}

}  // namespace zelvanor::host
