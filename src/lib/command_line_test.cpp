/*
 * Runs a table of argument lists through the parser and compares all three flags, printing the
 * joined arguments when one differs.
 */
#include "lib/command_line.h"

#include <gtest/gtest.h>

namespace {

// The rows pin position as well as spelling: --service after --background leaves elevated false,
// while --version after --service still sets version, since the flags don't exclude each other.
TEST(CommandLine, RecognisesOnlyExactWholeArguments) {
    struct Case {
        std::vector<std::string> args;
        bool elevated, version, background;
    } cases[] = {
        {{}, false, false, false},
        {{"--background", "--version"}, false, true, true},
        {{"-V", "--background"}, false, true, true},
        {{"--service", "stop"}, true, false, false},
        {{"--uninstall", "--remove-data"}, true, false, false},
        {{"--background", "--service", "stop"}, false, false, true},
        {{"x", "--uninstall"}, false, false, false},
        {{"--Version", "--BACKGROUND", "-v", "--version=1"}, false, false, false},
        {{"--service", "--version"}, true, true, false},
    };
    for (const auto& c : cases) {
        auto kind = lib::read_command_line(c.args);
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(kind.elevated, c.elevated) << shown;
        EXPECT_EQ(kind.version, c.version) << shown;
        EXPECT_EQ(kind.background, c.background) << shown;
    }
}

}  // namespace
