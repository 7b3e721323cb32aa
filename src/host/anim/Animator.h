#pragma once
// The animation controller of a character: named bool and integer parameters,
// layer weights and a playback speed. Layer 0 is the base layer and always
// weighs 1; the other layers start at 0. Unset parameters read false / 0.
// Once a frame, after the frame updates, the inverse-kinematics pass runs the
// handlers added to it; only during that pass may the spine bone be set, and
// what they set holds until the next pass.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Behaviour.h"

namespace snowroll {

class Animator : public Behaviour {
    SNOWROLL_BEHAVIOUR(Animator)
public:
    float speed = 1;
    int layerCount = 2;

    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;
    void SetInteger(std::string_view parameter, int value);
    int GetInteger(std::string_view parameter) const;

    // Weights are clamped to [0, 1]; a layer outside [0, layerCount) is an error in the log.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // The inverse-kinematics pass. A handler belongs to a behaviour and is
    // dropped when that behaviour is gone; it is told the layer (0).
    using IKHandler = std::function<void(int layer)>;
    void AddIKHandler(Behaviour& owner, IKHandler handler);
    void LateUpdate() override;
    // The spine's local rotation as the pass left it; none: the pose's own.
    void SetSpineLocalRotation(const Quaternion& rotation);
    std::optional<Quaternion> spineLocalRotation() const { return spine_; }

private:
    bool IsLayer(int layer) const;

    struct IKEntry {
        Ref<Behaviour> owner;
        IKHandler handler;
    };
    std::vector<IKEntry> ikHandlers_;
    bool inIKPass_ = false;
    std::optional<Quaternion> spine_;

    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> integers_;
    std::map<int, float> layerWeights_;
};

}  // namespace snowroll
