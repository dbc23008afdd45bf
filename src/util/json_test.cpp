/*
 * Checks the JSON reader and writer against fixed texts, exact error messages and pseudo-random
 * numbers. Small record types list their fields through json_fields, and the typed tests read and
 * write through those lists, as objects and as plain arrays. A table pairs bad inputs with the
 * full message expected, line and column included. Other tests work on untyped values from parse,
 * and compare number reading and printing with the standard library's strtod and to_chars. The
 * last ones send values out as text and back, or build the tree directly, and expect the same
 * result.
 */
#include "util/json.h"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <limits>
#include <vector>

namespace {

struct Inner {
    std::string id;
    std::uint16_t port = 0;
    // The only field here that may be missing: it then stays empty, and an empty one is written as
    // null.
    std::optional<std::string> note;

    static constexpr std::string_view json_name = "Inner";
    // The order of the calls is part of the format: the positional form fills fields in this order
    // and the writer puts them out in it. Self may be deduced as const, so one list can serve both
    // directions.
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("id", self.id);
        v("port", self.port);
        v("note", self.note);
    }
};

struct Outer {
    std::vector<Inner> items;
    bool flag = false;

    static constexpr std::string_view json_name = "Outer";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        // With kDefaulted a missing field keeps its initial value, which is why both `{}` and `[]`
        // are complete records here, while a missing id or port in Inner is an error.
        v("items", self.items, json::kDefaulted);
        v("flag", self.flag, json::kDefaulted);
    }
};

struct One {
    std::string id;
    // Differs from the C++ type's name on purpose of the check below: the error text must use
    // json_name, so it says "struct IdArgs".
    static constexpr std::string_view json_name = "IdArgs";
    template <class Self, class V>
    static void json_fields(Self& self, V& v) {
        v("id", self.id);
    }
};

struct ErrorCase {
    // Read as a C string, so a case can't hold a NUL byte; the control character case uses \x01.
    const char* input;
    const char* error;
};

// Shown when a case fails, instead of the case's bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.input << "\" gives \"" << c.error << '"'; }

// The case's expected error in camel case ("MissingFieldIdAtLine1Column22"),
// after its place in the table, which keeps two alike errors apart.
std::string error_case_name(const ::testing::TestParamInfo<ErrorCase>& info) {
    // For the first row this gives "0_EOFWhileParsingAValueAtLine1Column0". Spaces, backquotes and
    // other signs are dropped because a test name may only hold letters, digits and underscores.
    std::string name = std::to_string(info.index) + "_";
    bool word_start = true;
    for (const char* p = info.param.error; *p != '\0'; ++p) {
        // The character functions are undefined for negative values, which a plain char can have
        // for bytes above 0x7F.
        const auto c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c)) {
            word_start = true;
            continue;
        }
        name += static_cast<char>(word_start ? std::toupper(c) : c);
        word_start = false;
    }
    return name;
}

class OuterErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(OuterErrors, NamesTheFirstProblemWithItsPosition) {
    auto r = json::decode<Outer>(GetParam().input);
    // Stops the case here if the input was accepted, since there would be no error to compare.
    ASSERT_FALSE(r.ok()) << GetParam().input;
    EXPECT_EQ(r.error(), GetParam().error) << GetParam().input;
}

// Columns count from 1 and mostly name the last character read. In the first missing `id` case
// column 22 is the brace closing the inner object, where the reader first knows the field isn't
// coming; for 70000 column 36 is its last digit. Empty input gives column 0. A changed input
// shifts these numbers, so recount them with it.
INSTANTIATE_TEST_SUITE_P(
    Json, OuterErrors,
    ::testing::Values(
        ErrorCase{"", "EOF while parsing a value at line 1 column 0"},
        ErrorCase{"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        ErrorCase{"{} x", "trailing characters at line 1 column 4"},
        ErrorCase{"{\"items\": [{\"port\": 1}]}", "missing field `id` at line 1 column 22"},
        ErrorCase{"{\n  \"items\": [\n    {\"id\": \"a\"}\n  ]\n}", "missing field `port` at line 3 column 15"},
        ErrorCase{"{\"items\": [], \"items\": []}", "duplicate field `items` at line 1 column 21"},
        ErrorCase{"{\"items\": [{\"id\": \"a\", \"id\": \"b\", \"port\": 1}]}", "duplicate field `id` at line 1 column 27"},
        ErrorCase{"{\"items\": [{\"id\": \"a\", \"port\": 70000}]}",
                  "invalid value: integer `70000`, expected u16 at line 1 column 36"},
        ErrorCase{"{\"items\": [{\"id\": \"a\", \"port\": -1}]}",
                  "invalid value: integer `-1`, expected u16 at line 1 column 33"},
        ErrorCase{"{\"items\": [{\"id\": \"a\", \"port\": 1.5}]}",
                  "invalid type: floating point `1.5`, expected u16 at line 1 column 34"},
        ErrorCase{"{\"items\": [{\"id\": 5, \"port\": 1}]}", "invalid type: integer `5`, expected a string at line 1 column 19"},
        ErrorCase{"{\"items\": [{\"id\": \"a\\nb\", \"port\": \"x\"}]}",
                  "invalid type: string \"x\", expected u16 at line 1 column 37"},
        ErrorCase{"{\"items\": {}}", "invalid type: map, expected a sequence at line 1 column 10"},
        ErrorCase{"{\"items\": [5]}", "invalid type: integer `5`, expected struct Inner at line 1 column 12"},
        ErrorCase{"[1]", "invalid type: integer `1`, expected a sequence at line 1 column 2"},
        ErrorCase{"null", "invalid type: null, expected struct Outer at line 1 column 4"},
        ErrorCase{"{\"items\": [[\"a\"]]}", "invalid length 1, expected struct Inner with 3 elements at line 1 column 16"},
        ErrorCase{"{\"items\": [[\"a\", 1, null, 4]]}", "trailing characters at line 1 column 27"},
        ErrorCase{"[[], true, 3]", "trailing characters at line 1 column 12"},
        ErrorCase{"{\"items\": [],}", "trailing comma at line 1 column 14"},
        ErrorCase{"{\"items\": [] \"flag\": true}", "expected `,` or `}` at line 1 column 14"},
        ErrorCase{"{\"items\" []}", "expected `:` at line 1 column 10"},
        ErrorCase{"{\"items\": [{\"id\":\"a\",\"port\":1},]}", "trailing comma at line 1 column 32"},
        ErrorCase{"{\"items\": [{} {}]}", "missing field `id` at line 1 column 13"},
        ErrorCase{"{\"flag\": tru}", "expected ident at line 1 column 13"},
        ErrorCase{"{\"x\": 01}", "invalid number at line 1 column 8"},
        ErrorCase{"{\"x\": 1.}", "invalid number at line 1 column 9"},
        ErrorCase{"{\"x\": -}", "invalid number at line 1 column 8"},
        ErrorCase{"{\"x\": 1e999}", "number out of range at line 1 column 11"},
        ErrorCase{"{\"x\": \"a\\q\"}", "invalid escape at line 1 column 10"},
        ErrorCase{"{\"x\": \"\\ud800\"}", "unexpected end of hex escape at line 1 column 14"},
        ErrorCase{"{\"x\": \"\\udc00\"}", "lone leading surrogate in hex escape at line 1 column 13"},
        ErrorCase{"{\"x\": \"a\x01\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 9"},
        ErrorCase{"{\"x\": \"ab", "EOF while parsing a string at line 1 column 9"},
        ErrorCase{"{\"items\": [", "EOF while parsing a list at line 1 column 11"},
        ErrorCase{"{\"items\": []", "EOF while parsing an object at line 1 column 12"},
        ErrorCase{"{5: 1}", "key must be a string at line 1 column 2"},
        ErrorCase{"{\"x\": \"\xff\"}", "invalid unicode code point at line 1 column 9"}),
    error_case_name);

TEST(Json, UnknownKeysAreSkippedAndOptionalFieldsMayBeMissing) {
    // The unknown key comes first and holds nested containers, so items is only read properly if
    // skipping ends exactly after the whole value. The unknown "x" checks the same inside a
    // record.
    auto r = json::decode<Outer>(R"({"other": {"deep": [1, {"a": null}]}, "items": [{"id": "a", "port": 9997, "x": 1}]})");
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_EQ(r->items.size(), 1u);
    EXPECT_EQ(r->items[0].id, "a");
    EXPECT_EQ(r->items[0].port, 9997);
    EXPECT_FALSE(r->items[0].note.has_value());
    EXPECT_FALSE(r->flag);
}

TEST(Json, PositionalFormFillsFieldsInOrder) {
    // The outermost array is the Outer, its one element is items, and each array inside that is an
    // Inner. The flag is left off the end, which its default allows.
    auto r = json::decode<Outer>(R"([[["a", 1, "n"], ["b", 2, null]]])");
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_EQ(r->items.size(), 2u);
    EXPECT_EQ(r->items[0].note, "n");
    EXPECT_EQ(r->items[1].port, 2);
    EXPECT_TRUE(json::decode<Outer>("[]").ok());
    // One has a required field, so the empty array is too short. The message also has to say "1
    // element", where Inner's says "3 elements".
    EXPECT_EQ(json::decode<One>("[]").error(), "invalid length 0, expected struct IdArgs with 1 element at line 1 column 2");
}

TEST(Json, StringsDecodeEscapesAndSurrogatePairs) {
    // The raw literal hands the backslashes to the parser untouched. The pair d83d, de00 stands
    // for 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, four bytes in UTF-8, while the second text
    // holds its é directly and must pass through unchanged.
    auto v = json::parse(R"(["\u00e9\ud83d\ude00\n\/", "é"])");
    ASSERT_TRUE(v.ok()) << v.error();
    EXPECT_EQ(v->items[0].string, "\xC3\xA9\xF0\x9F\x98\x80\n/");
    EXPECT_EQ(v->items[1].string, "é");
}

TEST(Json, NumbersKeepTheirKind) {
    // The first two are the ends of the 64-bit integer ranges. The last is one above the unsigned
    // maximum and becomes a Float instead of failing, and -0 does too, as an integer can't keep
    // the sign of zero.
    auto v = json::parse("[18446744073709551615, -9223372036854775808, -0, 1e2, 18446744073709551616]");
    ASSERT_TRUE(v.ok()) << v.error();
    EXPECT_EQ(v->items[0].number, json::Number::of_unsigned(std::numeric_limits<std::uint64_t>::max()));
    EXPECT_EQ(v->items[1].number, json::Number::of_signed(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(v->items[2].number.kind, json::Number::Kind::Float);
    // Comparing with -0.0 would prove nothing, because -0.0 == 0.0 holds.
    EXPECT_TRUE(std::signbit(v->items[2].number.f));
    EXPECT_EQ(v->items[3].number, json::Number::of_float(100.0));
    EXPECT_EQ(v->items[4].number.kind, json::Number::Kind::Float);
}

TEST(Json, RepeatedKeysStayVisibleInValues) {
    auto v = json::parse(R"({"a": 1, "a": 2})");
    ASSERT_TRUE(v.ok());
    ASSERT_EQ(v->members.size(), 2u);
    // The lookup gives the first of the two, so 1 and not 2.
    EXPECT_EQ(v->find("a")->number.u, 1u);
}

TEST(Json, DeepNestingIsRefusedNotOverflowed) {
    // None of the brackets is closed, so a reader without the limit would get to the end and
    // report EOF instead. The limit strikes at the 128th bracket.
    std::string deep(200, '[');
    auto v = json::parse(deep);
    ASSERT_FALSE(v.ok());
    EXPECT_EQ(v.error(), "recursion limit exceeded at line 1 column 128");
}

TEST(Json, WriterCompactAndPrettyForms) {
    Outer o;
    // The slash after \x01 also ends the hex escape; a hex digit there would be taken into it. In
    // the output the quote, the backslash and the control character are escaped, but the slash and
    // é are not.
    o.items.push_back({"a\"\\\x01/é", 1, std::nullopt});
    EXPECT_EQ(json::to_compact(o), R"({"items":[{"id":"a\"\\\u0001/é","port":1,"note":null}],"flag":false})");
    EXPECT_EQ(json::to_pretty(o),
              "{\n  \"items\": [\n    {\n      \"id\": \"a\\\"\\\\\\u0001/é\",\n      \"port\": 1,\n"
              "      \"note\": null\n    }\n  ],\n  \"flag\": false\n}");
    // An empty container stays on one line even in the pretty form.
    EXPECT_EQ(json::to_pretty(Outer{}), "{\n  \"items\": [],\n  \"flag\": false\n}");
    EXPECT_EQ(json::to_pretty(json::Value::object()), "{}");
}

TEST(Json, DoublesUseTheShortestFormThatReadsBack) {
    // The cases sit on both sides of the switch to exponent form: 1e15 is still written out with
    // its zeros and 1e16 is not, 0.0001 is plain and 1.25e-7 is not. Comparing text also shows the
    // sign of -0.0.
    struct Case {
        double value;
        const char* text;
    } cases[] = {{1.0, "1.0"},       {1.5, "1.5"},       {-0.0, "-0.0"},     {0.1, "0.1"},
                 {1e16, "1e16"},     {1e15, "1000000000000000.0"}, {1.25e-7, "1.25e-7"}, {0.0001, "0.0001"},
                 {123456.789, "123456.789"}};
    for (const auto& c : cases) EXPECT_EQ(json::format_double(c.value), c.text);
}

// Doubles with few digits (scores, boxes, durations) take a quicker road than
// the general one; both must find the same shortest digits.
TEST(Json, DoublesOfFewDigitsGetTheSameDigitsAsTheGeneralRoad) {
    const auto significant = [](std::string text) {
        // The exponent has to go first, or its digits would be counted with the others. Without an
        // 'e', find gives npos and the whole text stays.
        text = text.substr(0, text.find('e'));
        std::string digits;
        for (char c : text)
            if (c >= '0' && c <= '9') digits += c;
        // Zeros at either end only show where the point is: "0.0001" and "1e-4" both come down to
        // "1". A zero comes down to nothing on both sides.
        digits.erase(0, digits.find_first_not_of('0'));
        digits.erase(digits.find_last_not_of('0') + 1);
        return digits;
    };
    // Edge cases for the quicker road: 0.1 + 0.2 needs 17 digits, 5e-324 is the smallest double
    // above zero, and the two 4503599627370... values lie just below and just above 2^52, where
    // short_digits gives up.
    std::vector<double> values = {0.93, 0.1 + 0.2, 0.3, 5e-324, 4503599627370495.0, 4503599627370497.0,
                                   123456789012345.6, 999999999999999.9, 1e-5, 1.7e12, 1e21, 2.5e-8, 7.0};
    // A fixed seed makes each run repeat the same numbers. It must not be 0, since shifts and xors
    // would then give 0 for ever.
    std::uint64_t seed = 88172645463325252u;
    const auto next = [&] { return seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17; };
    for (int i = 0; i < 20000; ++i) {
        const double pow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e9, 1e12, 1e15};
        // At most seven significant digits over a power of ten, the kind of value the quicker road
        // is for. The 11 is the length of pow10 and has to change with it.
        values.push_back(static_cast<double>(next() % 10000000) / pow10[next() % 11]);
        double any;
        std::uint64_t bits = next();
        // Random bits taken as a double reach all sizes, very small and very large ones too, and
        // mostly need the general road.
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any)) values.push_back(any);
    }
    for (double d : values) {
        const std::string text = json::format_double(d);
        char general[64];
        // The result has no ending NUL, so the string below is built from the two pointers.
        auto r = std::to_chars(general, general + sizeof general, d, std::chars_format::scientific);
        EXPECT_EQ(significant(text), significant(std::string(general, r.ptr))) << text;
        // The digit check ignores the point and the exponent; reading the text back catches either
        // one being wrong.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
    }
}

// Short decimals are read on a quicker road than long ones; both must give the correctly rounded value.
TEST(Json, ShortDecimalsReadAsTheGeneralReaderReadsThem) {
    // 9007199254740993 is 2^53 + 1, which no double can hold, so it checks rounding. It has no
    // point and so is kept as an integer.
    std::vector<std::string> texts = {"0.93", "-0.0", "0.1", "123456789012345.6", "12345678901234.5", "0.000000000000001",
                                      "-7.25", "4503599627370497.0", "9007199254740993", "1.5e3", "0.30000000000000004"};
    std::uint64_t seed = 2463534242u;
    const auto next = [&] { return seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17; };
    for (int i = 0; i < 20000; ++i) {
        std::string digits = std::to_string(next() % 1000000000000000u);
        // With digits "12345" and point 1 the text is "12.3450". Taking point + 1 digits leaves at
        // least one before the point, and the added "0" puts one after it even when point is the
        // last place, as JSON requires.
        const std::size_t point = next() % digits.size();
        texts.push_back((next() % 2 ? "-" : "") + digits.substr(0, point + 1) + "." + digits.substr(point + 1) + "0");
    }
    for (const std::string& text : texts) {
        auto v = json::parse(text);
        ASSERT_TRUE(v.ok()) << text;
        const double read = v->number.kind == json::Number::Kind::Float ? v->number.f : v->number.as_double();
        const double expected = std::strtod(text.c_str(), nullptr);
        // Compares bits, so that -0.0 read as 0.0 would fail.
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;
    }
}

TEST(Json, ValuesRoundTripThroughTheWriter) {
    // Keys that need escaping and keys and texts longer than the writer's short path.
    const std::string text = R"({"a":[1,-2,3.5,true,null,"x"],"b":{"c":{}},"q\"\\\n\u0001":"v",")" +
                             std::string(70, 'k') + R"(":")" + std::string(70, 't') + R"(","":""})";
    auto v = json::parse(text);
    ASSERT_TRUE(v.ok());
    json::Writer w;
    w.value(*v);
    EXPECT_EQ(w.text(), text);
}

}  // namespace

namespace {

// A value built directly is the one its text reads back as, shape for shape.
TEST(Json, ToValueMatchesReadingTheWrittenText) {
    const Outer outer{{{"a", 1, std::nullopt}, {"b\u00e9", 2, "n"}}, true};
    EXPECT_EQ(json::to_value(outer), *json::parse(json::to_compact(outer)));
    // Mixes signs because the parser reads 0 and 7 as Unsigned and -5 as Signed, and the directly
    // built tree has to choose the same kinds.
    const std::map<std::string, std::vector<std::int64_t>> numbers{{"x", {-5, 0, 7}}, {"y", {}}};
    EXPECT_EQ(json::to_value(numbers), *json::parse(json::to_compact(numbers)));
    // JSON has no infinity: the writer puts null in the text, so the tree must hold a null there
    // too.
    const std::vector<double> floats{1.5, -0.25, std::numeric_limits<double>::infinity()};
    EXPECT_EQ(json::to_value(floats), *json::parse(json::to_compact(floats)));
    EXPECT_EQ(json::to_value(std::string("plain")), json::Value::of("plain"));
}

}  // namespace
