/*
 * Checks the rules for listing recorders without touching the network. Scripted events, made by
 * the helpers resolved and removed, go through a FoundRecorders in answer, and the resulting list
 * is compared as compact JSON. The other tests call the free functions for addresses, names and
 * browsing time directly, mostly over tables whose rows are named in the failure message.
 */
#include "discover/found_recorders.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "discover/browse.h"
#include "util/json.h"

namespace {

using platform::IpAddress;
using platform::MdnsEvent;
using platform::ServiceRemoved;
using platform::ServiceResolved;
using platform::TxtProperty;

IpAddress ip(const char* text) {
    std::array<std::uint8_t, 16> bytes{};
    if (inet_pton(AF_INET, text, bytes.data()) == 1) return IpAddress::v4(bytes[0], bytes[1], bytes[2], bytes[3]);
    EXPECT_EQ(inet_pton(AF_INET6, text, bytes.data()), 1) << text;
    return IpAddress::v6(bytes);
}

// Appends the type without escaping anything, so a caller has to pass the label already escaped,
// as in "Front\\.Desk".
std::string full(const std::string& instance) { return instance + "._torvena-nvr._tcp.local."; }

// Keeps the addresses in the order given, which matters because the first suitable one is chosen.
MdnsEvent resolved(const std::string& instance, std::vector<const char*> addresses, std::uint16_t port,
                   std::vector<TxtProperty> txt = {}) {
    ServiceResolved r{full(instance), {}, port, std::move(txt)};
    for (const char* a : addresses) r.addresses.push_back(ip(a));
    return r;
}

// An event for FoundRecorders::removed, which goes by the full name, so the instance must be
// spelled exactly as it was when resolved.
MdnsEvent removed(const std::string& instance) { return ServiceRemoved{"_torvena-nvr._tcp.local.", full(instance)}; }

// Plays the events in order into a fresh FoundRecorders, so cases don't affect each other.
// Optional fields without a value come out as null, which keeps "absent" apart from an empty
// string in the expected text.
std::string answer(const std::vector<MdnsEvent>& events) {
    discover::FoundRecorders found;
    for (const auto& e : events) {
        if (const auto* r = std::get_if<ServiceResolved>(&e))
            found.resolved(*r);
        else
            found.removed(std::get<ServiceRemoved>(e));
    }
    return json::to_compact(found.list());
}

TEST(FoundRecorders, ScriptedEventsGiveTheAnswer) {
    const TxtProperty id_a{"id", "rec-a"};
    // Some literals are split, as in "\xc3\xa7" "a", because a hex escape takes in all hex digits
    // that follow, and the "a" would become part of it. "\xed\xa0\x80" decodes to the surrogate
    // 0xD800, so that id reads as empty, while the valid "\xc3\xa7" comes through unchanged.
    struct Case {
        const char* what;
        std::vector<MdnsEvent> events;
        const char* json;
    } cases[] = {
        {"nothing heard", {}, "[]"},
        {"all TXT keys",
         {resolved("Lobby", {"192.168.1.20"}, 9997, {{"id", "abc"}, {"version", "1.35.0"}, {"setup", "complete"}})},
         R"([{"name":"Lobby","address":"192.168.1.20","port":9997,"recorder_id":"abc","version":"1.35.0","setup":"complete"}])"},
        {"no TXT keys",
         {resolved("Lobby", {"192.168.1.20"}, 9997)},
         R"([{"name":"Lobby","address":"192.168.1.20","port":9997,"recorder_id":null,"version":null,"setup":null}])"},
        {"keys in any case, the first of a repeated key, setup compared with case",
         {resolved("Lobby", {"10.0.0.5"}, 1, {{"ID", "first"}, {"id", "second"}, {"Version", "2"}, {"setup", "Required"}})},
         R"([{"name":"Lobby","address":"10.0.0.5","port":1,"recorder_id":"first","version":"2","setup":null}])"},
        {"a key without value, a value that isn't UTF-8",
         {resolved("Lobby", {"10.0.0.5"}, 1, {{"id", std::nullopt}, {"version", "\xff\xfe"}, {"setup", "required"}})},
         R"([{"name":"Lobby","address":"10.0.0.5","port":1,"recorder_id":"","version":"","setup":"required"}])"},
        {"UTF-8 kept, a surrogate refused",
         {resolved("Lobby", {"10.0.0.5"}, 1, {{"id", "\xed\xa0\x80"}, {"version", "\xc3\xa7" "a"}})},
         "[{\"name\":\"Lobby\",\"address\":\"10.0.0.5\",\"port\":1,\"recorder_id\":\"\",\"version\":\"\xc3\xa7" "a\",\"setup\":null}]"},
        {"resolved, then removed", {resolved("Lobby", {"10.0.0.5"}, 1, {id_a}), removed("Lobby")}, "[]"},
        {"removal of a name never heard",
         {resolved("Lobby", {"10.0.0.5"}, 1), removed("Gate")},
         R"([{"name":"Lobby","address":"10.0.0.5","port":1,"recorder_id":null,"version":null,"setup":null}])"},
        {"resolved twice: the later resolution counts",
         {resolved("Lobby", {"10.0.0.5"}, 1, {{"version", "1"}}), resolved("Lobby", {"10.0.0.6"}, 2, {{"version", "2"}})},
         R"([{"name":"Lobby","address":"10.0.0.6","port":2,"recorder_id":null,"version":"2","setup":null}])"},
        {"no address at all: left out", {resolved("Lobby", {}, 1, {id_a})}, "[]"},
        {"one id under two names: the name first byte by byte is kept",
         {resolved("a-second", {"10.0.0.2"}, 2, {id_a}), resolved("B-first", {"10.0.0.1"}, 1, {id_a})},
         R"([{"name":"B-first","address":"10.0.0.1","port":1,"recorder_id":"rec-a","version":null,"setup":null}])"},
        {"an empty id is a key too",
         {resolved("One", {"10.0.0.1"}, 1, {{"id", ""}}), resolved("Two", {"10.0.0.2"}, 2, {{"id", ""}})},
         R"([{"name":"One","address":"10.0.0.1","port":1,"recorder_id":"","version":null,"setup":null}])"},
        {"no id: address and port are the key",
         {resolved("One", {"10.0.0.1"}, 9997), resolved("Two", {"10.0.0.1"}, 9997), resolved("Three", {"10.0.0.1"}, 9998)},
         R"([{"name":"One","address":"10.0.0.1","port":9997,"recorder_id":null,"version":null,"setup":null},)"
         R"({"name":"Three","address":"10.0.0.1","port":9998,"recorder_id":null,"version":null,"setup":null}])"},
        {"sorted by key, not by name",
         {resolved("A", {"10.0.0.9"}, 1, {{"id", "zeta"}}), resolved("B", {"10.0.0.5"}, 9997),
          resolved("C", {"10.0.0.7"}, 1, {{"id", "alpha"}})},
         R"([{"name":"B","address":"10.0.0.5","port":9997,"recorder_id":null,"version":null,"setup":null},)"
         R"({"name":"C","address":"10.0.0.7","port":1,"recorder_id":"alpha","version":null,"setup":null},)"
         R"({"name":"A","address":"10.0.0.9","port":1,"recorder_id":"zeta","version":null,"setup":null}])"},
        {"an escaped dot in the instance label",
         {resolved("Front\\.Desk", {"fe80::1", "::1"}, 1)},
         R"([{"name":"Front.Desk","address":"::1","port":1,"recorder_id":null,"version":null,"setup":null}])"},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(c.events), c.json) << c.what;
}

TEST(FoundRecorders, AddressChoicePrefersRoutableIpv4ThenIpv6) {
    struct Case {
        std::vector<const char*> addresses;
        const char* chosen;
    } cases[] = {
        {{"127.0.0.1", "192.168.1.20"}, "192.168.1.20"},
        {{"fe80::1", "::1"}, "::1"},
        {{"fe80::1"}, "fe80::1"},
        {{"fe80::1", "2001:db8::7", "127.0.0.1"}, "2001:db8::7"},
        {{"127.0.0.1", "fe80::1"}, "127.0.0.1"},
        {{"febf::1", "fec0::1"}, "fec0::1"},
        // Canonical IPv6 text: the first longest zero run shortened, a lone zero group kept.
        {{"2001:0db8:0:0:1:0:0:1"}, "2001:db8::1:0:0:1"},
        {{"2001:db8:0:1:1:1:1:1"}, "2001:db8:0:1:1:1:1:1"},
        {{"::ffff:10.0.0.1"}, "::ffff:10.0.0.1"},
    };
    for (const auto& c : cases) {
        std::vector<IpAddress> addresses;
        for (const char* a : c.addresses) addresses.push_back(ip(a));
        auto got = discover::choose_address(addresses);
        // Stops the test here on failure, because the next line dereferences the result.
        ASSERT_TRUE(got) << c.chosen;
        EXPECT_EQ(got->text(), c.chosen);
    }
    // No addresses at all is the one case without a choice; resolved relies on it to leave such a
    // service out.
    EXPECT_FALSE(discover::choose_address({}));
}

// C++ doubles the backslashes, so "\\\\" is two characters in the name and unescapes to one.
// "NVR\\032abc" keeps its decimal escape and "ends\\" its lone last backslash. In the last row the
// escaped dots don't end the label, so the loop runs to the end and the service type is cut off
// afterwards, leaving "x".
TEST(FoundRecorders, InstanceNameIsTheUnescapedFirstLabel) {
    struct Case {
        const char* full_name;
        const char* name;
    } cases[] = {
        {"Front\\.Desk._torvena-nvr._tcp.local.", "Front.Desk"},
        {"back\\\\slash._torvena-nvr._tcp.local.", "back\\slash"},
        {"NVR\\032abc._torvena-nvr._tcp.local.", "NVR\\032abc"},
        {"odd\\q._torvena-nvr._tcp.local.", "odd\\q"},
        {"ends\\", "ends\\"},
        {"plain", "plain"},
        {"x\\._torvena-nvr\\._tcp\\.local\\.", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(discover::instance_name(c.full_name), c.name) << c.full_name;
}

// Holds the two directions together: service_full_name escapes the dot and the backslash but
// leaves the spaces, and instance_name has to give back exactly the text that went in.
TEST(FoundRecorders, FullNamesEscapeWhatTheInstanceNameUnescapes) {
    const auto name = platform::service_full_name("Front.Desk \\ 2", "_torvena-nvr._tcp", "local");
    EXPECT_EQ(name, "Front\\.Desk \\\\ 2._torvena-nvr._tcp.local.");
    EXPECT_EQ(discover::instance_name(name), "Front.Desk \\ 2");
}

// Covers both ends and the values next to them. UINT64_MAX guards the order of steps in
// browsing_time: converted to a signed number before clamping it would be -1, and the answer would
// be 1 instead of 15.
TEST(BrowsingTime, IsKeptBetweenOneAndFifteenSeconds) {
    struct Case {
        std::uint64_t asked;
        long long used;
    } cases[] = {{0, 1}, {1, 1}, {7, 7}, {15, 15}, {16, 15}, {100, 15}, {3600, 15}, {UINT64_MAX, 15}};
    for (const auto& c : cases) EXPECT_EQ(discover::browsing_time(c.asked).count(), c.used) << c.asked;
}

}  // namespace
