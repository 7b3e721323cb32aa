#pragma once
// The layout rectangle of an interface element, relative to its parent's:
// anchors as fractions of the parent (0..1, origin at the bottom left), the
// position of the pivot from the anchors in reference pixels, and the size
// beyond the anchored area.
#include <cstddef>

#include "host/core/Behaviour.h"
#include "host/core/Math.h"

namespace snowroll {

class RectTransform : public Behaviour {
    SNOWROLL_BEHAVIOUR(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // Awake, it is on its world's list of rectangles until it is destroyed.
    void Awake() override;
    void OnDestroy() override;

private:
    friend class RectRegistry;
    static constexpr size_t kNotRegistered = static_cast<size_t>(-1);
    size_t registryIndex_ = kNotRegistered;
};

}  // namespace snowroll
