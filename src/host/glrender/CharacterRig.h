#pragma once
// A simple procedural character — body, head, arms, legs — posed from an
// animation controller's parameters: "Walk" and "FastWalk" cycles, the ball
// overhead ("Lifting"), "Dragging", the pushing pose blended by layer 1's
// weight, "Fall", "Win" and the "DanceNumber" dances. The rig stands on its
// origin (feet at y = 0), 1.8 units tall, facing +Z.
#include <vector>

#include "host/anim/Animator.h"
#include "host/core/Math.h"
#include "host/render/MeshRenderer.h"

namespace snowroll::gl {

enum class RigPaint { Outfit, Skin, Dark };

struct RigPart {
    MeshShape shape;
    glm::mat4 local;  // from the unit mesh to the rig's space
    RigPaint paint;
};

// `seconds` is the animation clock (scaled time times the controller's speed).
std::vector<RigPart> PoseCharacter(const Animator& animator, double seconds);

}  // namespace snowroll::gl
