#pragma once
// Signed updates: ask the update endpoint for a newer version, download it, check its
// minisign signature and put it in place of the running executable. Blocking; no GTK.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zelvanor::updater {

struct UpdaterSettings {
  std::string endpoint;  // the check URL, with its access token in the query
  std::string pubkey;    // minisign public key (see parse_minisign_key)
  std::string running_version;
  std::string platform;  // key of the answer's "platforms" record, e.g. "linux-x86_64"
  std::string_view root_certificates;
  uint64_t max_bytes = 256ull << 20;
  long stall_seconds = 10;
  long check_seconds = 15;
  // The whole download must end within floor + size / rate (the size as announced, else
  // max_bytes), and never later than the cap: a server that trickles bytes never trips the
  // stall limit alone, and no announced size holds an install open for long.
  long deadline_floor_seconds = 120;
  uint64_t deadline_bytes_per_second = 128u << 10;
  long deadline_cap_seconds = 15 * 60;
  // Only a test's loopback server may speak plain http (--automation, native tests).
  bool require_https = true;
};

struct UpdateOffer {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> date;
  std::string url;
  std::string signature;
};

// How long a download may take in all, for the size its server announced (if any).
long download_deadline_seconds(const UpdaterSettings& settings, std::optional<uint64_t> announced);

// The platform key of this machine: "linux-" and the machine name of uname.
std::string this_platform();

// True when the endpoint is one of the build's placeholders: then nothing is asked.
bool endpoint_configured(const UpdaterSettings& settings);

// The offer in the endpoint's answer when it is strictly newer than the running version
// and has a download for this platform. Throws std::runtime_error ("update check failed: …"),
// also for a download address that is not https where settings require it.
std::optional<UpdateOffer> parse_update_answer(const nlohmann::json& answer,
                                               const UpdaterSettings& settings);

// One GET of the endpoint. The access token never appears in an error text.
std::optional<UpdateOffer> check_for_update(const UpdaterSettings& settings);

// What the download reports, in order: started (with the announced length), a chunk per
// received block, finished.
struct DownloadEvents {
  std::function<void(std::optional<uint64_t> content_length)> started;
  std::function<void(uint64_t chunk_length)> chunk;
  std::function<void()> finished;
};

// The version a signature vouches for: the value of the one "version:<x.y.z>" word of its
// trusted comment (words are separated by blanks or tabs). Nothing when there is no such
// word, or several that disagree.
std::optional<std::string> signed_version(std::string_view trusted_comment);

// Downloads the offer beside `target`, checks its signature and renames it over `target`.
// The signature must vouch for the offered version, and that version must be newer than the
// running one; otherwise nothing is downloaded. On any failure `target` is untouched and the
// download removed. Throws std::runtime_error ("update install failed: …").
void download_and_install(const UpdaterSettings& settings, const UpdateOffer& offer,
                          const std::string& target, const DownloadEvents& events);

}  // namespace zelvanor::updater
