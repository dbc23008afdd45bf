/*
 * Checks percent-encoding, upper-casing of the first character and trimming against literal texts,
 * including bytes that are not valid UTF-8.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, PercentEncodesEveryByteButTheUnreserved) {
    EXPECT_EQ(core::percent_encode("AZaz09-._~"), "AZaz09-._~");
    // The letter é takes two bytes in UTF-8, so it becomes two escapes.
    EXPECT_EQ(core::percent_encode("cam 1/é"), "cam%201%2F%C3%A9");
    EXPECT_EQ(core::percent_encode("a?b&c=d+e%"), "a%3Fb%26c%3Dd%2Be%25");
    EXPECT_EQ(core::percent_encode("2023-11-14T22:13:20.000Z"), "2023-11-14T22%3A13%3A20.000Z");
}

TEST(Text, UpperFirstUsesTheFullUnicodeMapping) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Covers one-to-many results, characters outside the basic plane, and texts that must stay
    // unchanged. The split literals matter: a hex escape takes in any hex digits that follow, so
    // "\xff" would otherwise swallow "abc".
    const Case cases[] = {
        {"person", "Person"},   {"PERSON", "PERSON"},      {"ßtraße", "SStraße"}, {"élan", "Élan"},
        {"ǆemal", "Ǆemal"},     {"ﬁsh", "FIsh"},           {"ŉ", "ʼN"},           {"ωmega", "Ωmega"},
        {"ꞵeta", "Ꞵeta"},       {"𐐨x", "𐐀x"},              {"1st", "1st"},        {"", ""},
        {"\xff" "abc", "\xff" "abc"},   {"\xdf" "x", "\xdf" "x"},  // stray bytes, one of them ß's code point
    };
    for (const auto& c : cases) EXPECT_EQ(core::upper_first(c.in), c.out) << c.in;
}

TEST(Text, TrimsUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(core::trim_space("  p 1 \t\n"), "p 1");
    EXPECT_EQ(core::trim_space("\xC2\xA0x\xE3\x80\x80"), "x");  // no-break and ideographic spaces
    EXPECT_EQ(core::trim_space("x\xC3\xA9"), "x\xC3\xA9");      // a letter that ends in a continuation byte
    EXPECT_EQ(core::trim_space("\xE2\x80\x8B"), "\xE2\x80\x8B");  // zero-width space is not white space
    // Both spaces go, while the undecodable byte between them survives.
    EXPECT_EQ(core::trim_space(" \xff "), "\xff");
    EXPECT_EQ(core::trim_space("   "), "");
}

}  // namespace
