// Reads the codecs of a fragmented MP4 initialisation segment, so a media
// source buffer can be created with the exact type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace core {

// `video/mp4; codecs="avc1.64001F,mp4a.40.2"`, or nothing when no video
// codec is found or the bytes are not boxes.
std::optional<std::string> mime_from_init(const std::uint8_t* bytes, std::size_t size);

}  // namespace core
