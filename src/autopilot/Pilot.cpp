#include "autopilot/Pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace snowroll::autopilot {
namespace {

// How far before a mouth or a pane the racer is lined up, and how near counts as there.
constexpr float kLineUp = 6;
constexpr float kThere = 0.8f;
// Bigger rivals nearer than this push the way aside.
constexpr float kRivalReach = 7;
// Held up this long, the pilot stops walking round things.
constexpr float kStuckSeconds = 1;

Vector2 Toward(Vector2 from, Vector2 to) {
    const Vector2 d = to - from;
    const float length = glm::length(d);
    return length > 1e-4f ? d / length : Vector2(0);
}

// The ball rolls ahead of the racer and grows with its size: what it needs to pass clear of something.
float Clearance(float ball) { return 0.5f * ball + 1.8f; }

bool SegmentMeets(Vector2 a, Vector2 b, const Area& area, float margin) {
    const float length = glm::length(b - a);
    const int steps = std::max(1, static_cast<int>(length / 0.5f));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (area.Contains(a + (b - a) * t, margin)) return true;
    }
    return false;
}

bool Blocked(const Course& course, Vector2 p, float margin) {
    for (const Area& obstacle : course.obstacles)
        if (obstacle.Contains(p, margin)) return true;
    return false;
}

}  // namespace

Vector2 Pilot::Steer(const Course& course, const Situation& now) {
    if (!course.ready()) return Vector2(0);
    // Connectors and the lanes between stages lead one way.
    if (now.onConnector) return {0, 1};
    const int stage = course.StageAt(now.at);
    if (stage < 0) return {0, 1};
    const size_t s = static_cast<size_t>(stage);
    const Stage& here = course.stages[s];

    // The next pane group ahead on this stage, before its exit.
    const float exitZ = s < course.exits.size() ? course.exits[s].mouth.y : course.finish.y;
    const Pane* nearest = nullptr;
    for (const Pane& pane : course.panes) {
        if (!pane.Standing() || pane.area.max.y < now.at.y - 0.5f || pane.area.min.y > exitZ) continue;
        if (!here.floor.Contains({(pane.area.min.x + pane.area.max.x) / 2, pane.area.min.y}, 0)) continue;
        if (!nearest || pane.area.min.y < nearest->area.min.y) nearest = &pane;
    }
    if (nearest) {
        // Of the panes beside it, the one that leaves the biggest ball, if it leaves a bigger one.
        const Pane* best = nullptr;
        for (const Pane& pane : course.panes) {
            if (!pane.Standing() || std::fabs(pane.area.min.y - nearest->area.min.y) > 1) continue;
            if (!best || pane.After(now.ball) > best->After(now.ball)) best = &pane;
        }
        if (best && best->After(now.ball) > now.ball + 0.01f) {
            const float x = (best->area.min.x + best->area.max.x) / 2;
            const Vector2 lineUp{x, best->area.min.y - kLineUp};
            if (now.at.y < lineUp.y - kThere || std::fabs(now.at.x - x) > kThere * 2)
                return AwayFromBiggerRivals(now, Around(course, here, now, lineUp, best));
            return Toward(now.at, {x, best->area.max.y + 2});
        }
    }
    if (s + 1 >= course.stages.size()) {
        const Vector2 line{math::Clamp(now.at.x, course.finish.x - 4, course.finish.x + 4), course.finish.y + 2};
        return AwayFromBiggerRivals(now, Around(course, here, now, line, nullptr));
    }
    return ToExit(course, s, now);
}

Vector2 Pilot::ToExit(const Course& course, size_t stage, const Situation& now) {
    const Exit& exit = course.exits[stage];
    const Stage& here = course.stages[stage];
    const bool strip = exit.ballNeeded > 0;
    const float wanted = strip ? std::max(exit.ballNeeded, kGrownBall) : 0.0f;
    if (growingOn_ == static_cast<int>(stage) && now.ball >= wanted) growingOn_ = -1;
    if (strip && now.ball < exit.ballNeeded) growingOn_ = static_cast<int>(stage);
    if (growingOn_ == static_cast<int>(stage) && linedUpOn_ != static_cast<int>(stage)) return Grow(course, stage, now);

    // Lined up as far before the mouth as the obstacles leave room for.
    Vector2 lineUp{exit.mouth.x, exit.mouth.y - kLineUp};
    while (lineUp.y < exit.mouth.y - 2.5f && Blocked(course, lineUp, Clearance(now.ball))) lineUp.y += 0.5f;
    if (linedUpOn_ != static_cast<int>(stage)) {
        if (glm::length(now.at - lineUp) < kThere) {
            linedUpOn_ = static_cast<int>(stage);
        } else {
            return AwayFromBiggerRivals(now, Around(course, here, now, lineUp, nullptr));
        }
    }
    // Into the lane, straight, drifting onto its line.
    const Vector2 way{(exit.mouth.x - now.at.x) * 0.6f, 1};
    return glm::normalize(way);
}

Vector2 Pilot::Grow(const Course& course, size_t stage, const Situation& now) {
    // Back and forth across the stage a little before the mouth: the ball grows with the way walked.
    const Stage& here = course.stages[stage];
    const float margin = Clearance(now.ball) + 1;
    const float left = here.floor.min.x + margin, right = here.floor.max.x - margin;
    if (now.at.x > right - kThere) growSide_ = -1;
    if (now.at.x < left + kThere) growSide_ = 1;
    // The nearest row before the mouth with nothing across it.
    const float lowest = here.floor.min.y + margin;
    float z = std::max(course.exits[stage].mouth.y - kLineUp - 4, lowest);
    auto rowFree = [&](float row) {
        for (const Area& obstacle : course.obstacles)
            if (SegmentMeets({left, row}, {right, row}, obstacle, Clearance(now.ball))) return false;
        return true;
    };
    while (z > lowest && !rowFree(z)) z -= 1;
    const Vector2 target{growSide_ > 0 ? right : left, z};
    return AwayFromBiggerRivals(now, Around(course, here, now, target, nullptr));
}

Vector2 Pilot::Around(const Course& course, const Stage& stage, const Situation& now, Vector2 target,
                      const Pane* through) const {
    // Held up (by a gate, a post, another racer) for a while: straight at the target.
    if (now.stuckSeconds > kStuckSeconds) return Toward(now.at, target);
    const float margin = Clearance(now.ball);
    std::vector<const Area*> blockers;
    for (const Area& obstacle : course.obstacles) blockers.push_back(&obstacle);
    for (const Pane& pane : course.panes)
        if (&pane != through && pane.Standing() && !(through && pane.wall == through->wall))
            blockers.push_back(&pane.area);

    const Area* first = nullptr;
    float firstDistance = std::numeric_limits<float>::max();
    for (const Area* area : blockers) {
        // A target close behind a blocker is walked to straight once the blocker is passed.
        if (area->Contains(target, 0) || (area->Contains(target, margin) && now.at.y > area->max.y)) continue;
        if (!SegmentMeets(now.at, target, *area, margin)) continue;
        const Vector2 centre = (area->min + area->max) * 0.5f;
        const float d = glm::length(centre - now.at);
        if (d < firstDistance) firstDistance = d, first = area;
    }
    if (!first) return Toward(now.at, target);
    // Blockers with no room for the ball between them are walked round as one.
    Area round = *first;
    for (bool grown = true; grown;) {
        grown = false;
        for (const Area* area : blockers) {
            const bool touching = area->min.x < round.max.x + 2 * margin && area->max.x > round.min.x - 2 * margin &&
                                  area->min.y < round.max.y + margin && area->max.y > round.min.y - margin;
            const bool inside = area->min.x >= round.min.x && area->max.x <= round.max.x &&
                                area->min.y >= round.min.y && area->max.y <= round.max.y;
            if (!touching || inside) continue;
            round.min = glm::min(round.min, area->min);
            round.max = glm::max(round.max, area->max);
            grown = true;
        }
    }
    first = &round;

    // Round the side with room that is nearer the way.
    const float leftX = first->min.x - margin - 0.5f, rightX = first->max.x + margin + 0.5f;
    const bool leftFits = leftX > stage.floor.min.x + margin, rightFits = rightX < stage.floor.max.x - margin;
    if (!leftFits && !rightFits) return Toward(now.at, target);
    const float middle = (now.at.x + target.x) / 2;
    float side = leftFits ? leftX : rightX;
    if (leftFits && rightFits) side = std::fabs(leftX - middle) < std::fabs(rightX - middle) ? leftX : rightX;
    const bool before = now.at.y < first->min.y;
    if (before && std::fabs(now.at.x - side) > kThere) return Toward(now.at, {side, first->min.y - margin});
    return Toward(now.at, {side, before ? first->max.y + margin : now.at.y + 1});
}

Vector2 Pilot::AwayFromBiggerRivals(const Situation& now, Vector2 way) const {
    Vector2 push{0};
    for (const Rival& rival : now.rivals) {
        // A contest is lost unless our ball is the bigger one.
        if (rival.ball < now.ball) continue;
        const Vector2 off = now.at - rival.at;
        const float d = glm::length(off);
        if (d < 1e-3f || d > kRivalReach) continue;
        push += off / d * ((kRivalReach - d) / kRivalReach) * 2.0f;
    }
    const Vector2 total = way + push;
    const float length = glm::length(total);
    return length > 1e-3f ? total / length : way;
}

}  // namespace snowroll::autopilot
