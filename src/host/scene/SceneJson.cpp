/*
 * Reads JSON through light views over a RapidJSON document. JsonDocument owns the parsed memory; a
 * JsonValue is a bare pointer into it, so views must not outlive the document or a second Parse on
 * it. An empty view stands for a missing value and answers false to every type question, which
 * lets lookups be chained without checks. Lookup, listing and dumping agree that the last of
 * several equal keys counts.
 */
#include "host/scene/SceneJson.h"

#include <rapidjson/document.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace snowroll {
namespace {

using Value = rapidjson::Value;

// The header stores a void pointer, which keeps RapidJSON out of the files that include it.
const Value* As(const void* value) { return static_cast<const Value*>(value); }

// The length is passed along, so a key holding a NUL byte is not cut short.
std::string_view KeyOf(const Value::ConstMemberIterator& member) {
    return {member->name.GetString(), member->name.GetStringLength()};
}

const char* KindName(const Value* v) {
    if (!v) return "missing";
    switch (v->GetType()) {
        case rapidjson::kNullType:
            return "null";
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return "boolean";
        case rapidjson::kNumberType:
            return "number";
        case rapidjson::kStringType:
            return "string";
        case rapidjson::kArrayType:
            return "array";
        case rapidjson::kObjectType:
            return "object";
    }
    return "?";
}

[[noreturn]] void WrongType(const Value* v, const char* wanted) {
    throw std::runtime_error(std::string("type must be ") + wanted + ", but is " + KindName(v));
}

nlohmann::json ToTree(const Value& v) {
    switch (v.GetType()) {
        case rapidjson::kNullType:
            return nullptr;
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return v.GetBool();
        case rapidjson::kNumberType:
            // Integers take the unsigned branch when they are not negative, so GetInt64 is left
            // with the negative ones.
            if (v.IsDouble()) return v.GetDouble();
            if (v.IsUint64()) return v.GetUint64();
            return v.GetInt64();
        case rapidjson::kStringType:
            return std::string(v.GetString(), v.GetStringLength());
        case rapidjson::kArrayType: {
            auto array = nlohmann::json::array();
            for (const Value& element : v.GetArray()) array.push_back(ToTree(element));
            return array;
        }
        case rapidjson::kObjectType: {
            auto object = nlohmann::json::object();
            for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) object[std::string(KeyOf(m))] = ToTree(m->value);
            return object;
        }
    }
    return nullptr;
}

}  // namespace

// A missing key is not null: the empty view gives false here, and a written null gives true.
bool JsonValue::is_null() const { return value_ && As(value_)->IsNull(); }
bool JsonValue::is_boolean() const { return value_ && As(value_)->IsBool(); }
bool JsonValue::is_number() const { return value_ && As(value_)->IsNumber(); }
bool JsonValue::is_number_integer() const { return is_number() && !As(value_)->IsDouble(); }
// RapidJSON marks a non-negative integer as unsigned whatever its size: 5 is both integer and
// unsigned, -5 is integer only, and 5.0 is neither.
bool JsonValue::is_number_unsigned() const { return is_number_integer() && As(value_)->IsUint64(); }
bool JsonValue::is_number_float() const { return is_number() && As(value_)->IsDouble(); }
bool JsonValue::is_string() const { return value_ && As(value_)->IsString(); }
bool JsonValue::is_array() const { return value_ && As(value_)->IsArray(); }
bool JsonValue::is_object() const { return value_ && As(value_)->IsObject(); }

size_t JsonValue::size() const {
    if (!value_ || is_null()) return 0;
    if (is_array()) return As(value_)->Size();
    // Counts distinct keys, so {"a":1,"a":2} has size 1. It builds the sorted list to do so.
    if (is_object()) return items().size();
    return 1;
}

JsonValue JsonValue::operator[](size_t index) const {
    if (!is_array() || index >= As(value_)->Size()) return {};
    return JsonValue(&(*As(value_))[static_cast<rapidjson::SizeType>(index)]);
}

JsonValue JsonValue::find(std::string_view key) const {
    if (!is_object()) return {};
    const Value& object = *As(value_);
    // From the end: a later duplicate wins.
    for (auto m = object.MemberEnd(); m != object.MemberBegin();) {
        --m;
        if (KeyOf(m) == key) return JsonValue(&m->value);
    }
    return {};
}

// Looks at the keys in place, without the copy and sort of items(). A value that is not an object
// has no wrong keys and gives true.
bool JsonValue::HasOnlyKeys(std::span<const std::string_view> known) const {
    if (!is_object()) return true;
    const Value& object = *As(value_);
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m)
        if (std::find(known.begin(), known.end(), KeyOf(m)) == known.end()) return false;
    return true;
}

std::vector<std::pair<std::string_view, JsonValue>> JsonValue::items() const {
    std::vector<std::pair<std::string_view, JsonValue>> out;
    if (!is_object()) return out;
    const Value& object = *As(value_);
    out.reserve(object.MemberCount());
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) out.emplace_back(KeyOf(m), JsonValue(&m->value));
    // The sort must be stable: equal keys keep their order in the file, and the step below relies
    // on that to find the last one.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Of a key given more than once, the last one stays.
    size_t kept = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Skips an entry when the next has the same key: b:1, a:2, b:3 sorts to a:2, b:1, b:3 and
        // leaves a:2, b:3. As kept never passes i, writing in place spoils no unread entry.
        if (i + 1 < out.size() && out[i + 1].first == out[i].first) continue;
        out[kept++] = out[i];
    }
    out.resize(kept);
    return out;
}

template <>
std::string JsonValue::get<std::string>() const {
    if (!is_string()) WrongType(As(value_), "string");
    return {As(value_)->GetString(), As(value_)->GetStringLength()};
}
template <>
bool JsonValue::get<bool>() const {
    if (!is_boolean()) WrongType(As(value_), "boolean");
    return As(value_)->GetBool();
}
template <>
double JsonValue::get<double>() const {
    // Integers are accepted too; beyond 2^53 they may round.
    if (!is_number()) WrongType(As(value_), "number");
    return As(value_)->GetDouble();
}
template <>
std::int64_t JsonValue::get<std::int64_t>() const {
    if (!is_number()) WrongType(As(value_), "number");
    const Value& v = *As(value_);
    if (v.IsInt64()) return v.GetInt64();
    if (v.IsUint64()) return static_cast<std::int64_t>(v.GetUint64());
    return static_cast<std::int64_t>(v.GetDouble());
}
template <>
std::uint64_t JsonValue::get<std::uint64_t>() const {
    if (!is_number()) WrongType(As(value_), "number");
    const Value& v = *As(value_);
    if (v.IsUint64()) return v.GetUint64();
    if (v.IsInt64()) return static_cast<std::uint64_t>(v.GetInt64());
    return static_cast<std::uint64_t>(v.GetDouble());
}

std::string JsonValue::dump() const {
    if (!value_) return "";
    // Bytes that are not valid UTF-8 are replaced rather than raising an exception, so error lines
    // can be made from them.
    return ToTree(*As(value_)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct JsonDocument::Impl {
    rapidjson::Document document;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

// errorByte is written on failure only, as an offset into the given text.
bool JsonDocument::Parse(const std::string& text, size_t& errorByte) {
    // Numbers as exact as the C library reads them; text that is not UTF-8 is refused.
    impl_->document.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag>(text.data(),
                                                                                                      text.size());
    if (!impl_->document.HasParseError()) return true;
    errorByte = impl_->document.GetErrorOffset();
    return false;
}

// The document lives on the heap behind impl_, so moving a JsonDocument leaves existing views
// valid.
JsonValue JsonDocument::root() const { return JsonValue(&impl_->document); }

}  // namespace snowroll
