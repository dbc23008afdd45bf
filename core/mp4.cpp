/*
 * Walks the box tree of an initialisation segment and builds a MIME type from the sample entries
 * it finds. mime_from_init splits the top level and moov, descend follows each trak down to its
 * stsd, and sample_entry_codec names the first entry there. Box bodies and types are views into
 * the caller's buffer, which must stay alive during the call. A bad split at the top level or in
 * moov ends the whole read, while a track that cannot be read is only left out.
 */
#include "core/mp4.h"

#include <string_view>
#include <vector>

#include "core/number_text.h"

namespace core {

namespace {

constexpr std::size_t kBoxHeader = 8;
constexpr std::size_t kLargeSizeHeader = 16;
// Bytes of a visual sample entry before its child boxes (ISO 14496-12: the
// 8 common bytes, then 70 of width, height, resolution and compressor name).
constexpr std::size_t kVisualEntryFields = 78;
// The stsd box: version and flags, then the entry count.
constexpr std::size_t kStsdFields = 8;

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
};

std::uint32_t be32(const std::uint8_t* p) {
    // Widening to 32 bits before the shift keeps a high first byte out of the sign bit of int.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

struct Box {
    std::string_view type;
    Bytes body;
};

// Splits `bytes` into its boxes; false when they do not tile it exactly.
bool boxes(Bytes bytes, std::vector<Box>& out) {
    out.clear();
    std::size_t at = 0;
    while (at < bytes.size) {
        // Subtracting from the size cannot wrap, as at never passes it, whereas adding to at could
        // overflow.
        if (bytes.size - at < kBoxHeader) return false;
        const std::uint8_t* p = bytes.data + at;
        std::uint64_t size = be32(p);
        std::size_t header = kBoxHeader;
        if (size == 1) {
            if (bytes.size - at < kLargeSizeHeader) return false;
            size = (std::uint64_t{be32(p + 8)} << 32) | be32(p + 12);
            header = kLargeSizeHeader;
        } else if (size == 0) {
            size = bytes.size - at;  // the box runs to the end
        }
        // A size below the header would make the body length wrap; the upper bound also makes the
        // narrowing casts below lossless.
        if (size < header || size > bytes.size - at) return false;
        out.push_back({std::string_view(reinterpret_cast<const char*>(p + 4), 4),
                       {p + header, static_cast<std::size_t>(size) - header}});
        at += static_cast<std::size_t>(size);
    }
    return true;
}

// Returns the first match, as a pointer into the list that is valid only until the list is
// refilled.
const Box* child(const std::vector<Box>& list, std::string_view type) {
    for (const Box& b : list)
        if (b.type == type) return &b;
    return nullptr;
}

// Descends through `path` from `start`; nothing when a step is missing.
std::optional<Bytes> descend(Bytes start, std::initializer_list<std::string_view> path) {
    std::vector<Box> list;
    Bytes at = start;
    for (std::string_view type : path) {
        if (!boxes(at, list)) return std::nullopt;
        const Box* b = child(list, type);
        if (!b) return std::nullopt;
        // The body is copied out because the next split clears the list that b points into; the
        // bytes themselves stay in the caller's buffer.
        at = b->body;
    }
    return at;
}

struct Codec {
    std::string name;
    bool video;
};

std::optional<Codec> sample_entry_codec(const Box& entry) {
    if (entry.type == "avc1" || entry.type == "avc3") {
        if (entry.body.size < kVisualEntryFields) return std::nullopt;
        std::vector<Box> children;
        if (!boxes({entry.body.data + kVisualEntryFields, entry.body.size - kVisualEntryFields}, children))
            return std::nullopt;
        const Box* avcc = child(children, "avcC");
        // Four bytes are needed because the loop below reads indexes 1 to 3.
        if (!avcc || avcc->body.size < 4) return std::nullopt;
        std::string codec = "avc1.";
        // Two digits a byte keep the zeros: 0x64, 0x00, 0x1F become 64001F.
        for (int i = 1; i <= 3; ++i) append_hex(codec, avcc->body.data[i], 2);
        return Codec{codec, true};
    }
    // From here on the entry's type alone decides the name; its body is not read.
    if (entry.type == "hvc1") return Codec{"hvc1.1.6.L123.B0", true};
    if (entry.type == "hev1") return Codec{"hev1.1.6.L123.B0", true};
    if (entry.type == "mp4a") return Codec{"mp4a.40.2", false};
    return std::nullopt;
}

}  // namespace

std::optional<std::string> mime_from_init(const std::uint8_t* data, std::size_t size) {
    std::vector<Box> top;
    if (!boxes({data, size}, top)) return std::nullopt;
    const Box* moov = child(top, "moov");
    if (!moov) return std::nullopt;
    std::vector<Box> tracks;
    if (!boxes(moov->body, tracks)) return std::nullopt;
    std::string codecs;
    bool video = false;
    for (const Box& trak : tracks) {
        if (trak.type != "trak") continue;
        const auto stsd = descend(trak.body, {"mdia", "minf", "stbl", "stsd"});
        // The length check must come before the subtraction below, which would wrap on a shorter
        // body.
        if (!stsd || stsd->size < kStsdFields) continue;
        std::vector<Box> entries;
        if (!boxes({stsd->data + kStsdFields, stsd->size - kStsdFields}, entries)) continue;
        // A track names its codec in its first sample entry.
        const auto codec = entries.empty() ? std::nullopt : sample_entry_codec(entries.front());
        if (!codec) continue;
        if (!codecs.empty()) codecs += ',';
        codecs += codec->name;
        video = video || codec->video;
    }
    // Audio alone gives nothing, even though its codec was collected.
    if (!video) return std::nullopt;
    return "video/mp4; codecs=\"" + codecs + "\"";
}

}  // namespace core
