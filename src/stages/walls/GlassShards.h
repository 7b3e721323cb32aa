#pragma once
// The look of a pane breaking: once its object is switched on, each direct
// child (a shard) flies off from the pane's middle, forward and up, tumbles,
// falls and fades out over `fadeTime`, then is switched off.
#include <vector>

#include "host/core/Behaviour.h"

namespace snowroll {

class GlassShards : public Behaviour {
    SNOWROLL_BEHAVIOUR(GlassShards)
public:
    // How fast the shards leave, along the track (+z) and outwards.
    float speed = 5;
    float fadeTime = 1.2f;
    float gravity = 12;

    void OnEnable() override;
    void Update() override;

private:
    struct Flight {
        Vector3 velocity{0};
        Vector3 spinAxis{1, 0, 0};
        float alpha = 1;
    };
    std::vector<Flight> flights_;
    float elapsed_ = 0;
};

}  // namespace snowroll
