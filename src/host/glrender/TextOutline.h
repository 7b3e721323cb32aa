#pragma once
// Text pictures ringed by an outline, made once on the CPU so drawing them
// costs one texture read. The picture grows by the outline on every side; its
// alpha covers the letters and the ring, and its red, green and blue say how
// much of that is letter (1) rather than ring (0), so a draw tints the
// letters in the text colour and the ring in the outline colour. A picture
// without an outline (white letters on clear) reads as all letter.
#include <cstdint>
#include <vector>

namespace snowroll::gl {

struct TextPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top first
};

// White-on-clear letters (only their alpha is read) ringed `outline` pixels wide.
TextPicture RingLetters(const TextPicture& letters, int outline);

}  // namespace snowroll::gl
