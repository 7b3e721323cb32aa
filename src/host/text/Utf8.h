#pragma once
// Text as letters rather than bytes. A letter is one Unicode code point of
// UTF-8 text; names and entry fields count, cut and upper-case by letters so
// that no letter is ever split in half.
#include <cstddef>
#include <string>
#include <string_view>

namespace snowroll::utf8 {

bool IsValid(std::string_view bytes);
// The length in bytes of the well-formed letter that starts `bytes`; 0 when
// its first byte starts none (a stray continuation byte, an overlong form, a
// surrogate, a code point above U+10FFFF or a cut-off sequence).
size_t FirstLetterLength(std::string_view bytes);
// Valid text unchanged; each run of bytes that are not UTF-8 becomes one
// replacement character (U+FFFD).
std::string Repaired(std::string_view bytes);

// The following read valid text; a byte that is not UTF-8 counts as a letter
// of its own.
size_t LetterCount(std::string_view text);
std::string_view FirstLetters(std::string_view text, size_t count);
std::string_view WithoutLastLetter(std::string_view text);

// Every letter in its upper case (the one-letter Unicode mapping: "zoë" gives
// "ZOË"); bytes that are not UTF-8 are repaired first.
std::string UpperCase(std::string_view text);

}  // namespace snowroll::utf8
