/*
 * Derives world placement from local values up the parent chain and keeps the results, marked by
 * bits in cached_. Getters fill the cache on demand, asking the parent first. Setters change local
 * values and then call NoteMoved, which clears the cache here and below and reports the move to
 * the world. A change to a local field without that call would leave old world values in use.
 */
#include "host/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "host/core/GameObject.h"
#include "host/core/WorldInternal.h"

namespace snowroll {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (cached_ & kMatrix) return matrix_;
    // Read right to left: a point is scaled, then rotated, then moved.
    const glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(glm::mat4(1), localScale_);
    const Transform* p = parent();
    // Asking the parent makes it keep its matrix as well. DropWorldCache relies on this when it
    // stops at a transform that keeps nothing.
    matrix_ = p ? p->localToWorldMatrix() * m : m;
    cached_ |= kMatrix;
    return matrix_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    if (cached_ & kInverse) return inverse_;
    // Also fills the matrix here and above, so a kept inverse never sits under a parent with an
    // empty cache.
    inverse_ = glm::inverse(localToWorldMatrix());
    cached_ |= kInverse;
    return inverse_;
}

void Transform::DropSubtreeCache() const {
    cached_ = 0;
    // Children that keep nothing end the walk at once, so repeated moves without reads in between
    // stay cheap.
    for (const auto& child : owner_->children()) child->transform().DropWorldCache();
}

Vector3 Transform::position() const {
    if (const Transform* p = parent()) return p->TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    if (const Transform* parentTransform = parent())
        localPosition_ = parentTransform->InverseTransformPoint(p);
    else
        localPosition_ = p;
    NoteMoved();
}

Quaternion Transform::rotation() const {
    if (cached_ & kRotation) return rotation_;
    const Transform* p = parent();
    rotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
    cached_ |= kRotation;
    return rotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's is undone on the left. Under a parent
    // yawed 30 degrees, a wanted yaw of 90 stores 60.
    if (const Transform* p = parent())
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * q);
    else
        localRotation_ = glm::normalize(q);
    NoteMoved();
}

Vector3 Transform::lossyScale() const {
    if (cached_ & kScale) return lossyScale_;
    const Transform* p = parent();
    // Multiplied axis by axis: a parent of (2, 1, 1) and a local (3, 1, 1) give (6, 1, 1).
    lossyScale_ = p ? p->lossyScale() * localScale_ : localScale_;
    cached_ |= kScale;
    return lossyScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * glm::vec4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * glm::vec4(world, 1));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 direction = worldPoint - position();
    // A point this close gives no usable direction, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(math::LookRotation(direction, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees) { RotateBy(math::Euler(eulerDegrees)); }

void Transform::RotateBy(const Quaternion& turn) {
    // Multiplying on the right turns about the object's own axes; normalizing stops rounding from
    // building up over many turns.
    localRotation_ = glm::normalize(localRotation_ * turn);
    NoteMoved();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // World values must be read before AttachTo, since afterwards they would be derived from the
    // new parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    owner_->AttachTo(newParent ? &newParent->gameObject() : nullptr);
    if (!worldPositionStays) return;
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3(1);
    // Divides out the new parent's scale: a world scale of 6 under a parent of 2 stores 3. A zero
    // parent axis cannot be divided out, so the world value is stored unchanged.
    localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    NoteMoved();
}

void Transform::NoteMoved() {
    DropWorldCache();
    // The flag keeps a transform from being listed twice. The cache is dropped regardless, because
    // world values may have been read again since the last move.
    if (!movedNoted_) WorldLifecycle::NoteMoved(*this);
}

}  // namespace snowroll
