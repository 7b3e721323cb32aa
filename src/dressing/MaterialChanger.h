#pragma once
// Paints the level before the first frame: the walls in the wall colour of one
// random colour pair, the ground in the ground colour of another, drawn on its
// own. A material is shared by name, so every mesh of the open scenes whose
// material has that name takes the colour.
#include <vector>

#include "dressing/ColorCombiations.h"
#include "host/core/Behaviour.h"
#include "host/render/Material.h"

namespace snowroll {

class MaterialChanger : public Behaviour {
    SNOWROLL_BEHAVIOUR(MaterialChanger)
public:
    Material groundMaterial;
    Material wallsMaterial;
    std::vector<ColorCombiations> colors;

    void Start() override;

    // Gives every mesh of the open scenes that wears the material's name its colour.
    static void Recolour(const Material& material);
};

}  // namespace snowroll
