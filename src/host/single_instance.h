#pragma once
// One running copy per profile. Two copies on one app-data folder would each write their
// own view of the workspace and lose the other's saves, so the first start holds an
// exclusive lock on the folder for its whole life; a second start hands over to it.

#include <glib.h>

#include <functional>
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
};

// Takes the lock "<data_dir>/.instance.lock" (the folder is created if missing). When
// another process holds it, asks that one to bring its window to the front and reports
// `running`; a holder that is just ending is waited for a few seconds. The lock lives
// until the process ends.
ProfileClaimResult claim_profile(const std::string& data_dir);

// In the process that owns the profile: answers later starts' hand-over requests by
// calling `present` on the main thread. Needs the session bus; without one nothing is
// answered and later starts only say that the application is already running.
void serve_hand_over(const std::string& data_dir, std::function<void()> present);

// The session-bus name of a profile: the same data folder always gives the same name,
// different folders (other HOME or XDG_DATA_HOME) give different ones.
std::string hand_over_name(const std::string& data_dir);

}  // namespace zelvanor::host
