#include <gtest/gtest.h>

#include "host/glrender/TextOutline.h"

namespace snowroll::gl {
namespace {

// One letter pixel in the middle of a 5 x 5 picture.
TextPicture Dot() {
    TextPicture p{5, 5, std::vector<uint8_t>(5 * 5 * 4, 255)};
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 0;
    p.rgba[(2 * 5 + 2) * 4 + 3] = 255;
    return p;
}

const uint8_t* At(const TextPicture& p, int x, int y) { return &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4]; }

// The ring grows the picture, covers a disc round each letter pixel (its rim
// half covered), and is told from the letter by its red.
TEST(TextOutline, RingsTheLettersWithinTheOutlineWidth) {
    const TextPicture ringed = RingLetters(Dot(), 2);
    ASSERT_EQ(ringed.width, 9);
    ASSERT_EQ(ringed.height, 9);
    struct Case {
        int x, y;
        int alpha, red;
        const char* what;
    };
    for (const Case& c :
         {Case{4, 4, 255, 255, "the letter"}, Case{5, 4, 255, 0, "one pixel right: ring"},
          Case{4, 3, 255, 0, "one pixel up: ring"}, Case{6, 4, 128, 0, "two pixels right: the rim"},
          Case{7, 4, 0, 0, "three pixels right: clear"}, Case{6, 6, 0, 0, "the diagonal beyond the disc: clear"}}) {
        EXPECT_EQ(int{At(ringed, c.x, c.y)[3]}, c.alpha) << c.what;
        EXPECT_EQ(int{At(ringed, c.x, c.y)[0]}, c.red) << c.what;
    }
    const TextPicture plain = RingLetters(Dot(), 0);
    EXPECT_EQ(plain.width, 5);
    EXPECT_EQ(plain.rgba, Dot().rgba) << "no outline leaves the letters as they are";
}

}  // namespace
}  // namespace snowroll::gl
