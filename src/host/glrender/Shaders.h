#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
#include <string>

namespace snowroll::gl::shaders {

// Lit meshes, drawn instanced: sun, hemisphere ambient, a soft highlight,
// surface picture in world space, emission and distance fog.
extern const char* const kLitVertexBody;
extern const char* const kLitFragmentBody;
// A lit stage's source: the picture worn by the mesh so it turns with it, or
// not; matte snow, or a smooth surface; a mesh of flat faces, or a curved one;
// with a picture, or plain white; lit at the vertices, or at every pixel.
std::string LitSource(const char* body, bool worn, bool matte, bool flat, bool textured, bool vertexLit);
// The sky gradient behind everything, from the view direction.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Unlit world-space geometry with vertex colours: trails, particles, shadows, labels.
extern const char* const kSpriteVertex;
// A sprite's fragment stage: a soft round spot, or the plain vertex colour.
std::string SpriteSource(bool spot);
// Mesh-text labels (the sprite vertices), their letters optionally outlined.
extern const char* const kLabelFragment;
// The interface: pixel rectangles with rounded corners, circles, fills and
// text, optionally outlined.
extern const char* const kUiVertex;
// The interface's fragment stage for one shape (0 rectangle, 1 rounded, 2
// circle, 3 text, 4 picture) and fill (0 none, 1 horizontal or vertical by
// uFill.x, 2 radial): a shape that is not being filled has no pixels to drop,
// and a software rasteriser pays for a drop test on every pixel.
std::string UiSource(int shape, int fill);

}  // namespace snowroll::gl::shaders
