// Turns the recorder's event list into the console's own event shape: the
// category, label, summary and critical flag, and the cleaned detection
// steps, assistant summary, recognition results and doorbell conversation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.h"
#include "util/result.h"

namespace core {

// As decode_step builds it, the time was readable, and each optional text is either unset or
// trimmed and not empty. `by` and `said` are empty when the recorder sent none.
struct EventStep {
    std::int64_t at_ms = 0;
    std::string by;
    std::optional<std::string> source;
    std::string said;
    std::optional<std::string> label;
    // Above zero when set; a reported zero counts as no score.
    std::optional<double> score;
    std::optional<std::string> model, title, text, urgency;
    // At least 1, also when the recorder sent 0 or nothing.
    std::uint64_t count = 1;
    std::optional<std::int64_t> last_at_ms;

    static constexpr std::string_view json_name = "EventStep";
    // Self is deduced, so the one list of fields can bind to a const record as well as a mutable
    // one. A member added to the struct has to be named here too, or it stays out of the JSON.
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("at_ms", self.at_ms);
        v("by", self.by);
        v("source", self.source);
        v("said", self.said);
        v("label", self.label);
        v("score", self.score);
        v("model", self.model);
        v("title", self.title);
        v("text", self.text);
        v("urgency", self.urgency);
        v("count", self.count);
        v("last_at_ms", self.last_at_ms);
    }
};

// Exists for an event only if its summary had text after trimming. `task` and `model` are plain
// texts that are empty when missing, unlike the optional ones, which are then unset.
struct EventAssistant {
    std::string task;
    std::optional<std::string> title;
    std::string summary;
    std::optional<std::string> urgency;
    // Passed on as received, so zero and negative values can occur, in contrast to the scores of
    // steps and faces.
    std::optional<std::int64_t> score;
    std::optional<std::string> category;
    std::string model;
    std::optional<std::int64_t> at_ms;

    static constexpr std::string_view json_name = "EventAssistant";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("task", self.task);
        v("title", self.title);
        v("summary", self.summary);
        v("urgency", self.urgency);
        v("score", self.score);
        v("category", self.category);
        v("model", self.model);
        v("at_ms", self.at_ms);
    }
};

struct EventFace {
    std::vector<double> box;  // four numbers, in the recorder's units
    // Required and copied exactly as sent, without trimming or a check against known values.
    std::string match;
    std::optional<std::string> profile_id, name;
    // Unset when missing, zero or negative, so a reader need not treat 0 as a special case.
    std::optional<double> similarity;

    static constexpr std::string_view json_name = "EventFace";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("box", self.box);
        v("match", self.match);
        v("profile_id", self.profile_id);
        v("name", self.name);
        v("similarity", self.similarity);
    }
};

// `match` is the one member that must have been sent; the optional texts are unset when absent or
// blank.
struct EventVehicle {
    std::string match;
    std::optional<std::string> how, profile_id, name, owner_id, owner_name, plate;
    // False covers both a plate reported as unreadable and no report at all, so it does not by
    // itself show that a plate was seen.
    bool plate_readable = false;
    std::optional<std::string> description, model;

    static constexpr std::string_view json_name = "EventVehicle";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("match", self.match);
        v("how", self.how);
        v("profile_id", self.profile_id);
        v("name", self.name);
        v("owner_id", self.owner_id);
        v("owner_name", self.owner_name);
        v("plate", self.plate);
        v("plate_readable", self.plate_readable);
        v("description", self.description);
        v("model", self.model);
    }
};

// decode_recognition returns this with at least one of the two filled. An empty `faces` can mean
// that there were none or that one of them was malformed.
struct EventRecognition {
    std::vector<EventFace> faces;
    std::optional<EventVehicle> vehicle;

    static constexpr std::string_view json_name = "EventRecognition";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("faces", self.faces);
        v("vehicle", self.vehicle);
    }
};

struct ConversationLine {
    std::int64_t at_ms = 0;
    // "visitor", "assistant" or "told_owner"; lines with another speaker are left out when
    // decoding.
    std::string by;
    std::string text;

    static constexpr std::string_view json_name = "ConversationLine";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("at_ms", self.at_ms);
        v("by", self.by);
        v("text", self.text);
    }
};

// Needs a known state and a readable start time. Lines that could not be read are missing from the
// list without any mark.
struct EventConversation {
    std::string state;  // "active" or "ended"
    std::string started_by;
    std::int64_t started_at_ms = 0;
    // Decoded independently of `state`: an "ended" conversation has no end time here if the
    // recorder sent none or one that could not be parsed.
    std::optional<std::int64_t> ended_at_ms;
    // `ended` is a text sent apart from both the state and the end time, and is unset when blank.
    std::optional<std::string> ended, model;
    std::vector<ConversationLine> lines;

    static constexpr std::string_view json_name = "EventConversation";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("state", self.state);
        v("started_by", self.started_by);
        v("started_at_ms", self.started_at_ms);
        v("ended_at_ms", self.ended_at_ms);
        v("ended", self.ended);
        v("model", self.model);
        v("lines", self.lines);
    }
};

struct ConsoleEvent {
    // The first three are the recorder's values unchanged; the last three are worked out here from
    // the type, the payload and the note.
    std::string id, camera_id, type_id, category, label, summary;
    bool critical = false;
    std::int64_t occurred_at_ms = 0;
    std::string severity, source;
    // True as soon as the recorder sent an acknowledgement time. `acknowledged_by` is separate and
    // may be unset even then.
    bool acknowledged = false;
    // `thing` is the label the recorder sent, whereas `label` above is derived from the type.
    // `note` comes from the payload.
    std::optional<std::string> acknowledged_by, note, clip_id, thumbnail_url, snapshot_url, audio_url, thing;
    // At least 1, so it can be shown or summed without a test for zero.
    std::uint64_t reports = 1;
    std::optional<std::int64_t> last_at_ms;
    // In the order received, without the steps whose time was missing or unreadable.
    std::vector<EventStep> steps;
    std::optional<EventAssistant> assistant;
    std::optional<std::string> best_snapshot_url;
    std::optional<EventRecognition> recognised;
    std::optional<std::string> face_snapshot_url, vehicle_snapshot_url;
    std::optional<EventConversation> conversation;

    static constexpr std::string_view json_name = "ConsoleEvent";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("id", self.id);
        v("camera_id", self.camera_id);
        v("type_id", self.type_id);
        v("category", self.category);
        v("label", self.label);
        v("summary", self.summary);
        v("critical", self.critical);
        v("occurred_at_ms", self.occurred_at_ms);
        v("severity", self.severity);
        v("source", self.source);
        v("acknowledged", self.acknowledged);
        v("acknowledged_by", self.acknowledged_by);
        v("note", self.note);
        v("clip_id", self.clip_id);
        v("thumbnail_url", self.thumbnail_url);
        v("snapshot_url", self.snapshot_url);
        v("audio_url", self.audio_url);
        v("thing", self.thing);
        v("reports", self.reports);
        v("last_at_ms", self.last_at_ms);
        v("steps", self.steps);
        v("assistant", self.assistant);
        v("best_snapshot_url", self.best_snapshot_url);
        v("recognised", self.recognised);
        v("face_snapshot_url", self.face_snapshot_url);
        v("vehicle_snapshot_url", self.vehicle_snapshot_url);
        v("conversation", self.conversation);
    }
};

// The event list of an answer body (`{"items": [...]}`), in the recorder's
// order; the failure text is the reader's description or "bad timestamp: …".
util::Result<std::vector<ConsoleEvent>> decode_events(std::string_view body);

// The same events written as a JSON list straight into `w`, one at a time; on
// a failure what `w` holds is to be thrown away.
util::Result<void> write_events(std::string_view body, json::Writer& w);

// The rules by themselves, from the event's `type_id` and payload.
std::string event_category(std::string_view type_id);
// "recording_gap" becomes "Recording gap", and an empty type becomes "Event".
std::string event_label(std::string_view type_id);
// True for four types: a camera gone offline, a recording gap, an audio alarm and tampering. The
// return to normal, such as "camera_online", is not critical.
bool event_critical(std::string_view type_id);
// `payload` may be null. `note` matters for bookmarks alone, and `label` for types without a
// sentence of their own: "person" with the label "Person" gives "Person detected".
std::string event_summary(std::string_view type_id, std::string_view label, const json::Value* payload,
                          const std::optional<std::string>& note);
// Cuts off to at most two units, so 5459 s is "1 h 30 min" and the last 59 s are lost.
std::string resumed_after_text(std::int64_t seconds);
// Rounds to the nearest second instead, with 1 s as the least: 90400 ms gives "1 min 30 s" and 0
// gives "1 s".
std::string talk_duration_text(std::int64_t ms);

}  // namespace core
