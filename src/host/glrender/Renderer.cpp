#include "host/glrender/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/anim/Animation.h"
#include "host/anim/Animator.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/glrender/CharacterRig.h"
#include "host/glrender/RendererState.h"
#include "host/glrender/Shaders.h"
#include "host/render/Camera.h"
#include "host/render/RenderSettings.h"

namespace snowroll {

using namespace gl;

namespace {

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The lit program's instanced attributes: the model matrix's four columns,
// the normal matrix's three, colour, emission and picture offset.
constexpr GLuint kFirstInstanceAttribute = 2, kInstanceAttributeEnd = 12;

// Points the bound mesh's instanced attributes at the instances from a byte offset on.
void PointInstances(size_t offset) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(offset + offsetof(MeshInstance, model) + column * sizeof(Vector4)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(6 + column, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(offset + offsetof(MeshInstance, normalMatrix) + column * sizeof(Vector3)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset + offsetof(MeshInstance, color)));
    glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, stride, Offset(offset + offsetof(MeshInstance, emission)));
    glVertexAttribPointer(11, 2, GL_FLOAT, GL_FALSE, stride, Offset(offset + offsetof(MeshInstance, surfaceOffset)));
}

// A mesh whose vertex array also reads the instances, one set per instance.
GpuMesh UploadInstanced(const MeshData& data, GLuint instanceVbo) {
    GpuMesh mesh = Upload(data.vertices, data.indices);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (GLuint attribute = kFirstInstanceAttribute; attribute < kInstanceAttributeEnd; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    PointInstances(0);
    return mesh;
}

bool BuildPrograms(Programs& p) {
    for (int index = 0; index < 2 * kLitVariants; ++index) {
        const int variant = index % kLitVariants;
        // A flat worn variant would be the grid one (see GridVariant).
        const bool flat = variant & 4, grid = flat && (variant & 2), worn = !flat && (variant & 2);
        const bool matte = variant & 1, textured = index >= kLitVariants;
        // Balls wear a picture and packed snow has one: neither is ever plain.
        if (!textured && (worn || matte)) continue;
        // Curved meshes have their vertices close together, so light worked out
        // at them looks the same; a curved tiling picture needs the pixel's place.
        const bool vertexLit = grid || worn || (!flat && !textured);
        const std::string vertex = shaders::LitSource(shaders::kLitVertexBody, worn, matte, flat, textured, vertexLit);
        const std::string fragment =
            shaders::LitSource(shaders::kLitFragmentBody, worn, matte, flat, textured, vertexLit);
        LitProgram& lit = p.lit[index];
        lit.id = BuildProgram(worn ? "worn lit" : "lit", vertex.c_str(), fragment.c_str());
        if (!lit.id) return false;
        const auto at = [&](const char* name) { return glGetUniformLocation(lit.id, name); };
        lit.viewProjection = at("uViewProjection");
        lit.cameraPosition = at("uCameraPosition");
        lit.fogColor = at("uFogColor");
        lit.fog = at("uFog");
        lit.sunDirection = at("uSunDirection");
        lit.sunColor = at("uSunColor");
        lit.ambient = at("uAmbient");
        lit.surface = at("uSurface");
    }
    p.sky.id = BuildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    for (const bool spot : {true, false}) {
        SpriteProgram& sprite = p.sprite[spot ? 0 : 1];
        const std::string fragment = shaders::SpriteSource(spot);
        sprite.id = BuildProgram("sprite", shaders::kSpriteVertex, fragment.c_str());
        if (!sprite.id) return false;
        sprite.viewProjection = glGetUniformLocation(sprite.id, "uViewProjection");
        sprite.cameraPosition = glGetUniformLocation(sprite.id, "uCameraPosition");
        sprite.fogColor = glGetUniformLocation(sprite.id, "uFogColor");
        sprite.fog = glGetUniformLocation(sprite.id, "uFog");
    }
    p.label.id = BuildProgram("label", shaders::kSpriteVertex, shaders::kLabelFragment);
    if (!p.sky.id || !p.label.id) return false;
    const auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
    p.sky.inverseViewProjection = at(p.sky.id, "uInverseViewProjection");
    p.sky.cameraPosition = at(p.sky.id, "uCameraPosition");
    p.sky.top = at(p.sky.id, "uTop");
    p.sky.horizon = at(p.sky.id, "uHorizon");
    p.sky.sunDirection = at(p.sky.id, "uSunDirection");
    p.sky.sunColor = at(p.sky.id, "uSunColor");
    p.label.viewProjection = at(p.label.id, "uViewProjection");
    p.label.texture = at(p.label.id, "uTexture");
    p.label.outline = at(p.label.id, "uOutline");
    for (int index = 0; index < kUiFills * kUiShapes; ++index) {
        UiProgram& ui = p.ui[index];
        const std::string fragment = shaders::UiSource(index % kUiShapes, index / kUiShapes);
        ui.id = BuildProgram("interface", shaders::kUiVertex, fragment.c_str());
        if (!ui.id) return false;
        ui.screen = at(ui.id, "uScreen");
        ui.texture = at(ui.id, "uTexture");
        ui.color = at(ui.id, "uColor");
        ui.size = at(ui.id, "uSize");
        ui.radius = at(ui.id, "uRadius");
        ui.fill = at(ui.id, "uFill");
        ui.outline = at(ui.id, "uOutline");
    }
    return true;
}

// The main camera's view, or a view from behind the start when the scene has none.
FrameView ViewOf(int width, int height) {
    FrameView frame;
    frame.width = width;
    frame.height = height;
    Vector3 position(0, 7, -10);
    Quaternion rotation = math::LookRotation(Vector3(0, -0.5f, 1));
    float fov = 60, nearPlane = 0.3f, farPlane = 1000;
    if (Camera* camera = Camera::main()) {
        position = camera->transform().position();
        rotation = camera->transform().rotation();
        fov = camera->fieldOfView;
        nearPlane = camera->nearClipPlane;
        farPlane = camera->farClipPlane;
    }
    // The world is left-handed (+Z forward); GL looks down -Z, so mirror Z.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
    frame.view = glm::scale(glm::mat4(1), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    frame.projection = glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
    frame.viewProjection = frame.projection * frame.view;
    frame.cameraPosition = position;
    frame.cameraRight = rotation * Vector3(1, 0, 0);
    frame.cameraUp = rotation * Vector3(0, 1, 0);
    const glm::mat4 m = glm::transpose(frame.viewProjection);
    frame.frustum = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    return frame;
}

// World box of the unit box under a model matrix.
void WorldBox(const glm::mat4& model, Vector3& lo, Vector3& hi) {
    const Vector3 center(model[3]);
    const Vector3 extent =
        0.5f * (glm::abs(Vector3(model[0])) + glm::abs(Vector3(model[1])) + glm::abs(Vector3(model[2])));
    lo = center - extent;
    hi = center + extent;
}

bool InFrustum(const FrameView& frame, const Vector3& lo, const Vector3& hi) {
    const Vector3 center = (lo + hi) * 0.5f, extent = (hi - lo) * 0.5f;
    for (const Vector4& plane : frame.frustum) {
        const float reach = glm::dot(glm::abs(Vector3(plane)), extent);
        if (glm::dot(Vector3(plane), center) + plane.w < -reach) return false;
    }
    return true;
}

// The rows of the screen, bottom up, where the sky is not its plain horizon
// colour: above the line where the gradient starts (the fragment stage's
// `direction.y * 1.4 + 0.08 > 0`) or in the sun's glow. Sampled every few
// pixels with some slack; false when there is no such row.
bool SkyRows(const FrameView& f, Vector3 sun, float sunBrightness, int& first, int& last) {
    constexpr int kStep = 4, kColumns = 17;
    // Below this a glow adds less than half a colour step.
    const float glow = std::pow(0.5f / 255 / (0.35f * std::max(sunBrightness, 1e-3f)), 1 / 48.0f) - 0.02f;
    const glm::mat4 inverse = glm::inverse(f.viewProjection);
    first = f.height;
    last = -1;
    for (int row = 0; row < f.height + kStep; row += kStep) {
        const int y = std::min(row, f.height - 1);
        const float ndcY = (static_cast<float>(y) + 0.5f) / static_cast<float>(f.height) * 2 - 1;
        bool needed = false;
        for (int column = 0; column < kColumns && !needed; ++column) {
            const float ndcX = static_cast<float>(column) / (kColumns - 1) * 2 - 1;
            const Vector4 far = inverse * Vector4(ndcX, ndcY, 1, 1);
            const Vector3 direction = glm::normalize(Vector3(far) / far.w - f.cameraPosition);
            needed = direction.y * 1.4f + 0.08f > -0.02f || glm::dot(direction, -sun) > glow;
        }
        if (needed) {
            first = std::min(first, y);
            last = std::max(last, y);
        }
    }
    if (last < 0) return false;
    first = std::max(first - 2 * kStep, 0);
    last = std::min(last + 2 * kStep, f.height - 1);
    return true;
}

constexpr float kShadowFadeHeight = 4;  // metres above the ground where a shadow is gone

// An opaque box more than kGridBoxSize metres on a side (floors, walls: most of
// the screen) is drawn as the grid box, each face cut into kGridCells x
// kGridCells, and lit and fogged at its vertices: across such a cell those
// change slowly enough to interpolate, and each pixel is left with only its
// picture. Two cells a side look the same as four on every level, and every
// triangle edge across the screen has the software rasteriser shade the
// blocks of pixels it crosses once more, on top of sending the triangle.
constexpr float kGridBoxSize = 8;
constexpr int kGridCells = 2;

glm::mat4 ShapeMatrix(const glm::mat4& toWorld, Vector3 center, Vector3 size) {
    return glm::scale(glm::translate(toWorld, center), size);
}

class Collector {
public:
    Collector(RendererState& state) : state_(state) {}

    void Visit(GameObject& object) {
        if (!object.activeInHierarchy()) return;
        // Kept by the transform until it or a parent moves: a still prop costs a copy.
        const glm::mat4 toWorld = object.transform().localToWorldMatrix();
        // The rig follows the last Animator, else the first clip player.
        const Behaviour* animator = nullptr;
        const Behaviour* clipPlayer = nullptr;
        for (const auto& component : object.components()) {
            if (!component->enabled() || component->isDestroyed()) continue;
            Behaviour* c = component.get();
            switch (KindOf(*c)) {
                case DrawnKind::Mesh:
                    AddMesh(static_cast<MeshRenderer&>(*c), toWorld);
                    break;
                case DrawnKind::Trail: {
                    auto* trail = static_cast<TrailRenderer*>(c);
                    auto& s = state_.trails[trail];
                    if (s.owner.Get() != trail) s = TrailState{trail, {}, trail->clearCount(), 0};
                    s.lastSeenFrame = state_.frameNumber;
                    break;
                }
                case DrawnKind::Particles: {
                    auto* effect = static_cast<ParticleSystem*>(c);
                    auto& s = state_.particles[effect];
                    if (s.owner.Get() != effect) s = ParticleState{effect, {}, 0, effect->clearCount(), 0, 0};
                    s.lastSeenFrame = state_.frameNumber;
                    break;
                }
                case DrawnKind::Label:
                    if (const auto& label = static_cast<TextMesh&>(*c); !label.text.empty()) AddLabel(label);
                    break;
                case DrawnKind::Animator:
                    animator = c;
                    break;
                case DrawnKind::ClipPlayer:
                    if (!clipPlayer) clipPlayer = c;
                    break;
                case DrawnKind::None:
                    break;
            }
        }
        if (!animator) animator = clipPlayer;
        if (animator) AddRig(*animator);
        for (const auto& child : object.children()) Visit(*child);
    }

private:
    // Most components are the game's own and draw nothing: one look-up by
    // their type instead of a cast to each drawn kind.
    DrawnKind KindOf(const Behaviour& c) {
        const auto [at, isNew] = state_.drawnKinds.try_emplace(&c.Type(), DrawnKind::None);
        if (isNew) {
            const Behaviour* b = &c;
            at->second = dynamic_cast<const MeshRenderer*>(b)     ? DrawnKind::Mesh
                         : dynamic_cast<const TrailRenderer*>(b)  ? DrawnKind::Trail
                         : dynamic_cast<const ParticleSystem*>(b) ? DrawnKind::Particles
                         : dynamic_cast<const TextMesh*>(b)       ? DrawnKind::Label
                         : dynamic_cast<const Animator*>(b)       ? DrawnKind::Animator
                         : dynamic_cast<const Animation*>(b)      ? DrawnKind::ClipPlayer
                                                                  : DrawnKind::None;
        }
        return at->second;
    }

    void AddLabel(const TextMesh& label) {
        Label l{&label, label.transform().localToWorldMatrix(), {}};
        if (const GameObject* keepOff = label.clearOf.Get()) AddSpheres(*keepOff, l.clearOf);
        state_.labels.push_back(std::move(l));
    }

    // Spheres around the meshes an object and its children show: a sphere
    // mesh's own, else the one around the mesh's box.
    static void AddSpheres(const GameObject& object, std::vector<Sphere>& out) {
        if (!object.activeInHierarchy()) return;
        for (const auto& component : object.components()) {
            const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get());
            if (!mesh || !mesh->isVisible()) continue;
            const glm::mat4 model = ShapeMatrix(mesh->transform().localToWorldMatrix(), mesh->center, mesh->size);
            const Vector3 axes(glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                               glm::length(Vector3(model[2])));
            const float radius =
                mesh->mesh == MeshShape::Sphere ? 0.5f * std::max({axes.x, axes.y, axes.z}) : 0.5f * glm::length(axes);
            out.push_back({Vector3(model[3]), radius});
        }
        for (const auto& child : object.children()) AddSpheres(*child, out);
    }

    void AddMesh(const MeshRenderer& mesh, const glm::mat4& toWorld) {
        const glm::mat4 model = ShapeMatrix(toWorld, mesh.center, mesh.size);
        const Material& m = mesh.material;
        Add(mesh.mesh, model, m.color, m.emissionColor, m.mainTextureOffset, m.name);
        if (mesh.mesh == MeshShape::Sphere) {
            Vector3 lo, hi;
            WorldBox(model, lo, hi);
            AddShadow({(lo.x + hi.x) / 2, lo.y, (lo.z + hi.z) / 2}, 0.55f * std::max(hi.x - lo.x, hi.z - lo.z));
        }
    }

    void AddRig(const Behaviour& animator) {
        const RigDress dress = DressOf(animator);
        const glm::mat4& toWorld = dress.toWorld;
        const auto* controller = dynamic_cast<const Animator*>(&animator);
        const RigState rig = controller ? StateOf(*controller) : StateOf(static_cast<const Animation&>(animator));
        const double clock = state_.frame.time * (controller ? controller->speed : 1.0f);
        for (const RigPart& part : PoseCharacter(rig, clock, dress.look))
            Add(part.shape, toWorld * part.local, PaintOf(part.paint, dress), {0, 0, 0, 1}, {0, 0}, "");
        const Vector3 feet(toWorld * Vector4(0, 0, 0, 1));
        AddShadow(feet, 0.45f * glm::length(Vector3(toWorld[0])));
    }

    // A shadow is kept when the ground it may fall on, up to where it fades
    // out below the caster and as wide as it grows there, is in view.
    void AddShadow(Vector3 lowest, float radius) {
        const float reach = radius * (1 + kShadowFadeHeight * 0.15f);
        const Vector3 lo(lowest.x - reach, lowest.y - kShadowFadeHeight, lowest.z - reach);
        const Vector3 hi(lowest.x + reach, lowest.y + 0.05f, lowest.z + reach);
        if (InFrustum(state_.frame, lo, hi)) state_.shadows.push_back({lowest, radius});
    }

    // materialName picks the surface picture, worked out only for what is in view.
    void Add(MeshShape shape, const glm::mat4& model, const Color& color, const Color& emission, Vector2 offset,
             std::string_view materialName) {
        Vector3 lo, hi;
        WorldBox(model, lo, hi);
        const bool opaque = color.a >= 0.999f;
        if (opaque && (shape == MeshShape::Box || shape == MeshShape::Plane || shape == MeshShape::Cylinder))
            state_.ground.Add({lo, hi});
        if (!InFrustum(state_.frame, lo, hi)) return;
        const Surface surface = SurfaceForMaterial(materialName);
        const float distance = glm::length((lo + hi) * 0.5f - state_.frame.cameraPosition);
        const float extent = 0.5f * std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
        // A ball wears its picture, so its rolling shows.
        const bool worn = shape == MeshShape::Sphere && surface != Surface::Plain;
        // Far and small, a coarse mesh looks the same for a fraction of the vertices.
        const bool coarse = distance > 30 * extent;
        const bool flat = shape == MeshShape::Box || shape == MeshShape::Plane || shape == MeshShape::Quad;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const Vector4 rgba(color.r, color.g, color.b, color.a);
        const Vector3 axes(glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                           glm::length(Vector3(model[2])));
        const bool grid = opaque && shape == MeshShape::Box && std::max({axes.x, axes.y, axes.z}) > kGridBoxSize;
        const DrawState drawState{
            static_cast<uint8_t>(grid ? GridVariant(IsMatte(surface)) : LitVariant(worn, IsMatte(surface), flat)),
            grid ? kGridBoxMesh : MeshIndex(shape, coarse), static_cast<uint8_t>(surface)};
        const MeshInstance instance{model, normalMatrix, rgba, Rgb(emission), offset};
        (grid ? state_.bigBoxes : opaque ? state_.opaque : state_.transparent).push_back({drawState, instance, distance});
    }

    RendererState& state_;
};

}  // namespace

namespace gl {

void AddSpriteQuad(std::vector<SpriteVertex>& out, const Vector3 corners[4], Vector4 color) {
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({corners[i], uv[i], color});
}

void FlushSprites(RendererState& state, GLuint texture) {
    if (state.sprites.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(state.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, state.spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(state.sprites.size() * sizeof(SpriteVertex)),
                 state.sprites.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(state.sprites.size()));
    state.sprites.clear();
}

void DrawSprites(RendererState& state, SpriteLook look, bool additive) {
    if (state.sprites.empty()) return;
    glUseProgram(state.programs.sprite[static_cast<size_t>(look)].id);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    FlushSprites(state, state.white);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// One instanced call for each run of draws that share program, mesh and
// picture; the runs come in the order of the list.
void DrawMeshes(RendererState& state, const std::vector<MeshDraw>& draws) {
    if (draws.empty()) return;
    auto& instances = state.instances;
    instances.clear();
    for (const MeshDraw& d : draws) instances.push_back(d.instance);
    glBindBuffer(GL_ARRAY_BUFFER, state.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    int program = -1, surface = -1;
    for (size_t first = 0; first < draws.size();) {
        const DrawState& run = draws[first].state;
        size_t end = first + 1;
        while (end < draws.size() && draws[end].state == run) ++end;
        const int runProgram = LitProgramIndex(run.program, run.surface != static_cast<uint8_t>(Surface::Plain));
        if (program != runProgram) {
            program = runProgram;
            glUseProgram(state.programs.lit[runProgram].id);
        }
        if (surface != run.surface) {
            surface = run.surface;
            glBindTexture(GL_TEXTURE_2D, state.surfaces[run.surface]);
        }
        const GpuMesh& mesh = state.meshes[run.mesh];
        const auto shape = static_cast<MeshShape>(run.mesh % kShapeCount);
        const bool flat = shape == MeshShape::Plane || shape == MeshShape::Quad;
        if (flat) glDisable(GL_CULL_FACE);
        glBindVertexArray(mesh.vao);
        PointInstances(first * sizeof(MeshInstance));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - first));
        if (flat) glEnable(GL_CULL_FACE);
        first = end;
    }
    glBindVertexArray(0);
}

}  // namespace gl

struct Renderer::Impl {
    RendererState state;

    bool Init();
    void Release();
    void SetFrameUniforms();
    void DrawSky();
    void DrawShadows();
};

bool Renderer::Impl::Init() {
    auto& s = state;
    if (!BuildPrograms(s.programs)) return false;

    glGenBuffers(1, &s.instanceVbo);
    for (MeshShape shape : {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder,
                            MeshShape::Plane, MeshShape::Quad})
        for (bool coarse : {false, true})
            s.meshes[MeshIndex(shape, coarse)] =
                UploadInstanced(BuildShape(shape, coarse ? MeshDetail::Coarse : MeshDetail::Fine), s.instanceVbo);
    s.meshes[kGridBoxMesh] = UploadInstanced(BuildGridBox(kGridCells), s.instanceVbo);
    for (size_t i = 0; i < s.surfaces.size(); ++i)
        s.surfaces[i] = MakeTexture(64, 64, BuildSurface(static_cast<Surface>(i), 64), true);
    s.white = MakeTexture(1, 1, {255, 255, 255, 255}, false);

    const float corners[] = {-1, -1, 3, -1, -1, 3};
    glGenVertexArrays(1, &s.skyVao);
    glBindVertexArray(s.skyVao);
    glGenBuffers(1, &s.skyVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.skyVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &s.spriteVao);
    glBindVertexArray(s.spriteVao);
    glGenBuffers(1, &s.spriteVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), Offset(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), Offset(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), Offset(offsetof(SpriteVertex, color)));

    glGenVertexArrays(1, &s.uiVao);
    glBindVertexArray(s.uiVao);
    glGenBuffers(1, &s.uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
    glBindVertexArray(0);
    return glGetError() == GL_NO_ERROR;
}

void Renderer::Impl::Release() {
    auto& s = state;
    if (s.lastFrameDone) glDeleteSync(s.lastFrameDone);
    ReleaseThumbnails(s.thumbnails);
    for (const LitProgram& lit : s.programs.lit)
        if (lit.id) glDeleteProgram(lit.id);
    for (GLuint program : {s.programs.sky.id, s.programs.sprite[0].id, s.programs.sprite[1].id, s.programs.label.id})
        if (program) glDeleteProgram(program);
    for (const UiProgram& ui : s.programs.ui)
        if (ui.id) glDeleteProgram(ui.id);
    for (auto& mesh : s.meshes) gl::Release(mesh);
    for (GLuint texture : s.surfaces)
        if (texture) glDeleteTextures(1, &texture);
    if (s.white) glDeleteTextures(1, &s.white);
    for (GLuint buffer : {s.skyVbo, s.spriteVbo, s.uiVbo, s.instanceVbo})
        if (buffer) glDeleteBuffers(1, &buffer);
    for (GLuint vao : {s.skyVao, s.spriteVao, s.uiVao})
        if (vao) glDeleteVertexArrays(1, &vao);
}

void Renderer::Impl::SetFrameUniforms() {
    const RenderSettings& look = RenderSettings::Get();
    const FrameView& f = state.frame;
    const Programs& p = state.programs;
    const Vector3 sun = glm::normalize(look.sunDirection);
    const Vector3 fogColor = Rgb(look.fogColor);
    // Fog from its start distance, full over its range: (start, 1 / range).
    const Vector2 fogRange = look.fog ? Vector2(look.fogStartDistance, look.fogEndDistance) : Vector2(1e6f, 2e6f);
    const Vector2 fog(fogRange.x, 1 / std::max(fogRange.y - fogRange.x, 0.001f));
    for (const LitProgram& lit : p.lit) {
        if (!lit.id) continue;
        glUseProgram(lit.id);
        glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
        glUniform3fv(lit.cameraPosition, 1, glm::value_ptr(f.cameraPosition));
        glUniform3fv(lit.fogColor, 1, glm::value_ptr(fogColor));
        glUniform2fv(lit.fog, 1, glm::value_ptr(fog));
        glUniform3fv(lit.sunDirection, 1, glm::value_ptr(sun));
        glUniform3fv(lit.sunColor, 1, glm::value_ptr(Rgb(look.sunColor)));
        glUniform3fv(lit.ambient, 1, glm::value_ptr(Rgb(look.ambientLight)));
        glUniform1i(lit.surface, 0);
    }
    for (const SpriteProgram& sprite : p.sprite) {
        glUseProgram(sprite.id);
        glUniformMatrix4fv(sprite.viewProjection, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
        glUniform3fv(sprite.cameraPosition, 1, glm::value_ptr(f.cameraPosition));
        glUniform3fv(sprite.fogColor, 1, glm::value_ptr(fogColor));
        glUniform2fv(sprite.fog, 1, glm::value_ptr(fog));
    }
    glUseProgram(p.label.id);
    glUniformMatrix4fv(p.label.viewProjection, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glUniform1i(p.label.texture, 0);
}

// The screen was cleared to the horizon colour, which is all the sky shows below
// its gradient, so the sky is drawn only over the rows above that (and the
// sun's): each pixel it covers costs a software rasteriser a depth test even
// where the scene hides it.
void Renderer::Impl::DrawSky() {
    const RenderSettings& look = RenderSettings::Get();
    const Vector3 sun = glm::normalize(look.sunDirection);
    const float sunBrightness = std::max({look.sunColor.r, look.sunColor.g, look.sunColor.b});
    int first = 0, last = 0;
    if (!SkyRows(state.frame, sun, sunBrightness, first, last)) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, first, state.frame.width, last - first + 1);
    const SkyProgram& sky = state.programs.sky;
    glUseProgram(sky.id);
    const glm::mat4 inverse = glm::inverse(state.frame.viewProjection);
    glUniformMatrix4fv(sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky.cameraPosition, 1, glm::value_ptr(state.frame.cameraPosition));
    glUniform3fv(sky.top, 1, glm::value_ptr(Rgb(look.skybox.color)));
    glUniform3fv(sky.horizon, 1, glm::value_ptr(Rgb(look.skybox.emissionColor)));
    glUniform3fv(sky.sunDirection, 1, glm::value_ptr(sun));
    glUniform3fv(sky.sunColor, 1, glm::value_ptr(Rgb(look.sunColor)));
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(state.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

// Soft dark spots on the ground under racers and balls, fading as they rise.
void Renderer::Impl::DrawShadows() {
    for (const ShadowCaster& caster : state.shadows) {
        const float ground = state.ground.HeightBelow(caster.position + Vector3(0, 0.05f, 0));
        const float height = std::max(caster.position.y - ground, 0.0f);
        const float fade = math::Clamp01(1 - height / kShadowFadeHeight);
        if (fade <= 0) continue;
        const float r = caster.radius * (1 + height * 0.15f);
        const Vector3 c(caster.position.x, ground + 0.02f, caster.position.z);
        const Vector3 corners[4] = {c + Vector3(-r, 0, -r), c + Vector3(r, 0, -r), c + Vector3(r, 0, r),
                                    c + Vector3(-r, 0, r)};
        AddSpriteQuad(state.sprites, corners, {0.05f, 0.1f, 0.2f, 0.38f * fade});
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    DrawSprites(state, SpriteLook::Spot);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() { impl_->Release(); }

bool Renderer::Init() {
    if (!impl_->Init()) {
        Log::Error("render: the GL ES 3 renderer cannot start on this context");
        return false;
    }
    return true;
}

void Renderer::Draw(World& world, int widthPixels, int heightPixels) {
    RendererState& s = impl_->state;
    ++s.frameNumber;
    // At most one frame in flight: a driver that never waits (the software
    // rasteriser offscreen) would otherwise queue frames, and their buffers,
    // without end.
    if (s.lastFrameDone) {
        glClientWaitSync(s.lastFrameDone, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(s.lastFrameDone);
        s.lastFrameDone = nullptr;
    }
    // 1. The camera and what it sees.
    s.frame = ViewOf(widthPixels, heightPixels);
    s.frame.time = world.clock().time;
    s.frame.deltaTime = world.clock().deltaTime;
    s.bigBoxes.clear();
    s.opaque.clear();
    s.transparent.clear();
    s.shadows.clear();
    s.labels.clear();
    s.ground.Clear();
    Collector collector(s);
    for (GameObject* root : world.Roots()) collector.Visit(*root);
    s.ground.Build();
    // The opaque pass by draw state, so repeated meshes share a call, near first
    // within each; the see-through one far first.
    const auto byStateNearFirst = [](const MeshDraw& a, const MeshDraw& b) {
        return a.state != b.state ? a.state < b.state : a.distance < b.distance;
    };
    std::sort(s.bigBoxes.begin(), s.bigBoxes.end(), byStateNearFirst);
    std::sort(s.opaque.begin(), s.opaque.end(), byStateNearFirst);
    std::sort(s.transparent.begin(), s.transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

    // 2. The passes.
    glViewport(0, 0, widthPixels, heightPixels);
    glDepthMask(GL_TRUE);
    const Color& horizon = RenderSettings::Get().skybox.emissionColor;
    glClearColor(horizon.r, horizon.g, horizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the Z mirror of the view turns counter-clockwise faces clockwise
    glDisable(GL_BLEND);
    impl_->SetFrameUniforms();
    // The floors and walls go to the driver at once: a software rasteriser's
    // threads start on them, the bulk of the frame, while this thread sends the
    // characters and balls (a few pixels, but many vertices), and then on those
    // while it builds the effects and the interface.
    DrawMeshes(impl_->state, s.bigBoxes);
    glFlush();
    DrawMeshes(impl_->state, s.opaque);
    glFlush();
    impl_->DrawSky();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    impl_->DrawShadows();
    DrawEffects(s, world);
    glEnable(GL_CULL_FACE);
    DrawMeshes(impl_->state, s.transparent);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);

    glDisable(GL_DEPTH_TEST);
    DrawLabels(s);
    DrawCanvas(s, world);
    glDisable(GL_BLEND);
    s.text.EndFrame();

    s.lastFrameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);

    // 3. Forget effects whose components are gone.
    std::erase_if(s.trails, [&](const auto& e) { return e.second.lastSeenFrame != s.frameNumber; });
    std::erase_if(s.particles, [&](const auto& e) { return e.second.lastSeenFrame != s.frameNumber; });
}

void Renderer::Finish() const { glFinish(); }

std::vector<uint8_t> Renderer::ReadPixels(int widthPixels, int heightPixels) const {
    std::vector<uint8_t> bottomUp(static_cast<size_t>(widthPixels * heightPixels * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, widthPixels, heightPixels, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(widthPixels * 4);
    for (int y = 0; y < heightPixels; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(heightPixels - 1 - y) * row, row,
                    topDown.data() + static_cast<size_t>(y) * row);
    return topDown;
}

}  // namespace snowroll
