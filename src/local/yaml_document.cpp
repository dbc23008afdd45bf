#include "local/yaml_document.h"

#include <yaml.h>

#include <map>
#include <new>

namespace local {

namespace {

using NodePtr = std::shared_ptr<const YamlNode>;

// "line {}, column {}" of a byte offset, columns counted in characters as
// the event reader counts them.
std::string place_of_offset(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string place_of_mark(const yaml_mark_t& mark) {
    return "line " + std::to_string(mark.line + 1) + ", column " + std::to_string(mark.column + 1);
}

// One pass over the events of a text. Each event read is released before
// the next one is asked for.
class EventReader {
public:
    explicit EventReader(std::string_view text) : text_(text) {
        if (!yaml_parser_initialize(&parser_)) throw std::bad_alloc();
        yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    ~EventReader() {
        release();
        yaml_parser_delete(&parser_);
    }
    EventReader(const EventReader&) = delete;
    EventReader& operator=(const EventReader&) = delete;

    // The next event, or null after a mistake (see `error`).
    const yaml_event_t* next() {
        release();
        if (!yaml_parser_parse(&parser_, &event_)) {
            if (parser_.error == YAML_MEMORY_ERROR) throw std::bad_alloc();
            fail_with_reader_error();
            return nullptr;
        }
        held_ = true;
        return &event_;
    }

    void fail(const yaml_mark_t& mark, std::string what) { error_ = place_of_mark(mark) + ": " + std::move(what); }
    util::Error error() const { return util::fail(error_); }

private:
    void release() {
        if (held_) yaml_event_delete(&event_);
        held_ = false;
    }
    void fail_with_reader_error() {
        const std::string what = parser_.problem ? parser_.problem : "the text isn't readable YAML";
        // Mistakes in the characters themselves carry a byte offset, not a place.
        if (parser_.error == YAML_READER_ERROR)
            error_ = place_of_offset(text_, parser_.problem_offset) + ": " + what;
        else
            error_ = place_of_mark(parser_.problem_mark) + ": " + what;
    }

    std::string_view text_;
    yaml_parser_t parser_{};
    yaml_event_t event_{};
    bool held_ = false;
    std::string error_;
};

std::string anchor_of(const yaml_event_t& event) {
    const yaml_char_t* anchor = nullptr;
    if (event.type == YAML_SCALAR_EVENT) anchor = event.data.scalar.anchor;
    if (event.type == YAML_SEQUENCE_START_EVENT) anchor = event.data.sequence_start.anchor;
    if (event.type == YAML_MAPPING_START_EVENT) anchor = event.data.mapping_start.anchor;
    return anchor ? reinterpret_cast<const char*>(anchor) : "";
}

// Reads one document's nodes. Anchors belong to their document.
class DocumentReader {
public:
    explicit DocumentReader(EventReader& events) : events_(events) {}

    // The node that `event` starts at `depth` (the document's root is at 1);
    // a list or mapping is read through to its end, keeping only the anchors
    // inside it. Null after a mistake.
    NodePtr node(const yaml_event_t& event, int depth) {
        if (event.type == YAML_ALIAS_EVENT) return alias(event);
        NodePtr made = start(event);
        if (!made) return nullptr;
        if (made->kind == YamlNode::Kind::Scalar) return made;
        if (!within_depth(event, depth)) return nullptr;
        for (const int outer = depth - 1; depth > outer;) {
            const yaml_event_t* inner = events_.next();
            if (!inner) return nullptr;
            switch (inner->type) {
                case YAML_SEQUENCE_END_EVENT:
                case YAML_MAPPING_END_EVENT: --depth; break;
                case YAML_SEQUENCE_START_EVENT:
                case YAML_MAPPING_START_EVENT:
                    if (!within_depth(*inner, ++depth)) return nullptr;
                    [[fallthrough]];
                case YAML_SCALAR_EVENT:
                    if (!start(*inner)) return nullptr;
                    break;
                case YAML_ALIAS_EVENT:
                    if (!alias(*inner)) return nullptr;
                    break;
                default: break;
            }
        }
        return made;
    }

    // The mapping that `event` starts, its keys and values kept in `entries`.
    NodePtr mapping_entries(const yaml_event_t& event, std::vector<YamlEntry>& entries) {
        NodePtr made = start(event);
        if (!made) return nullptr;
        for (;;) {
            const yaml_event_t* next = events_.next();
            if (!next) return nullptr;
            if (next->type == YAML_MAPPING_END_EVENT) return made;
            NodePtr key = node(*next, 2);
            if (!key) return nullptr;
            if (!(next = events_.next())) return nullptr;
            NodePtr value = node(*next, 2);
            if (!value) return nullptr;
            entries.emplace_back(std::move(key), std::move(value));
        }
    }

private:
    bool within_depth(const yaml_event_t& event, int depth) {
        if (depth <= kMaxYamlDepth) return true;
        events_.fail(event.start_mark,
                     "the settings are nested more than " + std::to_string(kMaxYamlDepth) + " levels deep");
        return false;
    }

    // A node for a scalar or the start of a list or mapping, its anchor noted.
    NodePtr start(const yaml_event_t& event) {
        auto made = std::make_shared<YamlNode>();
        switch (event.type) {
            case YAML_SCALAR_EVENT:
                made->text.assign(reinterpret_cast<const char*>(event.data.scalar.value), event.data.scalar.length);
                made->plain = event.data.scalar.plain_implicit != 0;
                break;
            case YAML_SEQUENCE_START_EVENT: made->kind = YamlNode::Kind::Sequence; break;
            case YAML_MAPPING_START_EVENT: made->kind = YamlNode::Kind::Mapping; break;
            default: events_.fail(event.start_mark, "expected a value"); return nullptr;
        }
        if (std::string anchor = anchor_of(event); !anchor.empty()) anchors_[std::move(anchor)] = made;
        return made;
    }

    NodePtr alias(const yaml_event_t& event) {
        const std::string name = reinterpret_cast<const char*>(event.data.alias.anchor);
        const auto found = anchors_.find(name);
        if (found == anchors_.end()) {
            events_.fail(event.start_mark, "the alias *" + name + " refers to no anchor before it");
            return nullptr;
        }
        return found->second;
    }

    EventReader& events_;
    std::map<std::string, NodePtr> anchors_;
};

// Reads the document whose start was just read; fills `into` when given.
bool read_document(EventReader& events, YamlDocument* into) {
    DocumentReader nodes(events);
    const yaml_event_t* event = events.next();
    if (!event) return false;
    const bool keep_entries = into && event->type == YAML_MAPPING_START_EVENT;
    NodePtr root = keep_entries ? nodes.mapping_entries(*event, into->entries) : nodes.node(*event, 1);
    if (!root) return false;
    if (into) into->root = std::move(root);
    event = events.next();
    if (!event) return false;
    if (event->type != YAML_DOCUMENT_END_EVENT) {
        events.fail(event->start_mark, "expected the end of the document");
        return false;
    }
    return true;
}

}  // namespace

util::Result<YamlDocument> read_yaml_document(std::string_view text) {
    if (text.size() > kMaxYamlBytes)
        return util::fail(place_of_offset(text, kMaxYamlBytes) + ": the file goes on past " +
                          std::to_string(kMaxYamlBytes >> 20) + " MiB, more than settings take");
    // Counted wherever the word stands, a quoted text included: more than a
    // settings file could mean there.
    int directives = 0;
    for (std::size_t at = text.find("%TAG"); at != std::string_view::npos; at = text.find("%TAG", at + 1)) {
        if (++directives > kMaxYamlTagDirectives)
            return util::fail(place_of_offset(text, at) + ": more than " + std::to_string(kMaxYamlTagDirectives) +
                              " %TAG directives");
    }
    EventReader events(text);
    YamlDocument document;
    const yaml_event_t* event = events.next();
    if (!event) return events.error();  // the stream's start
    for (;;) {
        event = events.next();
        if (!event) return events.error();
        if (event->type == YAML_STREAM_END_EVENT) break;
        if (!read_document(events, document.empty ? &document : nullptr)) return events.error();
        document.empty = false;
    }
    return document;
}

}  // namespace local
