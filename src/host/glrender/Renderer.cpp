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

glm::mat4 ShapeMatrix(const glm::mat4& toWorld, Vector3 center, Vector3 size) {
    return glm::scale(glm::translate(toWorld, center), size);
}

class Collector {
public:
    Collector(RendererState& state) : state_(state) {}

    void Visit(GameObject& object) {
        if (!object.activeInHierarchy()) return;
        const Behaviour* animator = nullptr;  // an Animator, else a clip player
        for (const auto& component : object.components()) {
            if (!component->enabled() || component->isDestroyed()) continue;
            Behaviour* c = component.get();
            if (auto* a = dynamic_cast<Animator*>(c)) animator = a;
            if (auto* clips = dynamic_cast<Animation*>(c); clips && !animator) animator = clips;
        }
        for (const auto& component : object.components()) {
            if (!component->enabled() || component->isDestroyed()) continue;
            Behaviour* c = component.get();
            if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) {
                AddMesh(*mesh);
            } else if (auto* trail = dynamic_cast<TrailRenderer*>(c)) {
                auto& s = state_.trails[trail];
                if (s.owner.Get() != trail) s = TrailState{trail, {}, trail->clearCount(), 0};
                s.lastSeenFrame = state_.frameNumber;
            } else if (auto* effect = dynamic_cast<ParticleSystem*>(c)) {
                auto& s = state_.particles[effect];
                if (s.owner.Get() != effect) s = ParticleState{effect, {}, 0, effect->clearCount(), 0, 0};
                s.lastSeenFrame = state_.frameNumber;
            } else if (auto* label = dynamic_cast<TextMesh*>(c)) {
                if (!label->text.empty()) AddLabel(*label);
            }
        }
        if (animator) AddRig(*animator);
        for (const auto& child : object.children()) Visit(*child);
    }

private:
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

    void AddMesh(const MeshRenderer& mesh) {
        const glm::mat4 model = ShapeMatrix(mesh.transform().localToWorldMatrix(), mesh.center, mesh.size);
        const Material& m = mesh.material;
        Add(mesh.mesh, model, m.color, m.emissionColor, m.mainTextureOffset, SurfaceForMaterial(m.name));
        if (mesh.mesh == MeshShape::Sphere) {
            Vector3 lo, hi;
            WorldBox(model, lo, hi);
            state_.shadows.push_back(
                {{(lo.x + hi.x) / 2, lo.y, (lo.z + hi.z) / 2}, 0.55f * std::max(hi.x - lo.x, hi.z - lo.z)});
        }
    }

    void AddRig(const Behaviour& animator) {
        const RigDress dress = DressOf(animator);
        const glm::mat4& toWorld = dress.toWorld;
        const auto* controller = dynamic_cast<const Animator*>(&animator);
        const RigState rig = controller ? StateOf(*controller) : StateOf(static_cast<const Animation&>(animator));
        const double clock = state_.frame.time * (controller ? controller->speed : 1.0f);
        for (const RigPart& part : PoseCharacter(rig, clock, dress.look))
            Add(part.shape, toWorld * part.local, PaintOf(part.paint, dress), {0, 0, 0, 1}, {0, 0}, Surface::Plain);
        const Vector3 feet(toWorld * Vector4(0, 0, 0, 1));
        state_.shadows.push_back({feet, 0.45f * glm::length(Vector3(toWorld[0]))});
    }

    void Add(MeshShape shape, const glm::mat4& model, const Color& color, const Color& emission, Vector2 offset,
             Surface surface) {
        Vector3 lo, hi;
        WorldBox(model, lo, hi);
        const bool opaque = color.a >= 0.999f;
        if (opaque && (shape == MeshShape::Box || shape == MeshShape::Plane || shape == MeshShape::Cylinder))
            state_.ground.push_back({lo, hi});
        if (!InFrustum(state_.frame, lo, hi)) return;
        const float distance = glm::length((lo + hi) * 0.5f - state_.frame.cameraPosition);
        const float extent = 0.5f * std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
        // A ball wears its picture, so its rolling shows.
        const bool worn = shape == MeshShape::Sphere && surface != Surface::Plain;
        (opaque ? state_.opaque : state_.transparent)
            .push_back({shape, model, color, emission, offset, surface, worn, distance, extent});
    }

    RendererState& state_;
};

}  // namespace

namespace gl {

float GroundHeightBelow(const RendererState& state, Vector3 point) {
    float best = -1e9f;
    for (const GroundTop& g : state.ground)
        if (point.x >= g.lo.x && point.x <= g.hi.x && point.z >= g.lo.z && point.z <= g.hi.z &&
            g.hi.y <= point.y + 0.3f)
            best = std::max(best, g.hi.y);
    return best > -1e8f ? best : point.y;
}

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

void DrawSprites(RendererState& state, GLuint texture, bool additive) {
    if (state.sprites.empty()) return;
    glUseProgram(state.programs.sprite);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    FlushSprites(state, texture);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace gl

struct Renderer::Impl {
    RendererState state;

    bool Init();
    void Release();
    void SetFrameUniforms();
    void DrawSky();
    void DrawMeshes(const std::vector<MeshDraw>& draws);
    void DrawShadows();
};

bool Renderer::Impl::Init() {
    auto& s = state;
    s.programs.lit = BuildProgram("lit", shaders::kLitVertex, shaders::kLitFragment.c_str());
    s.programs.litWorn = BuildProgram("worn lit", shaders::kLitVertex, shaders::kLitWornFragment.c_str());
    s.programs.sky = BuildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    s.programs.sprite = BuildProgram("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
    s.programs.label = BuildProgram("label", shaders::kSpriteVertex, shaders::kLabelFragment);
    s.programs.ui = BuildProgram("interface", shaders::kUiVertex, shaders::kUiFragment);
    if (!s.programs.lit || !s.programs.litWorn || !s.programs.sky || !s.programs.sprite || !s.programs.label ||
        !s.programs.ui)
        return false;

    for (MeshShape shape : {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder,
                            MeshShape::Plane, MeshShape::Quad}) {
        const MeshData fine = BuildShape(shape, MeshDetail::Fine);
        s.meshes[static_cast<size_t>(shape)] = Upload(fine.vertices, fine.indices);
        const MeshData coarse = BuildShape(shape, MeshDetail::Coarse);
        s.coarseMeshes[static_cast<size_t>(shape)] = Upload(coarse.vertices, coarse.indices);
    }
    for (size_t i = 0; i < s.surfaces.size(); ++i)
        s.surfaces[i] = MakeTexture(64, 64, BuildSurface(static_cast<Surface>(i), 64), true);
    s.softSpot = MakeTexture(64, 64, BuildSoftSpot(64), false);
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
    for (GLuint program :
         {s.programs.lit, s.programs.litWorn, s.programs.sky, s.programs.sprite, s.programs.label, s.programs.ui})
        if (program) glDeleteProgram(program);
    for (auto& mesh : s.meshes) gl::Release(mesh);
    for (auto& mesh : s.coarseMeshes) gl::Release(mesh);
    for (GLuint texture : s.surfaces)
        if (texture) glDeleteTextures(1, &texture);
    for (GLuint texture : {s.softSpot, s.white})
        if (texture) glDeleteTextures(1, &texture);
    for (GLuint buffer : {s.skyVbo, s.spriteVbo, s.uiVbo})
        if (buffer) glDeleteBuffers(1, &buffer);
    for (GLuint vao : {s.skyVao, s.spriteVao, s.uiVao})
        if (vao) glDeleteVertexArrays(1, &vao);
}

void Renderer::Impl::SetFrameUniforms() {
    const RenderSettings& look = RenderSettings::Get();
    const FrameView& f = state.frame;
    const Vector3 sun = glm::normalize(look.sunDirection);
    const Vector2 fogRange = look.fog ? Vector2(look.fogStartDistance, look.fogEndDistance) : Vector2(1e6f, 2e6f);
    for (GLuint program : {state.programs.lit, state.programs.litWorn, state.programs.sprite, state.programs.label}) {
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(f.viewProjection));
        glUniform3fv(glGetUniformLocation(program, "uCameraPosition"), 1, glm::value_ptr(f.cameraPosition));
        glUniform3fv(glGetUniformLocation(program, "uFogColor"), 1, glm::value_ptr(Rgb(look.fogColor)));
        glUniform2fv(glGetUniformLocation(program, "uFogRange"), 1, glm::value_ptr(fogRange));
        glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    }
    for (GLuint lit : {state.programs.lit, state.programs.litWorn}) {
        glUseProgram(lit);
        glUniform3fv(glGetUniformLocation(lit, "uSunDirection"), 1, glm::value_ptr(sun));
        glUniform3fv(glGetUniformLocation(lit, "uSunColor"), 1, glm::value_ptr(Rgb(look.sunColor)));
        glUniform3fv(glGetUniformLocation(lit, "uAmbient"), 1, glm::value_ptr(Rgb(look.ambientLight)));
        glUniform1i(glGetUniformLocation(lit, "uSurface"), 0);
    }
}

void Renderer::Impl::DrawSky() {
    const RenderSettings& look = RenderSettings::Get();
    const GLuint sky = state.programs.sky;
    glUseProgram(sky);
    const glm::mat4 inverse = glm::inverse(state.frame.viewProjection);
    glUniformMatrix4fv(glGetUniformLocation(sky, "uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(glGetUniformLocation(sky, "uCameraPosition"), 1, glm::value_ptr(state.frame.cameraPosition));
    glUniform3fv(glGetUniformLocation(sky, "uTop"), 1, glm::value_ptr(Rgb(look.skybox.color)));
    glUniform3fv(glGetUniformLocation(sky, "uHorizon"), 1, glm::value_ptr(Rgb(look.skybox.emissionColor)));
    glUniform3fv(glGetUniformLocation(sky, "uSunDirection"), 1, glm::value_ptr(glm::normalize(look.sunDirection)));
    glUniform3fv(glGetUniformLocation(sky, "uSunColor"), 1, glm::value_ptr(Rgb(look.sunColor)));
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(state.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::DrawMeshes(const std::vector<MeshDraw>& draws) {
    // The uniforms of one draw, in the world-mapped or the worn program.
    struct Lit {
        GLuint program;
        GLint model, normalMatrix, color, emission, offset, matte;
    };
    const auto locate = [](GLuint program) {
        return Lit{program,
                   glGetUniformLocation(program, "uModel"),
                   glGetUniformLocation(program, "uNormalMatrix"),
                   glGetUniformLocation(program, "uColor"),
                   glGetUniformLocation(program, "uEmission"),
                   glGetUniformLocation(program, "uSurfaceOffset"),
                   glGetUniformLocation(program, "uMatte")};
    };
    const Lit programs[2] = {locate(state.programs.lit), locate(state.programs.litWorn)};
    int current = -1;
    glActiveTexture(GL_TEXTURE0);
    for (const MeshDraw& d : draws) {
        if (current != (d.worn ? 1 : 0)) {
            current = d.worn ? 1 : 0;
            glUseProgram(programs[current].program);
        }
        const Lit& u = programs[current];
        // Far and small, a coarse mesh looks the same for a fraction of the vertices.
        const bool coarse = d.distance > 30 * d.extent;
        const GpuMesh& mesh = (coarse ? state.coarseMeshes : state.meshes)[static_cast<size_t>(d.shape)];
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
        glUniform4f(u.color, d.color.r, d.color.g, d.color.b, d.color.a);
        glUniform3f(u.emission, d.emission.r, d.emission.g, d.emission.b);
        glUniform2f(u.offset, d.surfaceOffset.x, d.surfaceOffset.y);
        glUniform1f(u.matte, IsMatte(d.surface) ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, state.surfaces[static_cast<size_t>(d.surface)]);
        const bool flat = d.shape == MeshShape::Plane || d.shape == MeshShape::Quad;
        if (flat) glDisable(GL_CULL_FACE);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        if (flat) glEnable(GL_CULL_FACE);
    }
}

// Soft dark spots on the ground under racers and balls, fading as they rise.
void Renderer::Impl::DrawShadows() {
    for (const ShadowCaster& caster : state.shadows) {
        const float ground = GroundHeightBelow(state, caster.position + Vector3(0, 0.05f, 0));
        const float height = std::max(caster.position.y - ground, 0.0f);
        const float fade = math::Clamp01(1 - height / 4);
        if (fade <= 0) continue;
        const float r = caster.radius * (1 + height * 0.15f);
        const Vector3 c(caster.position.x, ground + 0.02f, caster.position.z);
        const Vector3 corners[4] = {c + Vector3(-r, 0, -r), c + Vector3(r, 0, -r), c + Vector3(r, 0, r),
                                    c + Vector3(-r, 0, r)};
        AddSpriteQuad(state.sprites, corners, {0.05f, 0.1f, 0.2f, 0.38f * fade});
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    DrawSprites(state, state.softSpot);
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
    s.opaque.clear();
    s.transparent.clear();
    s.ground.clear();
    s.shadows.clear();
    s.labels.clear();
    Collector collector(s);
    for (GameObject* root : world.Roots()) collector.Visit(*root);
    // Near first for the opaque pass (cheaper on a software rasteriser), far first for the see-through one.
    std::sort(s.opaque.begin(), s.opaque.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.distance < b.distance; });
    std::sort(s.transparent.begin(), s.transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

    // 2. The passes.
    glViewport(0, 0, widthPixels, heightPixels);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the Z mirror of the view turns counter-clockwise faces clockwise
    glDisable(GL_BLEND);
    impl_->SetFrameUniforms();
    impl_->DrawMeshes(s.opaque);
    impl_->DrawSky();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    impl_->DrawShadows();
    DrawEffects(s, world);
    glEnable(GL_CULL_FACE);
    impl_->DrawMeshes(s.transparent);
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
