/*
 * Reads the locale from the environment once, at construction, and uses that stored value for both
 * the document-start script and the replies to the page, so the two agree for the whole run.
 */
#include "host/services/os_service.h"

#include <cstdlib>

#include "host/services/locale_tag.h"

namespace zelvanor::host {

namespace {

#if defined(__linux__)
constexpr std::string_view kOsType = "linux";
#else
#error "the host is built for Linux only"
#endif

}  // namespace

// The property is defined without writable or configurable, so page scripts cannot reassign or
// redefine it, and the freeze does the same for its fields. An unknown locale is sent as null,
// which keeps the key present.
std::string os_document_script(std::string_view os_type, const std::optional<std::string>& locale) {
  Json info{{"type", std::string(os_type)}, {"locale", locale ? Json(*locale) : Json(nullptr)}};
  // Values cross as JSON literals, never as code put together from them.
  return "Object.defineProperty(window, \"__zelvanorOs\", { value: Object.freeze(" + info.dump() +
         ") });";
}

OsService::OsService(HostContext& host)
    : locale_(locale_from_environment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                      std::getenv("LANG"))) {
  host.document_start_scripts.push_back(os_document_script(kOsType, locale_));
}

void OsService::handle(std::string_view op, Call& call) {
  if (op != "locale") {
    call.responder->reject(call.name + " failed: unknown operation");
    return;
  }
  call.responder->resolve(locale_ ? Json(*locale_) : Json(nullptr));
}

}  // namespace zelvanor::host
