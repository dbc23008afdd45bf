// The value tree: numbers of three kinds and values of any shape.
#include "util/json.h"

#include <cmath>

namespace json {

double Number::as_double() const {
    switch (kind) {
    case Kind::Unsigned: return static_cast<double>(u);
    case Kind::Signed: return static_cast<double>(i);
    case Kind::Float: return f;
    }
    return 0;
}

Value Value::of(bool b) {
    Value v;
    v.kind = Kind::Bool;
    v.boolean = b;
    return v;
}

Value Value::of(std::string s) {
    Value v;
    v.kind = Kind::String;
    v.string = std::move(s);
    return v;
}

Value Value::of(Number n) {
    Value v;
    v.kind = Kind::Number;
    v.number = n;
    return v;
}

Value Value::array(std::vector<Value> items) {
    Value v;
    v.kind = Kind::Array;
    v.items = std::move(items);
    return v;
}

Value Value::object() {
    Value v;
    v.kind = Kind::Object;
    return v;
}

const Value* Value::find(std::string_view key) const {
    for (const auto& m : members)
        if (m.key == key) return &m.value;
    return nullptr;
}

Value& Value::set(std::string key, Value v) {
    kind = Kind::Object;
    for (auto& m : members)
        if (m.key == key) return m.value = std::move(v);
    members.push_back(Member{std::move(key), std::move(v)});
    return members.back().value;
}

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
