#include "host/glrender/TextOutline.h"

#include <algorithm>
#include <cmath>

namespace snowroll::gl {

TextPicture RingLetters(const TextPicture& letters, int outline) {
    if (outline <= 0) return letters;
    const int w = letters.width + 2 * outline, h = letters.height + 2 * outline;
    const auto letterAt = [&](int x, int y) -> float {
        x -= outline;
        y -= outline;
        if (x < 0 || y < 0 || x >= letters.width || y >= letters.height) return 0;
        return letters.rgba[(static_cast<size_t>(y) * static_cast<size_t>(letters.width) + static_cast<size_t>(x)) * 4 +
                            3] /
               255.0f;
    };
    // The disc swept round every letter pixel, its rim a pixel soft.
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> disc;
    const float radius = static_cast<float>(outline);
    for (int dy = -outline; dy <= outline; ++dy)
        for (int dx = -outline; dx <= outline; ++dx) {
            const float weight =
                std::clamp(radius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)), 0.0f, 1.0f);
            if (weight > 0) disc.push_back({dx, dy, weight});
        }
    TextPicture out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float letter = letterAt(x, y);
            float cover = letter;
            for (const Tap& t : disc) cover = std::max(cover, letterAt(x + t.dx, y + t.dy) * t.weight);
            const uint8_t share = static_cast<uint8_t>(cover > 0 ? std::lround(255 * letter / cover) : 0);
            uint8_t* p = &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = share;
            p[3] = static_cast<uint8_t>(std::lround(255 * cover));
        }
    return out;
}

}  // namespace snowroll::gl
