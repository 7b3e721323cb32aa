#pragma once
// Turns the primary pointer into the player's drive factor and heading, like a
// floating joystick anchored where the finger went down. Free mode steers in
// any direction; track mode (on the hazard connectors) only forward or back.
#include "host/core/Behaviour.h"
#include "host/core/Math.h"

namespace snowroll {

enum class InputMode { XY = 0, XYZ = 1 };

class InputController : public Behaviour {
    SNOWROLL_BEHAVIOUR(InputController)
public:
    static InputController* Instance;

private:
    Vector3 InitialPos{0, 0, 0};
    Vector3 CurrentPos{0, 0, 0};

public:
    InputMode inputMode = InputMode::XYZ;
    float DragDistance = 0;
    float ViewAngle = 0;
    bool Invalid = false;
    bool noInput = false;
    bool canMoveForward = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Make2D() { inputMode = InputMode::XY; }
    void Make3D() { inputMode = InputMode::XYZ; }
    void SetDrag(int drag);
    void SetViewAngle(int viewAngle);
    void MakeContinuous();
    void MakeStop() { inputMode = InputMode::XYZ; }
    void MakeReverse() { ViewAngle = 180; }
    void MakeInputStop() { noInput = true; }
    void MakeInputContinue() { noInput = false; }

    // The dead zone in screen pixels.
    float MinimumStep() const { return minimumStep; }

private:
    bool InputBlocked() const;
    void SteerOnTrack(const Vector3& pointer);
    void SteerFreely(const Vector3& pointer);
    void MakeClickInvalid() { Invalid = true; }

    float minimumStep = 0;
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::InputMode, XY, XYZ)
