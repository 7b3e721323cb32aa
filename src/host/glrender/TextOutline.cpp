/*
 * Widens a picture of letters by a ring, storing total cover in alpha and the letters' share of it
 * in the colour channels. The letters' alpha is copied into a padded float buffer, a soft disc is
 * prepared as a list of weighted offsets, and each output pixel takes the strongest cover the disc
 * finds round it.
 */
#include "host/glrender/TextOutline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace snowroll::gl {

TextPicture RingLetters(const TextPicture& letters, int outline) {
    if (outline <= 0) return letters;
    const int w = letters.width + 2 * outline, h = letters.height + 2 * outline;
    // The letters' cover with a clear margin of two outlines round it, so the
    // disc below never reads outside.
    const int stride = w + 2 * outline;
    std::vector<float> cover(static_cast<size_t>(stride) * static_cast<size_t>(h + 2 * outline), 0.0f);
    // Takes output picture coordinates, which may run from -outline up to the size plus outline -
    // 1.
    const auto coverAt = [&](int x, int y) -> float& {
        return cover[static_cast<size_t>(y + outline) * static_cast<size_t>(stride) + static_cast<size_t>(x + outline)];
    };
    for (int y = 0; y < letters.height; ++y)
        for (int x = 0; x < letters.width; ++x)
            coverAt(x + outline, y + outline) =
                letters
                    .rgba[(static_cast<size_t>(y) * static_cast<size_t>(letters.width) + static_cast<size_t>(x)) * 4 +
                          3] /
                255.0f;
    // The disc swept round every letter pixel, its rim a pixel soft.
    struct Tap {
        // A step within the flat cover buffer, so it holds only for this stride.
        ptrdiff_t offset;
        float weight;
    };
    std::vector<Tap> disc;
    const float radius = static_cast<float>(outline);
    for (int dy = -outline; dy <= outline; ++dy)
        for (int dx = -outline; dx <= outline; ++dx) {
            // With outline 2, a tap 2 pixels straight out weighs 2.5 - 2 = 0.5, while the corner
            // at distance 2.83 weighs 0 and is left out.
            const float weight =
                std::clamp(radius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)), 0.0f, 1.0f);
            if (weight > 0) disc.push_back({static_cast<ptrdiff_t>(dy) * stride + dx, weight});
        }
    TextPicture out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float* at = &coverAt(x, y);
            const float letter = *at;
            float ring = letter;
            for (const Tap& t : disc) {
                // The maximum, not a sum, keeps overlapping letter pixels from thickening the soft
                // rim. Cover and weight stop at 1, so the search can end there.
                ring = std::max(ring, at[t.offset] * t.weight);
                if (ring >= 1) break;
            }
            // The ring starts from the letter's own cover and only grows, so the share stays
            // within 255. Half-covered letter inside a full ring: 255 * 0.5 / 1 rounds to 128.
            const uint8_t share = static_cast<uint8_t>(ring > 0 ? std::lround(255 * letter / ring) : 0);
            uint8_t* p = &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = share;
            p[3] = static_cast<uint8_t>(std::lround(255 * ring));
        }
    return out;
}

}  // namespace snowroll::gl
