/*
 * Keeps one list of enabled cameras for the whole program. OnEnable and OnDisable maintain it, and
 * main() searches it afresh on each call.
 */
#include "host/render/Camera.h"

#include <algorithm>
#include <vector>

namespace snowroll {

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& EnabledCameras() {
    // Raw pointers, not owned: OnDisable must run before a camera is destroyed, or main() would
    // read a dangling one.
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::main() {
    const auto& cameras = EnabledCameras();
    for (Camera* camera : cameras)
        if (camera->CompareTag("MainCamera")) return camera;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
    auto& cameras = EnabledCameras();
    // Does nothing when the camera is not listed.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

SNOWROLL_REGISTER(Camera,
                  {SNOWROLL_FIELD(Camera, fieldOfView), SNOWROLL_FIELD(Camera, nearClipPlane),
                   SNOWROLL_FIELD(Camera, farClipPlane)},
                  {})

}  // namespace snowroll
