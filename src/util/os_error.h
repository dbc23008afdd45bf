// Operating-system errors as the sentences quote them.
#pragma once

#include <string>
#include <system_error>

namespace util {

// "{the system's message} (os error {code})".
std::string os_error_text(int code);
inline std::string os_error_text(const std::error_code& ec) { return os_error_text(ec.value()); }
// The same for the calling thread's errno.
std::string last_os_error();

}  // namespace util
