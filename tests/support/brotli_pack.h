// Compresses bytes the way the program's embedded console is stored.
#pragma once

#include <string>

namespace testing_support {

std::string brotli_pack(const std::string& bytes);

}  // namespace testing_support
