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

    void Clear() { ++clearCount_; }
    int clearCount() const { return clearCount_; }

private:
    int clearCount_ = 0;
};

}  // namespace snowroll
