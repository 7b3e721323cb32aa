/*
 * Slides the mesh's main texture a little each frame, scaled by frame time so the flow's speed
 * doesn't depend on the frame rate.
 */
#include "demo/SandboxFlow.h"

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/render/MeshRenderer.h"

namespace snowroll {

SNOWROLL_REGISTER(SandboxFlow, {SNOWROLL_FIELD(SandboxFlow, velocity)}, {})

void SandboxFlow::Update() {
    auto* mesh = GetComponent<MeshRenderer>();
    if (!mesh) return;
    mesh->material.SetTextureOffset("_MainTex",
                                    mesh->material.GetTextureOffset("_MainTex") + velocity * Time::deltaTime());
}

}  // namespace snowroll
