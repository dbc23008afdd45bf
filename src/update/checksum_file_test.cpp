#include "update/checksum_file.h"

#include <gtest/gtest.h>

namespace update {
namespace {

const std::string kA(64, 'a');
const std::string kB = std::string(63, 'b') + "0";

TEST(ChecksumFile, FindsTheDigestForTheInstaller) {
    const std::string upper_b = std::string(63, 'B') + "0";
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {kA + "  Setup.run\n", kA},
        {kA + " *Setup.run\r\n", kA},
        {kA + "  releases/1.2/Setup.run\n", kA},
        {kA + "\n", kA},
        {upper_b + "  Setup.run\n", kB},
        {kA + "  Other.run\n" + kB + "  Setup.run\n", kB},
        {kA + "  Other.run\n" + kB + "  Another.run\n", kA},  // nothing names it: the first digest
        {"# sums\n\n" + kB + "\u00a0**Setup.run extra words\n", kB},
        {kA + "  setup.run\n" + kB + "  Setup.run\n", kB},  // names are compared case and all
        {"SHA256 (Setup.run) = " + kA + "\n", std::nullopt},
        {kA.substr(1) + "  Setup.run\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(parse_checksum_file(text, "Setup.run"), digest) << text;
}

}  // namespace
}  // namespace update
