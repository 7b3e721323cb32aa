/*
 * Drives one mark through its use: Reset switches it on, Update fades it frame by frame, and at
 * zero it is handed back to its pool and switched off.
 */
#include "player/FootPrintHandler.h"

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/render/MeshRenderer.h"
#include "player/FootPrintPoolManager.h"

namespace snowroll {

void FootPrintHandler::Apply() {
    MeshRenderer* mesh = GetComponent<MeshRenderer>();
    if (!mesh) {
        Log::Error("footprint {}: no mesh to fade", gameObject().name());
        return;
    }
    // The colour is read back first so that only its alpha changes and the stain's tint stays.
    Color c = mesh->material.GetColor("_Color");
    c.a = alpha;
    mesh->material.SetColor("_Color", c);
}

void FootPrintHandler::SetColor(const Color& color) {
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) mesh->material.SetColor("_Color", color);
}

void FootPrintHandler::Reset(float a) {
    gameObject().SetActive(true);
    alpha = a;
    Apply();
}

void FootPrintHandler::Update() {
    // A mark laid at opacity 0.5 is gone after 4 s.
    alpha = math::Clamp01(alpha - 0.125f * Time::deltaTime());
    Apply();
    if (alpha > 0) return;
    if (FootPrintPoolManager* pools = FootPrintPoolManager::Instance) {
        if (gameObject().CompareTag("LeftFootPrint"))
            pools->SetLeftFoot(*this);
        else if (gameObject().CompareTag("RightFootPrint"))
            pools->SetRightFoot(*this);
    }
    // Happens even without a pool or a known tag. It also stops this Update, so the mark is given
    // back once per use.
    gameObject().SetActive(false);
}

SNOWROLL_REGISTER(FootPrintHandler, {SNOWROLL_FIELD(FootPrintHandler, alpha)}, {})

}  // namespace snowroll
