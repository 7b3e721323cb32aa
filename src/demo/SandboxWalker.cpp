/*
 * Moves a racer and its ball each frame once `running` is set from outside. Update steers first,
 * then steps along the new heading, keeps the racer on the track, and last grows, places and spins
 * the ball. Without a ball holder the racer just walks.
 */
#include "demo/SandboxWalker.h"

#include <algorithm>

#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/ui/EventSystem.h"

namespace snowroll {

SNOWROLL_REGISTER(SandboxWalker,
                  {SNOWROLL_FIELD(SandboxWalker, speed), SNOWROLL_FIELD(SandboxWalker, steered),
                   SNOWROLL_FIELD(SandboxWalker, running), SNOWROLL_FIELD(SandboxWalker, ball),
                   SNOWROLL_FIELD(SandboxWalker, ballMesh), SNOWROLL_FIELD(SandboxWalker, animator)},
                  {})

// The racer leans into its ball from the start.
void SandboxWalker::Start() {
    if (Animator* a = animator.Get()) a->SetLayerWeight(1, 1);
}

void SandboxWalker::Update() {
    if (Animator* a = animator.Get()) a->SetBool("Walk", running);
    if (!running) return;
    if (steered) Steer();
    transform().Translate(transform().forward() * (speed * Time::deltaTime()));
    Vector3 at = transform().position();
    at.x = math::Clamp(at.x, -6.0f, 6.0f);
    transform().SetPosition(at);
    GameObject* holder = ball.Get();
    if (!holder) return;
    // Grows 0.05 a second up to 2.5, so a ball starting at 1 takes 30 seconds to reach full size.
    const float size = std::min(holder->transform().localScale().x + 0.05f * Time::deltaTime(), 2.5f);
    holder->transform().SetLocalScale(Vector3(size));
    // Raised by its radius, the ball rests on the ground, and its near side stays 0.75 ahead
    // however big it gets: at size 2 the centre is at height 1, 1.75 ahead.
    holder->transform().SetLocalPosition({0, size * 0.5f, 0.75f + size * 0.5f});
    // Rolling angle is distance over radius: at speed 3 and size 1 that is 6 radians, about 344
    // degrees, a second.
    if (GameObject* mesh = ballMesh.Get())
        mesh->transform().Rotate(Vector3(speed * Time::deltaTime() / (size * 0.5f) * math::Rad2Deg, 0, 0));
}

// Dragging sideways from where the finger went down turns the racer.
void SandboxWalker::Steer() {
    // While a UI object is selected the heading stays as it was.
    if (EventSystem::currentSelectedGameObject()) return;
    if (Input::GetMouseButtonDown()) downX_ = Input::mousePosition().x;
    float yaw = 0;
    if (Input::GetMouseButton()) {
        // Measured as a share of the screen's width, so a quarter of it gives the full 60 degrees
        // on any screen. The lower bound of 1 keeps the division valid.
        const float drag = (Input::mousePosition().x - downX_) / std::max(Input::screenSize().x, 1.0f);
        yaw = math::Clamp(drag * 240, -60.0f, 60.0f);
    }
    transform().SetRotation(math::Euler(0, yaw, 0));
}

}  // namespace snowroll
