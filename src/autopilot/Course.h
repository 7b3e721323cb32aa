#pragma once
// What the autopilot knows of the open level, read from its scene objects:
// the stages' floors and wander points, the player's connector on each gap
// (its mouth and what crossing it costs a ball), the glass panes, the
// obstacles and the finish. Read once the level is open; the panes' state
// (still standing or shattered) is read live.
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "stages/CompletionStageController.h"
#include "stages/walls/WallsController.h"

namespace snowroll::autopilot {

// A rectangle on the ground: x across, y along the track (world z).
struct Area {
    Vector2 min{0}, max{0};
    bool Contains(Vector2 p, float margin) const {
        return p.x > min.x - margin && p.x < max.x + margin && p.y > min.y - margin && p.y < max.y + margin;
    }
};

struct Stage {
    Area floor;
    std::vector<Vector2> points;
};

// The player's way across a gap.
struct Exit {
    Vector2 mouth{0};
    // The smallest ball that comes out of it with a ball left; 0 when crossing takes none.
    float ballNeeded = 0;
};

struct Pane {
    Ref<WallsController> wall;
    Area area;
    bool Standing() const;
    // The ball's size after running through it.
    float After(float size) const;
};

struct Course {
    std::vector<Stage> stages;
    // exits[i] leaves stages[i]; the last stage has none.
    std::vector<Exit> exits;
    std::vector<Pane> panes;
    std::vector<Area> obstacles;
    bool hasFinish = false;
    Vector2 finish{0};
    Ref<CompletionStageController> finishLine;

    // Reads the open scenes; empty (no stages) while no level is open.
    static Course Read();
    bool ready() const { return !stages.empty() && hasFinish; }
    // The stage under a ground point, or -1.
    int StageAt(Vector2 p) const;
};

inline Vector2 Ground(const Vector3& p) { return {p.x, p.z}; }

}  // namespace snowroll::autopilot
