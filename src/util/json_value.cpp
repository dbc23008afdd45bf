// The value tree: numbers of three kinds and values of any shape.
#include "util/json.h"

#include <cmath>

namespace json {

// Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
double Number::as_double() const {
    switch (kind) {
    case Kind::Unsigned: return static_cast<double>(u);
    case Kind::Signed: return static_cast<double>(i);
    case Kind::Float: return f;
    }
    return 0;
}

Value Value::of(bool b) { return Value{.kind = Kind::Bool, .boolean = b}; }
Value Value::of(std::string s) { return Value{.kind = Kind::String, .string = std::move(s)}; }
Value Value::of(Number n) { return Value{.kind = Kind::Number, .number = n}; }
Value Value::array(std::vector<Value> items) { return Value{.kind = Kind::Array, .items = std::move(items)}; }
Value Value::object() { return Value{.kind = Kind::Object}; }

// Searches in order, so a repeated key gives its first value. The pointer leads into `members` and
// may dangle once set() appends.
const Value* Value::find(std::string_view key) const {
    for (const auto& m : members)
        if (m.key == key) return &m.value;
    return nullptr;
}

// Turns any value into an object. An existing key keeps its place and only its first entry
// changes; a new one goes last. The reference holds until a later append moves the members.
Value& Value::set(std::string key, Value v) {
    kind = Kind::Object;
    for (auto& m : members)
        if (m.key == key) return m.value = std::move(v);
    members.push_back(Member{std::move(key), std::move(v)});
    return members.back().value;
}

// Only the field that belongs to the kind is compared. Members are compared in order, so the same
// keys in another order are unequal.
bool Value::operator==(const Value& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
    case Kind::Null: return true;
    case Kind::Bool: return boolean == o.boolean;
    case Kind::Number: return number == o.number;
    case Kind::String: return string == o.string;
    case Kind::Array: return items == o.items;
    case Kind::Object: return members == o.members;
    }
    return false;
}

}  // namespace json
