/*
 * Pins down how a JSON page of camera events becomes console events: the strings and flags derived
 * from the type id, the payload-based summaries, and the exact JSON and error texts. Small
 * per-event tests wrap extra members in a one-item list through `one_event`, decode it with
 * `decode_one` and look at one part of the result. Faults fall into two groups, those that fail
 * the whole list and those that only blank a block or drop an entry, and the tests keep the two
 * apart. The last test runs the same bodies through decoding then writing and through
 * `write_events`, and requires equal text from both. No state is shared between the tests.
 */
#include "core/events.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The extra members go in after the four fixed ones, so `fields` must be a comma-joined list of
// members without a leading comma. The fixed prefix is 93 characters and the comma makes 94, so
// `fields` starts at column 95, and the error columns expected further down depend on that.
// Changing any fixed value here moves them.
std::string one_event(const std::string& fields) {
    return R"({"items":[{"id":"e1","camera_id":"c1","type_id":"person","occurred_at":"2023-11-14T22:13:20Z")" +
           (fields.empty() ? "" : "," + fields) + "}]}";
}

// This uses EXPECT rather than ASSERT because ASSERT macros return without a value and so only
// compile in void functions. After a failed decode the caller gets a default event and carries on,
// so one bad case is reported without stopping the loop around it.
core::ConsoleEvent decode_one(const std::string& fields) {
    auto r = core::decode_events(one_event(fields));
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
    // The result is only dereferenced when it is ok; a failed decode counts as 0 events and fails
    // this check as well.
    EXPECT_EQ(r.ok() ? r->size() : 0u, 1u);
    return r.ok() && !r->empty() ? r->front() : core::ConsoleEvent{};
}

// The parse result is dereferenced unchecked, so the text has to be valid JSON.
json::Value payload(const char* text) { return *json::parse(text); }

// The category ignores letter case, while the special summaries and the critical flag need the
// exact lower-case id. `CAMERA_OFFLINE` is still `system`, but gets the plain "detected" summary
// and is not critical; `camera_offline` gets both.
TEST(EventDecoding, CategoryLabelSummaryAndCriticalFromTheType) {
    struct Case {
        const char* type_id;
        const char* category;
        const char* label;
        const char* summary;
        bool critical;
    };
    // Labels turn underscores into spaces and raise only the first character, leaving the rest
    // alone. That character may take several bytes (`é` to `É`) or grow into two letters (`ß` to
    // `SS`), so raising a single byte would fail here. `motion` counts anywhere in the id, as in
    // `xmotion` and `motion2`, but `amotio` falls to `other`.
    const Case cases[] = {
        {"person", "person", "Person", "Person detected", false},
        {"Person", "person", "Person", "Person detected", false},
        {"PERSON", "person", "PERSON", "PERSON detected", false},
        {"line_crossing", "other", "Line crossing", "Line crossing detected", false},
        {"CAMERA_OFFLINE", "system", "CAMERA OFFLINE", "CAMERA OFFLINE detected", false},
        {"camera_offline", "system", "Camera offline", "Camera went offline", true},
        {"camera_online", "system", "Camera online", "Camera reconnected", false},
        {"recording_gap", "system", "Recording gap", "Recording stopped", true},
        {"recording_resumed", "system", "Recording resumed", "Recording resumed", false},
        {"Talk", "talk", "Talk", "Talk detected", false},
        {"talk", "talk", "Talk", "Spoke through the camera", false},
        {"bookmark", "bookmark", "Bookmark", "Bookmark", false},
        {"smart_motion_human", "motion", "Smart motion human", "Smart motion human detected", false},
        {"motion_alarm", "motion", "Motion alarm", "Motion alarm detected", false},
        {"MOTION", "motion", "MOTION", "MOTION detected", false},
        {"xmotion", "motion", "Xmotion", "Xmotion detected", false},
        {"motion2", "motion", "Motion2", "Motion2 detected", false},
        {"émotion", "motion", "Émotion", "Émotion detected", false},
        {"amotio", "other", "Amotio", "Amotio detected", false},
        {"vmd", "other", "Vmd", "Vmd detected", false},
        {"", "other", "Event", "Event detected", false},
        {"ßensor", "other", "SSensor", "SSensor detected", false},
        {"audio_alarm", "other", "Audio alarm", "Audio alarm detected", true},
        {"tamper", "other", "Tamper", "Tamper detected", true},
        {"Tamper", "other", "Tamper", "Tamper detected", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::event_category(c.type_id), c.category) << c.type_id;
        // The label is computed once and handed on, because the fallback summary is the label
        // followed by "detected".
        const std::string label = core::event_label(c.type_id);
        EXPECT_EQ(label, c.label) << c.type_id;
        EXPECT_EQ(core::event_summary(c.type_id, label, nullptr, std::nullopt), c.summary) << c.type_id;
        EXPECT_EQ(core::event_critical(c.type_id), c.critical) << c.type_id;
    }
}

// A payload that cannot be used is never an error: the summary falls back to the sentence without
// the detail. That covers a cause in the wrong case, an array in place of an object, and seconds
// given as a fraction, a string or a number beyond the signed 64-bit range.
TEST(EventDecoding, SummariesThatReadThePayload) {
    struct Case {
        const char* type_id;
        const char* payload;
        const char* summary;
    };
    // Resumed times cut off the remainder and show at most two units: 3599 s is 59 min, and 90000
    // s is 86400 + 3600, so 1 day 1 h. Talk times round to the nearest second, never go below 1 s
    // and stop at minutes: 59499 ms gives 59 s, 59500 ms gives 60 s and so 1 min, 3661000 ms gives
    // 61 min 1 s. The largest 64-bit value is expected as 9223372036854775 s, which ends in 55 s;
    // rounding it up would end in 56 s.
    const Case cases[] = {
        {"recording_gap", R"({"cause":"stalled"})", "Recording stopped: nothing is being written"},
        {"recording_gap", R"({"cause":"write_failed"})", "Recording stopped: footage could not be saved"},
        {"recording_gap", R"({"cause":"not_started"})", "Recording did not start"},
        {"recording_gap", R"({"cause":"low_stream_unavailable"})", "Recording stopped: the low quality stream is not arriving"},
        {"recording_gap", R"({"cause":"Stalled"})", "Recording stopped"},
        {"recording_gap", R"(["stalled"])", "Recording stopped"},
        {"recording_resumed", R"({"seconds":59})", "Recording resumed after 59 s"},
        {"recording_resumed", R"({"seconds":3599})", "Recording resumed after 59 min"},
        {"recording_resumed", R"({"seconds":3600})", "Recording resumed after 1 h"},
        {"recording_resumed", R"({"seconds":3660})", "Recording resumed after 1 h 1 min"},
        {"recording_resumed", R"({"seconds":90000})", "Recording resumed after 1 day 1 h"},
        {"recording_resumed", R"({"seconds":86400})", "Recording resumed after 1 day"},
        {"recording_resumed", R"({"seconds":172800})", "Recording resumed after 2 days"},
        {"recording_resumed", R"({"seconds":-5})", "Recording resumed after 0 s"},
        {"recording_resumed", R"({"seconds":1.5})", "Recording resumed"},
        {"recording_resumed", R"({"seconds":"90"})", "Recording resumed"},
        {"recording_resumed", R"({"seconds":18446744073709551615})", "Recording resumed"},
        {"talk", R"({"duration_ms":59499})", "Spoke through the camera for 59 s"},
        {"talk", R"({"duration_ms":59500})", "Spoke through the camera for 1 min"},
        {"talk", R"({"duration_ms":61000})", "Spoke through the camera for 1 min 1 s"},
        {"talk", R"({"duration_ms":3661000})", "Spoke through the camera for 61 min 1 s"},
        {"talk", R"({"duration_ms":0})", "Spoke through the camera for 1 s"},
        {"talk", R"({"duration_ms":-1})", "Spoke through the camera for 1 s"},
        {"talk", R"({"duration_ms":9223372036854775807})", "Spoke through the camera for 153722867280912 min 55 s"},
    };
    for (const auto& c : cases) {
        const json::Value p = payload(c.payload);
        EXPECT_EQ(core::event_summary(c.type_id, core::event_label(c.type_id), &p, std::nullopt), c.summary)
            << c.type_id << " " << c.payload;
    }
}

TEST(EventDecoding, BookmarkNoteIsTrimmed) {
    // The event built here is a `person`, so the note is read for other types too, and the unknown
    // member `type_id2` is passed over.
    auto e = decode_one(R"("type_id2":1,"payload":{"note":"  Front gate "})");
    EXPECT_EQ(e.note, "Front gate");
    auto bookmark = core::decode_events(
        R"({"items":[{"id":"b","camera_id":"c","type_id":"bookmark","occurred_at":"2023-11-14T22:13:20Z","payload":{"note":"  Front gate "}},
                     {"id":"b2","camera_id":"c","type_id":"bookmark","occurred_at":"2023-11-14T22:13:20Z","payload":{"note":"   "}}]})");
    ASSERT_TRUE(bookmark.ok()) << bookmark.error();
    // For a bookmark the trimmed note replaces the summary. A note of blanks only counts as no
    // note, so the second event falls back to "Bookmark".
    EXPECT_EQ((*bookmark)[0].summary, "Front gate");
    EXPECT_EQ((*bookmark)[0].note, "Front gate");
    EXPECT_EQ((*bookmark)[1].summary, "Bookmark");
    EXPECT_EQ((*bookmark)[1].note, std::nullopt);
}

// The comparison is on the complete text, so adding, renaming or reordering a written field breaks
// this test on purpose of the format, not only when a value changes.
TEST(EventDecoding, WritesEveryFieldInOrder) {
    // The input mixes odd but tolerated values. The incoming `label` comes out as `thing`, since
    // the written `label` is derived from the type. Zero `reports` and a zero step `count` become
    // 1, a zero step `score` becomes null, and an unreadable `last_at` becomes null. Of the three
    // steps only the first survives, because the others have a bad time or none.
    auto events = core::decode_events(R"({"items":[{"id":"e1","camera_id":"c1","type_id":"vehicle",
        "occurred_at":"2023-11-14T22:13:20.250Z","severity":"high","source":"ai","acknowledged_at":"",
        "acknowledged_by":"ann","clip_id":null,"thumbnail_url":" /t.jpg ","label":"  red car ","reports":0,
        "last_at":"garbage","best_snapshot_url":"  ","face_snapshot_url":" /f.jpg ",
        "steps":[{"at":"2023-11-14T22:13:21Z","by":" cam ","source":" ","score":0,"count":0,"title":" T "},
                 {"at":"bad"},{"by":"x"}],
        "assistant":{"task":"","summary":" x ","score":3,"at":"2023-11-14T22:13:22Z"},
        "unknown":{"ignored":true}}]})");
    ASSERT_TRUE(events.ok()) << events.error();
    // Trimming is decided field by field: `thumbnail_url` and a step's `by` keep their blanks,
    // while `face_snapshot_url`, `thing` and a step's `title` lose them. The fraction .250 in
    // `occurred_at` shows up as the last three digits of 1700000000250.
    EXPECT_EQ(json::to_compact(*events),
              R"([{"id":"e1","camera_id":"c1","type_id":"vehicle","category":"vehicle","label":"Vehicle",)"
              R"("summary":"Vehicle detected","critical":false,"occurred_at_ms":1700000000250,"severity":"high",)"
              R"("source":"ai","acknowledged":true,"acknowledged_by":"ann","note":null,"clip_id":null,)"
              R"("thumbnail_url":" /t.jpg ","snapshot_url":null,"audio_url":null,"thing":"red car","reports":1,)"
              R"("last_at_ms":null,"steps":[{"at_ms":1700000001000,"by":" cam ","source":null,"said":"",)"
              R"("label":null,"score":null,"model":null,"title":"T","text":null,"urgency":null,"count":1,)"
              R"("last_at_ms":null}],"assistant":{"task":"","title":null,"summary":"x","urgency":null,"score":3,)"
              R"("category":null,"model":"","at_ms":1700000002000},"best_snapshot_url":null,"recognised":null,)"
              R"("face_snapshot_url":"/f.jpg","vehicle_snapshot_url":null,"conversation":null}])");
}

// One bad event costs the whole list, and the message has to match to the column. Leaving out
// `severity` or `steps` is fine, but an explicit null is refused for both.
TEST(EventDecoding, StrictPartsFailTheWholeList) {
    struct Case {
        const char* fields;
        const char* error;
    };
    // Columns point at the last character read. For `severity` that is 94 + 15 = 109, the end of
    // `null`. For the repeated `id` it is 94 + 4 = 98, the end of the key, so a duplicate is
    // refused before its value is read.
    const Case cases[] = {
        {R"("severity":null)", "invalid type: null, expected a string at line 1 column 109"},
        {R"("steps":null)", "invalid type: null, expected a sequence at line 1 column 106"},
        {R"("assistant":{"summary":"x","score":5.5})", "invalid type: floating point `5.5`, expected i64 at line 1 column 132"},
        {R"("reports":-1)", "invalid value: integer `-1`, expected u64 at line 1 column 106"},
        {R"("id":"again")", "duplicate field `id` at line 1 column 98"},
    };
    for (const auto& c : cases) {
        auto r = core::decode_events(one_event(c.fields));
        ASSERT_FALSE(r.ok()) << c.fields;
        EXPECT_EQ(r.error(), c.error) << c.fields;
    }
    // The time lacks its zone, which is enough to refuse it. This message quotes the text and
    // gives no line or column, unlike the faults found while parsing.
    auto bad_time = core::decode_events(
        R"({"items":[{"id":"e","camera_id":"c","type_id":"t","occurred_at":"2023-11-14T22:13:20"}]})");
    ASSERT_FALSE(bad_time.ok());
    EXPECT_EQ(bad_time.error(), "bad timestamp: 2023-11-14T22:13:20");
    // The time `x` is bad too, yet the missing field is what gets reported. Column 54 is the
    // closing brace of the event, the first point where the absence is certain.
    auto missing = core::decode_events(R"({"items":[{"id":"e","camera_id":"c","occurred_at":"x"}]})");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "missing field `type_id` at line 1 column 54");
    // A page without `items` is accepted rather than treated as a fault.
    EXPECT_TRUE(core::decode_events("{}").ok());
}

// A block without a usable summary is dropped while the event itself still decodes. An explicit
// null is allowed here, in contrast to `steps`.
TEST(EventDecoding, AssistantNeedsASummary) {
    EXPECT_EQ(decode_one(R"("assistant":{"task":"triage","summary":""})").assistant, std::nullopt);
    EXPECT_EQ(decode_one(R"("assistant":{"task":"triage"})").assistant, std::nullopt);
    EXPECT_EQ(decode_one(R"("assistant":null)").assistant, std::nullopt);
    // An unreadable time inside the block only blanks `at_ms`; the block stays.
    const auto kept = decode_one(R"("assistant":{"task":"","summary":"x","at":"soon"})").assistant;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->task, "");
    EXPECT_EQ(kept->at_ms, std::nullopt);
}

// Nothing wrong inside `recognised` may fail the list. Faces and vehicle are judged separately,
// and when neither leaves anything behind the whole block is null.
TEST(EventDecoding, RecognitionIsReadLeniently) {
    struct Case {
        const char* recognised;
        const char* expected;  // JSON of the decoded block
    };
    // A box needs four numbers, so the first case loses its only face and ends as null. A
    // similarity of 0 and a blank name read as absent, while `match` keeps its blanks. A wrongly
    // typed member, such as 7 for `owner_name` or null for `plate_readable`, drops the vehicle but
    // leaves good faces in place.
    const Case cases[] = {
        {R"({"faces":[{"box":[1,2],"match":"possible"}]})", "null"},
        {R"({"vehicle":{"match":"none"}})",
         R"({"faces":[],"vehicle":{"match":"none","how":null,"profile_id":null,"name":null,"owner_id":null,"owner_name":null,"plate":null,"plate_readable":false,"description":null,"model":null}})"},
        {R"({"faces":[{"box":[1,2.5,3,4],"match":" known ","profile_id":" p1 ","name":"  ","similarity":0}]})",
         R"({"faces":[{"box":[1.0,2.5,3.0,4.0],"match":" known ","profile_id":"p1","name":null,"similarity":null}],"vehicle":null})"},
        // One bad face empties the list; a bad vehicle is dropped on its own.
        {R"({"faces":[{"box":[1,2,3,4],"match":"a"},{"box":[1,2,3,4],"match":"b","similarity":"high"}],"vehicle":{"match":"m","plate_readable":"yes"}})",
         "null"},
        {R"({"faces":[{"box":[1,2,3,4],"match":"a","similarity":0.9}],"vehicle":{"match":"m","plate":" AB1 ","plate_readable":true,"owner_name":7}})",
         R"({"faces":[{"box":[1.0,2.0,3.0,4.0],"match":"a","profile_id":null,"name":null,"similarity":0.9}],"vehicle":null})"},
        {R"({"vehicle":{"match":"m","plate":" AB1 ","plate_readable":true}})",
         R"({"faces":[],"vehicle":{"match":"m","how":null,"profile_id":null,"name":null,"owner_id":null,"owner_name":null,"plate":"AB1","plate_readable":true,"description":null,"model":null}})"},
        {R"({"vehicle":{"match":"m","plate_readable":null}})", "null"},
        {R"({"faces":{"box":[1,2,3,4]}})", "null"},
        {R"([1,2])", "null"},
    };
    for (const auto& c : cases) {
        // `decode_one` also checks that the decode succeeded, so each malformed block here proves
        // that the event around it survives.
        const auto e = decode_one(std::string(R"("recognised":)") + c.recognised);
        EXPECT_EQ(json::to_compact(e.recognised), c.expected) << c.recognised;
    }
}

// Two levels of leniency meet here: a bad line is dropped on its own, but a fault in the
// conversation's own members turns the whole block into null.
TEST(EventDecoding, ConversationKeepsOnlyKnownSpeakers) {
    struct Case {
        const char* conversation;
        const char* expected;
    };
    // Of the six lines in the first case two remain. The others go for an unlisted speaker, an
    // unreadable time, a text that is not a string, and an entry that is not an object. The block
    // itself needs a known state and a start time; `paused`, a missing `started_at`, `lines` as an
    // object or a numeric `ended` each give null. An end one minute after the start adds 60000 to
    // the milliseconds.
    const Case cases[] = {
        {R"({"state":"active","started_at":"2023-11-14T22:13:20Z","lines":[
            {"at":"2023-11-14T22:13:21Z","by":"visitor","text":""},
            {"at":"2023-11-14T22:13:22Z","by":"operator","text":"hi"},
            {"at":"2023-11-14T22:13:23Z","by":"assistant","text":" Hello "},
            {"at":"nope","by":"told_owner","text":"x"},
            {"at":"2023-11-14T22:13:24Z","by":"told_owner","text":5},
            "not a line"]})",
         R"({"state":"active","started_by":"","started_at_ms":1700000000000,"ended_at_ms":null,"ended":null,"model":null,"lines":[{"at_ms":1700000001000,"by":"visitor","text":""},{"at_ms":1700000003000,"by":"assistant","text":" Hello "}]})"},
        {R"({"state":"ended","started_by":" doorbell ","started_at":"2023-11-14T22:13:20Z","ended_at":"2023-11-14T22:14:20Z","ended":" timeout ","model":" m "})",
         R"({"state":"ended","started_by":" doorbell ","started_at_ms":1700000000000,"ended_at_ms":1700000060000,"ended":"timeout","model":"m","lines":[]})"},
        {R"({"state":"paused","started_at":"2023-11-14T22:13:20Z"})", "null"},
        {R"({"state":"active"})", "null"},
        {R"({"state":"active","started_at":"2023-11-14T22:13:20Z","lines":{}})", "null"},
        {R"({"state":"active","started_at":"2023-11-14T22:13:20Z","ended":5})", "null"},
    };
    for (const auto& c : cases) {
        const auto e = decode_one(std::string(R"("conversation":)") + c.conversation);
        EXPECT_EQ(json::to_compact(e.conversation), c.expected) << c.conversation;
    }
}

}  // namespace

namespace {

// What the console receives, built the plain way: the whole list decoded, then written.
std::string listed(std::string_view body) {
    auto events = core::decode_events(body);
    // Both helpers put the same prefix before an error, so a plain string comparison covers
    // success, failure and the wording of the fault.
    if (!events) return "error: " + events.error();
    json::Writer w;
    json::write(w, *events);
    return w.take();
}

// On failure the writer may already hold some events; that partial text is dropped and only the
// error is returned.
std::string streamed(std::string_view body) {
    json::Writer w;
    auto written = core::write_events(body, w);
    return written ? w.take() : "error: " + written.error();
}

}  // namespace

// The answer is written while the page is read; it must say exactly what
// decoding the whole list first says, faults and their order included.
TEST(EventDecoding, WritingWhileReadingAnswersAsTheWholeList) {
    const std::string good = R"({"id":"e1","camera_id":"c","type_id":"talk","occurred_at":"2023-11-14T22:13:20Z","payload":{"duration_ms":61000}})";
    const std::string bad_time = R"({"id":"e2","camera_id":"c","type_id":"x","occurred_at":"yesterday"})";
    const std::string bad_type = R"({"id":"e3","camera_id":"c","type_id":"x","occurred_at":"2023-11-14T22:13:20Z","severity":null})";
    // The bodies place a fault at different points: inside an event after a good one, after the
    // closing brace, in a repeated `items`, and at a cut-off end. A writer that has already
    // produced output for the first event must still end with the error.
    const std::string cases[] = {
        R"({"items":[)" + good + "," + good + "]}",
        R"({"items":[]})",
        R"({"other":1})",
        R"({"items":null})",
        R"({"items":[)" + good + "," + bad_time + "]}",
        // A fault in the text after a bad time is the one reported.
        R"({"items":[)" + bad_time + "," + bad_type + "]}",
        R"({"items":[)" + good + "]} x",
        R"({"items":[)" + good + R"(],"items":[]})",
        R"({"items":[)" + good + ",",
        "[[]]",
        "",
    };
    for (const std::string& body : cases) EXPECT_EQ(streamed(body), listed(body)) << body;
    // The loop only proves that both ways agree, so this fixes the actual answer for a page
    // without `items`.
    EXPECT_EQ(streamed(R"({"other":1})"), "[]");
}
