#include "lib/services.h"

namespace zelvanor {

void register_services(host::AppBuilder& builder) {
  (void)builder;  // The shell services join here as they are built.
}

}  // namespace zelvanor
