// How much of a recorder's answer the manager holds in memory, and the body
// collector that keeps to it. Every answer that is kept whole (a forwarded
// request, the tray's status, a diagnostics bundle, a probe) is read through
// it, so a recorder that sends without end fails its request instead of
// filling the manager's memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "net/client.h"

namespace net {

// The largest answer a recorder gives the manager is its diagnostics bundle:
// its logs, at most ten files of 25 MiB each, which even stored uncompressed
// stay under this. Every other answer (JSON, a still, a settings backup) is
// far smaller.
inline constexpr std::size_t kMaxAnswerBytes = std::size_t{256} << 20;
// A probe reads two small JSON answers from an address nothing is known of yet.
inline constexpr std::size_t kMaxProbeAnswerBytes = std::size_t{64} << 10;

// What the user reads when an answer passes `limit`.
std::string answer_too_large(std::size_t limit);

// Collects a body up to a limit. It grows in blocks, so that taking in more
// never copies what came before: the memory it holds stays close to the
// body's size, also for an answer cut off at the limit.
class AnswerBody {
public:
    explicit AnswerBody(std::size_t limit) : limit_(limit) {}

    // False when the answer's head announces a body longer than the limit;
    // `body_follows` is false for answers that carry none (HEAD, 204, 304).
    bool announced_length_fits(const Head& head, bool body_follows);
    // False, keeping nothing more, when the piece would pass the limit.
    bool append(std::string_view piece);
    // Whether the body was refused for its size.
    bool too_large() const { return too_large_; }
    // The whole body; the collector is empty afterwards.
    std::string take();

private:
    std::size_t limit_;
    std::size_t size_ = 0;
    bool too_large_ = false;
    std::vector<std::string> blocks_;
};

}  // namespace net
