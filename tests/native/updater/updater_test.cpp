/*
 * Runs the updater against a local HTTP server with signatures made by the real minisign tool,
 * from comparing versions to replacing a file on disk. The fixture makes one payload, two key
 * pairs and a set of signatures for the whole suite; each test then gets its own server, target
 * file and settings. A test calls answer() to set what the check route returns, then install(),
 * and looks at the error text and the target. Without answer() the check route fails with HTTP
 * 500. Handlers run on the server's threads, so the answer is guarded by a mutex and the download
 * count is atomic. The tests outside the fixture cover functions that need no server.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "http/loopback_server.h"
#include "updater/minisign.h"
#include "updater/updater.h"
#include "updater/version_order.h"

namespace zelvanor::updater {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

// ASSERT_EQ needs a void function and leaves only this one, so a failed command is reported with
// its text while the caller goes on.
void run(const std::string& command) {
  ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

TEST(VersionOrder, FollowsSemanticVersioning) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Number parts compare as numbers, so 1.0.10 is above 1.0.9 and beta.2 below beta.10. A
  // pre-release is below its release, a word is above a number ("alpha" over "1"), and a longer
  // pre-release is above its own beginning ("rc.1" over "rc"). A leading "v" and the build part do
  // not count.
  const Case cases[] = {
      {"1.0.8", "1.0.8", 0},          {"1.0.9", "1.0.8", 1},
      {"1.0.10", "1.0.9", 1},         {"2.0.0", "1.99.99", 1},
      {"1.0.9-beta.1", "1.0.9", -1},  {"1.0.9-beta.2", "1.0.9-beta.10", -1},
      {"1.0.9-alpha", "1.0.9-1", 1},  {"1.0.9-rc", "1.0.9-rc.1", -1},
      {"v1.0.9", "1.0.9+build.7", 0}, {"1.0.8", "1.0.9", -1},
  };
  for (const auto& c : cases) {
    int got = compare_versions(c.a, c.b);
    // Only the sign of the result matters, so it is reduced to -1, 0 or 1 first.
    EXPECT_EQ((got > 0) - (got < 0), c.order) << c.a << " vs " << c.b;
  }
  // A missing or empty part, a letter, a leading zero and an empty pre-release all throw, so a
  // malformed version never gets an order.
  for (const char* bad : {"", "1.0", "1.0.x", "01.0.0", "1.0.0-", "1..0"})
    EXPECT_THROW(compare_versions(bad, "1.0.0"), std::invalid_argument) << bad;
}

// Keys and signatures made by the minisign tool itself, once for the suite.
class UpdaterTest : public ::testing::Test {
 protected:
  // Filled once by SetUpTestSuite and shared by all tests of the fixture, so a test must not
  // change these.
  static fs::path dir;
  static std::string payload, pubkey_file_base64, signature, legacy_signature, foreign_signature,
      garbage_signature, older_signature, unversioned_signature, two_version_signature;

  // Three bytes become four letters: "Man" gives "TWFu". The casts to unsigned char matter,
  // because a byte from 0x80 up would otherwise be sign-extended and overwrite the bits of the
  // bytes before it.
  static std::string base64(const std::string& data) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
      unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                   (static_cast<unsigned char>(data[i + 1]) << 8) |
                   static_cast<unsigned char>(data[i + 2]);
      for (int k = 18; k >= 0; k -= 6) out += t[(v >> k) & 63];
    }
    // One or two bytes are left over. Two give three letters and "=" ("Ma" becomes "TWE="); one
    // gives two letters and "==".
    if (size_t rest = data.size() - i) {
      unsigned v = static_cast<unsigned char>(data[i]) << 16;
      if (rest == 2) v |= static_cast<unsigned char>(data[i + 1]) << 8;
      out += t[(v >> 18) & 63];
      out += t[(v >> 12) & 63];
      out += rest == 2 ? t[(v >> 6) & 63] : '=';
      out += '=';
    }
    return out;
  }

  static void SetUpTestSuite() {
    // The process number keeps test runs that overlap in time out of each other's folder.
    dir = fs::temp_directory_path() / ("zelvanor-updater-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The fixed seed gives the same bytes in each run, while the keys and therefore the signatures
    // are new every time.
    std::mt19937 random(7);
    payload.resize(300'000);
    for (auto& c : payload) c = static_cast<char>(random());
    write_file(dir / "app", payload);
    // One byte longer than the payload, so its signature is valid in itself but not for what the
    // server sends.
    write_file(dir / "other", payload + "x");
    std::string tool = MINISIGN_TOOL;
    std::string d = dir.string();
    // -W makes a key without a password; otherwise the tool would ask for one and the suite would
    // wait for input.
    run(tool + " -G -W -p " + d + "/a.pub -s " + d + "/a.key");
    run(tool + " -G -W -p " + d + "/b.pub -s " + d + "/b.key");
    // As the release signing does: the trusted comment names the version.
    auto sign = [&](const std::string& options, const std::string& file, const std::string& sig) {
      run(tool + " -S " + options + " -m " + d + "/" + file + " -x " + d + "/" + sig);
    };
    const std::string a = "-s " + d + "/a.key";
    sign(a + " -t 'version:1.0.9 file:app'", "app", "app.sig");
    sign(a + " -l -t version:1.1.0", "app", "app.legacy.sig");
    sign("-s " + d + "/b.key -t version:1.0.9", "app", "app.b.sig");
    sign(a + " -t version:1.0.9", "other", "other.sig");
    sign(a + " -t 'version:1.0.5 file:app'", "app", "app.old.sig");
    // Without -t the tool writes its own trusted comment, which holds no version word.
    sign(a, "app", "app.unversioned.sig");
    sign(a + " -t 'version:1.0.9\tversion:1.0.5'", "app", "app.two.sig");
    // The key and the legacy signature are wrapped in base64, while the other signatures stay the
    // plain text of their files. Tests that install with each kind thus cover both forms.
    pubkey_file_base64 = base64(read_file(dir / "a.pub"));
    signature = read_file(dir / "app.sig");
    legacy_signature = base64(read_file(dir / "app.legacy.sig"));
    foreign_signature = read_file(dir / "app.b.sig");
    garbage_signature = read_file(dir / "other.sig");
    older_signature = read_file(dir / "app.old.sig");
    unversioned_signature = read_file(dir / "app.unversioned.sig");
    two_version_signature = read_file(dir / "app.two.sig");
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  void SetUp() override {
    server->Get("/app", [this](const httplib::Request&, httplib::Response& res) {
      ++downloads;
      res.set_content(payload, "application/octet-stream");
    });
    // Two bytes every 50 ms: never quiet long enough for the stall limit.
    server->Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(payload.size(), "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 // At this pace 300,000 bytes take 150,000 calls, more than two
                                 // hours, so only the overall deadline can end the download in
                                 // reasonable time.
                                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                 return sink.write(payload.data() + offset, 2);
                               });
    });
    // Announces the whole file, then breaks off halfway.
    server->Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(payload.size(), "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The first call sends 150,000 bytes. The second comes with that
                                 // offset and returns false, which makes httplib drop the
                                 // connection with half of the announced length missing.
                                 if (offset >= payload.size() / 2) return false;
                                 sink.write(payload.data(), payload.size() / 2);
                                 return true;
                               });
    });
    // One route; httplib would keep the first of several handlers for a path.
    server->Get("/check", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(answer_mutex);
      // An empty answer plays a broken server. The HTML body is there so that a test can show it
      // does not reach the error text.
      if (check_answer.empty()) {
        res.status = 500;
        res.set_content("<html>oops</html>", "text/html");
      } else {
        res.set_content(check_answer, "application/json");
      }
    });
    // The folder is shared by the suite, so the counter gives each test a target of its own that
    // still holds the old content.
    target = dir / ("installed-" + std::to_string(counter++));
    write_file(target, "old executable");
    // The query value is a marker that the failure test searches for in error messages.
    settings.endpoint = server.url("/check?c=SECRET-TOKEN");
    settings.pubkey = pubkey_file_base64;
    settings.running_version = "1.0.8";
    settings.platform = "linux-x86_64";
    settings.stall_seconds = 5;
    // The loopback server speaks plain http, so without this every check would be refused before
    // it sent a request.
    settings.require_https = false;
  }

  void answer(const std::string& version, const std::string& sig,
              const std::string& path = "/app") {
    // Version, signature and download path are set independently, so a test can offer a
    // combination that does not fit together. The new answer applies from the next check on.
    nlohmann::json body = {
        {"version", version},
        {"notes", "Faster charts"},
        {"platforms", {{"linux-x86_64", {{"url", server.url(path)}, {"signature", sig}}}}}};
    std::lock_guard lock(answer_mutex);
    check_answer = body.dump();
  }

  // Installs what the server offers; returns the error text, empty on success.
  std::string install(std::vector<std::string>* events = nullptr) {
    // Outside the try block on purpose: a failing check leaves install() as an exception, and only
    // errors of the download and installation come back as text.
    auto offer = check_for_update(settings);
    if (!offer) return "nothing offered";
    uint64_t received = 0;
    // The handlers hold references to local variables, so they must not be called after
    // download_and_install() returns. The chunk sizes are summed, which lets the finish event show
    // that they add up to the whole file.
    DownloadEvents handlers{
        [&](std::optional<uint64_t> length) {
          if (events) events->push_back("start " + (length ? std::to_string(*length) : "none"));
        },
        [&](uint64_t chunk) { received += chunk; },
        [&] {
          if (events) events->push_back("finish " + std::to_string(received));
        }};
    try {
      download_and_install(settings, *offer, target.string(), handlers);
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  // Besides the old content, this looks for files with ".update-" in their name. It scans the
  // folder of the whole suite, so a leftover from an earlier test fails here as well.
  void expect_untouched() {
    EXPECT_EQ(read_file(target), "old executable");
    for (const auto& entry : fs::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().find(".update-"), std::string::npos)
          << "left behind: " << entry.path();
  }

  static inline int counter = 0;
  std::atomic<int> downloads = 0;
  std::mutex answer_mutex;
  std::string check_answer;
  // Declared after the counter, mutex and answer that its handlers use, so it is destroyed before
  // them.
  testing::LoopbackServer server;
  fs::path target;
  UpdaterSettings settings;
};

fs::path UpdaterTest::dir;
std::string UpdaterTest::payload, UpdaterTest::pubkey_file_base64, UpdaterTest::signature,
    UpdaterTest::legacy_signature, UpdaterTest::foreign_signature, UpdaterTest::garbage_signature,
    UpdaterTest::older_signature, UpdaterTest::unversioned_signature,
    UpdaterTest::two_version_signature;

TEST_F(UpdaterTest, InstallsASignedNewerVersionWithEventsInOrder) {
  answer("1.0.9", signature);
  std::vector<std::string> events;
  EXPECT_EQ(install(&events), "");
  EXPECT_EQ(read_file(target), payload);
  // The old target was written as an ordinary file without the executable bit, so the installation
  // itself must set it.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_EQ(events, (std::vector<std::string>{"start " + std::to_string(payload.size()),
                                              "finish " + std::to_string(payload.size())}));
}

TEST_F(UpdaterTest, AcceptsTheLegacySignatureForm) {
  answer("1.1.0", legacy_signature);
  EXPECT_EQ(install(), "");
  EXPECT_EQ(read_file(target), payload);
}

TEST_F(UpdaterTest, InstallsNothingThatFailsItsChecks) {
  struct Case {
    const char* name;
    std::string sig;
    const char* path;
    const char* error;
  };
  // Each case breaks one thing. The two wrong signatures also name version 1.0.9, so they pass the
  // version check and fail only on the bytes or the key. A blank signature does not stop the
  // offer; the installation refuses it.
  const Case cases[] = {
      {"signature of other bytes", garbage_signature, "/app", "does not match"},
      {"signature by another key", foreign_signature, "/app", "another key"},
      {"truncated download", signature, "/truncated", "update install failed"},
      {"no signature", "   ", "/app", "update install failed"},
      {"missing file", signature, "/missing", "HTTP 404"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer("1.0.9", c.sig, c.path);
    std::string error = install();
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    expect_untouched();
  }
}

// The offer must be the version the signature vouches for, and newer than the running one;
// a refusal downloads nothing.
TEST_F(UpdaterTest, InstallsOnlyTheVersionTheSignatureVouchesFor) {
  struct Case {
    const char* offered;
    std::string sig;
    const char* error;
  };
  // These signatures all fit the payload and the key, so only the version can stop them. An older
  // signed file offered as 9.9.9 is refused because its signature says 1.0.5, and two different
  // versions count as none.
  const Case cases[] = {
      {"9.9.9", older_signature, "the signature is for version 1.0.5, not 9.9.9"},
      {"1.0.10", signature, "the signature is for version 1.0.9, not 1.0.10"},
      {"1.0.9", unversioned_signature, "the signature names no version"},
      {"1.0.9", two_version_signature, "the signature names no version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offered);
    answer(c.offered, c.sig);
    // The install() after "<<" runs only if the expectation fails, to show the text.
    EXPECT_NE(install().find(c.error), std::string::npos) << install();
    expect_untouched();
  }
  // An offer made by hand: the check already drops versions that are not newer.
  UpdateOffer older{"1.0.5", std::nullopt, std::nullopt, server.url("/app"), older_signature};
  try {
    download_and_install(settings, older, target.string(), {});
    FAIL() << "an older version must not install";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "update install failed: version 1.0.5 is not newer than 1.0.8");
  }
  expect_untouched();
  // The count covers the table and the handmade offer together, so each refusal came before the
  // file was requested.
  EXPECT_EQ(downloads, 0);
}

TEST(SignedVersion, ReadsTheOneVersionWordOfTheTrustedComment) {
  struct Case {
    const char* comment;
    std::optional<std::string> version;
  };
  // Words are separated by spaces or tabs and must begin with "version:", so "myversion:1.2.3"
  // does not count. The same version named twice is still one version; two different ones give
  // none.
  const Case cases[] = {
      {"version:1.2.3", "1.2.3"},
      {"timestamp:1700000000\tfile:zelvanor\tversion:1.2.3", "1.2.3"},
      {"version:1.2.3 release version:1.2.3", "1.2.3"},
      {"version:1.2.3 version:1.2.4", std::nullopt},
      {"timestamp:1700000000\tfile:zelvanor\thashed", std::nullopt},
      {"myversion:1.2.3", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(signed_version(c.comment), c.version) << c.comment;
}

TEST_F(UpdaterTest, NeedsHttpsOutsideTests) {
  settings.require_https = true;
  int before = server.requests();
  // EXPECT_THROW sees only the type, so the inner catch compares the text and throws the exception
  // on.
  EXPECT_THROW(
      {
        try {
          check_for_update(settings);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "update check failed: the update address is not an https address");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(server.requests(), before);

  // The download address is checked twice, when the answer is parsed and again before the
  // download, so an offer built without the parser is refused too.
  answer("1.0.9", signature);
  nlohmann::json body = nlohmann::json::parse(check_answer);
  EXPECT_THROW(parse_update_answer(body, settings), std::runtime_error);
  UpdateOffer plain{"1.0.9", std::nullopt, std::nullopt, server.url("/app"), signature};
  EXPECT_THROW(download_and_install(settings, plain, target.string(), {}), std::runtime_error);
  expect_untouched();
  EXPECT_EQ(downloads, 0);
}

TEST_F(UpdaterTest, EndsADownloadThatOutlivesItsDeadline) {
  // At 2^30 bytes a second the payload adds no whole second, so the deadline is the floor of 1
  // second and ends the download well before the stall limit of 5.
  settings.deadline_floor_seconds = 1;
  settings.deadline_bytes_per_second = 1u << 30;
  answer("1.0.9", signature, "/trickle");
  EXPECT_EQ(install(), "update install failed: the download took longer than 1 seconds");
  expect_untouched();
}

// 120 s plus the size at 128 KiB/s, never more than 15 minutes, whatever the server says.
TEST(DownloadDeadline, StaysBoundedForAnyAnnouncedSize) {
  // Uses the default settings, so changing those changes this table. 10 MiB at 128 KiB/s is 80
  // seconds, making 200; one byte less than 128 KiB adds nothing. 780 units reach 900 exactly and
  // 781 would give 901, which is capped. The two largest sizes would turn negative in a signed
  // 64-bit number, so the cap must hold for them as well.
  const UpdaterSettings settings;
  struct Case {
    std::optional<uint64_t> announced;
    long seconds;
  } cases[] = {
      {0, 120},
      {(128u << 10) - 1, 120},
      {10u << 20, 120 + 80},
      {60u << 20, 120 + 480},
      {(128ull << 10) * 780, 900},
      {(128ull << 10) * 781, 900},
      {256ull << 20, 900},
      {std::nullopt, 900},  // no size announced: the largest allowed
      {uint64_t{1} << 63, 900},
      {UINT64_MAX, 900},
  };
  for (const Case& c : cases)
    EXPECT_EQ(download_deadline_seconds(settings, c.announced), c.seconds)
        << (c.announced ? std::to_string(*c.announced) : "none");
}

TEST_F(UpdaterTest, OffersOnlyStrictlyNewerVersionsForThisPlatform) {
  // The running version, an older one and a pre-release of the running one: none is strictly
  // newer.
  for (const char* version : {"1.0.8", "1.0.7", "1.0.8-rc.1"}) {
    answer(version, signature);
    EXPECT_FALSE(check_for_update(settings).has_value()) << version;
  }
  // The answer lists only linux-x86_64. A platform without an entry means no offer, not an error,
  // even for a newer version.
  settings.platform = "linux-riscv64";
  answer("1.0.9", signature);
  EXPECT_FALSE(check_for_update(settings).has_value());
}

TEST_F(UpdaterTest, CheckFailuresNeverShowTheAccessToken) {
  try {
    // No answer has been set, so the server replies with HTTP 500. Comparing the whole message
    // leaves no room for the address or the HTML body.
    check_for_update(settings);
    FAIL() << "a server error must fail the check";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "update check failed: the server answered HTTP 500");
  }
  {
    std::lock_guard lock(answer_mutex);
    check_answer = "not json";
  }
  EXPECT_THROW(check_for_update(settings), std::runtime_error);
  // The connection itself should fail here, a different path from an HTTP error, and its message
  // must not carry the query either.
  settings.endpoint = "http://127.0.0.1:1/check?c=SECRET-TOKEN";
  try {
    check_for_update(settings);
    FAIL() << "an unreachable server must fail the check";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
  }
}

TEST_F(UpdaterTest, PlaceholderEndpointAsksNobody) {
  settings.endpoint = "https://PLACEHOLDER.invalid/api/update-check.php?c=PLACEHOLDER0000";
  int before = server.requests();
  // Such an endpoint gives an empty result instead of an exception, so the caller sees it as
  // having no update.
  EXPECT_FALSE(check_for_update(settings).has_value());
  EXPECT_EQ(server.requests(), before);
}

TEST_F(UpdaterTest, MissingTargetFolderIsNamed) {
  answer("1.0.9", signature);
  // Version and signature are right, so the missing folder is the only reason to fail, and the
  // error must name it.
  target = dir / "no-such-folder" / "zelvanor";
  std::string error = install();
  EXPECT_NE(error.find((dir / "no-such-folder").string()), std::string::npos) << error;
}

TEST(MinisignKey, ReadsEveryFormOfTheKey) {
  // A key made by the tool: "untrusted comment" line, then the key line.
  const std::string line = "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3";
  const std::string file = "untrusted comment: minisign public key 5F3A\n" + line + "\n";
  // The bare key line and the tool's two-line file must give the same key; the fixture uses the
  // file wrapped in base64. "AAAA" is valid base64 but decodes to three bytes, too few for a key,
  // so it throws.
  auto bare = parse_minisign_key(line);
  EXPECT_EQ(parse_minisign_key(file).public_key, bare.public_key);
  EXPECT_THROW(parse_minisign_key(""), std::runtime_error);
  EXPECT_THROW(parse_minisign_key("untrusted comment: x\nAAAA\n"), std::runtime_error);
}

}  // namespace
}  // namespace zelvanor::updater
