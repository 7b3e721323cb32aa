#pragma once
// What the renderer's passes share inside the module: programs, meshes,
// textures, the frame's camera and the effect states kept between frames.
#include <array>
#include <deque>
#include <unordered_map>
#include <vector>

#include "host/core/Object.h"
#include "host/glrender/Gl.h"
#include "host/glrender/LabelPlacement.h"
#include "host/glrender/SurfaceTextures.h"
#include "host/glrender/TextTextures.h"
#include "host/glrender/Thumbnails.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "host/render/TrailRenderer.h"
#include "host/ui/TextMesh.h"

namespace snowroll {
class World;
}

namespace snowroll::gl {

struct FrameView {
    glm::mat4 view{1}, projection{1}, viewProjection{1};
    Vector3 cameraPosition{0};
    Vector3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
    std::array<Vector4, 6> frustum{};
    int width = 0, height = 0;
    double time = 0;
    float deltaTime = 0;
};

struct MeshDraw {
    MeshShape shape;
    glm::mat4 model;
    Color color;
    Color emission;
    Vector2 surfaceOffset;
    Surface surface;
    bool worn;  // the picture turns with the mesh
    float distance;
    float extent;  // the largest half size, for choosing the tessellation
};

// The top of something a shadow or a trail can lie on.
struct GroundTop {
    Vector3 lo, hi;
};

struct ShadowCaster {
    Vector3 position;  // lowest point of the caster
    float radius;
};

struct TrailPoint {
    Vector3 position;
    double born;
    float halfWidth;  // as wide as the ball was when it passed
};

struct TrailState {
    Ref<TrailRenderer> owner;
    std::deque<TrailPoint> points;
    int clears = 0;
    int lastSeenFrame = 0;
};

struct Particle {
    Vector3 position, velocity;
    Vector4 color;
    float age, life, size, spin;
};

struct ParticleState {
    Ref<ParticleSystem> owner;
    std::vector<Particle> particles;
    int plays = 0, clears = 0;
    float emitDebt = 0;
    int lastSeenFrame = 0;
};

struct Label {
    const TextMesh* text;
    glm::mat4 model;
    std::vector<Sphere> clearOf;  // around what the label keeps off
};

struct Programs {
    GLuint lit = 0, litWorn = 0, sky = 0, sprite = 0, label = 0, ui = 0;
};

struct RendererState {
    Programs programs;
    std::array<GpuMesh, 6> meshes{};
    std::array<GpuMesh, 6> coarseMeshes{};
    std::array<GLuint, static_cast<size_t>(Surface::Count)> surfaces{};
    GLuint softSpot = 0, white = 0;
    GLuint skyVao = 0, skyVbo = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    TextTextures text;
    ThumbnailCache thumbnails;

    FrameView frame;
    int frameNumber = 0;
    GLsync lastFrameDone = nullptr;
    std::vector<MeshDraw> opaque, transparent;
    std::vector<GroundTop> ground;
    std::vector<ShadowCaster> shadows;
    std::vector<Label> labels;
    std::unordered_map<const TrailRenderer*, TrailState> trails;
    std::unordered_map<const ParticleSystem*, ParticleState> particles;
    std::vector<SpriteVertex> sprites;
};

// The highest ground top under a point (not above it); nothing found: the point's own height.
float GroundHeightBelow(const RendererState& state, Vector3 point);
// Adds a flat quad (four corners in order) to the sprite batch.
void AddSpriteQuad(std::vector<SpriteVertex>& out, const Vector3 corners[4], Vector4 color);
void DrawSprites(RendererState& state, GLuint texture, bool additive = false);
// Draws the sprite batch with the program in use, and empties it.
void FlushSprites(RendererState& state, GLuint texture);

// Trails and particles: advances their states and draws them.
void DrawEffects(RendererState& state, const World& world);
// The mesh-text labels gathered this frame, over everything drawn so far.
void DrawLabels(RendererState& state);
// The interface over everything.
void DrawCanvas(RendererState& state, const World& world);

}  // namespace snowroll::gl
