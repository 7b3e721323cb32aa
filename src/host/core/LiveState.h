#pragma once
// State that belongs to one live component rather than to its definition: its
// place in the world, its record in the physics world, what its last move
// found. A copy starts with an empty state, so the rest of a component can be
// copied plainly (a field added later included), and the copy gets its own
// state when it comes to life.
namespace snowroll {

template <typename T>
class LiveState {
public:
    LiveState() = default;
    LiveState(const LiveState&) {}
    // The target keeps its own state: that is what the world knows it by.
    LiveState& operator=(const LiveState&) { return *this; }

    T& get() { return value_; }
    const T& get() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

}  // namespace snowroll
