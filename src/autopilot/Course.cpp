/*
 * Builds a ground-plane picture of the level by searching the objects under the world's roots.
 * Course::Read gathers the stages first, because wander points are assigned through StageAt and
 * exits are matched to the gaps between neighbouring stages; panes, obstacles and the finish come
 * from separate searches. Areas and points are copied once, while Pane keeps a reference to its
 * wall and asks it again at each call.
 */
#include "autopilot/Course.h"

#include <algorithm>
#include <cmath>

#include "host/core/World.h"
#include "host/physics/Collider.h"
#include "rivals/AIEnvironmentData.h"
#include "stages/CompletionStageController.h"
#include "stages/TrolleyConnectorController.h"
#include "stages/hazards/HazardStrip.h"
#include "stages/obstacles/ObstacleController.h"

namespace snowroll::autopilot {
namespace {

// What a crossing keeps back beyond the strict minimum, for the sizes read at a frame's end.
constexpr float kBallMargin = 0.5f;

// Drops the height: world z becomes the area's y.
Area AreaOf(const Collider& collider) {
    const Bounds b = collider.bounds();
    return {{b.min().x, b.min().z}, {b.max().x, b.max().z}};
}

// Needs an open world, as World::Current() is used unchecked; Read tests it before any search
// runs.
template <typename T>
std::vector<T*> Everywhere() {
    std::vector<T*> out;
    for (GameObject* root : World::Current()->Roots())
        for (T* found : root->GetComponentsInChildren<T>()) out.push_back(found);
    return out;
}

void ReadStages(Course& course) {
    for (GameObject* root : World::Current()->Roots()) {
        if (root->name() != "Stages") continue;
        for (int i = 0; i < root->childCount(); ++i) {
            GameObject* floor = root->GetChild(i)->FindChild("Floor");
            const Collider* box = floor ? floor->GetComponent<Collider>() : nullptr;
            if (box) course.stages.push_back({AreaOf(*box), {}});
        }
    }
    // Ordered by near edge so that stages i and i + 1 are neighbours, which ReadExits relies on.
    std::sort(course.stages.begin(), course.stages.end(),
              [](const Stage& a, const Stage& b) { return a.floor.min.y < b.floor.min.y; });
    const AIEnvironmentData* data = AIEnvironmentData::Instance;
    if (!data) return;
    for (const Data& record : data->EnvironmentData) {
        const GameObject* points = record.Points.Get();
        if (!points) continue;
        for (int k = 0; k < points->childCount(); ++k) {
            const Vector2 p = Ground(points->GetChild(k)->transform().position());
            const int stage = course.StageAt(p);
            // A point over no floor is dropped, and one exactly on a floor's edge counts as
            // outside.
            if (stage >= 0) course.stages[static_cast<size_t>(stage)].points.push_back(p);
        }
    }
}

void ReadExits(Course& course) {
    // Three stages give two exits. The test for zero keeps the unsigned subtraction from wrapping.
    course.exits.assign(course.stages.size() > 0 ? course.stages.size() - 1 : 0, Exit{});
    const float mitigation = AIEnvironmentData::Instance ? AIEnvironmentData::Instance->MitigationFactor : 0.5f;
    auto place = [&](Vector2 mouth, float ballNeeded) {
        for (size_t i = 0; i + 1 < course.stages.size(); ++i) {
            // The mouth may lie up to 1 unit inside the stage it leaves: with a floor ending at 20
            // and the next starting at 30, 19 to 30 fits. A gap with no match keeps a zero Exit.
            if (mouth.y < course.stages[i].floor.max.y - 1 || mouth.y > course.stages[i + 1].floor.min.y) continue;
            course.exits[i] = {mouth, ballNeeded};
        }
    };
    for (HazardConnectorController* strip : Everywhere<HazardConnectorController>()) {
        const int patches = strip->SnowPatch ? strip->SnowPatch->childCount() : 0;
        // A ball worn to 1 or less breaks: it has to stay above 1 until the last toll.
        const float toll = static_cast<float>(std::max(patches - 1, 0)) * mitigation * 0.2f;
        // With 6 patches and a factor of 0.5 the toll is 5 * 0.5 * 0.2 = 0.5, so the ball needs 1
        // + 0.5 + 0.5 = 2. With no patches it needs 1.5.
        place(Ground(strip->transform().position()), 1 + toll + kBallMargin);
    }
    // Placed after the strips, so a lift on the same gap replaces the strip's exit.
    for (TrolleyConnectorController* lift : Everywhere<TrolleyConnectorController>())
        place(Ground(lift->transform().position()), 0);
}

}  // namespace

// A pane counts as standing while its collider is enabled; a wall that is gone counts as down.
bool Pane::Standing() const {
    const WallsController* pane = wall.Get();
    const Collider* volume = pane ? pane->GetComponent<Collider>() : nullptr;
    return volume && volume->enabled();
}

float Pane::After(float size) const {
    const WallsController* pane = wall.Get();
    if (!pane) return size;
    const ArithmeticWall& rule = *pane;
    float after = size;
    if (rule.Type == CalculationMode::Addition) after += rule.Factor;
    if (rule.Type == CalculationMode::Subtraction) after -= rule.Factor;
    // Limits the result at both ends: 3.5 plus 1 gives 4, and 1 minus 2 gives 0.3. Other
    // calculation types pass through here with the size otherwise unchanged.
    return math::Clamp(after, 0.3f, 4.0f);
}

Course Course::Read() {
    Course course;
    if (!World::Current()) return course;
    ReadStages(course);
    // Without stages the course stays not ready(), which makes the autopilot read again later.
    if (course.stages.empty()) return course;
    ReadExits(course);
    for (WallsController* wall : Everywhere<WallsController>())
        if (const Collider* volume = wall->GetComponent<Collider>()) course.panes.push_back({wall, AreaOf(*volume)});
    for (ObstacleController* obstacle : Everywhere<ObstacleController>()) {
        // Only grinders and hammers are recorded; other obstacle types stay unknown to the pilot.
        if (obstacle->obstacleType != ObstacleType::Grinder && obstacle->obstacleType != ObstacleType::Hammer) continue;
        if (const Collider* volume = obstacle->GetComponent<Collider>()) course.obstacles.push_back(AreaOf(*volume));
    }
    const std::vector<CompletionStageController*> finishes = Everywhere<CompletionStageController>();
    if (!finishes.empty()) {
        course.hasFinish = true;
        course.finish = Ground(finishes.front()->transform().position());
        course.finishLine = finishes.front();
    }
    return course;
}

int Course::StageAt(Vector2 p) const {
    // Where floors overlap, the stage nearer the start wins.
    for (size_t i = 0; i < stages.size(); ++i)
        if (stages[i].floor.Contains(p, 0)) return static_cast<int>(i);
    return -1;
}

}  // namespace snowroll::autopilot
