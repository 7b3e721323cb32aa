#pragma once
// A parsed scene file, read through views. Parsing builds one compact
// document in a memory pool, many times quicker than a tree of maps; the
// views read it as the loader expects JSON to be read: an object's keys in
// byte order, each once, a later duplicate winning over an earlier one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace snowroll {

class JsonValue {
public:
    JsonValue() = default;
    // False for the value of a key that is not there.
    explicit operator bool() const { return value_ != nullptr; }

    bool is_null() const;
    bool is_boolean() const;
    bool is_number() const;
    bool is_number_integer() const;  // signed or unsigned
    bool is_number_unsigned() const;
    bool is_number_float() const;
    bool is_string() const;
    bool is_array() const;
    bool is_object() const;

    // Elements of an array, keys of an object, 1 for any other value but null.
    size_t size() const;
    JsonValue operator[](size_t index) const;
    // The value of a key (a later duplicate wins); an empty view when absent.
    JsonValue find(std::string_view key) const;
    bool contains(std::string_view key) const { return static_cast<bool>(find(key)); }
    JsonValue operator[](std::string_view key) const { return find(key); }
    // An object's keys, in byte order, each once (the views live as long as the document).
    std::vector<std::pair<std::string_view, JsonValue>> items() const;
    // Whether every key of an object is one of these.
    bool HasOnlyKeys(std::span<const std::string_view> known) const;

    // The value as that type; a value of another type throws std::runtime_error.
    template <typename T>
    T get() const;

    // Compact JSON text, for error lines.
    std::string dump() const;

    class Iterator {
    public:
        JsonValue operator*() const { return JsonValue(owner_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index_ != other.index_; }

    private:
        friend class JsonValue;
        Iterator(const void* owner, size_t index) : owner_(owner), index_(index) {}
        const void* owner_;
        size_t index_;
    };
    // An array's elements.
    Iterator begin() const { return {value_, 0}; }
    Iterator end() const { return {value_, is_array() ? size() : 0}; }

private:
    friend class JsonDocument;
    explicit JsonValue(const void* value) : value_(value) {}
    const void* value_ = nullptr;
};

template <>
std::string JsonValue::get<std::string>() const;
template <>
bool JsonValue::get<bool>() const;
template <>
double JsonValue::get<double>() const;
template <>
std::int64_t JsonValue::get<std::int64_t>() const;
template <>
std::uint64_t JsonValue::get<std::uint64_t>() const;

class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    // Parses the text; false, with the byte where it went wrong, if it is not JSON.
    bool Parse(const std::string& text, size_t& errorByte);
    JsonValue root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace snowroll
