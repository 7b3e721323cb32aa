#pragma once
// Measures walkable geometry into the tile data a navigation mesh is made of.
#include <string>
#include <vector>

#include "host/nav/NavMesh.h"

namespace snowroll::nav {

// The tile's bytes; false with the reason in `error`.
bool BuildTileData(const NavGeometry& geometry, const NavBuildSettings& settings, std::vector<unsigned char>& tile,
                   std::string& error);

}  // namespace snowroll::nav
