#include "host/single_instance.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zelvanor::host {

namespace {

constexpr const char* kLockName = ".instance.lock";
// A holder on its way out (its window already closed) gets this long to let go.
constexpr gint64 kWaitForEndingHolderUs = 5 * G_USEC_PER_SEC;
constexpr gulong kRetryUs = 100 * 1000;

int open_lock(const std::string& data_dir, std::string& error) {
  if (g_mkdir_with_parents(data_dir.c_str(), 0700) != 0) {
    error = "cannot create " + data_dir + ": " + std::strerror(errno);
    return -1;
  }
  const std::string path = data_dir + "/" + kLockName;
  // Close-on-exec: a child that outlived us must not keep the profile locked.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) error = "cannot open " + path + ": " + std::strerror(errno);
  return fd;
}

bool try_lock(int fd) {
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Asks the profile's running copy to show its window; false when none answers on the bus.
bool ask_running_copy_to_present(const std::string& name) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return false;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000,
      nullptr, nullptr);
  gboolean owned = FALSE;
  if (reply != nullptr) {
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
  }
  bool presented = false;
  if (owned) {
    // A launcher never becomes the primary copy itself.
    GApplication* launcher = g_application_new(name.c_str(), G_APPLICATION_IS_LAUNCHER);
    if (g_application_register(launcher, nullptr, nullptr) &&
        g_application_get_is_remote(launcher)) {
      g_application_activate(launcher);
      presented = g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    }
    g_object_unref(launcher);
  }
  g_object_unref(bus);
  return presented;
}

}  // namespace

std::string hand_over_name(const std::string& data_dir) {
  char* canonical = g_canonicalize_filename(data_dir.c_str(), nullptr);
  char* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, canonical, -1);
  // Elements of a bus name may not start with a digit.
  std::string name = std::string("com.harbenquistol.zelvanor.profile_") + std::string(digest, 24);
  g_free(digest);
  g_free(canonical);
  return name;
}

ProfileClaimResult claim_profile(const std::string& data_dir) {
  std::string error;
  const int fd = open_lock(data_dir, error);
  if (fd < 0)
    return {ProfileClaim::unlocked,
            "zelvanor: warning: cannot lock the profile (" + error +
                "); a second copy of the application would not be stopped."};
  if (try_lock(fd)) return {ProfileClaim::owned, ""};
  if (errno != EWOULDBLOCK) {
    const std::string cause = std::strerror(errno);
    close(fd);
    return {ProfileClaim::unlocked,
            "zelvanor: warning: cannot lock the profile in " + data_dir + ": " + cause};
  }

  const std::string name = hand_over_name(data_dir);
  const gint64 deadline = g_get_monotonic_time() + kWaitForEndingHolderUs;
  for (;;) {
    if (ask_running_copy_to_present(name)) {
      close(fd);
      return {ProfileClaim::running,
              "zelvanor: the application is already running for this profile (" + data_dir +
                  "); its window was brought to the front."};
    }
    g_usleep(kRetryUs);
    if (try_lock(fd)) return {ProfileClaim::owned, ""};
    if (g_get_monotonic_time() > deadline) break;
  }
  close(fd);
  return {ProfileClaim::running, "zelvanor: the application is already running for this profile (" +
                                     data_dir + "). Switch to its window."};
}

void serve_hand_over(const std::string& data_dir, std::function<void()> present) {
  const std::string name = hand_over_name(data_dir);
  GApplication* app = g_application_new(name.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  GError* error = nullptr;
  if (!g_application_register(app, nullptr, &error)) {
    g_printerr("zelvanor: later starts cannot hand over to this window: %s\n", error->message);
    g_error_free(error);
    g_object_unref(app);
    return;
  }
  g_signal_connect_data(
      app, "activate", G_CALLBACK(+[](GApplication*, gpointer data) {
        (*static_cast<std::function<void()>*>(data))();
      }),
      new std::function<void()>(std::move(present)),
      [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); },
      GConnectFlags(0));
  // Kept for the life of the process: it holds the name on the session bus.
}

}  // namespace zelvanor::host
