/*
 * Checks that encoded bytes decode to themselves, and that texts breaking the strict form give
 * nothing.
 */
#include "util/base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, RoundTripsAndRefusesAnythingButTheStrictForm) {
    // The last sample needs its length spelled out, since it starts with a zero byte.
    for (std::string bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                              std::string("\0\xff\x10 binary", 10)})
        EXPECT_EQ(util::base64_decode(util::base64_encode(bytes)), bytes);
    EXPECT_EQ(util::base64_encode("hello"), "aGVsbG8=");
    for (const char* bad : {"aGVsbG8", "aGVs\nbG8=", "aGVsbG8==", "aGV=bG8=", "aGVsbG9=", "a-_b", "====", " YQ=="})
        EXPECT_FALSE(util::base64_decode(bad).has_value()) << bad;
}

}  // namespace
