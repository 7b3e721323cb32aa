#pragma once
// Pictures of the characters for interface images: an Outfit with a
// thumbnail name, worn or not, is drawn standing, once, into a texture of
// that name, and as a black silhouette under the name + "Hidden".
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "host/glrender/Gl.h"

namespace snowroll {
class Outfit;
class World;
}  // namespace snowroll

namespace snowroll::gl {

struct RendererState;

struct ThumbnailCache {
    std::unordered_map<std::string, GLuint> textures;
    GLuint framebuffer = 0, depth = 0;
    // The outfits publishing a name, as found on the frame numbered searchedFrame.
    std::unordered_map<std::string, const Outfit*> published;
    int searchedFrame = -1;
    // Sprite names no outfit publishes, so ordinary interface sprites do not
    // send the search through the scenes every frame; forgotten whenever an
    // outfit joins the world (a thumbnail name given to an outfit already
    // there is not seen).
    std::unordered_set<std::string> unpublished;
    uint64_t outfitJoinsSeen = 0;
};

// The texture of a thumbnail sprite, drawn now if it was not yet; 0 when no
// Outfit of the open scenes publishes that name. Call outside any pass: it
// draws into its own framebuffer and puts the caller's framebuffer and
// viewport back.
GLuint ThumbnailTexture(RendererState& state, const World& world, const std::string& sprite);
void ReleaseThumbnails(ThumbnailCache& cache);

}  // namespace snowroll::gl
