#pragma once
// One running copy per profile. Two copies on one app-data folder would each write their
// own view of the workspace and lose the other's saves, so the first start holds an
// exclusive lock on the folder for its whole life; a second start hands over to it.

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

namespace zelvanor::host {

enum class ProfileClaim {
  owned,    // this process holds the profile's lock
  running,  // another process holds it; this one must end without touching any file
  unlocked  // the lock could not be taken (e.g. a read-only folder); runs unguarded
};

struct ProfileClaimResult {
  ProfileClaim claim;
  std::string message;  // what to say on standard error, if anything
  int lock = -1;        // when owned: the descriptor holding the lock (kept open for life)
};

struct ClaimTimes {
  // How long a start waits for a holder that takes no hand-over (one still starting, or
  // one that is quitting) to let go of the lock.
  gint64 wait_for_holder_ms = 15000;
  // How long one hand-over request may go unanswered.
  int hand_over_timeout_ms = 3000;
};

// Takes the lock "<data_dir>/.instance.lock" (the folder is created if missing). When
// another process holds it, asks that one to bring its window to the front and reports
// `running` once it has answered so. A holder that does not answer (it is quitting, or not
// yet serving) is waited for, up to `times.wait_for_holder_ms`, and the lock taken when it
// lets go. The lock lives until the process ends.
ProfileClaimResult claim_profile(const std::string& data_dir, const ClaimTimes& times = {});

// In the process that owns the profile: answers later starts' hand-over requests by calling
// `present` on the thread-default main context of the caller, until `stop`. Needs the
// session bus; without one nothing is answered and later starts wait, then say that the
// application is already running.
class HandOver {
 public:
  // Nothing (after a warning on standard error) when the session bus cannot be used.
  static std::unique_ptr<HandOver> serve(const std::string& data_dir,
                                         std::function<void()> present);
  ~HandOver();
  HandOver(const HandOver&) = delete;
  HandOver& operator=(const HandOver&) = delete;

  // The first step of quitting: gives up the bus name, so a start from now on waits for
  // the lock and opens a window of its own; a request already on its way is refused.
  void stop();

  struct State;

 private:
  HandOver() = default;
  GDBusConnection* bus_ = nullptr;
  guint registration_ = 0;
  State* state_ = nullptr;  // owned by the registration
  std::string name_;
};

// The session-bus name of a profile: the same data folder always gives the same name,
// different folders (other HOME or XDG_DATA_HOME) give different ones.
std::string hand_over_name(const std::string& data_dir);

}  // namespace zelvanor::host
