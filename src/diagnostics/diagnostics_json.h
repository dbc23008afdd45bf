// The JSON entries of the diagnostics zip: pretty, every object's keys in
// ascending byte order, and nothing that looks like a secret.
#pragma once

#include <string>

#include "util/json.h"

namespace diagnostics {

// Replaces the value of every member whose key names a secret (a token, a
// password, a key, a cookie...) at any depth; answers how many were replaced.
std::size_t remove_secret_values(json::Value& value);

// What stands in for a removed value.
inline constexpr std::string_view kRemovedValue = "(removed)";

// The pretty form (two-space indent, LF, no final newline) with each
// object's members sorted by key; of a key given twice, the last value counts.
std::string pretty_sorted_json(const json::Value& value);

}  // namespace diagnostics
