/*
 * Turns the events of a headless run into lines of JSON text. The public methods each build one
 * whole object and hand it to Write, which adds the newline. Texts from the caller go through
 * JsonString, times through JsonTime and sampled numbers through JsonNumber, so a quote or a NaN
 * cannot break a line. Open has to come first, because Write drops lines while there is no stream.
 * In the raw format strings a doubled brace prints one brace.
 */
#include "host/platform/headless/Trace.h"

#include <cmath>

#include <fmt/format.h>

#include "host/prefs/PlayerPrefs.h"
#include "host/text/Utf8.h"

namespace snowroll {

// Eats the text from the front: each pass appends one escaped or copied letter and then drops the
// bytes it used.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        const char ch = text.front();
        const auto c = static_cast<unsigned char>(ch);
        size_t used = 1;
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += fmt::format("\\u{:04x}", c);
                } else if (c < 0x80) {
                    out += ch;
                } else if (const size_t length = utf8::FirstLetterLength(text); length > 0) {
                    // Copies the whole letter at once, so its later bytes are never judged alone:
                    // "é" is the bytes C3 A9 and sets used to 2.
                    out += text.substr(0, length);
                    used = length;
                } else {
                    out += "\\ufffd";  // a byte that is not UTF-8 becomes the replacement character
                }
        }
        // A bad byte drops only itself, so the text after it survives. As used is at least 1, the
        // loop ends.
        text.remove_prefix(used);
    }
    return out + "\"";
}

std::string JsonNumber(double value) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(value)) return "null";
    // Values come from 32-bit floats: print them at float precision.
    const auto f = static_cast<float>(value);
    // A float 0.1 widened to double would print as 0.10000000149011612; going back through float
    // prints 0.1. From 1e7 on, a value that a float cannot hold keeps its double digits: 16777217
    // would otherwise turn into 16777216.
    if (static_cast<double>(f) == value || std::fabs(value) < 1e7) return fmt::format("{}", f);
    return fmt::format("{}", value);
}

// 1.2345678 is scaled to 1234567.8, rounded to 1234568 and printed as 1.234568.
std::string JsonTime(double seconds) { return fmt::format("{}", std::round(seconds * 1e6) / 1e6); }

// An empty target means stdout, just as "-" does. stdout is marked as not owned, so the destructor
// leaves it open.
bool Trace::Open(const std::string& target) {
    if (target.empty() || target == "-") {
        out_ = stdout;
        owned_ = false;
        return true;
    }
    // Mode "w" empties a file that is already there. On failure out_ is null and later lines are
    // dropped.
    out_ = std::fopen(target.c_str(), "w");
    owned_ = out_ != nullptr;
    return out_ != nullptr;
}

// Closing a file also writes out its buffer; stdout is only flushed, since other code may still
// print to it.
Trace::~Trace() {
    if (owned_ && out_)
        std::fclose(out_);
    else if (out_)
        std::fflush(out_);
}

void Trace::Write(const std::string& line) {
    if (!out_) return;
    std::fputs(line.c_str(), out_);
    std::fputc('\n', out_);
}

void Trace::LogLine(double t, bool error, std::string_view text) {
    Write(fmt::format(R"({{"t":{},"kind":"log","level":"{}","text":{}}})", JsonTime(t), error ? "error" : "info",
                      JsonString(text)));
}

void Trace::Event(double t, std::string_view name) {
    Write(fmt::format(R"({{"t":{},"kind":"event","name":{}}})", JsonTime(t), JsonString(name)));
}

void Trace::Sample(double t, std::string_view name, double value) {
    Write(fmt::format(R"({{"t":{},"kind":"sample","name":{},"value":{}}})", JsonTime(t), JsonString(name),
                      JsonNumber(value)));
}

void Trace::Sample(double t, std::string_view name, std::string_view value) {
    Write(fmt::format(R"({{"t":{},"kind":"sample","name":{},"value":{}}})", JsonTime(t), JsonString(name),
                      JsonString(value)));
}

// Needs its own name: a bool given to Sample would convert to double and print as 1 or 0.
void Trace::SampleBool(double t, std::string_view name, bool value) {
    Write(fmt::format(R"({{"t":{},"kind":"sample","name":{},"value":{}}})", JsonTime(t), JsonString(name),
                      value ? "true" : "false"));
}

// Gives the same null as a numeric sample that is not finite, so a reader of the trace cannot tell
// the two apart.
void Trace::SampleMissing(double t, std::string_view name) {
    Write(fmt::format(R"({{"t":{},"kind":"sample","name":{},"value":null}})", JsonTime(t), JsonString(name)));
}

void Trace::Scene(double t, std::string_view name, std::string_view mode) {
    Write(fmt::format(R"({{"t":{},"kind":"scene","name":{},"mode":{}}})", JsonTime(t), JsonString(name),
                      JsonString(mode)));
}

void Trace::Haptic(double t, std::string_view pattern) {
    Write(fmt::format(R"({{"t":{},"kind":"haptic","pattern":{}}})", JsonTime(t), JsonString(pattern)));
}

void Trace::Ad(double t, std::string_view action, std::string_view adType) {
    Write(fmt::format(R"({{"t":{},"kind":"ad","action":{},"adType":{}}})", JsonTime(t), JsonString(action),
                      JsonString(adType)));
}

void Trace::Sound(double t, std::string_view source, std::string_view clip) {
    Write(fmt::format(R"({{"t":{},"kind":"sound","source":{},"clip":{}}})", JsonTime(t), JsonString(source),
                      JsonString(clip)));
}

// Any phase other than Writing and Saved is reported as failed.
void Trace::Save(double t, const StoreWrite& write) {
    const char* state = write.phase == StoreWrite::Phase::Writing ? "writing"
                        : write.phase == StoreWrite::Phase::Saved ? "saved"
                                                                  : "failed";
    // A piece of the object without braces, placed after the key below. The two deletes carry a
    // type but no value.
    std::string typeAndValue;
    switch (write.kind) {
        case StoreWrite::Kind::Int:
            typeAndValue = fmt::format(R"("type":"int","value":{})", write.intValue);
            break;
        case StoreWrite::Kind::Float:
            typeAndValue = fmt::format(R"("type":"float","value":{})", JsonNumber(write.floatValue));
            break;
        case StoreWrite::Kind::String:
            typeAndValue = fmt::format(R"("type":"string","value":{})", JsonString(write.text));
            break;
        case StoreWrite::Kind::Delete:
            typeAndValue = R"("type":"delete")";
            break;
        case StoreWrite::Kind::DeleteAll:
            typeAndValue = R"("type":"deleteAll")";
            break;
    }
    Write(fmt::format(R"({{"t":{},"kind":"save","state":"{}","key":{},{}}})", JsonTime(t), state, JsonString(write.key),
                      typeAndValue));
    // Pushes out the earlier lines still in the buffer as well; the other methods leave theirs
    // there.
    if (out_) std::fflush(out_);
}

}  // namespace snowroll
