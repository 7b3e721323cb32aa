/*
 * Walks UTF-8 text one code point at a time with utf8proc. The other functions step through
 * NextLetter, which moves on by at least one byte even over bad input, so their loops always end.
 * The cutting functions return views into the caller's text, which must outlive them, while the
 * repairing and upper-casing ones build new strings.
 */
#include "host/text/Utf8.h"

#include <utf8proc.h>

namespace snowroll::utf8 {
namespace {

constexpr utf8proc_int32_t kReplacement = 0xFFFD;

// The letter at the start of text and its length in bytes; a code point of -1
// and a length of 1 for a byte that does not start a valid letter.
struct Letter {
    utf8proc_int32_t codePoint;
    size_t bytes;
};

// The text must not be empty: the length of 1 given for a bad byte would then step past its end.
Letter NextLetter(std::string_view text) {
    utf8proc_int32_t codePoint = -1;
    const utf8proc_ssize_t read = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                                   static_cast<utf8proc_ssize_t>(text.size()), &codePoint);
    if (read <= 0 || codePoint < 0) return {-1, 1};
    return {codePoint, static_cast<size_t>(read)};
}

void Append(std::string& out, utf8proc_int32_t codePoint) {
    // Four bytes hold the longest UTF-8 form of a code point.
    utf8proc_uint8_t buffer[4];
    const utf8proc_ssize_t written = utf8proc_encode_char(codePoint, buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(written));
}

}  // namespace

size_t FirstLetterLength(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const Letter letter = NextLetter(bytes);
    // The length alone can't tell a bad byte from an ASCII letter, as both give 1, so the code
    // point decides.
    return letter.codePoint < 0 ? 0 : letter.bytes;
}

bool IsValid(std::string_view bytes) {
    while (!bytes.empty()) {
        const Letter letter = NextLetter(bytes);
        if (letter.codePoint < 0) return false;
        bytes.remove_prefix(letter.bytes);
    }
    return true;
}

// The flag makes a run of bad bytes yield a single mark: 'a', 0xFF, 0xFE, 'b' becomes a, U+FFFD,
// b. A valid letter ends the run.
std::string Repaired(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    bool inBadRun = false;
    while (!bytes.empty()) {
        const Letter letter = NextLetter(bytes);
        if (letter.codePoint < 0) {
            if (!inBadRun) Append(out, kReplacement);
            inBadRun = true;
        } else {
            out.append(bytes.substr(0, letter.bytes));
            inBadRun = false;
        }
        bytes.remove_prefix(letter.bytes);
    }
    return out;
}

size_t LetterCount(std::string_view text) {
    size_t count = 0;
    for (; !text.empty(); ++count) text.remove_prefix(NextLetter(text).bytes);
    return count;
}

// A count beyond the number of letters gives the whole text.
std::string_view FirstLetters(std::string_view text, size_t count) {
    size_t end = 0;
    for (; count > 0 && end < text.size(); --count) end += NextLetter(text.substr(end)).bytes;
    return text.substr(0, end);
}

// Walks from the front, keeping the start of the latest letter: in "zoë" the starts are 0, 1 and
// 2, so the first 2 bytes, "zo", remain. Empty text stays empty.
std::string_view WithoutLastLetter(std::string_view text) {
    size_t last = 0;
    for (size_t at = 0; at < text.size(); at += NextLetter(text.substr(at)).bytes) last = at;
    return text.substr(0, last);
}

std::string UpperCase(std::string_view text) {
    // After the repair NextLetter can't return -1 here, so each code point handed on is a real
    // one.
    const std::string valid = Repaired(text);
    std::string out;
    out.reserve(valid.size());
    std::string_view rest = valid;
    while (!rest.empty()) {
        const Letter letter = NextLetter(rest);
        Append(out, utf8proc_toupper(letter.codePoint));
        rest.remove_prefix(letter.bytes);
    }
    return out;
}

}  // namespace snowroll::utf8
