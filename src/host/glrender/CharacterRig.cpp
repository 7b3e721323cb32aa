/*
 * Turns a character's animation state into a flat list of placed, painted unit meshes, worked out
 * afresh from the state and the clock with nothing kept between calls. StateOf reduces an Animator
 * or a clip name to a RigState; PoseCharacter picks joint angles for it, lets carrying or pushing
 * override the arms, and multiplies out one matrix a part. DressOf separately yields the world
 * matrix and the colours, and PaintOf looks up a part's paint among them. Part matrices stay in
 * the rig's space, so toWorld still has to be applied to them.
 */
#include "host/glrender/CharacterRig.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "host/anim/Outfit.h"
#include "host/core/GameObject.h"

namespace snowroll::gl {
namespace {

constexpr float kPi = 3.14159265358979f;

// The defaults describe a character standing straight, so a pose function sets just what differs.
// Index 0 of each pair is the side at -X, the character's own right as it faces +Z.
struct Pose {
    float bob = 0;                // hips up and down
    float lean = 0;               // whole body pitch, degrees (positive leans forward)
    float turn = 0;               // whole body yaw, degrees
    float fall = 0;               // 0 standing .. 1 lying on the back
    float legSwing[2] = {0, 0};   // degrees, positive forward
    float armPitch[2] = {0, 0};   // degrees, positive forward / up
    float armSpread[2] = {8, 8};  // degrees away from the body
};

// Degrees of a sine cycle.
float Cycle(double seconds, float rate, float amplitude, float offset = 0) {
    // The rate is in cycles per second, the offset in radians. The angle is worked out in double
    // and narrowed after the sine, so a clock that has run for hours does not make the motion
    // jerky.
    return amplitude * static_cast<float>(std::sin(seconds * rate * 2 * kPi + offset));
}

Pose Walk(double t, bool fast) {
    Pose p;
    const float rate = fast ? 2.4f : 1.6f, swing = fast ? 48.0f : 32.0f;
    p.legSwing[0] = Cycle(t, rate, swing);
    p.legSwing[1] = -p.legSwing[0];
    // Each arm swings against the leg on its own side at 80% of its angle: with a walking leg at
    // +32 degrees, that arm is at -25.6.
    p.armPitch[0] = -p.legSwing[0] * 0.8f;
    p.armPitch[1] = -p.legSwing[1] * 0.8f;
    // The absolute value gives two rises in a leg cycle, one a step, and keeps the bob from going
    // negative, which would push the feet under the ground.
    p.bob = 0.04f * std::abs(static_cast<float>(std::sin(t * rate * 2 * kPi)));
    p.lean = fast ? 10 : 4;
    return p;
}

Pose Idle(double t) {
    Pose p;
    p.bob = 0.01f * static_cast<float>(std::sin(t * 2.0));
    p.armSpread[0] = p.armSpread[1] = 8 + Cycle(t, 0.3f, 2);
    return p;
}

Pose Dance(double t, int number) {
    Pose p;
    // The dances repeat in threes: 3 plays the same one as 0, and 4 the same as 1.
    switch (number % 3) {
        case 0:  // arms up, swaying
            p.armPitch[0] = p.armPitch[1] = 160;
            p.armSpread[0] = p.armSpread[1] = 20 + Cycle(t, 1.5f, 15);
            p.turn = Cycle(t, 0.75f, 25);
            p.bob = 0.05f * std::abs(static_cast<float>(std::sin(t * 3 * kPi)));
            break;
        case 1:  // hop from foot to foot with a wave
            p.legSwing[0] = Cycle(t, 1.5f, 30);
            // An offset of pi is half a cycle, so this leg goes back while the other comes
            // forward.
            p.legSwing[1] = Cycle(t, 1.5f, 30, kPi);
            p.armPitch[0] = 150;
            p.armSpread[0] = 30 + Cycle(t, 3, 25);
            p.armPitch[1] = 20;
            p.bob = 0.08f * std::abs(static_cast<float>(std::sin(t * 3 * kPi)));
            break;
        default:  // spin with arms out
            // Half a turn a second, wrapped in double before narrowing, so the angle keeps its
            // precision as the clock grows.
            p.turn = static_cast<float>(std::fmod(t * 180.0, 360.0));
            p.armSpread[0] = p.armSpread[1] = 85;
            p.armPitch[0] = p.armPitch[1] = Cycle(t, 2, 20);
            break;
    }
    return p;
}

glm::mat4 Limb(Vector3 pivot, float pitchDegrees, float spreadDegrees, float length, float width) {
    // The steps act on the mesh from last to first: it is stretched to size, dropped by half its
    // length so its top end sits on the pivot, pitched, spread, then moved to the joint. Without
    // the drop it would turn about its middle. The pitch is negated because a positive turn about
    // X carries a hanging limb backwards.
    glm::mat4 m = glm::translate(glm::mat4(1), pivot);
    m = glm::rotate(m, glm::radians(spreadDegrees), Vector3(0, 0, 1));
    m = glm::rotate(m, glm::radians(-pitchDegrees), Vector3(1, 0, 0));
    m = glm::translate(m, Vector3(0, -length / 2, 0));
    return glm::scale(m, Vector3(width, length, width));
}

// A part of the head's dress: a unit mesh scaled and placed in the upper body's space.
RigPart Worn(const glm::mat4& upper, MeshShape shape, Vector3 centre, Vector3 size, RigPaint paint) {
    return {shape, upper * glm::scale(glm::translate(glm::mat4(1), centre), size), paint};
}

void AddHat(Hat hat, const glm::mat4& upper, std::vector<RigPart>& parts) {
    using enum MeshShape;
    const RigPaint paint = RigPaint::Hat;
    // Heights are in the rig's units, around a head centred at 1.6. Trim such as bands, bobbles
    // and peaks takes the scarf's colour, whether or not a scarf is worn.
    switch (hat) {
        case Hat::None:
            break;
        case Hat::Beanie:
            parts.push_back(Worn(upper, Sphere, {0, 1.72f, -0.01f}, {0.47f, 0.36f, 0.47f}, paint));
            parts.push_back(Worn(upper, Cylinder, {0, 1.66f, 0}, {0.48f, 0.09f, 0.48f}, RigPaint::Scarf));
            parts.push_back(Worn(upper, Sphere, {0, 1.93f, -0.01f}, Vector3(0.15f), RigPaint::Scarf));
            break;
        case Hat::TopHat:
            parts.push_back(Worn(upper, Cylinder, {0, 1.79f, 0}, {0.6f, 0.035f, 0.6f}, paint));
            parts.push_back(Worn(upper, Cylinder, {0, 1.98f, 0}, {0.36f, 0.36f, 0.36f}, paint));
            // The band is 0.01 wider than the cylinder it goes round; at the same width or less
            // its colour would not show.
            parts.push_back(Worn(upper, Cylinder, {0, 1.84f, 0}, {0.37f, 0.06f, 0.37f}, RigPaint::Scarf));
            break;
        case Hat::Cone:
            parts.push_back(Worn(upper, Cylinder, {0, 1.8f, 0}, {0.44f, 0.1f, 0.44f}, paint));
            parts.push_back(Worn(upper, Cylinder, {0, 1.9f, 0}, {0.32f, 0.12f, 0.32f}, paint));
            parts.push_back(Worn(upper, Cylinder, {0, 2.01f, 0}, {0.2f, 0.12f, 0.2f}, paint));
            parts.push_back(Worn(upper, Sphere, {0, 2.1f, 0}, Vector3(0.11f), RigPaint::Scarf));
            break;
        case Hat::Cap:
            parts.push_back(Worn(upper, Sphere, {0, 1.74f, 0}, {0.46f, 0.28f, 0.46f}, paint));
            parts.push_back(Worn(upper, Box, {0, 1.73f, 0.22f}, {0.32f, 0.035f, 0.24f}, RigPaint::Scarf));
            break;
        case Hat::Crown:
            parts.push_back(Worn(upper, Cylinder, {0, 1.82f, 0}, {0.4f, 0.12f, 0.4f}, paint));
            for (int point = 0; point < 5; ++point) {
                // The points stand 72 degrees apart on a circle of radius 0.17. Point 0 has sine 0
                // and cosine 1, which puts it at +Z, over the face.
                const float turn = 2 * kPi * static_cast<float>(point) / 5;
                parts.push_back(Worn(upper, Sphere, {0.17f * std::sin(turn), 1.92f, 0.17f * std::cos(turn)},
                                     Vector3(0.09f), point == 0 ? RigPaint::Scarf : paint));
            }
            break;
    }
}

void AddScarf(const glm::mat4& upper, std::vector<RigPart>& parts) {
    parts.push_back(Worn(upper, MeshShape::Cylinder, {0, 1.44f, 0}, {0.44f, 0.11f, 0.38f}, RigPaint::Scarf));
    parts.push_back(Worn(upper, MeshShape::Box, {0.11f, 1.28f, 0.18f}, {0.11f, 0.3f, 0.05f}, RigPaint::Scarf));
}

}  // namespace

RigDress DressOf(const Outfit& outfit, const glm::mat4& toWorld) {
    // The offset is multiplied on the right, so it is measured in the object's own axes and turns
    // and scales with it. The braces fill RigDress by position; the two last colours share a type,
    // so swapping them would still compile.
    return {glm::translate(toWorld, outfit.footOffset),
            outfit.color,
            {outfit.hat, outfit.scarf},
            outfit.hatColor,
            outfit.scarfColor};
}

Color PaintOf(RigPaint paint, const RigDress& dress) {
    const Color& o = dress.outfit;
    switch (paint) {
        case RigPaint::Outfit:
            return o;
        case RigPaint::Skin:
            return {1.0f, 0.84f, 0.7f, 1};
        case RigPaint::Dark:
            // White gives (0.40, 0.40, 0.43) and black (0.05, 0.05, 0.08), so the dark parts keep
            // a tint of the outfit but do not reach pure black.
            return {o.r * 0.35f + 0.05f, o.g * 0.35f + 0.05f, o.b * 0.35f + 0.08f, o.a};
        case RigPaint::Hat:
            return dress.hat;
        case RigPaint::Scarf:
            return dress.scarf;
    }
    return o;
}

RigDress DressOf(const Behaviour& animator) {
    const Outfit* outfit = animator.GetComponent<Outfit>();
    // Switching the component off acts like removing it: the default outfit's values apply, foot
    // offset included.
    if (outfit && !outfit->enabled()) outfit = nullptr;
    const Outfit plain;
    return DressOf(outfit ? *outfit : plain, animator.transform().localToWorldMatrix());
}

RigState StateOf(const Animator& animator) {
    RigState state;
    state.walk = animator.GetBool("Walk");
    state.fastWalk = animator.GetBool("FastWalk");
    state.lifting = animator.GetBool("Lifting");
    state.dragging = animator.GetBool("Dragging");
    state.fall = animator.GetBool("Fall");
    state.win = animator.GetBool("Win");
    state.dance = animator.GetInteger("DanceNumber");
    state.push = animator.GetLayerWeight(1);
    state.spine = animator.spineLocalRotation();
    return state;
}

RigState StateOf(const Animation& clips) {
    RigState state;
    const std::string_view clip = clips.current();
    // The match is case-sensitive and anywhere in the name. Several flags can end up set;
    // PoseCharacter then ranks fall over win over walk, and with none of them it idles.
    state.win = clip.find("WIN") != std::string_view::npos;
    state.fall = clip.find("FALL") != std::string_view::npos;
    state.walk = clip.find("WALK") != std::string_view::npos;
    return state;
}

std::vector<RigPart> PoseCharacter(const RigState& state, double seconds, const RigLook& look) {
    // 1. The base pose from the state parameters, most telling first.
    Pose pose;
    const int dance = state.dance;
    if (state.fall) {
        pose = Idle(seconds);
        pose.fall = 1;
        pose.armPitch[0] = pose.armPitch[1] = 120;
        pose.armSpread[0] = pose.armSpread[1] = 40;
    } else if (state.win) {
        pose = dance > 0 ? Dance(seconds, dance) : Dance(seconds, 0);
    } else if (dance > 0) {
        pose = Dance(seconds, dance);
    } else if (state.walk || state.fastWalk) {
        pose = Walk(seconds, state.fastWalk);
    } else {
        pose = Idle(seconds);
    }
    // 2. Arms over the head while lifting, low in front while dragging; else
    //    the pushing pose of layer 1 blends the arms forward.
    if (state.lifting) {
        pose.armPitch[0] = pose.armPitch[1] = 170;
        pose.armSpread[0] = pose.armSpread[1] = 12;
    } else if (state.dragging) {
        pose.armPitch[0] = pose.armPitch[1] = 45;
        pose.lean = 15;
    } else if (!state.fall) {
        const float push = state.push;
        for (int side = 0; side < 2; ++side) {
            // At weight 0.5 an idle arm goes from 0 to 42.5 degrees; at weight 0 the base pose is
            // left as it was.
            pose.armPitch[side] = glm::mix(pose.armPitch[side], 85.0f, push);
            pose.armSpread[side] = glm::mix(pose.armSpread[side], 4.0f, push);
        }
        pose.lean = glm::mix(pose.lean, 14.0f, push);
    }

    // 3. Parts in the rig's space.
    glm::mat4 body = glm::rotate(glm::mat4(1), glm::radians(pose.turn), Vector3(0, 1, 0));
    // Read from last to first: the bob moves along the body's own axis, the pitch turns it about
    // the feet, the lift raises it, and the yaw comes last. In a fall the pitch is -90, so a head
    // at (0, 1.6, 0) lands at about (0, 0.2, -1.6), and the 0.2 lift keeps the back from sinking
    // into the ground.
    body = glm::translate(body, Vector3(0, 0.2f * pose.fall, 0));
    body = glm::rotate(body, glm::radians(pose.lean - 90 * pose.fall), Vector3(1, 0, 0));
    body = glm::translate(body, Vector3(0, pose.bob, 0));

    const float hip = 0.86f;
    // The upper body turns at the hips by the spine's rotation, when one was set.
    glm::mat4 upper = body;
    // Moving the hips to the origin and back makes them the centre of the turn; otherwise the
    // spine would swing the torso about the feet.
    if (state.spine)
        upper = body * glm::translate(glm::mat4(1), Vector3(0, hip, 0)) * glm::mat4_cast(*state.spine) *
                glm::translate(glm::mat4(1), Vector3(0, -hip, 0));

    std::vector<RigPart> parts;
    // Enough for the fullest case without regrowing: seven body parts, six for the crown and two
    // for the scarf make 15.
    parts.reserve(16);
    parts.push_back(
        {MeshShape::Capsule,
         upper * glm::scale(glm::translate(glm::mat4(1), Vector3(0, hip + 0.34f, 0)), Vector3(0.52f, 0.78f, 0.36f)),
         RigPaint::Outfit});
    parts.push_back({MeshShape::Sphere,
                     upper * glm::scale(glm::translate(glm::mat4(1), Vector3(0, 1.6f, 0)), Vector3(0.42f)),
                     RigPaint::Skin});
    parts.push_back(
        {MeshShape::Sphere,
         upper * glm::scale(glm::translate(glm::mat4(1), Vector3(0, 1.72f, -0.02f)), Vector3(0.44f, 0.26f, 0.44f)),
         RigPaint::Outfit});
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -1.0f : 1.0f;
        // Legs hang from body rather than upper, so a bent spine leaves them in place. Pivot
        // height and length are both 0.86, which brings a straight leg down to y = 0.
        parts.push_back({MeshShape::Capsule, body * Limb({0.13f * x, hip, 0}, pose.legSwing[side], 0, 0.86f, 0.2f),
                         RigPaint::Dark});
        // Multiplying the spread by x mirrors it, so one positive angle moves both hanging arms
        // outwards.
        parts.push_back(
            {MeshShape::Capsule,
             upper * Limb({0.3f * x, 1.38f, 0}, pose.armPitch[side], pose.armSpread[side] * x, 0.62f, 0.15f),
             RigPaint::Outfit});
    }
    AddHat(look.hat, upper, parts);
    if (look.scarf) AddScarf(upper, parts);
    return parts;
}

}  // namespace snowroll::gl
