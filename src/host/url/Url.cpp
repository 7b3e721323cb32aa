/*
 * Builds query strings and announces web addresses. Open checks the scheme and the bytes, logs the
 * address and then calls the listeners in the order of their ids; whatever launches a browser has
 * to be one of them or act on the result. The listeners sit in one table shared by the whole
 * process and held without a lock, so keep these calls on one thread.
 */
#include "host/url/Url.h"

#include <map>

#include "host/core/Log.h"

namespace snowroll {
namespace {

struct UrlState {
    std::map<int, Url::Listener> listeners;
    int nextId = 1;
};

// Built on first use, so a listener added during static initialisation finds the table ready.
UrlState& State() {
    static UrlState state;
    return state;
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Control bytes and spaces would let one address smuggle in another argument.
bool Printable(std::string_view address) {
    // Compared as unsigned: where char is signed, the bytes of a non-ASCII UTF-8 letter are
    // negative and would count as control bytes.
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

}  // namespace

std::string Url::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            // High four bits first: a space, 0x20, becomes "%20".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string Url::WithQuery(std::string_view base, std::string_view key, std::string_view value) {
    std::string out(base);
    out += base.find('?') == std::string_view::npos ? '?' : '&';
    out += PercentEncode(key);
    out += '=';
    out += PercentEncode(value);
    return out;
}

bool Url::Open(std::string_view address) {
    const bool web = address.starts_with("http://") || address.starts_with("https://");
    if (!web || !Printable(address)) {
        Log::Error("url: \"{}\" is not a web address; nothing opened", address);
        return false;
    }
    const std::string opened(address);
    Log::Info("url: open {}", opened);
    // A listener may remove itself while it is told.
    const auto listeners = State().listeners;
    // The loop runs over the copy, so a listener removed by an earlier one in the same round is
    // still told.
    for (const auto& [id, listener] : listeners) listener(opened);
    return true;
}

int Url::AddListener(Listener listener) {
    const int id = State().nextId++;
    State().listeners.emplace(id, std::move(listener));
    return id;
}

void Url::RemoveListener(int id) { State().listeners.erase(id); }

// The listener holds `this`, hence no copying. `opened_` is declared before `id_`, so it exists by
// the time the listener is added.
UrlCapture::UrlCapture() : id_(Url::AddListener([this](const std::string& address) { opened_.push_back(address); })) {}

UrlCapture::~UrlCapture() { Url::RemoveListener(id_); }

}  // namespace snowroll
