/*
 * Picks two colours at random, stores them in its own two materials, then pushes each onto the
 * meshes through Recolour, which walks every root of the current world and matches materials by
 * name.
 */
#include "dressing/MaterialChanger.h"

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/core/World.h"
#include "host/render/MeshRenderer.h"

namespace snowroll {

void MaterialChanger::Start() {
    if (colors.empty()) {
        Log::Error("MaterialChanger on {}: no colour pairs to choose from", name());
        return;
    }
    const int count = static_cast<int>(colors.size());
    // The colours go into the fields first because Recolour reads both the name to match and the
    // colour to apply from the material it is given.
    wallsMaterial.color = colors[static_cast<size_t>(Random::Range(0, count))].wall;
    groundMaterial.color = colors[static_cast<size_t>(Random::Range(0, count))].ground;
    Recolour(wallsMaterial);
    Recolour(groundMaterial);
}

void MaterialChanger::Recolour(const Material& material) {
    World* world = World::Current();
    if (!world) return;
    for (GameObject* root : world->Roots())
        for (MeshRenderer* mesh : root->GetComponentsInChildren<MeshRenderer>(true))
            if (mesh->material.name == material.name) mesh->material.color = material.color;
}

SNOWROLL_REGISTER(MaterialChanger,
                  {SNOWROLL_FIELD(MaterialChanger, groundMaterial), SNOWROLL_FIELD(MaterialChanger, wallsMaterial),
                   SNOWROLL_FIELD(MaterialChanger, colors)},
                  {})

}  // namespace snowroll
