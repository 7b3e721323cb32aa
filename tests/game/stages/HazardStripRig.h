/*
 * Lets one builder make strips of different classes by hiding the concrete types behind function
 * pointers. KindCase turns six classes into a HazardKindCase, and kHazardKinds holds one each for
 * lava, water and stairs. BuildPlayerStrip and BuildRivalStrip pass its functions to
 * BuildStripRig, which adds the connector first, then the first-patch trigger and the tiles that
 * point to it, and wakes the strip at the end. The StripRig they return gives tests the parts and
 * the state of each tile.
 */
#pragma once
// A hazard strip built in code the way a level holds one: the connector with
// its SnowPatch reference (the second child sets the walking line), the
// first-patch trigger's box spanning the strip along +z with the wall's mesh
// switched off, and the row of patch tiles, each a trigger box with its mesh
// switched off. The same builder serves the player's classes and a rival's
// copies, for each of the three kinds.
#include <functional>
#include <ostream>
#include <vector>

#include "host/core/GameObject.h"
#include "host/physics/Collider.h"
#include "host/render/MeshRenderer.h"
#include "stages/hazards/LavaStrip.h"
#include "stages/hazards/StairStrip.h"
#include "stages/hazards/WaterStrip.h"

namespace snowroll::test {

struct StripPlan {
    float lineX = 0;  // the walking line, also the middle of the strip
    float entryZ = 5;
    int patches = 5;
    float patchLength = 2;
    float width = 3;
    float height = 2.5f;
    // With the defaults 5 + 5 × 2 gives 15, the end of the last tile.
    float farZ() const { return entryZ + static_cast<float>(patches) * patchLength; }
};

// The classes of one kind, for the player and for a rival.
struct HazardKindCase {
    const char* name;
    HazardKind kind;
    // The signatures use the base types, so cases of different kinds share one struct and can sit
    // in one array.
    HazardConnectorController& (*connector)(GameObject&);
    void (*firstPatch)(GameObject&, HazardConnectorController&);
    void (*patch)(GameObject&, HazardConnectorController&);
    AI_HazardConnectorController& (*rivalConnector)(GameObject&);
    void (*rivalFirstPatch)(GameObject&, AI_HazardConnectorController&);
    void (*rivalPatch)(GameObject&, AI_HazardConnectorController&);
};

inline void PrintTo(const HazardKindCase& kind, std::ostream* os) { *os << kind.name; }

// The arguments go player connector, first patch, patch, then the same three for a rival. The
// lambdas capture nothing, which is what lets them become plain function pointers.
template <class C, class F, class P, class RC, class RF, class RP>
HazardKindCase KindCase(const char* name, HazardKind kind) {
    // Each cast back to the concrete connector holds only if that connector came from the same
    // case, so never mix the functions of two kinds.
    return {
        name,
        kind,
        [](GameObject& o) -> HazardConnectorController& { return o.AddComponent<C>(); },
        [](GameObject& o, HazardConnectorController& c) { o.AddComponent<F>().mainConnector = &static_cast<C&>(c); },
        [](GameObject& o, HazardConnectorController& c) { o.AddComponent<P>().mainConnector = &static_cast<C&>(c); },
        [](GameObject& o) -> AI_HazardConnectorController& { return o.AddComponent<RC>(); },
        [](GameObject& o, AI_HazardConnectorController& c) {
            auto& trigger = o.AddComponent<RF>();
            trigger.mainConnector = &static_cast<RC&>(c);
            // Copies the Type from the connector, which must therefore have its own Type set
            // before the trigger is added.
            static_cast<AI_HazardFirstPatchTrigger&>(trigger).Type = c.Type;
        },
        [](GameObject& o, AI_HazardConnectorController& c) {
            o.AddComponent<RP>().mainConnector = &static_cast<RC&>(c);
        },
    };
}

inline const HazardKindCase kHazardKinds[] = {
    KindCase<LavaConnectorController, LavaFirstPatchTrigger, LavaPatchTrigger, AI_LavaConnectorController,
             AI_LavaFirstPatchTrigger, AI_LavaPatchTrigger>("Lava", HazardKind::Lava),
    KindCase<WaterConnectorController, WaterFirstPatchTrigger, WaterPatchTrigger, AI_WaterConnectorController,
             AI_WaterFirstPatchTrigger, AI_WaterPatchTrigger>("Water", HazardKind::Water),
    KindCase<StairConnectorController, StairFirstPatchTrigger, StairPatchTrigger, AI_StairConnectorController,
             AI_StairFirstPatchTrigger, AI_StairPatchTrigger>("Stairs", HazardKind::Stairs),
};

template <class Connector, class Patch>
struct StripRig {
    // The parts are created through GameObject::Create, and these plain pointers do not keep them
    // alive.
    Connector* connector = nullptr;
    BoxCollider* volume = nullptr;
    MeshRenderer* wall = nullptr;
    std::vector<GameObject*> patches;
    StripPlan plan;

    // Finds the trigger by the base Patch type. The index must lie in 0 to patches - 1, counted
    // from the entry.
    bool Triggered(int i) const { return patches[static_cast<size_t>(i)]->GetComponent<Patch>()->triggered(); }
    bool Lit(int i) const { return patches[static_cast<size_t>(i)]->GetComponent<MeshRenderer>()->enabled(); }
    std::vector<bool> TriggeredRow() const {
        std::vector<bool> row;
        for (int i = 0; i < plan.patches; ++i) row.push_back(Triggered(i));
        return row;
    }
    std::vector<bool> LitRow() const {
        std::vector<bool> row;
        for (int i = 0; i < plan.patches; ++i) row.push_back(Lit(i));
        return row;
    }
};

template <class Connector, class Patch>
StripRig<Connector, Patch> BuildStripRig(const StripPlan& plan,
                                         const std::function<Connector&(GameObject&)>& addConnector,
                                         const std::function<void(GameObject&, Connector&)>& addFirstPatch,
                                         const std::function<void(GameObject&, Connector&)>& addPatch) {
    StripRig<Connector, Patch> rig;
    rig.plan = plan;
    GameObject& strip = GameObject::Create("Strip");
    // Every field is set before the objects wake, as a scene's would be.
    strip.SetActive(false);

    GameObject& reference = GameObject::Create("SnowPatch", &strip);
    // Child order matters: were Line created first, the walking line would move to lineX - 1.
    GameObject::Create("Left", &reference).transform().SetPosition({plan.lineX - 1, 0, plan.entryZ});
    GameObject::Create("Line", &reference).transform().SetPosition({plan.lineX, 0, plan.entryZ});

    GameObject& controller = GameObject::Create("Connector", &strip);
    // Added before the triggers because their functions take the connector.
    rig.connector = &addConnector(controller);
    rig.connector->SnowPatch = &reference;

    const float length = plan.farZ() - plan.entryZ;
    GameObject& first = GameObject::Create("FirstPatch", &strip);
    // Centred on the row: by default z is 5 + 10 / 2 = 10 with length 10, so the box runs from 5
    // to 15. Half the height lifts its bottom to y = 0.
    first.transform().SetPosition({plan.lineX, plan.height / 2, plan.entryZ + length / 2});
    rig.volume = &first.AddComponent<BoxCollider>();
    rig.volume->isTrigger = true;
    rig.volume->size = {plan.width, plan.height, length};
    rig.wall = &first.AddComponent<MeshRenderer>();
    rig.wall->size = rig.volume->size;
    rig.wall->SetEnabled(false);
    addFirstPatch(first, *rig.connector);

    GameObject& row = GameObject::Create("Patches", &strip);
    for (int i = 0; i < plan.patches; ++i) {
        GameObject& patch = GameObject::Create("Patch" + std::to_string(i), &row);
        // Tile centres fall half a length in: 6, 8, 10, 12 and 14 by default, so the boxes touch
        // and together fill the first-patch volume.
        const float z = plan.entryZ + (static_cast<float>(i) + 0.5f) * plan.patchLength;
        patch.transform().SetPosition({plan.lineX, plan.height / 2, z});
        auto& box = patch.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {plan.width, plan.height, plan.patchLength};
        auto& mesh = patch.AddComponent<MeshRenderer>();
        mesh.size = {plan.width, 0.1f, plan.patchLength};
        mesh.SetEnabled(false);
        addPatch(patch, *rig.connector);
        rig.patches.push_back(&patch);
    }
    strip.SetActive(true);
    return rig;
}

using PlayerStrip = StripRig<HazardConnectorController, HazardPatchTrigger>;
using RivalStrip = StripRig<AI_HazardConnectorController, AI_HazardPatchTrigger>;

inline PlayerStrip BuildPlayerStrip(const HazardKindCase& kind, const StripPlan& plan = {}) {
    // The template arguments are written out because std::function parameters cannot be deduced
    // from function pointers.
    return BuildStripRig<HazardConnectorController, HazardPatchTrigger>(plan, kind.connector, kind.firstPatch,
                                                                        kind.patch);
}

inline RivalStrip BuildRivalStrip(const HazardKindCase& kind, AI_Type type, const StripPlan& plan = {},
                                  bool noStageAhead = false) {
    return BuildStripRig<AI_HazardConnectorController, AI_HazardPatchTrigger>(
        plan,
        [&](GameObject& o) -> AI_HazardConnectorController& {
            // Type and noStageAhead are set inside this function, since BuildStripRig calls it
            // before adding the first-patch trigger, which copies the Type.
            AI_HazardConnectorController& c = kind.rivalConnector(o);
            c.Type = type;
            c.noStageAhead = noStageAhead;
            return c;
        },
        kind.rivalFirstPatch, kind.rivalPatch);
}

}  // namespace snowroll::test
