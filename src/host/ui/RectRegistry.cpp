/*
 * Each listed rectangle stores its own index, so removal needs no search: the last entry moves
 * into the gap.
 */
#include "host/ui/RectRegistry.h"

#include "host/ui/RectTransform.h"

namespace snowroll {

void RectRegistry::Add(RectTransform& rect) {
    rect.registryIndex_ = rects_.size();
    rects_.push_back(&rect);
}

void RectRegistry::Remove(RectTransform& rect) {
    const size_t i = rect.registryIndex_;
    if (i >= rects_.size() || rects_[i] != &rect) return;
    rects_[i] = rects_.back();
    // When `rect` is itself the last entry this writes its own index, so the reset below has to
    // come afterwards.
    rects_[i]->registryIndex_ = i;
    rects_.pop_back();
    rect.registryIndex_ = RectTransform::kNotRegistered;
}

}  // namespace snowroll
