/*
 * Draws an outfit's character once into a small texture and derives a black silhouette from the
 * same pixels. ThumbnailTexture answers from the cache when it can, otherwise searches the scenes
 * for an outfit publishing the name, lets DrawCharacter render it off screen, and stores both
 * pictures. The cache in RendererState also remembers names that had no outfit, so repeated misses
 * are cheap. Drawing borrows the renderer's lit programs and GL state, so it has to happen between
 * passes and before the frame's own camera and light are set.
 */
#include "host/glrender/Thumbnails.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/anim/Outfit.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/glrender/CharacterRig.h"
#include "host/glrender/RendererState.h"

namespace snowroll::gl {
namespace {

// Side in pixels of the colour textures, the depth buffer, the viewport and the read-back, which
// have to agree.
constexpr int kSize = 256;
constexpr std::string_view kHiddenSuffix = "Hidden";

// Every outfit under an object, worn or not, by the thumbnail name it publishes.
void GatherPublished(const GameObject& object, std::unordered_map<std::string, const Outfit*>& out) {
    // Walks depth first, an object before its children, and try_emplace keeps the first outfit
    // found when two share a thumbnail name.
    for (const auto& component : object.components())
        if (const auto* outfit = dynamic_cast<const Outfit*>(component.get());
            outfit && !outfit->isDestroyed() && !outfit->thumbnail.empty())
            out.try_emplace(outfit->thumbnail, outfit);
    for (const auto& child : object.children()) GatherPublished(*child, out);
}

// Makes storage with undefined content and leaves the texture bound. There are no mipmaps, so the
// minifying filter must be one that needs none; GL's default would leave the texture incomplete.
GLuint NewTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Draws the character standing, seen from the front and a little to its
// right, into `texture`; returns its pixels (bottom row first).
std::vector<uint8_t> DrawCharacter(RendererState& state, const Outfit& outfit, GLuint texture) {
    ThumbnailCache& cache = state.thumbnails;
    // The framebuffer and its depth buffer are made on the first drawing and reused; later calls
    // swap just the colour texture.
    if (!cache.framebuffer) {
        glGenFramebuffers(1, &cache.framebuffer);
        glGenRenderbuffers(1, &cache.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, cache.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kSize, kSize);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, cache.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, cache.depth);
    glViewport(0, 0, kSize, kSize);
    // Clearing to zero alpha leaves the background transparent, which is what gives the silhouette
    // its shape.
    glClearColor(0, 0, 0, 0);
    // glClear obeys the depth mask, so writing must be on here or old depth would survive and hide
    // parts.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);

    // The eye is about 3.9 units from the target; with a 30 degree view that shows roughly 2.1
    // units of height, from near the ground to a little above 2.
    const Vector3 eye(1.1f, 1.5f, 3.7f), target(0, 1.08f, 0);
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1), eye) * glm::mat4_cast(math::LookRotation(target - eye));
    // glm::perspective looks along negative Z while the camera's forward is positive Z, so Z is
    // flipped after the move into camera space.
    const glm::mat4 view = glm::scale(glm::mat4(1), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
    const glm::mat4 viewProjection = glm::perspective(glm::radians(30.0f), 1.0f, 0.5f, 20.0f) * view;

    // The thumbnail's own camera and a plain daylight, on every lit program
    // the rig may use; the next frame sets the world's back.
    const Vector3 sun = glm::normalize(Vector3(-0.5f, -0.7f, -0.6f));
    for (const LitProgram& lit : state.programs.lit) {
        // A slot with id 0 holds no program to set uniforms on.
        if (!lit.id) continue;
        glUseProgram(lit.id);
        glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(lit.cameraPosition, 1, glm::value_ptr(eye));
        glUniform3f(lit.fogColor, 0, 0, 0);
        glUniform2f(lit.fog, 1e6f, 1e-6f);
        glUniform3fv(lit.sunDirection, 1, glm::value_ptr(sun));
        glUniform3f(lit.sunColor, 1, 0.97f, 0.92f);
        glUniform3f(lit.ambient, 0.62f, 0.66f, 0.74f);
        glUniform1i(lit.surface, 0);
    }

    // Stood on the origin, without the foot offset its racer needs.
    const RigDress dress = DressOf(outfit, glm::mat4(1));
    std::vector<MeshDraw> draws;
    for (const RigPart& part : PoseCharacter(RigState{}, 0, dress.look)) {
        // Read from the right: the part is placed on the character, then by the dress, and last
        // moved back by the foot offset.
        const glm::mat4 m = glm::translate(glm::mat4(1), -outfit.footOffset) * dress.toWorld * part.local;
        const Color c = PaintOf(part.paint, dress);
        // These shapes consist of flat faces and take the flat lit variant; the others are shaded
        // as curved.
        const bool flat = part.shape == MeshShape::Box || part.shape == MeshShape::Plane || part.shape == MeshShape::Quad;
        const DrawState drawState{static_cast<uint8_t>(LitVariant(false, false, flat)), MeshIndex(part.shape, false),
                                  static_cast<uint8_t>(Surface::Plain)};
        // The inverse transpose keeps normals perpendicular to their surface when a part is scaled
        // unevenly.
        draws.push_back({drawState,
                         {m, glm::transpose(glm::inverse(glm::mat3(m))), Vector4(c.r, c.g, c.b, 1), Vector3(0), {0, 0}},
                         0});
    }
    DrawMeshes(state, draws);
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize * kSize * 4));
    // Rows are read without padding, to match the tightly sized vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads from the framebuffer bound above and waits for the drawing to finish, a cost paid once
    // per character because the result is cached.
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

GLuint ThumbnailTexture(RendererState& state, const World& world, const std::string& sprite) {
    ThumbnailCache& cache = state.thumbnails;
    // A drawn picture is returned as it is, so later changes to the outfit do not show in it.
    if (auto it = cache.textures.find(sprite); it != cache.textures.end()) return it->second;
    // A changed join count means a new outfit may publish a name that was missing before, so the
    // remembered misses are dropped.
    if (const uint64_t joins = Outfit::StaticType().worldJoins; joins != cache.outfitJoinsSeen) {
        cache.outfitJoinsSeen = joins;
        cache.unpublished.clear();
    }
    if (cache.unpublished.contains(sprite)) return 0;
    std::string_view name = sprite;
    // A request for "FoxHidden" searches for an outfit publishing "Fox".
    const bool hidden = name.ends_with(kHiddenSuffix);
    if (hidden) name.remove_suffix(kHiddenSuffix.size());
    // The open scenes are searched at most once a frame, on the first name not drawn yet.
    if (cache.searchedFrame != state.frameNumber) {
        // The published list holds borrowed Outfit pointers, so it is rebuilt before its first use
        // in another frame rather than trusted across frames.
        cache.searchedFrame = state.frameNumber;
        cache.published.clear();
        for (GameObject* root : world.Roots()) GatherPublished(*root, cache.published);
    }
    const auto found = cache.published.find(std::string(name));
    if (found == cache.published.end()) {
        // Stored with its suffix, since the check above runs before the suffix is cut off.
        cache.unpublished.insert(sprite);
        return 0;
    }
    const Outfit* outfit = found->second;

    // DrawCharacter changes these settings, so they are read first and put back at the end.
    GLint framebuffer = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLboolean blend = glIsEnabled(GL_BLEND), depthTest = glIsEnabled(GL_DEPTH_TEST),
                    cull = glIsEnabled(GL_CULL_FACE);

    const GLuint picture = NewTexture();
    std::vector<uint8_t> pixels = DrawCharacter(state, *outfit, picture);
    // The silhouette keeps the picture's outline and nothing else.
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 0;
    // Read-back and upload both start at the bottom row, so the pixels need no flipping.
    const GLuint silhouette = NewTexture();
    glBindTexture(GL_TEXTURE_2D, silhouette);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Both names are filled whichever was asked for, so a later request for the other one is a
    // plain lookup.
    cache.textures[std::string(name)] = picture;
    cache.textures[std::string(name) + std::string(kHiddenSuffix)] = silhouette;

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    return hidden ? silhouette : picture;
}

// Needs the GL context current. Silhouettes sit in the same map as the pictures, so one loop
// deletes both, and zeroing the handles makes the next drawing create new buffers.
void ReleaseThumbnails(ThumbnailCache& cache) {
    for (auto& [name, texture] : cache.textures) glDeleteTextures(1, &texture);
    cache.textures.clear();
    if (cache.framebuffer) glDeleteFramebuffers(1, &cache.framebuffer);
    if (cache.depth) glDeleteRenderbuffers(1, &cache.depth);
    cache.framebuffer = cache.depth = 0;
}

}  // namespace snowroll::gl
