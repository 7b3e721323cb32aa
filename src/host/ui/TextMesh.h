#pragma once
// A text label placed in the 3D scene (a racer's floating name tag). It is
// drawn over the scene, so walls never cut it. With `clearOf` set it rises on
// the screen, seen from the camera, until it no longer covers what that
// object shows (a racer's ball, at any size). An outline colour with alpha
// above 0 rings the letters in it.
#include <string>

#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class TextMesh : public Behaviour {
    SNOWROLL_BEHAVIOUR(TextMesh)
public:
    std::string text;
    Color color{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 0};
    Ref<GameObject> clearOf;
};

}  // namespace snowroll
