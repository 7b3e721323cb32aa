#include "player/InputController.h"

#include <cmath>

#include "host/input/Input.h"
#include "host/ui/EventSystem.h"
#include "match/GameController.h"

namespace snowroll {

InputController* InputController::Instance = nullptr;

void InputController::Awake() {
    Instance = this;
    // A twentieth of the screen width, in whole pixels.
    minimumStep = static_cast<float>(static_cast<int>(Input::screenSize().x) / 20);
}

void InputController::Start() {
    InitialPos = CurrentPos = Vector3(0);
    DragDistance = 0;
    ViewAngle = 0;
}

void InputController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool InputController::InputBlocked() const {
    const GameController* match = GameController::Instance;
    return !match || match->GameMode == Mode::Pause || noInput || EventSystem::currentSelectedGameObject();
}

void InputController::Update() {
    // 1. Paused, blocked, or the finger is on the interface: this frame is not seen at all.
    if (InputBlocked()) return;
    const Vector2 pointer2 = Input::mousePosition();
    const Vector3 pointer(pointer2.x, pointer2.y, 0);

    // 2. Press: a new touch anchors the joystick and lifts any cancel.
    if (Input::GetMouseButtonDown(0)) {
        Invalid = false;
        InitialPos = CurrentPos = pointer;
    }

    // 3. Hold: steer while the touch is not cancelled.
    if (Input::GetMouseButton(0) && !Invalid) {
        if (inputMode == InputMode::XY) {
            CurrentPos = pointer;
            InitialPos = Vector3(pointer.x, InitialPos.y, pointer.z);
            // Inside the dead zone the frame ends with drive and heading as they were.
            if (std::fabs(pointer.y - InitialPos.y) < minimumStep) return;
            SteerOnTrack(pointer);
        } else {
            SteerFreely(pointer);
        }
    }

    // 4. Release: stand.
    if (Input::GetMouseButtonUp(0)) DragDistance = 0;
}

void InputController::SteerOnTrack(const Vector3& pointer) {
    if (pointer.y - InitialPos.y > 0) {
        // Up walks forward, unless a stage forbids it.
        ViewAngle = 0;
        DragDistance = canMoveForward ? 1.0f : 0.0f;
    } else {
        // Down turns around and walks back.
        DragDistance = 1;
        ViewAngle = 180;
    }
}

void InputController::SteerFreely(const Vector3& pointer) {
    // Any held touch walks; the heading changes only outside the dead zone.
    DragDistance = 1;
    CurrentPos = pointer;
    if (glm::distance(InitialPos, CurrentPos) > minimumStep) {
        const Vector3 offset = CurrentPos - InitialPos;
        ViewAngle = std::atan2(offset.y, offset.x) * 57.29578f + 270;
    }
}

void InputController::SetDrag(int drag) {
    DragDistance = static_cast<float>(drag);
    MakeClickInvalid();
}

void InputController::SetViewAngle(int viewAngle) {
    ViewAngle = static_cast<float>(viewAngle);
    MakeClickInvalid();
}

void InputController::MakeContinuous() {
    inputMode = InputMode::XY;
    DragDistance = 1;
}

SNOWROLL_REGISTER(InputController,
                  {SNOWROLL_FIELD(InputController, inputMode), SNOWROLL_FIELD(InputController, DragDistance),
                   SNOWROLL_FIELD(InputController, ViewAngle), SNOWROLL_FIELD(InputController, Invalid),
                   SNOWROLL_FIELD(InputController, noInput), SNOWROLL_FIELD(InputController, canMoveForward)},
                  {SNOWROLL_METHOD(InputController, Make2D), SNOWROLL_METHOD(InputController, Make3D),
                   SNOWROLL_METHOD(InputController, SetDrag), SNOWROLL_METHOD(InputController, SetViewAngle),
                   SNOWROLL_METHOD(InputController, MakeContinuous), SNOWROLL_METHOD(InputController, MakeStop),
                   SNOWROLL_METHOD(InputController, MakeReverse), SNOWROLL_METHOD(InputController, MakeInputStop),
                   SNOWROLL_METHOD(InputController, MakeInputContinue)})

}  // namespace snowroll
