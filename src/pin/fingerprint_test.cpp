/*
 * Checks the hash against a known digest, runs typed variants of that digest through the
 * normaliser, and shows two certificates to both verifiers. The certificates are ordinary strings,
 * which is enough because the verifiers hash the bytes and don't parse them.
 */
#include "pin/fingerprint.h"

#include <gtest/gtest.h>

#include "pin/verifier.h"

namespace {

const std::string kDigits = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Puts `separator` between the pairs, with none at either end: "ba78" with ":" and `upper` gives
// "BA:78". `hex` needs an even number of digits to split into full pairs.
std::string pairs(const std::string& hex, const std::string& separator, bool upper) {
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        if (i) out += separator;
        out += hex.substr(i, 2);
    }
    if (upper)
        for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

TEST(Fingerprint, IsTheSha256OfTheDerBytesInLowerCaseHex) {
    const std::string der = "abc";
    EXPECT_EQ(pin::cert_fingerprint({reinterpret_cast<const unsigned char*>(der.data()), der.size()}), kDigits);
}

TEST(Fingerprint, NormalisesTypedForms) {
    struct Case {
        std::string typed;
        std::optional<std::string> normal;
    };
    const std::string colons = pairs(kDigits, ":", true);
    // 32 pairs and 31 colons make 95 characters. This checks the helper itself before the cases
    // below rely on it.
    ASSERT_EQ(colons.size(), 95u);
    const Case cases[] = {
        {kDigits, kDigits},
        {colons, kDigits},
        {pairs(kDigits, " ", false), kDigits},
        {pairs(kDigits, "\t", true), kDigits},
        {pairs(kDigits, "-", false), kDigits},
        {" " + pairs(kDigits, ": -\t", true) + "\t", kDigits},
        {"sha256:" + kDigits, std::nullopt},  // 's' and 'h' are not hex digits
        {"SHA256 " + colons, std::nullopt},
        {kDigits.substr(0, 32) + "\n" + kDigits.substr(32), std::nullopt},
        {kDigits.substr(0, 32) + "\r" + kDigits.substr(32), std::nullopt},
        {kDigits.substr(0, 32) + "\xC2\xA0" + kDigits.substr(32), std::nullopt},  // no-break space
        {kDigits.substr(1), std::nullopt},
        {kDigits + "0", std::nullopt},
        {"", std::nullopt},
        {":::", std::nullopt},
    };
    // The typed text is printed on a mismatch, since the loop would not otherwise tell which case
    // failed.
    for (const auto& c : cases) EXPECT_EQ(pin::normalize_fingerprint(c.typed), c.normal) << c.typed;
}

TEST(Verifiers, PinnedAcceptsOnlyItsCertificateAndCapturingRecordsTheLast) {
    const std::string a = "first certificate", b = "second certificate";
    const auto bytes = [](const std::string& s) {
        return std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    };
    pin::PinnedVerifier pinned(pin::cert_fingerprint(bytes(a)));
    EXPECT_TRUE(pinned.verify_server_cert(bytes(a)).ok());
    auto refused = pinned.verify_server_cert(bytes(b));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), pin::kInvalidPeerCertificate);

    auto seen = std::make_shared<pin::SeenCell>();
    pin::CapturingVerifier capturing(seen);
    // Before the first handshake the cell holds none, so a probe can tell that no certificate was
    // shown.
    EXPECT_EQ(seen->read(), std::nullopt);
    EXPECT_TRUE(capturing.verify_server_cert(bytes(a)).ok());
    EXPECT_TRUE(capturing.verify_server_cert(bytes(b)).ok());
    // Both were accepted, and the second took the place of the first.
    EXPECT_EQ(seen->read(), pin::cert_fingerprint(bytes(b)));
}

}  // namespace
