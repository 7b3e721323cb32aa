#pragma once
// Procedural surface pictures, so no image files ship: plain, snow, packed
// snow, ice, lava and water, chosen by the material's name. They tile in world
// space (a sphere wears its picture, so it shows turning), and the material's
// "_MainTex" offset slides them (flowing lava and water).
#include <cstdint>
#include <string_view>
#include <vector>

namespace snowroll::gl {

enum class Surface { Plain, Snow, PackedSnow, Ice, Lava, Water, Count };

// A name containing "packed" (packed snow), "snow", "ice", "lava" or "water"
// (any case) picks that surface.
Surface SurfaceForMaterial(std::string_view materialName);

// Packed snow is matte: no shine, light wrapping round it.
bool IsMatte(Surface surface);

// Square RGBA pictures that tile.
std::vector<uint8_t> BuildSurface(Surface surface, int size);

}  // namespace snowroll::gl
