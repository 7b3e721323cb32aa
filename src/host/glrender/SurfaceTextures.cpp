/*
 * Computes square RGBA pictures from arithmetic alone and picks a surface from words in a
 * material's name. BuildSurface walks the pixels row by row and asks Pixel for a colour, which for
 * the patterned surfaces mixes two fixed colours by layered noise; Put then packs the result into
 * bytes. The noise rests on hashed lattice points with fixed seeds, so the same surface and size
 * give the same picture again, and no state is kept between calls.
 */
#include "host/glrender/SurfaceTextures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "host/core/Math.h"

namespace snowroll::gl {
namespace {

// Relies on unsigned arithmetic wrapping round, which is well defined; the shifts fold high bits
// into the low ones, which the callers mask out.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Lattice(int x, int y, int period, uint32_t seed) {
    // The remainder of a negative number is negative in C++, hence the second step: with period 4,
    // x = -1 gives -1, then 3, the last lattice column.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return static_cast<float>(Hash(x, y, seed) & 0xffff) / 65535.0f;
}

// Smooth value noise that tiles with the given lattice period.
float Noise(float x, float y, int period, uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // These weights have zero slope at 0 and 1, so neighbouring cells meet without a visible
    // crease.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    const float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

// Layered noise in [0, 1] over a tile of `size` pixels.
float Fractal(int px, int py, int size, int basePeriod, uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1;
    // Period and scale double together, so each octave still wraps at the tile's edge: with size
    // 256 and period 4, pixel 256 would land on lattice point 4, which is point 0 again. The
    // amplitudes 1, 0.5, 0.25 and 0.125 add up to 1.875, and dividing by that brings the sum back
    // to [0, 1].
    for (int octave = 0, period = basePeriod; octave < 4; ++octave, period *= 2, amplitude *= 0.5f) {
        const float scale = static_cast<float>(period) / static_cast<float>(size);
        sum += amplitude * Noise(static_cast<float>(px) * scale, static_cast<float>(py) * scale, period, seed + octave);
        weight += amplitude;
    }
    return sum / weight;
}

void Put(std::vector<uint8_t>& out, size_t at, Vector3 rgb, float alpha = 1) {
    // Clamping lets callers pass colours above 1, and adding a half rounds to nearest: 0.5 becomes
    // 128.
    out[at + 0] = static_cast<uint8_t>(math::Clamp01(rgb.r) * 255 + 0.5f);
    out[at + 1] = static_cast<uint8_t>(math::Clamp01(rgb.g) * 255 + 0.5f);
    out[at + 2] = static_cast<uint8_t>(math::Clamp01(rgb.b) * 255 + 0.5f);
    out[at + 3] = static_cast<uint8_t>(math::Clamp01(alpha) * 255 + 0.5f);
}

Vector3 Pixel(Surface surface, int x, int y, int size) {
    switch (surface) {
        case Surface::Snow: {
            const float n = Fractal(x, y, size, 4, 11);
            // Ten bits of the hash give 0 to 1023, so about 6 pixels in 1024 turn pure white.
            const bool sparkle = (Hash(x, y, 5) & 0x3ff) < 6;
            const Vector3 shade = glm::mix(Vector3(0.86f, 0.91f, 0.98f), Vector3(1.0f), n);
            return sparkle ? Vector3(1.0f) : shade;
        }
        case Surface::PackedSnow: {
            // Lumps of pressed snow, bluish where they dip, with a fine grain.
            const float lumps = Fractal(x, y, size, 3, 71);
            const float grain = Fractal(x, y, size, 16, 73);
            const float t = glm::smoothstep(0.3f, 0.7f, lumps);
            return glm::mix(Vector3(0.8f, 0.86f, 0.96f), Vector3(1.0f), t) * (0.93f + 0.07f * grain);
        }
        case Surface::Ice: {
            const float n = Fractal(x, y, size, 3, 23);
            // Cracks follow the contour where a second noise passes through 0.5, as thin lines
            // within 0.012 of it.
            const float crack = std::abs(Fractal(x, y, size, 2, 31) - 0.5f) < 0.012f ? 1.0f : 0.0f;
            return glm::mix(Vector3(0.62f, 0.84f, 0.95f), Vector3(0.88f, 0.97f, 1.0f), n) + Vector3(crack * 0.25f);
        }
        case Surface::Lava: {
            const float n = Fractal(x, y, size, 4, 47);
            // Noise up to 0.38 stays dark crust and from about 0.71 glows fully; 0.5 gives 0.36.
            const float glow = math::Clamp01((n - 0.38f) * 3.0f);
            return glm::mix(Vector3(0.30f, 0.05f, 0.02f), Vector3(1.0f, 0.55f, 0.08f), glow);
        }
        case Surface::Water: {
            const float n = Fractal(x, y, size, 4, 59);
            // Six whole waves fit the tile's height, so top and bottom join; the noise bends them
            // by shifting the phase up to two cycles.
            const float wave = 0.5f + 0.5f * std::sin((static_cast<float>(y) / static_cast<float>(size) * 6 + n * 2) *
                                                      2 * 3.14159265f);
            return glm::mix(Vector3(0.10f, 0.38f, 0.72f), Vector3(0.45f, 0.75f, 0.95f), wave * 0.6f + n * 0.4f);
        }
        case Surface::Plain:
        case Surface::Count:
            break;
    }
    return Vector3(1.0f);
}

}  // namespace

Surface SurfaceForMaterial(std::string_view materialName) {
    std::string lower(materialName);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The first match wins, so the order matters: "PackedSnow" contains "snow" too and must meet
    // the "packed" test first.
    if (lower.find("lava") != std::string::npos) return Surface::Lava;
    if (lower.find("water") != std::string::npos) return Surface::Water;
    if (lower.find("ice") != std::string::npos) return Surface::Ice;
    if (lower.find("packed") != std::string::npos) return Surface::PackedSnow;
    if (lower.find("snow") != std::string::npos) return Surface::Snow;
    return Surface::Plain;
}

bool IsMatte(Surface surface) { return surface == Surface::PackedSnow; }

std::vector<uint8_t> BuildSurface(Surface surface, int size) {
    std::vector<uint8_t> out(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) Put(out, static_cast<size_t>((y * size + x) * 4), Pixel(surface, x, y, size));
    return out;
}

}  // namespace snowroll::gl
