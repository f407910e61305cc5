/*
 * Asks an update endpoint for a newer version and installs it over a target file. check_for_update
 * fetches a small JSON answer and parse_update_answer turns it into an offer, or into nothing when
 * there is no newer build for the platform. download_and_install takes such an offer, matches the
 * version in the signed comment, streams the file into a temporary neighbour of the target through
 * curl callbacks that share a DownloadState, checks the signature and only then renames it into
 * place. Failures leave as std::runtime_error with a prefix naming the check or the install.
 */
#include "updater/updater.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <stdexcept>

#include "http/curl_client.h"
#include "updater/minisign.h"
#include "updater/version_order.h"

namespace zelvanor::updater {

namespace {

using http_detail::CurlHandle;
using Json = nlohmann::json;

constexpr size_t kMaxAnswerBytes = 1 << 20;

[[noreturn]] void check_failed(const std::string& cause) {
  throw std::runtime_error("update check failed: " + cause);
}

[[noreturn]] void install_failed(const std::string& cause) {
  throw std::runtime_error("update install failed: " + cause);
}

std::string errno_text(int error) { return std::strerror(error); }

bool is_https(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

// Sets the options common to the check and the download; each caller adds its own time limits and
// write callback before performing the request.
CurlHandle request_handle(const UpdaterSettings& settings, const std::string& url) {
  CurlHandle handle = http_detail::new_curl_handle(settings.root_certificates);
  if (!handle) throw std::runtime_error("the HTTP client could not be created");
  CURL* h = handle.get();
  if (settings.require_https) {
    // Redirects included: a plain-http hop could swap the answer or the file.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  }
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 4L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, settings.stall_seconds);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  std::string scheme = url.substr(0, url.find(':'));
  http_detail::apply_environment_proxy(h, scheme);
  return handle;
}

long status_of(CURL* h) {
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

// Null when the member is missing or not a string; the pointer refers into object and is valid
// only as long as that is.
const std::string* text_member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

// Removes the half-finished download unless it was put in place.
struct TempFile {
  int dir = -1;
  int fd = -1;
  std::string name;
  bool keep = false;
  // The folder descriptor is closed last because unlinkat resolves the name against it.
  ~TempFile() {
    if (fd >= 0) close(fd);
    if (!keep && !name.empty()) unlinkat(dir, name.c_str(), 0);
    if (dir >= 0) close(dir);
  }
};

// Shared by the curl callbacks and download_and_install. A callback that stops the transfer puts
// its reason in failure, which is reported in place of curl's general code.
struct DownloadState {
  int fd;
  CURL* handle;
  const DownloadEvents* events;
  const UpdaterSettings* settings;
  std::chrono::steady_clock::time_point begun;
  uint64_t received = 0;
  bool started = false;
  std::optional<uint64_t> announced;
  std::string failure;
};

// Ends a download that outlives the time its size allows, however steadily bytes arrive.
int check_deadline(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  auto& s = *static_cast<DownloadState*>(user);
  // curl gives a total of 0 while the size is unknown; the deadline is then the one for max_bytes.
  const long limit = download_deadline_seconds(
      *s.settings,
      total > 0 ? std::optional<uint64_t>(static_cast<uint64_t>(total)) : std::nullopt);
  auto elapsed = std::chrono::steady_clock::now() - s.begun;
  if (elapsed < std::chrono::seconds(limit)) return 0;
  s.failure = "the download took longer than " + std::to_string(limit) + " seconds";
  return 1;
}

// Runs its body once: at the first data of a 200 answer, or after the transfer when the file was
// empty.
void announce_start(DownloadState& s) {
  if (s.started) return;
  s.started = true;
  curl_off_t length = -1;
  curl_easy_getinfo(s.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length >= 0) s.announced = static_cast<uint64_t>(length);
  if (s.events->started) s.events->started(s.announced);
}

// A return other than length makes curl stop with a write error, which is how the 0 below ends the
// download.
size_t write_download(char* data, size_t size, size_t count, void* user) {
  auto& s = *static_cast<DownloadState*>(user);
  size_t length = size * count;
  if (status_of(s.handle) != 200) return length;  // an error page: read and dropped
  announce_start(s);
  const uint64_t max_bytes = s.settings->max_bytes;
  // An announced size over the limit fails before a byte is written; the running total covers
  // servers that announce nothing or too little.
  if ((s.announced && *s.announced > max_bytes) || s.received + length > max_bytes) {
    s.failure = "the download is larger than " + std::to_string(max_bytes) + " bytes";
    return 0;
  }
  for (size_t done = 0; done < length;) {
    ssize_t n = write(s.fd, data + done, length - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      s.failure = "the download could not be written: " + errno_text(errno);
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  s.received += length;
  if (s.events->chunk) s.events->chunk(length);
  return length;
}

std::string random_suffix() {
  std::random_device device;
  std::uniform_int_distribution<unsigned> digit(0, 15);
  std::string out;
  for (int i = 0; i < 8; ++i) out += "0123456789abcdef"[digit(device)];
  return out;
}

}  // namespace

// Floor plus size divided by rate, held to the cap. With a floor of 60, a cap of 3600 and 100000
// bytes per second, 30000000 bytes give 60 + 300 = 360 seconds; 400000000 bytes need 4000, which
// is over 3600 - 60, so the result is 3600.
long download_deadline_seconds(const UpdaterSettings& settings, std::optional<uint64_t> announced) {
  // An unknown size counts as max_bytes, and a larger claim cannot stretch the deadline beyond
  // that.
  const uint64_t size = std::min(announced.value_or(settings.max_bytes), settings.max_bytes);
  const uint64_t rate = std::max<uint64_t>(settings.deadline_bytes_per_second, 1);
  const uint64_t cap = static_cast<uint64_t>(std::max(settings.deadline_cap_seconds, 0L));
  const uint64_t floor = static_cast<uint64_t>(std::max(settings.deadline_floor_seconds, 0L));
  // Compared before adding, so no size can overflow the sum.
  const uint64_t for_size = size / rate;
  // floor >= cap is tested first: otherwise cap - floor could wrap around, being unsigned.
  if (floor >= cap || for_size >= cap - floor) return static_cast<long>(cap);
  return static_cast<long>(floor + for_size);
}

std::string this_platform() {
  utsname name{};
  uname(&name);
  return std::string("linux-") + name.machine;
}

bool endpoint_configured(const UpdaterSettings& settings) {
  return !settings.endpoint.empty() && settings.endpoint.find("PLACEHOLDER") == std::string::npos;
}

// Takes the word starting with "version:" from a comment split at blanks and tabs, so "timestamp:5
// version:1.2.0" gives 1.2.0. The same value twice is accepted; two different ones give nothing,
// as the comment then vouches for neither.
std::optional<std::string> signed_version(std::string_view trusted_comment) {
  constexpr std::string_view kKey = "version:";
  std::optional<std::string> found;
  size_t at = 0;
  while (at < trusted_comment.size()) {
    size_t end = trusted_comment.find_first_of(" \t", at);
    if (end == std::string_view::npos) end = trusted_comment.size();
    std::string_view word = trusted_comment.substr(at, end - at);
    if (word.starts_with(kKey)) {
      std::string value(word.substr(kKey.size()));
      if (found && *found != value) return std::nullopt;
      found = std::move(value);
    }
    at = end + 1;
  }
  return found;
}

// An empty result means no update to offer; a malformed answer throws. The version is compared
// first, so an answer that is not newer returns before its platforms are looked at.
std::optional<UpdateOffer> parse_update_answer(const Json& answer,
                                               const UpdaterSettings& settings) {
  if (!answer.is_object()) check_failed("the answer is not a JSON object");
  const std::string* version = text_member(answer, "version");
  if (version == nullptr) check_failed("the answer has no version");
  int order = 0;
  try {
    order = compare_versions(*version, settings.running_version);
  } catch (const std::invalid_argument& e) {
    check_failed(e.what());
  }
  if (order <= 0) return std::nullopt;
  auto platforms = answer.find("platforms");
  if (platforms == answer.end() || !platforms->is_object()) return std::nullopt;
  auto mine = platforms->find(settings.platform);
  if (mine == platforms->end()) return std::nullopt;  // nothing for this system
  if (!mine->is_object()) check_failed("the download for " + settings.platform + " is malformed");
  const std::string* url = text_member(*mine, "url");
  const std::string* signature = text_member(*mine, "signature");
  if (url == nullptr || url->empty() || signature == nullptr || signature->empty())
    check_failed("the download for " + settings.platform + " has no URL or signature");
  if (settings.require_https && !is_https(*url))
    check_failed("the download for " + settings.platform + " is not an https address");
  UpdateOffer offer{*version, std::nullopt, std::nullopt, *url, *signature};
  if (const std::string* notes = text_member(answer, "notes")) offer.notes = *notes;
  if (const std::string* date = text_member(answer, "pub_date")) offer.date = *date;
  return offer;
}

std::optional<UpdateOffer> check_for_update(const UpdaterSettings& settings) {
  if (!endpoint_configured(settings)) return std::nullopt;
  if (settings.require_https && !is_https(settings.endpoint))
    check_failed("the update address is not an https address");
  std::string body;
  bool too_large = false;
  CurlHandle handle;
  try {
    handle = request_handle(settings, settings.endpoint);
  } catch (const std::exception& e) {
    check_failed(e.what());
  }
  CURL* h = handle.get();
  struct Sink {
    std::string* body;
    bool* too_large;
  } sink{&body, &too_large};
  curl_easy_setopt(h, CURLOPT_TIMEOUT, settings.check_seconds);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(
      h, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto& s = *static_cast<Sink*>(user);
        // Checked before appending, so body never grows past the limit.
        if (s.body->size() + size * count > kMaxAnswerBytes) {
          *s.too_large = true;
          return 0;
        }
        s.body->append(data, size * count);
        return size * count;
      });
  CURLcode code = curl_easy_perform(h);
  // curl's own texts name no URL, so the access token in the query stays out of them.
  if (too_large) check_failed("the answer is larger than 1 MiB");
  if (code != CURLE_OK) check_failed(curl_easy_strerror(code));
  long status = status_of(h);
  if (status == 204) return std::nullopt;
  if (status != 200) check_failed("the server answered HTTP " + std::to_string(status));
  Json answer = Json::parse(body, nullptr, false);
  if (answer.is_discarded()) check_failed("the answer is not JSON");
  return parse_update_answer(answer, settings);
}

void download_and_install(const UpdaterSettings& settings, const UpdateOffer& offer,
                          const std::string& target, const DownloadEvents& events) {
  MinisignKey key;
  MinisignSignature signature;
  try {
    key = parse_minisign_key(settings.pubkey);
    signature = parse_minisign_signature(offer.signature);
  } catch (const std::exception& e) {
    install_failed(e.what());
  }
  // Checked before anything is downloaded; the signature check below proves the comment.
  // Without it an older build signed with our key could be offered as a newer one.
  std::optional<std::string> vouched = signed_version(signature.trusted_comment);
  if (!vouched) install_failed("the signature names no version (\"version:<x.y.z>\")");
  try {
    // install_failed throws a std::runtime_error, which the handler below does not catch; only a
    // version that cannot be compared reaches it.
    if (compare_versions(*vouched, offer.version) != 0)
      install_failed("the signature is for version " + *vouched + ", not " + offer.version);
    if (compare_versions(*vouched, settings.running_version) <= 0)
      install_failed("version " + *vouched + " is not newer than " + settings.running_version);
  } catch (const std::invalid_argument& e) {
    install_failed(e.what());
  }
  if (settings.require_https && !is_https(offer.url))
    install_failed("the download is not an https address");
  // /opt/app splits into /opt and app, a bare app uses the current folder, and /app leaves an
  // empty folder that becomes the root.
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
  if (folder.empty()) folder = "/";
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  // The download sits in the target's own folder because a rename cannot cross file systems.
  TempFile temp;
  temp.dir = open(folder.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
  if (temp.dir < 0) install_failed("cannot open " + folder + ": " + errno_text(errno));
  std::string name = "." + base + ".update-" + std::to_string(getpid()) + "-" + random_suffix();
  // O_EXCL refuses a name that already exists, and read access is needed because verify_minisign
  // reads back through this descriptor.
  temp.fd =
      openat(temp.dir, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (temp.fd < 0) install_failed("cannot write to " + folder + ": " + errno_text(errno));
  // Set only after creation, so the destructor never unlinks a file this call did not make.
  temp.name = name;

  CurlHandle handle;
  try {
    handle = request_handle(settings, offer.url);
  } catch (const std::exception& e) {
    install_failed(e.what());
  }
  CURL* h = handle.get();
  DownloadState state{temp.fd, h,     &events,      &settings, std::chrono::steady_clock::now(),
                      0,       false, std::nullopt, {}};
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, write_download);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &state);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, check_deadline);
  // curl calls check_deadline only when progress reporting is switched on.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  // A stalled transfer ends after the same quiet time as the HTTP commands allow.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, settings.stall_seconds);
  CURLcode code = curl_easy_perform(h);
  // Looked at before code, which would only say that a callback stopped the transfer.
  if (!state.failure.empty()) install_failed(state.failure);
  if (code != CURLE_OK) install_failed(std::string("download: ") + curl_easy_strerror(code));
  long status = status_of(h);
  if (status != 200) install_failed("the download answered HTTP " + std::to_string(status));
  announce_start(state);
  if (state.announced && state.received != *state.announced)
    install_failed("the download is incomplete");
  // Tells of the end of the transfer; the signature has not been checked yet.
  if (events.finished) events.finished();

  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (fsync(temp.fd) != 0) install_failed("cannot write to " + folder + ": " + errno_text(errno));
  try {
    verify_minisign(key, signature, temp.fd);
  } catch (const std::exception& e) {
    install_failed(std::string("signature check: ") + e.what());
  }
  // Made executable only after the signature holds. The rename swaps the name in one step, so
  // target is at each moment the old file or the new one.
  if (fchmod(temp.fd, 0755) != 0 || renameat(temp.dir, name.c_str(), temp.dir, base.c_str()) != 0)
    install_failed("cannot replace " + target + ": " + errno_text(errno));
  temp.keep = true;
  // Makes the rename itself last through a crash, as it is a change to the folder and not the
  // file.
  fsync(temp.dir);
}

}  // namespace zelvanor::updater
