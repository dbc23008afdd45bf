// The recorder's settings file read as YAML events, without building a tree:
// only the first document's top-level entries are kept, and every later
// document is read through so that a mistake anywhere fails the file. The
// event reader reports every malformed input as an error with its place, so
// no file can make the manager spin or grow without bound; aliases are kept
// as shared references, never expanded. Size and nesting are bounded, since
// the event reader's own cost grows with the square of the nesting.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/result.h"

namespace local {

// A recorder's settings file is a few kilobytes of settings nested a few
// levels deep; a file far past either limit is not one, and is refused
// before it can hold up every command that reads the settings.
inline constexpr std::size_t kMaxYamlBytes = std::size_t{1} << 20;
inline constexpr int kMaxYamlDepth = 64;
// Settings use no tag directives. The event reader compares every tagged
// node with every directive, so a file of thousands of both takes seconds.
inline constexpr int kMaxYamlTagDirectives = 64;

// One node as the file wrote it. The scalar's type is left to the caller's
// own rules: `plain` says it was written without quotes or a tag.
struct YamlNode {
    enum class Kind { Scalar, Sequence, Mapping };
    Kind kind = Kind::Scalar;
    std::string text;  // scalars only
    bool plain = false;
};

using YamlEntry = std::pair<std::shared_ptr<const YamlNode>, std::shared_ptr<const YamlNode>>;

struct YamlDocument {
    bool empty = true;  // no document at all: an empty file or only comments
    std::shared_ptr<const YamlNode> root;
    std::vector<YamlEntry> entries;  // the root's keys and values, in order, when it is a mapping
};

// The first document of `text`, or "line {}, column {}: {what}" counted
// from 1: a text longer than kMaxYamlBytes names the place where it goes
// past that, one nested deeper than kMaxYamlDepth or holding more tag
// directives than kMaxYamlTagDirectives the place where it does.
// Allocation failure is reported as std::bad_alloc.
util::Result<YamlDocument> read_yaml_document(std::string_view text);

}  // namespace local
