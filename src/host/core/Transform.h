#pragma once
// Placement of an object: local position, rotation and scale relative to its
// parent. World values are derived from the parent chain when asked for and
// kept until this transform or one above it moves or changes parent.
#include <cstdint>

#include "host/core/Math.h"
#include "host/core/Object.h"

namespace snowroll {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    // Copies placement only (used when an object is cloned).
    void CopyPlacementFrom(const Transform& other) {
        localPosition_ = other.localPosition_;
        localRotation_ = other.localRotation_;
        localScale_ = other.localScale_;
        NoteMoved();
    }

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        NoteMoved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = glm::normalize(q);
        NoteMoved();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        NoteMoved();
    }
    Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        localRotation_ = math::Euler(degrees);
        NoteMoved();
    }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    // The scale as seen from the world (rotation and skew ignored).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * math::Forward(); }
    Vector3 right() const { return rotation() * math::Right(); }
    Vector3 up() const { return rotation() * math::Up(); }

    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = math::Up());
    void Translate(const Vector3& worldOffset) { SetPosition(position() + worldOffset); }
    void Rotate(const Vector3& eulerDegrees);  // in local space
    // The same by a turn worked out beforehand (math::Euler of the angles).
    void RotateBy(const Quaternion& turn);

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    // Moves the object under a new parent (or to the root when null), keeping its
    // world placement unless told otherwise.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    // Tells the world, once until it next hands out its list, that this
    // transform's placement or parent changed (see WorldLifecycle::TakeMovedTransforms).
    void NoteMoved();
    // Forgets the world values kept for this transform and everything under it
    // (its placement or its parent changed).
    void DropWorldCache() const {
        if (cached_ != 0) DropSubtreeCache();
    }

private:
    friend class WorldLifecycle;
    // The world values kept, one bit each. A transform keeps one only while
    // its parent keeps the same, so a transform that keeps none has nothing
    // kept under it either.
    enum : uint8_t { kMatrix = 1, kInverse = 2, kRotation = 4, kScale = 8 };
    void DropSubtreeCache() const;

    bool movedNoted_ = false;  // on the world's list of moved transforms
    mutable uint8_t cached_ = 0;
    mutable glm::mat4 matrix_{1};
    mutable glm::mat4 inverse_{1};
    mutable Quaternion rotation_{1, 0, 0, 0};
    mutable Vector3 lossyScale_{1, 1, 1};
    GameObject* owner_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace snowroll
