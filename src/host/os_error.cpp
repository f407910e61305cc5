/*
 * Turns an errno value into English text followed by its number, using a C locale made once on the
 * first call.
 */
#include "host/os_error.h"

#include <locale.h>
#include <string.h>

namespace zelvanor::host {

std::string os_error_text(int error_number) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const char* text = c_locale ? strerror_l(error_number, c_locale) : strerror(error_number);
  return std::string(text) + " (os error " + std::to_string(error_number) + ")";
}

}  // namespace zelvanor::host
