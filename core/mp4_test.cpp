/*
 * Builds small initialisation segments in memory and checks the MIME type read from them. The
 * helpers nest from the inside out: avc or audio makes a sample entry, track wraps it in the boxes
 * down to stsd, and init adds the file type and movie boxes. Since box computes sizes from the
 * finished body, the segments are well formed until a test damages the bytes.
 */
#include "core/mp4.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes box(const char* type, const Bytes& body) {
    // The size counts the 8 header bytes too, so an empty body gives 8.
    const auto size = static_cast<std::uint32_t>(body.size() + 8);
    Bytes out = {static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                 static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)};
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A track whose stsd holds one sample entry.
Bytes track(const Bytes& entry) {
    // Eight bytes stand before the entry: version and flags, then a big-endian count of 1.
    const Bytes stsd = box("stsd", cat({{0, 0, 0, 0, 0, 0, 0, 1}, entry}));
    return box("trak", cat({box("tkhd", Bytes(84, 0)),
                            box("mdia", box("minf", box("stbl", cat({stsd, box("stts", Bytes(8, 0))}))))}));
}

Bytes avc(const char* type, bool with_avcc, std::uint8_t profile, std::uint8_t compat, std::uint8_t level) {
    // These 78 zeros fill the fixed fields that the reader skips to reach the child boxes; without
    // avcC no children follow.
    Bytes entry(78, 0);
    if (with_avcc) entry = cat({entry, box("avcC", {1, profile, compat, level, 0xFF, 0xE1})});
    return box(type, entry);
}

Bytes audio() { return box("mp4a", cat({Bytes(28, 0), box("esds", Bytes(20, 0))})); }

Bytes init(std::initializer_list<Bytes> tracks) {
    Bytes moov = box("mvhd", Bytes(100, 0));
    for (const auto& t : tracks) moov = cat({moov, t});
    // With mvhd and mvex around the tracks, the reader has to pass over boxes other than trak.
    return cat({box("ftyp", {'i', 's', 'o', 'm', 0, 0, 2, 0}), box("moov", cat({moov, box("mvex", Bytes(8, 0))}))});
}

std::optional<std::string> mime(const Bytes& b) { return core::mime_from_init(b.data(), b.size()); }

TEST(MimeFromInit, NamesTheCodecsOfEveryTrackInOrder) {
    struct Case {
        Bytes bytes;
        std::optional<std::string> mime;
    };
    // The empty input splits without error into no boxes and fails for want of moov, while three
    // bytes are too few for a header.
    const Case cases[] = {
        {init({track(avc("avc1", true, 0x64, 0x00, 0x1F))}), "video/mp4; codecs=\"avc1.64001F\""},
        {init({track(audio()), track(avc("avc1", true, 0x42, 0xE0, 0x1E))}),
         "video/mp4; codecs=\"mp4a.40.2,avc1.42E01E\""},
        {init({track(avc("avc3", true, 0x4D, 0x40, 0x28))}), "video/mp4; codecs=\"avc1.4D4028\""},
        {init({track(box("hvc1", Bytes(78, 0)))}), "video/mp4; codecs=\"hvc1.1.6.L123.B0\""},
        {init({track(box("hev1", Bytes(78, 0))), track(audio())}), "video/mp4; codecs=\"hev1.1.6.L123.B0,mp4a.40.2\""},
        {init({track(audio())}), std::nullopt},
        {init({track(avc("avc1", false, 0, 0, 0))}), std::nullopt},
        {init({track(box("vp09", Bytes(78, 0)))}), std::nullopt},
        {init({}), std::nullopt},
        {Bytes{1, 2, 3}, std::nullopt},
        {Bytes{}, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(mime(cases[i].bytes), cases[i].mime) << "case " << i;
}

TEST(MimeFromInit, RefusesBoxesThatOverrunTheirParent) {
    Bytes good = init({track(avc("avc1", true, 0x64, 0x00, 0x1F))});
    // The cut leaves moov's stated size three bytes larger than what remains.
    Bytes truncated(good.begin(), good.end() - 3);
    EXPECT_EQ(mime(truncated), std::nullopt);
    Bytes lying = good;
    // The size goes from 16 to 255, so the next header is read from inside moov, where the four
    // size bytes give far more than is left.
    lying[3] = 0xFF;  // ftyp claims more bytes than there are
    EXPECT_EQ(mime(lying), std::nullopt);
}

}  // namespace
