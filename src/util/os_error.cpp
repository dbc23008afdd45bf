#include "util/os_error.h"

#include <cerrno>
#include <cstring>

namespace util {

std::string os_error_text(int code) {
    char buf[256];
    // The GNU strerror_r may answer a static text instead of filling `buf`.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    const char* message = strerror_r(code, buf, sizeof buf);
#else
    const char* message = strerror_r(code, buf, sizeof buf) == 0 ? buf : "Unknown error";
#endif
    return std::string(message) + " (os error " + std::to_string(code) + ")";
}

std::string last_os_error() { return os_error_text(errno); }

}  // namespace util
