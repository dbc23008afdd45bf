/*
 * Checks parse_address through two tables, one of addresses that give a host and port and one of
 * inputs that are refused. Each row is parsed by itself, and a refusal is compared by its whole
 * text, so a change of wording in the parser must be made here too.
 */
#include "net/address.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

const std::string kTypeAnAddress = "Type the recorder's address, for example 192.168.1.20.";

std::string not_understood(const std::string& input) {
    return "\"" + input + "\" isn't an address the manager understands.";
}

TEST(ParseAddress, GivesHostAndPort) {
    struct Case {
        std::string typed;
        std::string host;
        std::uint16_t port;
    };
    // Two rows show the order of the steps: an https prefix followed by an http one loses both,
    // and an unbracketed IPv6 address ending in ":9997" is taken whole, so its last group isn't
    // read as a port.
    const Case cases[] = {
        {"192.168.1.20", "192.168.1.20", 9997},
        {"192.168.1.20:8443", "192.168.1.20", 8443},
        {"HTTPS://192.168.1.20:8443/setup?x=1", "192.168.1.20", 8443},
        {"https://http://nvr.local", "nvr.local", 9997},
        {"Http://nvr.local#top", "nvr.local", 9997},
        {"  \t nvr_1.example-site.com \n", "nvr_1.example-site.com", 9997},
        {"\xE2\x80\x83nvr.local\xC2\xA0", "nvr.local", 9997},  // em space, no-break space
        {"[fe80::1]", "fe80::1", 9997},
        {"[fe80::1]:8443", "fe80::1", 8443},
        {"fe80::1", "fe80::1", 9997},
        {"fe80::1:9997", "fe80::1:9997", 9997},
        {"[nvr.local]:443", "nvr.local", 443},
        {"host:+80", "host", 80},
        {"host:00080", "host", 80},
        {"host:65535", "host", 65535},
    };
    for (const auto& c : cases) {
        auto parsed = net::parse_address(c.typed);
        // Stops at the first refused row, since there is no address to compare.
        ASSERT_TRUE(parsed.ok()) << c.typed << ": " << parsed.error();
        EXPECT_EQ(*parsed, (net::Address{c.host, c.port})) << c.typed;
    }
}

TEST(ParseAddress, RefusesWithTheTrimmedInputQuoted) {
    struct Case {
        std::string typed;
        std::string error;
    };
    // When nothing is left after trimming and cutting, the error asks for an address; the other
    // rows quote the input. The ftp row is cut at its first slash to "ftp:" and fails on the empty
    // port. The s suffix keeps the bytes after a NUL, which a plain literal would lose.
    const Case cases[] = {
        {"", kTypeAnAddress},
        {"   ", kTypeAnAddress},
        {"https://", kTypeAnAddress},
        {"/setup", kTypeAnAddress},
        {"host:0", not_understood("host:0")},
        {"host:65536", not_understood("host:65536")},
        {"host:", not_understood("host:")},
        {"host:+", not_understood("host:+")},
        {"host:-80", not_understood("host:-80")},
        {" :9997 ", not_understood(":9997")},
        {"[fe80::1", not_understood("[fe80::1")},
        {"[fe80::1]x", not_understood("[fe80::1]x")},
        {"[fe80::1]:", not_understood("[fe80::1]:")},
        {"[]", not_understood("[]")},
        {"my host", not_understood("my host")},
        {"a:b:c", not_understood("a:b:c")},
        {"fe80::1%eth0", not_understood("fe80::1%eth0")},
        {"n\xC3\xA4s.local", not_understood("n\xC3\xA4s.local")},
        {"ftp://host", not_understood("ftp://host")},
        {"\xC0\xA0host", not_understood("\xC0\xA0host")},  // an overlong space is not white space
        {"fe80::1\0evil"s, not_understood("fe80::1\0evil"s)},
        {"[fe80::1\0evil]:8443"s, not_understood("[fe80::1\0evil]:8443"s)},
        {"nvr\x01.local", not_understood("nvr\x01.local")},
    };
    for (const auto& c : cases) {
        auto parsed = net::parse_address(c.typed);
        ASSERT_FALSE(parsed.ok()) << c.typed;
        EXPECT_EQ(parsed.error(), c.error) << c.typed;
    }
}

}  // namespace
