#pragma once
// How the renderer dresses and stands the character drawn for the Animator
// (or clip player) on the same object: the outfit's colour, a hat and a scarf
// in colours of their own, and where the feet are from the object's origin,
// in its own space (a racer whose mover keeps its capsule a little above the
// ground has its feet that much lower). A thumbnail name publishes a picture
// of the character under that sprite name (and a black silhouette under the
// name + "Hidden"), for interface images to show; the picture is drawn the
// first time it is asked for.
#include <string>

#include "host/core/Behaviour.h"

namespace snowroll {

enum class Hat { None, Beanie, TopHat, Cone, Cap, Crown };

class Outfit : public Behaviour {
    SNOWROLL_BEHAVIOUR(Outfit)
public:
    Color color{0.92f, 0.22f, 0.3f, 1};
    Vector3 footOffset{0, 0, 0};
    Hat hat = Hat::None;
    Color hatColor{1, 1, 1, 1};
    bool scarf = false;
    Color scarfColor{1, 1, 1, 1};
    std::string thumbnail;
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::Hat, None, Beanie, TopHat, Cone, Cap, Crown)
