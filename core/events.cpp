/*
 * Reads the recorder's JSON event answer into wire records and rebuilds each one as a
 * ConsoleEvent. Both entry points share console_event, which applies the public text and category
 * rules and then the decode helpers for the nested parts. decode_events holds the whole list in
 * memory, while write_events reads, converts and writes one event at a time. An event time that
 * cannot be read fails the whole answer, but a nested part that breaks its rules is dropped or
 * thinned out and the event is kept. The helpers tell "nothing there" by an empty optional, so
 * blank texts and unusable values mostly end up the same as absent ones.
 */
#include "core/events.h"

#include <algorithm>

#include "core/text.h"
#include "core/time.h"

namespace core {

namespace {

// ------------------------------------------------------------ the wire form

struct WireEventStep {
    // Everything is optional at this stage, because decode_step decides what a gap means: a step
    // without a time is dropped, while one without a count counts as 1.
    std::optional<std::string> at, by, source, said, label;
    std::optional<double> score;
    std::optional<std::string> model, title, text, urgency;
    std::optional<std::uint64_t> count;
    std::optional<std::string> last_at;

    static constexpr std::string_view json_name = "WireEventStep";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("at", self.at);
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
        v("last_at", self.last_at);
    }
};

struct WireEventAssistant {
    std::optional<std::string> task, title, summary, urgency, category, model;
    // A whole number here, where a step's score is a fraction, and it is passed on without the
    // positive-value test that steps get.
    std::optional<std::int64_t> score;
    std::optional<std::string> at;

    static constexpr std::string_view json_name = "WireEventAssistant";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("task", self.task);
        v("title", self.title);
        v("summary", self.summary);
        v("urgency", self.urgency);
        v("category", self.category);
        v("model", self.model);
        v("score", self.score);
        v("at", self.at);
    }
};

struct WireEvent {
    std::string id, camera_id, type_id, occurred_at;
    std::string severity, source;
    std::optional<std::string> acknowledged_at, acknowledged_by, clip_id, thumbnail_url, snapshot_url, audio_url;
    // Kept as a plain JSON value, like `recognised` and `conversation` below, so that an
    // unexpected shape inside it can be judged by the helpers rather than by the typed field list.
    std::optional<json::Value> payload;
    std::optional<std::string> label, last_at;
    std::optional<std::uint64_t> reports;
    std::optional<WireEventAssistant> assistant;
    std::optional<std::string> best_snapshot_url, face_snapshot_url, vehicle_snapshot_url;
    std::optional<json::Value> recognised, conversation;
    std::vector<WireEventStep> steps;

    static constexpr std::string_view json_name = "WireEvent";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("id", self.id);
        v("camera_id", self.camera_id);
        v("type_id", self.type_id);
        v("occurred_at", self.occurred_at);
        // kDefaulted marks a key that may be left out, in which case the member keeps its initial
        // value, here an empty text.
        v("severity", self.severity, json::kDefaulted);
        v("source", self.source, json::kDefaulted);
        v("acknowledged_at", self.acknowledged_at);
        v("acknowledged_by", self.acknowledged_by);
        v("clip_id", self.clip_id);
        v("thumbnail_url", self.thumbnail_url);
        v("snapshot_url", self.snapshot_url);
        v("audio_url", self.audio_url);
        v("payload", self.payload);
        v("label", self.label);
        v("last_at", self.last_at);
        v("reports", self.reports);
        v("assistant", self.assistant);
        v("best_snapshot_url", self.best_snapshot_url);
        v("face_snapshot_url", self.face_snapshot_url);
        v("vehicle_snapshot_url", self.vehicle_snapshot_url);
        v("recognised", self.recognised);
        v("conversation", self.conversation);
        v("steps", self.steps, json::kDefaulted);
    }
};

// WireEventPage further down reads the same document for the streaming path, under the same
// json_name and key, so a change to one of the two belongs in the other as well.
struct WireEventList {
    std::vector<WireEvent> items;

    static constexpr std::string_view json_name = "WireList";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("items", self.items, json::kDefaulted);
    }
};

// ------------------------------------------------------------ small helpers

std::optional<std::string> trimmed_or_null(const std::optional<std::string>& text) {
    // Absent, empty and blank texts all come out as nullopt, so later code has one form of
    // "nothing" to test: "  " gives nullopt and " cat " gives "cat".
    if (!text) return std::nullopt;
    const std::string_view t = trim_space(*text);
    if (t.empty()) return std::nullopt;
    return std::string(t);
}

// A missing time and an unreadable one look the same in the result. That suits the optional times;
// `occurred_at` is parsed directly instead, so that its failure can be reported.
std::optional<std::int64_t> parsed_time(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return parse_rfc3339(*text);
}

// Lenient parts are plain JSON values, where a repeated key means its last value.
const json::Value* member(const json::Value* object, std::string_view key) {
    // A null pointer or a value that is not an object yields nullptr, so callers can pass on a
    // missing payload or an odd list item without testing it first. The returned pointer refers
    // into the object and lasts no longer than it does.
    if (!object || object->kind != json::Value::Kind::Object) return nullptr;
    const json::Value* found = nullptr;
    for (const auto& m : object->members)
        if (m.key == key) found = &m.value;
    return found;
}

// A member that must be a text when present: nothing when absent or null,
// false when it has another type.
bool optional_text(const json::Value* object, std::string_view key, std::optional<std::string>& out) {
    // Cleared first, so after a false return or an absent key `out` holds nothing from an earlier
    // use.
    out.reset();
    const json::Value* v = member(object, key);
    if (!v || v->is_null()) return true;
    if (v->kind != json::Value::Kind::String) return false;
    out = v->string;
    return true;
}

// Same contract as optional_text, for numbers: a number sent in quotes is a text and gives false.
bool optional_number(const json::Value* object, std::string_view key, std::optional<double>& out) {
    out.reset();
    const json::Value* v = member(object, key);
    if (!v || v->is_null()) return true;
    if (v->kind != json::Value::Kind::Number) return false;
    out = v->number.as_double();
    return true;
}

// An integer of either sign that fits 64 bits; fractions and texts are not.
std::optional<std::int64_t> integer_member(const json::Value* object, std::string_view key) {
    const json::Value* v = member(object, key);
    if (!v || v->kind != json::Value::Kind::Number) return std::nullopt;
    if (v->number.kind == json::Number::Kind::Signed) return v->number.i;
    // The bound is tested before the cast, because 9223372036854775808 does not fit a signed
    // 64-bit value; it yields nullopt instead of a negative number.
    if (v->number.kind == json::Number::Kind::Unsigned &&
        v->number.u <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(v->number.u);
    return std::nullopt;
}

// Zero, negative values and NaN all fail the comparison and become nullopt, so a score of 0 is
// treated as no score.
std::optional<double> positive(std::optional<double> v) {
    if (v && *v > 0) return v;
    return std::nullopt;
}

// ------------------------------------------------------------ nested parts

// The wire record's texts are moved out.
std::optional<EventStep> decode_step(WireEventStep& w) {
    // The time is the one thing a step cannot do without. A missing or unreadable one drops this
    // step, and the event keeps its other steps.
    const auto at = parsed_time(w.at);
    if (!at) return std::nullopt;
    EventStep s;
    s.at_ms = *at;
    // `by` and `said` keep their text untrimmed and turn into an empty text when absent, unlike
    // the optional texts around them.
    s.by = std::move(w.by).value_or("");
    s.source = trimmed_or_null(w.source);
    s.said = std::move(w.said).value_or("");
    s.label = trimmed_or_null(w.label);
    s.score = positive(w.score);
    s.model = trimmed_or_null(w.model);
    s.title = trimmed_or_null(w.title);
    s.text = trimmed_or_null(w.text);
    s.urgency = trimmed_or_null(w.urgency);
    // A step that was reported happened at least once, so both an absent count and a count of 0
    // become 1.
    s.count = std::max<std::uint64_t>(w.count.value_or(1), 1);
    s.last_at_ms = parsed_time(w.last_at);
    return s;
}

// The wire record's texts are moved out.
std::optional<EventAssistant> decode_assistant(WireEventAssistant& w) {
    // Without a summary that has some text in it the whole assistant part is dropped, even if a
    // title or score was sent.
    const auto summary = trimmed_or_null(w.summary);
    if (!summary) return std::nullopt;
    EventAssistant a;
    a.task = std::move(w.task).value_or("");
    a.title = trimmed_or_null(w.title);
    a.summary = *summary;
    a.urgency = trimmed_or_null(w.urgency);
    a.score = w.score;
    a.category = trimmed_or_null(w.category);
    a.model = std::move(w.model).value_or("");
    // An unreadable time leaves at_ms unset but keeps the summary, in contrast to steps, which
    // need their time.
    a.at_ms = parsed_time(w.at);
    return a;
}

std::optional<EventFace> decode_face(const json::Value& v) {
    if (v.kind != json::Value::Kind::Object) return std::nullopt;
    const json::Value* box = member(&v, "box");
    const json::Value* match = member(&v, "match");
    // The box must hold exactly four items, each checked to be a number in the loop below; a box
    // of three or one with a null in it rejects the face.
    if (!box || box->kind != json::Value::Kind::Array || box->items.size() != 4) return std::nullopt;
    if (!match || match->kind != json::Value::Kind::String) return std::nullopt;
    EventFace face;
    for (const auto& n : box->items) {
        if (n.kind != json::Value::Kind::Number) return std::nullopt;
        face.box.push_back(n.number.as_double());
    }
    face.match = match->string;
    std::optional<std::string> profile_id, name;
    std::optional<double> similarity;
    // These three may be absent or null, but one of the wrong type rejects the face, and through
    // decode_recognition the whole list of faces.
    if (!optional_text(&v, "profile_id", profile_id) || !optional_text(&v, "name", name) ||
        !optional_number(&v, "similarity", similarity))
        return std::nullopt;
    face.profile_id = trimmed_or_null(profile_id);
    face.name = trimmed_or_null(name);
    face.similarity = positive(similarity);
    return face;
}

std::optional<EventVehicle> decode_vehicle(const json::Value* v) {
    // Returns nothing unless there is an object with a text `match`; the other members may be left
    // out.
    if (!v || v->kind != json::Value::Kind::Object) return std::nullopt;
    const json::Value* match = member(v, "match");
    if (!match || match->kind != json::Value::Kind::String) return std::nullopt;
    EventVehicle out;
    out.match = match->string;
    // Pairs a JSON key with the member it fills, so one loop applies the same type test and
    // trimming to all the texts. A new text member of EventVehicle needs a row in this table to be
    // read.
    struct TextField {
        std::string_view key;
        std::optional<std::string> EventVehicle::*field;
    };
    static constexpr TextField kTexts[] = {
        {"how", &EventVehicle::how},           {"profile_id", &EventVehicle::profile_id},
        {"name", &EventVehicle::name},         {"owner_id", &EventVehicle::owner_id},
        {"owner_name", &EventVehicle::owner_name}, {"plate", &EventVehicle::plate},
        {"description", &EventVehicle::description}, {"model", &EventVehicle::model},
    };
    for (const TextField& f : kTexts) {
        std::optional<std::string> text;
        if (!optional_text(v, f.key, text)) return std::nullopt;
        out.*f.field = trimmed_or_null(text);
    }
    // Absent leaves the flag false. A null counts as present here and is not a Bool, so it rejects
    // the vehicle, while a null text above merely stays unset.
    if (const json::Value* readable = member(v, "plate_readable")) {
        if (readable->kind != json::Value::Kind::Bool) return std::nullopt;
        out.plate_readable = readable->boolean;
    }
    return out;
}

std::optional<EventRecognition> decode_recognition(const std::optional<json::Value>& value) {
    if (!value || value->kind != json::Value::Kind::Object) return std::nullopt;
    EventRecognition r;
    // Anything but an array is passed over as if there were no faces, and the vehicle is still
    // read.
    const json::Value* faces = member(&*value, "faces");
    if (faces && faces->kind == json::Value::Kind::Array) {
        // One face of the wrong form spoils the whole list.
        for (const auto& item : faces->items) {
            auto face = decode_face(item);
            if (!face) {
                // Clearing before the break also discards the good faces read before this one. The
                // vehicle is decoded separately and is not affected.
                r.faces.clear();
                break;
            }
            r.faces.push_back(std::move(*face));
        }
    }
    r.vehicle = decode_vehicle(member(&*value, "vehicle"));
    // An EventRecognition that is returned therefore holds at least one face or a vehicle, and
    // callers need not handle an empty one.
    if (r.faces.empty() && !r.vehicle) return std::nullopt;
    return r;
}

std::optional<EventConversation> decode_conversation(const std::optional<json::Value>& value) {
    if (!value || value->kind != json::Value::Kind::Object) return std::nullopt;
    const json::Value* v = &*value;
    EventConversation c;
    std::optional<std::string> state, started_by, started_at, ended_at, ended, model;
    // One header text of the wrong type drops the whole conversation, before any of the values is
    // looked at.
    if (!optional_text(v, "state", state) || !optional_text(v, "started_by", started_by) ||
        !optional_text(v, "started_at", started_at) || !optional_text(v, "ended_at", ended_at) ||
        !optional_text(v, "ended", ended) || !optional_text(v, "model", model))
        return std::nullopt;
    // An empty optional differs from both texts, so a missing state is turned away here too, and
    // `*state` below has a value to read.
    if (state != "active" && state != "ended") return std::nullopt;
    const auto started = parsed_time(started_at);
    if (!started) return std::nullopt;
    c.state = *state;
    c.started_by = started_by.value_or("");
    c.started_at_ms = *started;
    c.ended_at_ms = parsed_time(ended_at);
    c.ended = trimmed_or_null(ended);
    c.model = trimmed_or_null(model);
    const json::Value* lines = member(v, "lines");
    // Absent or null lines leave a conversation with an empty list; any other type that is not an
    // array drops the conversation.
    if (lines && !lines->is_null()) {
        if (lines->kind != json::Value::Kind::Array) return std::nullopt;
        for (const auto& line : lines->items) {
            // For a line that is not an object all three lookups give nullptr, and the first test
            // skips it. Bad lines are left out one by one, unlike faces, where one bad item clears
            // the list.
            const json::Value* by = member(&line, "by");
            const json::Value* text = member(&line, "text");
            const json::Value* at = member(&line, "at");
            if (!by || by->kind != json::Value::Kind::String) continue;
            // Speakers are matched exactly, so every line kept has one of these three values in
            // `by`.
            if (by->string != "visitor" && by->string != "assistant" && by->string != "told_owner") continue;
            if (!text || text->kind != json::Value::Kind::String) continue;
            if (!at || at->kind != json::Value::Kind::String) continue;
            const auto at_ms = parse_rfc3339(at->string);
            if (!at_ms) continue;
            c.lines.push_back({*at_ms, by->string, text->string});
        }
    }
    return c;
}

std::optional<std::string> payload_note(const json::Value* payload) {
    // Works with a null payload, since member() answers that with nullptr. A note of another type
    // is ignored and does not fail the event.
    const json::Value* note = member(payload, "note");
    if (!note || note->kind != json::Value::Kind::String) return std::nullopt;
    const std::string_view t = trim_space(note->string);
    if (t.empty()) return std::nullopt;
    return std::string(t);
}

}  // namespace

// ------------------------------------------------------------ the rules

std::string event_category(std::string_view type_id) {
    // Compared in lower case, and the lower-case copy is what is returned, so "Person" yields
    // "person".
    const std::string t = ascii_lower(type_id);
    static constexpr std::string_view kOwn[] = {"person", "vehicle", "package", "animal",
                                                "object", "doorbell", "bookmark", "talk"};
    for (std::string_view c : kOwn)
        if (t == c) return t;
    // These must match in full; other camera or recording types fall through to the tests below
    // and may end as "other".
    if (t == "camera_online" || t == "camera_offline" || t == "recording_gap" || t == "recording_resumed")
        return "system";
    // Recorders name many motion variants ("smart_motion_human", "motion_alarm").
    if (t.find("motion") != std::string::npos)
        return "motion";
    return "other";
}

std::string event_label(std::string_view type_id) {
    // An empty type still gets a readable label. Otherwise underscores become spaces first, so
    // "camera_offline" is "camera offline" when it reaches upper_first.
    if (type_id.empty()) return "Event";
    std::string spaced(type_id);
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    return upper_first(spaced);
}

bool event_critical(std::string_view type_id) {
    // Matched exactly, with no lowering of case as in event_category, so "Tamper" is not critical.
    return type_id == "camera_offline" || type_id == "recording_gap" || type_id == "audio_alarm" ||
           type_id == "tamper";
}

std::string resumed_after_text(std::int64_t seconds) {
    // A negative gap is shown as "0 s".
    const std::int64_t s = std::max<std::int64_t>(seconds, 0);
    if (s < 60) return std::to_string(s) + " s";
    if (s < 3600) return std::to_string(s / 60) + " min";
    if (s < 86400) {
        // Left-over seconds are dropped and a zero minute part is not shown: 3660 gives "1 h 1
        // min", while 3600 and 3659 both give "1 h".
        const std::int64_t h = s / 3600, m = s / 60 % 60;
        return std::to_string(h) + " h" + (m == 0 ? "" : " " + std::to_string(m) + " min");
    }
    const std::int64_t d = s / 86400, h = s / 3600 % 24;
    // Below two full days the count is 1, which needs the singular. 183600 s is 2 days and 10800
    // s, giving "2 days 3 h"; minutes are no longer shown.
    const std::string days = s < 172800 ? "1 day" : std::to_string(d) + " days";
    return h == 0 ? days : days + " " + std::to_string(h) + " h";
}

std::string talk_duration_text(std::int64_t ms) {
    // Rounded to the nearest second; the sum saturates rather than overflow.
    const std::int64_t half_up = ms > INT64_MAX - 500 ? INT64_MAX : ms + 500;
    // Even the shortest talk, or a negative duration, is shown as 1 s.
    const std::int64_t secs = std::max<std::int64_t>(half_up / 1000, 1);
    // Tested after rounding, so "60 s" cannot appear: 59499 ms becomes 59999 and reads "59 s",
    // while 59500 ms becomes 60000 and reads "1 min".
    if (half_up <= 59999) return std::to_string(secs) + " s";
    const std::int64_t m = secs / 60, r = secs % 60;
    return std::to_string(m) + " min" + (r == 0 ? "" : " " + std::to_string(r) + " s");
}

std::string event_summary(std::string_view type_id, std::string_view label, const json::Value* payload,
                          const std::optional<std::string>& note) {
    // Types with their own sentence are tried first by exact name, and the last line builds one
    // from the label. The payload may be null, in which case the shorter sentences are used.
    if (type_id == "camera_offline") return "Camera went offline";
    if (type_id == "camera_online") return "Camera reconnected";
    if (type_id == "recording_gap") {
        struct Cause {
            std::string_view cause;
            std::string_view text;
        };
        static constexpr Cause kCauses[] = {
            {"stalled", "Recording stopped: nothing is being written"},
            {"write_failed", "Recording stopped: footage could not be saved"},
            {"not_started", "Recording did not start"},
            {"low_stream_unavailable", "Recording stopped: the low quality stream is not arriving"},
        };
        // A missing cause, one that is not a text and one not in the table all lead to the plain
        // sentence.
        const json::Value* cause = member(payload, "cause");
        if (cause && cause->kind == json::Value::Kind::String)
            for (const Cause& c : kCauses)
                if (cause->string == c.cause) return std::string(c.text);
        return "Recording stopped";
    }
    if (type_id == "recording_resumed") {
        // A value with a fraction or in quotes gives no seconds, and the sentence then leaves out
        // how long the gap was.
        const auto seconds = integer_member(payload, "seconds");
        return seconds ? "Recording resumed after " + resumed_after_text(*seconds) : "Recording resumed";
    }
    if (type_id == "talk") {
        const auto ms = integer_member(payload, "duration_ms");
        return ms ? "Spoke through the camera for " + talk_duration_text(*ms) : "Spoke through the camera";
    }
    // console_event passes a note that is trimmed and not blank, so a bookmark's summary has text
    // either way.
    if (type_id == "bookmark") return note.value_or("Bookmark");
    return std::string(label) + " detected";
}

namespace {

// One wire event in the console's form; its texts are moved out of `w`.
ConsoleEvent console_event(WireEvent& w, std::int64_t occurred_at_ms) {
    const json::Value* payload = w.payload ? &*w.payload : nullptr;
    ConsoleEvent e;
    // The rules run before the moves below, because they read `w.type_id`, which is empty or
    // unspecified once moved. Label and note come before the summary, which uses both.
    e.category = event_category(w.type_id);
    e.label = event_label(w.type_id);
    e.note = payload_note(payload);
    e.summary = event_summary(w.type_id, e.label, payload, e.note);
    e.critical = event_critical(w.type_id);
    e.occurred_at_ms = occurred_at_ms;
    e.id = std::move(w.id);
    e.camera_id = std::move(w.camera_id);
    e.type_id = std::move(w.type_id);
    e.severity = std::move(w.severity);
    e.source = std::move(w.source);
    // The presence of the time is what counts; the text itself is not parsed, so an odd time still
    // marks the event acknowledged.
    e.acknowledged = w.acknowledged_at.has_value();
    e.acknowledged_by = std::move(w.acknowledged_by);
    e.clip_id = std::move(w.clip_id);
    e.thumbnail_url = std::move(w.thumbnail_url);
    e.snapshot_url = std::move(w.snapshot_url);
    e.audio_url = std::move(w.audio_url);
    // The recorder's own label goes to `thing`, because `label` already holds the text made from
    // the type.
    e.thing = trimmed_or_null(w.label);
    e.reports = std::max<std::uint64_t>(w.reports.value_or(1), 1);
    e.last_at_ms = parsed_time(w.last_at);
    for (WireEventStep& step : w.steps)
        if (auto s = decode_step(step)) e.steps.push_back(std::move(*s));
    if (w.assistant) e.assistant = decode_assistant(*w.assistant);
    e.best_snapshot_url = trimmed_or_null(w.best_snapshot_url);
    e.recognised = decode_recognition(w.recognised);
    e.face_snapshot_url = trimmed_or_null(w.face_snapshot_url);
    e.vehicle_snapshot_url = trimmed_or_null(w.vehicle_snapshot_url);
    e.conversation = decode_conversation(w.conversation);
    return e;
}

// The answer's "items", each event turned into the console's form and written
// as soon as it is read, so neither form of the whole page is ever held. A bad
// time fails the page, but only once the whole text has read well, so a fault
// in the text itself is still the one reported.
struct EventsWritten {
    // Borrowed from the caller of write_events; it must outlive this object, which a reference
    // member cannot be pointed away from.
    json::Writer& w;
    bool begun = false;  // an answer without "items" is an empty page
    // Holds the first unreadable time and also serves as the signal to stop writing events.
    std::optional<std::string> bad_timestamp;
};

bool read(json::Decoder& d, EventsWritten& out) {
    if (!d.open_seq("a sequence")) return false;
    // Set as soon as the list opens, so write_events knows that an array was written, even an
    // empty one, and does not add a second.
    out.begun = true;
    out.w.begin_array();
    for (;;) {
        // The end of the list and a fault both leave the loop here; the failed() test at the end
        // tells them apart.
        if (d.next_element() <= 0) break;
        // A new record for each event, so that no optional member from the previous one carries
        // over and no moved-from text is read into.
        WireEvent wire{};
        if (!json::read(d, wire)) break;
        // Reading goes on without writing, so a later fault in the text is still found.
        if (out.bad_timestamp) continue;
        if (const auto occurred = parse_rfc3339(wire.occurred_at))
            json::write(out.w, console_event(wire, *occurred));
        else
            out.bad_timestamp = wire.occurred_at;
    }
    out.w.end_array();
    d.close_seq();
    d.leave_container();
    d.settle();
    return !d.failed();
}

struct WireEventPage {
    EventsWritten items;

    static constexpr std::string_view json_name = "WireList";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("items", self.items, json::kDefaulted);
    }
};

}  // namespace

util::Result<std::vector<ConsoleEvent>> decode_events(std::string_view body) {
    auto list = json::decode<WireEventList>(body);
    // Faults in the text are reported here, before any event time is checked, which gives the same
    // precedence as in write_events.
    if (!list) return std::move(list).take_error();
    std::vector<ConsoleEvent> out;
    out.reserve(list->items.size());
    for (WireEvent& w : list->items) {
        const auto occurred = parse_rfc3339(w.occurred_at);
        // One bad time gives up the events converted so far. `occurred_at` is still whole at this
        // point, as console_event has not yet run on this record.
        if (!occurred) return util::fail("bad timestamp: " + w.occurred_at);
        out.push_back(console_event(w, *occurred));
    }
    return out;
}

util::Result<void> write_events(std::string_view body, json::Writer& w) {
    json::Decoder d(body);
    WireEventPage page{{w}};
    // end_of_document can raise a fault of its own, so failed() is asked afterwards instead of
    // relying on the result of read().
    if (json::read(d, page)) d.end_of_document();
    if (d.failed()) return util::fail(d.error_text());
    if (page.items.bad_timestamp) return util::fail("bad timestamp: " + *page.items.bad_timestamp);
    // Without this an answer lacking "items" would leave nothing in `w`, where the caller expects
    // a JSON list.
    if (!page.items.begun) {
        w.begin_array();
        w.end_array();
    }
    return {};
}

}  // namespace core
