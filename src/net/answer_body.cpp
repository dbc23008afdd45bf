#include "net/answer_body.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace net {

namespace {

// Pieces arrive in at most 16 KiB; a block holds many of them, so a large
// body is a short list of blocks, and joining them costs one extra block.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

std::string size_text(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (std::size_t{1} << 10) && bytes % (std::size_t{1} << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string answer_too_large(std::size_t limit) {
    return "The recorder's answer is too large: the manager takes at most " + size_text(limit) + ".";
}

bool AnswerBody::announced_length_fits(const Head& head, bool body_follows) {
    if (!body_follows) return true;
    for (const auto& [name, value] : head.headers) {
        if (name != "content-length") continue;
        std::uint64_t length = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        // Too big to even count is too big; a value that isn't a number is the HTTP client's to judge.
        const bool overflows = error == std::errc::result_out_of_range;
        if (overflows || (error == std::errc() && end == value.data() + value.size() && length > limit_)) {
            too_large_ = true;
            return false;
        }
    }
    return true;
}

bool AnswerBody::append(std::string_view piece) {
    if (piece.size() > limit_ - size_) {
        too_large_ = true;
        return false;
    }
    size_ += piece.size();
    while (!piece.empty()) {
        if (blocks_.empty() || blocks_.back().size() >= kBlockBytes) {
            blocks_.emplace_back();
            // The first block grows with the body: most answers are small.
            if (blocks_.size() > 1) blocks_.back().reserve(kBlockBytes);
        }
        std::string& block = blocks_.back();
        const std::size_t n = std::min(piece.size(), kBlockBytes - block.size());
        block.append(piece.substr(0, n));
        piece.remove_prefix(n);
    }
    return true;
}

std::string AnswerBody::take() {
    std::string out;
    if (blocks_.size() == 1) {
        out = std::move(blocks_.front());
    } else if (!blocks_.empty()) {
        out.reserve(size_);
        for (std::string& block : blocks_) {
            out += block;
            std::string().swap(block);  // handed back at once, so the copy never holds the body twice
        }
    }
    blocks_.clear();
    size_ = 0;
    return out;
}

}  // namespace net
