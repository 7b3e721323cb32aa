/*
 * Adds a twentieth of each frame's time to the x offset and writes the offset to the mesh's main
 * texture, if a mesh is set.
 */
#include "dressing/WaterEffect.h"

#include "host/core/World.h"
#include "host/render/MeshRenderer.h"

namespace snowroll {

void WaterEffect::Update() {
    Tilling.x += Time::deltaTime() / 20;
    if (MeshRenderer* water = WaterMesh.Get()) water->material.SetTextureOffset("_MainTex", Tilling);
}

SNOWROLL_REGISTER(WaterEffect, {SNOWROLL_FIELD(WaterEffect, WaterMesh), SNOWROLL_FIELD(WaterEffect, Tilling)}, {})

}  // namespace snowroll
