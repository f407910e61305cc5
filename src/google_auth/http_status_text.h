#pragma once
// "400 Bad Request": a status code with its standard reason phrase.

#include <string>

namespace zelvanor::google_detail {

// A code without a standard phrase reads "<code> <unknown status code>".
std::string status_line(long code);

}  // namespace zelvanor::google_detail
