#pragma once

#include <string>

namespace util {

// A random version-4 UUID, hyphenated, lower case, from the system's random source.
std::string new_uuid_v4();

}  // namespace util
