#pragma once
// A simple procedural character — body, head, arms, legs — posed from an
// animation controller's parameters: "Walk" and "FastWalk" cycles, the ball
// overhead ("Lifting"), "Dragging", the pushing pose blended by layer 1's
// weight, "Fall", "Win" and the "DanceNumber" dances, and the spine as the
// inverse-kinematics pass set it; or from a clip player's clip, by the words
// in its name ("WIN", "FALL", "WALK", "REST"). The rig stands on its origin
// (feet at y = 0), 1.8 units tall, facing +Z; an Outfit on the animator's
// object gives its colours, its hat and scarf, and moves its feet.
#include <optional>
#include <vector>

#include "host/anim/Animation.h"
#include "host/anim/Animator.h"
#include "host/anim/Outfit.h"
#include "host/core/Math.h"
#include "host/render/MeshRenderer.h"

namespace snowroll::gl {

enum class RigPaint { Outfit, Skin, Dark, Hat, Scarf };

struct RigPart {
    MeshShape shape;
    glm::mat4 local;  // from the unit mesh to the rig's space
    RigPaint paint;
};

struct RigState {
    bool walk = false, fastWalk = false, lifting = false, dragging = false, fall = false, win = false;
    int dance = 0;
    float push = 0;  // layer 1's weight
    std::optional<Quaternion> spine;
};

RigState StateOf(const Animator& animator);
RigState StateOf(const Animation& clips);

// What a character wears on top of its outfit.
struct RigLook {
    Hat hat = Hat::None;
    bool scarf = false;
};

// Where a character stands (its object's transform, moved by the Outfit's
// foot offset) and what it wears (the Outfit's, else a default outfit's).
struct RigDress {
    glm::mat4 toWorld;
    Color outfit;
    RigLook look;
    Color hat, scarf;
};
RigDress DressOf(const Outfit& outfit, const glm::mat4& toWorld);
// The colour a part of that dress is painted in.
Color PaintOf(RigPaint paint, const RigDress& dress);
RigDress DressOf(const Behaviour& animator);

// `seconds` is the animation clock (scaled time times the playback speed).
// The body's seven parts come first (body, head, hood, then leg and arm for
// each side), the hat's and the scarf's after them.
std::vector<RigPart> PoseCharacter(const RigState& state, double seconds, const RigLook& look = {});
inline std::vector<RigPart> PoseCharacter(const Animator& animator, double seconds, const RigLook& look = {}) {
    return PoseCharacter(StateOf(animator), seconds, look);
}

}  // namespace snowroll::gl
