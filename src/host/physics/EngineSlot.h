#pragma once
// State that belongs to one live collider in the physics world: its record
// there, what its last move found. A copied component starts with an empty
// slot, so its other fields can be copied plainly (a field added later
// included), and the copy gets its own record when it joins the world.
namespace snowroll {

template <typename T>
class EngineSlot {
public:
    EngineSlot() = default;
    EngineSlot(const EngineSlot&) {}
    // The target keeps its own state: that is what the physics world knows it by.
    EngineSlot& operator=(const EngineSlot&) { return *this; }

    T& get() { return value_; }
    const T& get() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

}  // namespace snowroll
