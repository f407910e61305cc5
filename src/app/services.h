#pragma once
#include "host/app.h"

namespace zelvanor {

// The page's shell services, in their start-up order: file access, persisted folder grants,
// links, operating-system information, launch at login, dialogs, notifications, updater,
// process.
void register_services(host::AppBuilder& builder);

}  // namespace zelvanor
