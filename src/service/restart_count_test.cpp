// Counting the recorder unit's unexpected stops in the journal tool's output.
#include "service/restart_count.h"

#include <gtest/gtest.h>

namespace service {
namespace {

TEST(RestartCount, OnlyTheRecorderUnitsFailureEntriesCount) {
    const std::string ours =
        R"({"UNIT":"torvena.service","MESSAGE_ID":"d9b373ed55a64feb8242e02dbe79a49c","MESSAGE":"torvena.service: Failed with result 'signal'.","_PID":"1"})";
    const std::string other_unit =
        R"({"UNIT":"cron.service","MESSAGE_ID":"d9b373ed55a64feb8242e02dbe79a49c","MESSAGE":"cron.service: Failed."})";
    const std::string other_message =
        R"({"UNIT":"torvena.service","MESSAGE_ID":"39f53479d3a045ac8e11786248231fbf","MESSAGE":"Started torvena.service."})";
    // The unit's name in the message text must add nothing: only the two fields are compared, so
    // this line counts once.
    const std::string names_it_twice =
        R"({"UNIT":"torvena.service","MESSAGE_ID":"d9b373ed55a64feb8242e02dbe79a49c","MESSAGE":"torvena.service: torvena.service failed"})";
    const std::string repeated_key =
        R"({"UNIT":"torvena.service","UNIT":"torvena.service","MESSAGE_ID":"d9b373ed55a64feb8242e02dbe79a49c"})";
    struct Case {
        std::string output;
        std::uint32_t count;
    };
    // The row of three has no final newline, so the last line must be counted without one. The
    // last row mixes text that isn't JSON, a good entry, a UNIT that is an array and an entry with
    // a repeated key: only the good one counts, and a bad line must not end the loop early.
    const Case table[] = {
        {"", 0},
        {"\n\n", 0},
        {ours + "\n", 1},
        {ours + "\n" + ours + "\n" + ours, 3},
        {other_unit + "\n" + other_message + "\n", 0},
        {names_it_twice + "\n", 1},
        {"not json\n" + ours + "\n{\"UNIT\":[1,2]}\n" + repeated_key + "\n", 1},
    };
    for (const auto& c : table) EXPECT_EQ(count_unexpected_stops(c.output), c.count) << c.output;
}

}  // namespace
}  // namespace service
