#include "util/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(LossyText, ReplacesEachInvalidSequenceOnce) {
    EXPECT_EQ(util::lossy_utf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(util::lossy_utf8("\xE2\x82"), "\xEF\xBF\xBD");             // cut three-byte sequence
    EXPECT_EQ(util::lossy_utf8("\xE2\x82" "A"), "\xEF\xBF\xBD" "A");
    EXPECT_EQ(util::lossy_utf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
    EXPECT_EQ(util::lossy_utf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
    EXPECT_TRUE(util::is_blank(" \t\xC2\xA0\xE3\x80\x80"));  // no-break and ideographic spaces
    EXPECT_FALSE(util::is_blank(" \xE2\x80\x8B"));          // zero-width space is not white space
}

TEST(LossyText, TrimsUnicodeWhiteSpaceAndComparesAsciiWithoutCase) {
    EXPECT_EQ(util::trim_unicode_white_space("\xE2\x80\x83 a b\xC2\xA0\n"), "a b");
    EXPECT_EQ(util::trim_unicode_white_space("\xC0\xA0x"), "\xC0\xA0x");  // an overlong space is not one
    EXPECT_TRUE(util::ascii_iequals("Recorder-2", "recorder-2"));
    EXPECT_FALSE(util::ascii_iequals("\xC3\x89", "\xC3\xA9"));  // only ASCII letters fold
    EXPECT_EQ(util::ascii_lowercase("AbC\xC3\x89"), "abc\xC3\x89");
}

}  // namespace
