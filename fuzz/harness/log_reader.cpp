// The log reader over a fuzzed live file and first rotated copy, read as
// a tail and then on from a cursor (its own, or one the page made up).
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/harness/scratch_file.h"
#include "logs/log_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const logs::LogFile log{fuzzing::scratch_dir(), "torvena.log"};
    // Small limits, so short inputs reach the edges of every step.
    logs::LogReadLimits limits;
    limits.continuation_buffer = input.ConsumeIntegralInRange<std::size_t>(1, 64);
    limits.continuation_budget = input.ConsumeIntegralInRange<std::uint64_t>(1, 512);
    limits.tail_step = input.ConsumeIntegralInRange<std::size_t>(1, 64);
    limits.tail_budget = input.ConsumeIntegralInRange<std::uint64_t>(1, 512);
    const std::uint64_t max_lines = input.ConsumeIntegralInRange<std::uint64_t>(0, 20);
    const std::string cursor = input.ConsumeRandomLengthString(64);
    const std::string rotated = input.ConsumeRandomLengthString(256);
    fuzzing::write_scratch(log.dir / "torvena.log.1", rotated);
    fuzzing::write_scratch(log.dir / log.name, input.ConsumeRandomLengthString(256));

    auto tail = logs::read_log(log, max_lines, std::nullopt, nullptr, limits);
    if (tail && tail->lines.size() > std::max<std::uint64_t>(max_lines, 1)) __builtin_trap();
    auto from_page = logs::read_log(log, max_lines, cursor, nullptr, limits);
    if (tail) {
        // Append, as the recorder does, and read on from the reader's own cursor.
        fuzzing::append_scratch(log.dir / log.name, input.ConsumeRemainingBytesAsString());
        auto next = logs::read_log(log, max_lines, tail->cursor, nullptr, limits);
        (void)next;
    }
    return 0;
}
