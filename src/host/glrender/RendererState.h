#pragma once
// What the renderer's passes share inside the module: programs, meshes,
// textures, the frame's camera and the effect states kept between frames.
#include <array>
#include <deque>
#include <unordered_map>
#include <vector>

#include "host/core/Object.h"
#include "host/glrender/Gl.h"
#include "host/glrender/GroundIndex.h"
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

// What one lit draw reads per instance, in the order of the lit program's attributes.
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    Vector4 color;
    Vector3 emission;
    Vector2 surfaceOffset;
};
static_assert(sizeof(MeshInstance) == 34 * sizeof(float), "instances are packed floats");

// Draws with the same program, mesh and picture go in one instanced call.
struct DrawState {
    uint8_t program;  // LitVariant
    uint8_t mesh;     // index into RendererState::meshes
    uint8_t surface;
    bool operator==(const DrawState&) const = default;
    auto operator<=>(const DrawState&) const = default;
};

struct MeshDraw {
    DrawState state;
    MeshInstance instance;
    float distance;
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

// The lit programs: the picture worn by the mesh or tiling in the world, matte
// or smooth, flat faces or curved ones (a worn picture is for balls, never flat).
constexpr int LitVariant(bool worn, bool matte, bool flat) { return (flat ? 4 : 0) + (worn ? 2 : 0) + (matte ? 1 : 0); }
// A big box drawn as the grid box, lit and fogged per vertex: in the slot a
// flat worn variant would have (there is none), so it sorts after the flat ones.
constexpr int GridVariant(bool matte) { return 6 + (matte ? 1 : 0); }
// Each variant is built twice: with the picture looked up, and plain white
// without a lookup. Draws sort by LitVariant alone, so the choice never
// changes their order.
constexpr int kLitVariants = 8;
constexpr int LitProgramIndex(int variant, bool textured) { return variant + (textured ? kLitVariants : 0); }

// The components the renderer reads, by what it does with them.
enum class DrawnKind : uint8_t { None, Mesh, Trail, Particles, Label, Animator, ClipPlayer };

// Programs with their uniforms' locations, looked up once when built.
struct LitProgram {
    GLuint id = 0;
    GLint viewProjection, cameraPosition, fogColor, fog, sunDirection, sunColor, ambient, surface;
};
struct SkyProgram {
    GLuint id = 0;
    GLint inverseViewProjection, cameraPosition, top, horizon, sunDirection, sunColor;
};
struct SpriteProgram {
    GLuint id = 0;
    GLint viewProjection, cameraPosition, fogColor, fog;
};
// How sprites look: soft round spots (shadows, trails, snow puffs), or flat colour (confetti).
enum class SpriteLook { Spot = 0, Plain = 1 };
struct LabelProgram {
    GLuint id = 0;
    GLint viewProjection, texture, outline;
};
struct UiProgram {
    GLuint id = 0;
    GLint screen, texture, color, size, radius, fill, outline;
};
// The interface's programs: one a shape, each with no fill, a straight fill
// (horizontal or vertical) or the radial one.
constexpr int kUiShapes = 5;
enum class UiFill { None = 0, Straight = 1, Radial = 2 };
constexpr int kUiFills = 3;
constexpr int UiProgramIndex(int shape, UiFill fill) { return shape + static_cast<int>(fill) * kUiShapes; }

struct Programs {
    std::array<LitProgram, 2 * kLitVariants> lit;
    SkyProgram sky;
    std::array<SpriteProgram, 2> sprite;  // by SpriteLook
    LabelProgram label;
    std::array<UiProgram, kUiFills * kUiShapes> ui;
};

// Fine meshes by shape first, then the coarse ones, then the grid box (a box
// whose faces are cut into cells, so it is a box to every shape test).
constexpr size_t kShapeCount = 6;
constexpr uint8_t MeshIndex(MeshShape shape, bool coarse) {
    return static_cast<uint8_t>(static_cast<size_t>(shape) + (coarse ? kShapeCount : 0));
}
constexpr uint8_t kGridBoxMesh = 2 * kShapeCount;
static_assert(kGridBoxMesh % kShapeCount == static_cast<size_t>(MeshShape::Box));

struct RendererState {
    Programs programs;
    std::array<GpuMesh, 2 * kShapeCount + 1> meshes{};
    GLuint instanceVbo = 0;
    std::vector<MeshInstance> instances;
    std::array<GLuint, static_cast<size_t>(Surface::Count)> surfaces{};
    GLuint white = 0;
    GLuint skyVao = 0, skyVbo = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    TextTextures text;
    ThumbnailCache thumbnails;

    FrameView frame;
    int frameNumber = 0;
    GLsync lastFrameDone = nullptr;
    // The big boxes (floors and walls) apart from the other opaque meshes:
    // they are most of the screen, so they go to the driver first.
    std::vector<MeshDraw> bigBoxes, opaque, transparent;
    GroundIndex ground;
    std::vector<ShadowCaster> shadows;
    std::vector<Label> labels;
    // What the renderer reads from each component type, found once a type
    // (a type is one class, so the answer never changes).
    std::unordered_map<const TypeInfo*, DrawnKind> drawnKinds;
    std::unordered_map<const TrailRenderer*, TrailState> trails;
    std::unordered_map<const ParticleSystem*, ParticleState> particles;
    std::vector<SpriteVertex> sprites;
};

// Adds a flat quad (four corners in order) to the sprite batch.
void AddSpriteQuad(std::vector<SpriteVertex>& out, const Vector3 corners[4], Vector4 color);
void DrawSprites(RendererState& state, SpriteLook look, bool additive = false);
// Draws the sprite batch with the program in use, and empties it.
void FlushSprites(RendererState& state, GLuint texture);

// One instanced call for each run of draws sharing program, mesh and picture,
// in the list's order, with the lit programs' uniforms as they are set.
void DrawMeshes(RendererState& state, const std::vector<MeshDraw>& draws);

// Trails and particles: advances their states and draws them.
void DrawEffects(RendererState& state, const World& world);
// The mesh-text labels gathered this frame, over everything drawn so far.
void DrawLabels(RendererState& state);
// The interface over everything.
void DrawCanvas(RendererState& state, const World& world);

}  // namespace snowroll::gl
