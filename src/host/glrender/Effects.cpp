/*
 * Animates and draws ground trails, particles and text labels from the lists in RendererState.
 * DrawEffects advances trails and particles by the frame's time while drawing, so a second call in
 * one frame would age the particles twice. Quads and ribbons are gathered in state.sprites and
 * handed over by look, since a DrawSprites call takes a single look. DrawLabels sorts its labels
 * and flushes them one by one. The helpers that read an effect's owner do so unchecked and rely on
 * the tests in DrawEffects.
 */
#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/glrender/RendererState.h"
#include "host/glrender/TrailRibbon.h"

namespace snowroll::gl {
namespace {

constexpr float kTrailStep = 0.25f;  // metres between laid points
constexpr int kLabelPixels = 64;     // the height labels are drawn at
constexpr int kLabelOutline = 5;     // pixels of that height

// Confetti colours.
constexpr Vector4 kConfetti[] = {{0.95f, 0.25f, 0.35f, 1},
                                 {0.25f, 0.6f, 0.95f, 1},
                                 {0.98f, 0.82f, 0.2f, 1},
                                 {0.3f, 0.85f, 0.4f, 1},
                                 {0.8f, 0.4f, 0.95f, 1}};

// Small deterministic noise so effects look the same in every screenshot.
float Jitter(uint32_t& seed) {
    // The multiplication wraps at 32 bits by design. The top 24 bits are used, as the low bits of
    // such a generator repeat soonest, and 24 bits fit a float exactly, so the result is at least
    // 0 and always below 1.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

// Where a trail is laid from: under the middle of what its object shows (the
// ball, not the holder it hangs from), else under the object itself.
Vector3 TrailSource(const TrailRenderer& trail) {
    // The box starts inside out, so the first mesh found sets both corners.
    Vector3 lo(1e9f), hi(-1e9f);
    bool shown = false;
    // The lambda takes itself as a parameter because it cannot name itself to recurse. An inactive
    // object ends its whole branch, while a hidden mesh is merely left out and its children are
    // still visited.
    const auto visit = [&](const auto& self, const GameObject& object) -> void {
        if (!object.activeInHierarchy()) return;
        if (const auto* mesh = object.GetComponent<MeshRenderer>(); mesh && mesh->isVisible()) {
            const Bounds b = mesh->bounds();
            lo = glm::min(lo, b.center - b.extents);
            hi = glm::max(hi, b.center + b.extents);
            shown = true;
        }
        for (const auto& child : object.children()) self(self, *child);
    };
    visit(visit, trail.gameObject());
    return shown ? (lo + hi) * 0.5f : trail.transform().position();
}

void UpdateTrail(RendererState& state, TrailState& s) {
    const TrailRenderer& trail = *s.owner.Get();
    const double now = state.frame.time;
    // A changed count means the trail was cleared since the last update, so no callback is needed.
    // This runs before the emitting test, so a trail that has stopped can still be cleared and its
    // old points still expire.
    if (trail.clearCount() != s.clears) {
        s.points.clear();
        s.clears = trail.clearCount();
    }
    while (!s.points.empty() && now - s.points.front().born > trail.time) s.points.pop_front();
    if (!trail.emitting) return;
    // The trail lies on the ground under the ball it follows.
    const Vector3 at = TrailSource(trail);
    // The small lift keeps the ribbon from lying in the same plane as the ground and flickering
    // through it. With no ground found below, HeightBelow gives back the point's own height.
    const TrailPoint laid{{at.x, state.ground.HeightBelow(at) + 0.015f, at.z},
                          now,
                          0.5f * trail.width * trail.transform().lossyScale().x};
    // The newest point rides with the ball; it is left behind every step.
    const size_t n = s.points.size();
    // The distance is taken from the last fixed point, not from the riding one. With a fixed point
    // at 0 and the riding one at 0.20, a ball now at 0.24 just moves the riding point; at 0.26 a
    // new point is added and the one at 0.20 stays for good.
    if (n < 2 || glm::distance(s.points[n - 2].position, laid.position) >= kTrailStep)
        s.points.push_back(laid);
    else
        s.points.back() = laid;
}

void AddTrailRibbon(RendererState& state, const TrailState& s) {
    const TrailRenderer& trail = *s.owner.Get();
    // A ribbon needs two points, and a lifetime of zero would be divided by below.
    if (s.points.size() < 2 || trail.time <= 0) return;
    std::vector<RibbonSample> samples;
    samples.reserve(s.points.size());
    for (const TrailPoint& p : s.points) {
        const float fade = 1 - static_cast<float>((state.frame.time - p.born) / trail.time);
        samples.push_back({p.position, p.halfWidth, trail.color.a * std::max(fade, 0.0f)});
    }
    // Both ends soften over one width, so neither stops in a hard line.
    for (int pass = 0; pass < 2; ++pass) {
        float run = 0;
        for (size_t k = 0; k < samples.size(); ++k) {
            const size_t i = pass == 0 ? k : samples.size() - 1 - k;
            // At k = 0 this index lies outside the list and may wrap round, which is harmless
            // because it is read only when k > 0.
            const size_t before = pass == 0 ? i - 1 : i + 1;
            if (k > 0) run += glm::distance(samples[i].position, samples[before].position);
            const float taper = 2 * samples[i].halfWidth;
            if (run >= taper) break;
            samples[i].alpha *= taper > 0 ? glm::smoothstep(0.0f, 1.0f, run / taper) : 1.0f;
        }
    }
    // Soft at the sides: the spot picture's middle row, clear at its ends.
    const Vector3 rgb(trail.color.r, trail.color.g, trail.color.b);
    for (const RibbonVertex& v : BuildTrailRibbon(samples))
        state.sprites.push_back({v.position, {v.across, 0.5f}, Vector4(rgb, v.alpha)});
}

void EmitParticles(ParticleState& s, const ParticleSystem& effect, Vector3 at, int count, uint32_t& seed) {
    const bool confetti = effect.look == ParticleLook::Confetti;
    for (int i = 0; i < count; ++i) {
        const float angle = Jitter(seed) * 6.2831853f;
        const float speed = confetti ? 3 + 4 * Jitter(seed) : 1.5f + 2.5f * Jitter(seed);
        const float rise = confetti ? 6 + 4 * Jitter(seed) : 1.5f + 3 * Jitter(seed);
        Particle p;
        // Particles start scattered up to 0.3 to each side of the effect and up to 0.3 above it,
        // not all from one point.
        p.position = at + Vector3(Jitter(seed) - 0.5f, Jitter(seed) * 0.5f, Jitter(seed) - 0.5f) * 0.6f;
        p.velocity = Vector3(std::cos(angle) * speed, rise, std::sin(angle) * speed);
        const Color& c = effect.startColor;
        // Jitter stays below 1, so the product stays below 5 and the index runs from 0 to 4. The
        // factor must follow the length of kConfetti.
        p.color = confetti ? kConfetti[static_cast<size_t>(Jitter(seed) * 4.999f)] : Vector4(c.r, c.g, c.b, c.a);
        // Both ranges stay above zero, which the division by life in AddParticleQuads needs.
        p.life = confetti ? 2.0f + Jitter(seed) : 0.7f + 0.5f * Jitter(seed);
        p.size = confetti ? 0.18f : 0.22f + 0.2f * Jitter(seed);
        p.spin = Jitter(seed) * 6.2831853f;
        p.age = 0;
        s.particles.push_back(p);
    }
}

void UpdateParticles(RendererState& state, ParticleState& s) {
    const ParticleSystem& effect = *s.owner.Get();
    const float dt = state.frame.deltaTime;
    // Mixing in the particle count gives effects with different counts different numbers in the
    // same frame.
    uint32_t seed = static_cast<uint32_t>(state.frameNumber) * 7919u + static_cast<uint32_t>(s.particles.size());
    const Vector3 at = effect.transform().position();
    // Clearing comes before the burst, so a clear and a Play made between two frames still leave
    // the new burst on screen.
    if (effect.clearCount() != s.clears) {
        s.particles.clear();
        s.clears = effect.clearCount();
    }
    // A new Play bursts; a looping effect keeps throwing while it plays.
    if (effect.playCount() != s.plays) {
        s.plays = effect.playCount();
        EmitParticles(s, effect, at, effect.look == ParticleLook::Confetti ? 90 : 36, seed);
    }
    if (effect.isPlaying() && effect.loop) {
        // The fraction of a particle is carried over to later frames. At 40 a second and steps of
        // 0.02 s, 0.8 is owed and none is thrown; next it is 1.6, so one is thrown and 0.6 is
        // kept. Rounding each frame alone would make the rate depend on the frame rate.
        s.emitDebt += dt * (effect.look == ParticleLook::Confetti ? 40.0f : 25.0f);
        const int count = static_cast<int>(s.emitDebt);
        s.emitDebt -= static_cast<float>(count);
        EmitParticles(s, effect, at, count, seed);
    }
    const bool confetti = effect.look == ParticleLook::Confetti;
    for (Particle& p : s.particles) {
        p.age += dt;
        p.velocity.y -= (confetti ? 6.0f : 9.0f) * dt;
        // The drag slows the fall as well, so confetti settles at about 6 / 1.5 = 4 units a
        // second. The floor at zero stops a frame longer than two thirds of a second from
        // reversing the motion.
        if (confetti) p.velocity *= std::max(0.0f, 1 - 1.5f * dt);
        p.position += p.velocity * dt;
        p.spin += dt * 5;
    }
    // Removing the expired last means that the particles left have an age below their life, so
    // their fade is above zero.
    std::erase_if(s.particles, [](const Particle& p) { return p.age >= p.life; });
}

void AddParticleQuads(RendererState& state, const ParticleState& s) {
    for (const Particle& p : s.particles) {
        const float fade = 1 - p.age / p.life;
        // The width follows the cosine through zero and into negative values, so the quad seems to
        // tumble like paper, while the height stays between 0.6 and 1 times the size.
        const Vector3 right = state.frame.cameraRight * (std::cos(p.spin) * p.size);
        const Vector3 up = state.frame.cameraUp * (p.size * (0.6f + 0.4f * std::abs(std::sin(p.spin))));
        const Vector3 corners[4] = {p.position - right - up, p.position + right - up, p.position + right + up,
                                    p.position - right + up};
        // Full strength for the first half of its life, then a straight fade: at three quarters of
        // the life, fade is 0.25 and alpha is halved.
        AddSpriteQuad(state.sprites, corners, {p.color.r, p.color.g, p.color.b, p.color.a * std::min(1.0f, fade * 2)});
    }
}

}  // namespace

void DrawEffects(RendererState& state, const World&) {
    for (auto& [key, s] : state.trails)
        if (s.owner.Get() && s.lastSeenFrame == state.frameNumber) {
            UpdateTrail(state, s);
            AddTrailRibbon(state, s);
        }
    DrawSprites(state, SpriteLook::Spot);
    for (auto& [key, s] : state.particles)
        if (s.owner.Get() && s.lastSeenFrame == state.frameNumber) UpdateParticles(state, s);
    for (auto& [key, s] : state.particles)
        if (s.owner.Get() && s.owner->look == ParticleLook::Snow) AddParticleQuads(state, s);
    DrawSprites(state, SpriteLook::Spot);
    for (auto& [key, s] : state.particles)
        if (s.owner.Get() && s.owner->look == ParticleLook::Confetti) AddParticleQuads(state, s);
    DrawSprites(state, SpriteLook::Plain);
}

void DrawLabels(RendererState& state) {
    const FrameView& f = state.frame;
    // Far labels first, so a near one lies over them.
    std::sort(state.labels.begin(), state.labels.end(), [&](const Label& a, const Label& b) {
        return glm::distance(Vector3(a.model[3]), f.cameraPosition) >
               glm::distance(Vector3(b.model[3]), f.cameraPosition);
    });
    const LabelProgram& program = state.programs.label;
    glUseProgram(program.id);
    for (const Label& label : state.labels) {
        const Color& ring = label.text->outlineColor;
        // A fully clear outline asks for no border, so the picture carries no padding.
        const int border = ring.a > 0 ? kLabelOutline : 0;
        const TextTexture& t = state.text.Get(label.text->text, kLabelPixels, 0, 1, border);
        if (!t.texture) continue;
        // One line stands 0.5 units tall in the label's space, centred on it,
        // its outline round it. It reads from whichever side the camera sees (a
        // label turned to look at the camera shows its back) and never stands
        // on its head.
        const Vector3 anchor(label.model[3]);
        Vector3 right(label.model[0]), up(label.model[1]);
        const Vector3 forward(label.model[2]);
        if (glm::dot(forward, f.cameraPosition - anchor) > 0) right = -right;
        // Negating both axes is a half turn in the label's plane, so the text comes upright
        // without being mirrored.
        if (glm::dot(up, f.cameraUp) < 0) {
            up = -up;
            right = -right;
        }
        // The border is left out of the line height, so an outline does not shrink the letters: a
        // picture 74 pixels tall with a border of 5 has 64 pixels share the half unit. Only the up
        // axis sets the scale; the length of right is dropped when it is normalised.
        const float unit = 0.5f * glm::length(up) / static_cast<float>(t.height - 2 * border);  // per pixel
        const float w = unit * static_cast<float>(t.width), h = unit * static_cast<float>(t.height);
        const Vector3 centre =
            PlaceLabel({f.cameraPosition, f.cameraRight, f.cameraUp}, anchor, {w / 2, h / 2}, label.clearOf);
        const Vector3 x = glm::normalize(right) * (w / 2), y = glm::normalize(up) * (h / 2);
        const Vector3 corners[4] = {centre - x - y, centre + x - y, centre + x + y, centre - x + y};
        const Color& c = label.text->color;
        // The v coordinate is 1 at the bottom corners because the picture's first row is its top.
        const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k : {0, 1, 2, 0, 2, 3}) state.sprites.push_back({corners[k], uv[k], {c.r, c.g, c.b, c.a}});
        // Outline colour and texture differ between labels, so each is flushed before the next one
        // sets its own.
        glUniform4f(program.outline, ring.r, ring.g, ring.b, ring.a);
        FlushSprites(state, t.texture);
    }
}

}  // namespace snowroll::gl
