/*
 * Decides at start whether this process owns a profile, and lets the owner show its window when a
 * later start asks. The decision rests on an flock on a file in the data folder; the session bus
 * carries only the request to present. Both sides derive the same bus name from the folder, so
 * claim_profile in a second process reaches the object that HandOver::serve registered in the
 * first. On quitting, stop gives up the name and refuses requests, which sends a waiting start
 * back to trying the lock.
 */
#include "host/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zelvanor::host {

namespace {

constexpr const char* kLockName = ".instance.lock";
constexpr gulong kRetryUs = 100 * 1000;

constexpr const char* kObjectPath = "/com/harbenquistol/zelvanor/HandOver";
constexpr const char* kInterface = "com.harbenquistol.zelvanor.HandOver";
constexpr const char* kIntrospection =
    "<node><interface name='com.harbenquistol.zelvanor.HandOver'>"
    "<method name='Present'/></interface></node>";
constexpr guint32 kDoNotQueue = 4;  // RequestName flag
constexpr guint32 kPrimaryOwner = 1;

int open_lock(const std::string& data_dir, std::string& error) {
  if (g_mkdir_with_parents(data_dir.c_str(), 0700) != 0) {
    error = "cannot create " + data_dir + ": " + std::strerror(errno);
    return -1;
  }
  // The file's presence means nothing: only the flock on the open descriptor counts, and the
  // kernel drops it when the process ends, even by a crash. A symbolic link in the file's place
  // makes the open fail.
  const std::string path = data_dir + "/" + kLockName;
  // Close-on-exec: a child that outlived us must not keep the profile locked.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) error = "cannot open " + path + ": " + std::strerror(errno);
  return fd;
}

// Does not block. On false, errno still holds flock's reason, which claim_profile reads:
// EWOULDBLOCK means another holder, anything else that locking itself failed.
bool try_lock(int fd) {
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Asks the profile's running copy to show its window. True only when it answered that it
// did: a request it never handles (it is quitting) or refuses counts as no hand-over, so
// the start goes on waiting for the lock instead of ending without a window.
bool ask_running_copy_to_present(const std::string& name, int timeout_ms) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return false;
  // The call blocks for at most timeout_ms; a missing owner, a refusal and a timeout all give a
  // null reply. NO_AUTO_START keeps the bus from launching a service for the name.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, name.c_str(), kObjectPath, kInterface, "Present", nullptr, nullptr,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, timeout_ms, nullptr, nullptr);
  g_object_unref(bus);
  if (reply == nullptr) return false;
  g_variant_unref(reply);
  return true;
}

// One call of the bus itself (RequestName, ReleaseName) answering a number.
bool call_bus(GDBusConnection* bus, const char* method, GVariant* args, guint32& answer,
              GError** error) {
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method, args,
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, error);
  if (reply == nullptr) return false;
  g_variant_get(reply, "(u)", &answer);
  g_variant_unref(reply);
  return true;
}

}  // namespace

struct HandOver::State {
  std::function<void()> present;
  bool ending = false;
};

namespace {

void on_present(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                GDBusMethodInvocation* invocation, gpointer data) {
  auto* state = static_cast<HandOver::State*>(data);
  if (state->ending) {
    g_dbus_method_invocation_return_dbus_error(
        invocation, "com.harbenquistol.zelvanor.Error.Quitting", "the application is quitting");
    return;
  }
  // Runs before the reply, so the caller learns of success only after present has returned.
  state->present();
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

const GDBusInterfaceVTable kVTable = {on_present, nullptr, nullptr, {}};

}  // namespace

// Only the first 24 hex digits of the SHA-256 go into the name; canonicalizing first makes
// "/a/./b" and "/a/b" one profile.
std::string hand_over_name(const std::string& data_dir) {
  char* canonical = g_canonicalize_filename(data_dir.c_str(), nullptr);
  char* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, canonical, -1);
  // Elements of a bus name may not start with a digit.
  std::string name = std::string("com.harbenquistol.zelvanor.profile_") + std::string(digest, 24);
  g_free(digest);
  g_free(canonical);
  return name;
}

ProfileClaimResult claim_profile(const std::string& data_dir, const ClaimTimes& times) {
  std::string error;
  const int fd = open_lock(data_dir, error);
  if (fd < 0)
    return {ProfileClaim::unlocked,
            "zelvanor: warning: cannot lock the profile (" + error +
                "); a second copy of the application would not be stopped.",
            -1};
  if (try_lock(fd)) return {ProfileClaim::owned, "", fd};
  if (errno != EWOULDBLOCK) {
    const std::string cause = std::strerror(errno);
    close(fd);
    return {ProfileClaim::unlocked,
            "zelvanor: warning: cannot lock the profile in " + data_dir + ": " + cause, -1};
  }

  const std::string name = hand_over_name(data_dir);
  // Milliseconds become the clock's microseconds: the default 15000 gives 15,000,000, or 15
  // seconds. The deadline is checked only between attempts, so a request in progress can run past
  // it.
  const gint64 deadline = g_get_monotonic_time() + times.wait_for_holder_ms * 1000;
  for (;;) {
    if (ask_running_copy_to_present(name, times.hand_over_timeout_ms)) {
      // Closing this descriptor does not release the holder's lock, which belongs to the holder's
      // own open of the file.
      close(fd);
      return {ProfileClaim::running,
              "zelvanor: the application is already running for this profile (" + data_dir +
                  "); its window was brought to the front.",
              -1};
    }
    if (try_lock(fd)) return {ProfileClaim::owned, "", fd};
    if (g_get_monotonic_time() > deadline) break;
    g_usleep(kRetryUs);
    if (try_lock(fd)) return {ProfileClaim::owned, "", fd};
  }
  close(fd);
  return {ProfileClaim::running,
          "zelvanor: the application is already running for this profile (" + data_dir +
              "). Switch to its window.",
          -1};
}

std::unique_ptr<HandOver> HandOver::serve(const std::string& data_dir,
                                          std::function<void()> present) {
  const std::string name = hand_over_name(data_dir);
  const auto warn = [](const std::string& cause) {
    g_printerr("zelvanor: later starts cannot hand over to this window: %s\n", cause.c_str());
    return nullptr;
  };
  GError* error = nullptr;
  const auto warn_error = [&] {
    const std::string cause = error->message;
    g_clear_error(&error);
    return warn(cause);
  };
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) return warn_error();
  std::unique_ptr<HandOver> hand_over(new HandOver());
  hand_over->bus_ = bus;
  hand_over->name_ = name;
  hand_over->state_ = new State{std::move(present), false};
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  hand_over->registration_ = g_dbus_connection_register_object(
      bus, kObjectPath, info->interfaces[0], &kVTable, hand_over->state_,
      [](gpointer data) { delete static_cast<State*>(data); }, &error);
  g_dbus_node_info_unref(info);
  if (hand_over->registration_ == 0) {
    // No registration exists to free the state, so it is deleted here. Clearing the pointer also
    // makes stop return early when hand_over is destroyed on this return.
    delete hand_over->state_;
    hand_over->state_ = nullptr;
    return warn_error();
  }
  // Asked for after the object is in place, so whoever finds the name can be answered.
  guint32 answer = 0;
  if (!call_bus(bus, "RequestName", g_variant_new("(su)", name.c_str(), kDoNotQueue), answer,
                &error))
    return warn_error();
  // With the do-not-queue flag the bus answers at once when another connection owns the name.
  // Returning here destroys hand_over, whose stop unregisters the object.
  if (answer != kPrimaryOwner) return warn("the name " + name + " is taken");
  return hand_over;
}

void HandOver::stop() {
  if (state_ == nullptr) return;
  // Set first, so a request that reaches on_present from here on is refused even while the name
  // and the object are still in place.
  state_->ending = true;
  guint32 answer = 0;
  call_bus(bus_, "ReleaseName", g_variant_new("(s)", name_.c_str()), answer, nullptr);
  // The state goes with the registration, once no request can reach it any more.
  g_dbus_connection_unregister_object(bus_, registration_);
  // Makes a second stop, such as the destructor's, do nothing.
  state_ = nullptr;
}

HandOver::~HandOver() {
  stop();
  if (bus_ != nullptr) g_object_unref(bus_);
}

}  // namespace zelvanor::host
