#pragma once
// A streak left behind a moving object. It lays new trail while `emitting`;
// Clear() wipes what was laid.
#include "host/core/Behaviour.h"

namespace snowroll {

class TrailRenderer : public Behaviour {
    SNOWROLL_BEHAVIOUR(TrailRenderer)
public:
    bool emitting = true;
    float time = 5;  // seconds a piece of trail lasts
    float width = 1;
    Color color{1, 1, 1, 0.8f};  // at the head; the trail fades out toward its tail

    void Clear() { ++clearCount_; }
    int clearCount() const { return clearCount_; }

private:
    int clearCount_ = 0;
};

}  // namespace snowroll
