/*
 * Start settles which kind of racer owns the detector, and OnTriggerEnter uses that to pick the
 * contest. Both contests reach the other racer through the root of the touching collider, read the
 * two ball sizes and pass them to ShouldIFall. They change nothing on the other racer; a loss goes
 * through Fall, which delays the owner's MakeFall.
 */
#include "stages/SnowBallDetection.h"

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "stages/CollisionController.h"

namespace snowroll {

// A root with neither tag leaves the three fields as the scene set them. With a matching tag, the
// controller found on the root replaces the scene's value, even if none is found.
void SnowBallDetection::Start() {
    GameObject& root = gameObject().root();
    if (root.CompareTag("Player")) {
        controllerType = ControllerType::Player;
        playerController = root.GetComponent<PlayerController>();
    }
    if (root.CompareTag("AI")) {
        controllerType = ControllerType::AI;
        aIController = root.GetComponent<AIController>();
    }
    if (!playerController && !aIController)
        Log::Error(
            "SnowBallDetection on {}: its root {} is no racer (tag \"Player\" or \"AI\" with its controller); "
            "it ignores every contact",
            name(), root.name());
}

void SnowBallDetection::OnTriggerEnter(Collider& other) {
    GameObject& root = other.gameObject().root();
    // The host keeps a racer's own colliders from reporting to each other; a
    // layout that slips past it still never knocks a racer over by itself.
    if (&root == &gameObject().root()) return;
    if (controllerType == ControllerType::Player)
        PlayerContest(other, root);
    else
        RivalContest(other, root);
}

void SnowBallDetection::PlayerContest(Collider& other, GameObject& root) {
    PlayerController* player = playerController.Get();
    if (!player) return;
    // A ball's tag lets the contact through whatever its root's tag, but the root must still carry
    // an AIController, so a loose ball is ignored.
    if (!other.gameObject().CompareTag("SnowBall") && !root.CompareTag("AI")) return;
    const AIController* rival = root.GetComponent<AIController>();
    if (!rival) return;
    if (ShouldIFall(player->GetSnowBallSize(), rival->GetSnowBallSize()) && player->CanBreakable) Fall();
}

void SnowBallDetection::RivalContest(Collider& other, GameObject& root) {
    AIController* self = aIController.Get();
    if (!self) return;
    // A ball whose root is tagged neither AI nor Player passes this test but matches no branch
    // below, so nothing happens.
    if (!other.gameObject().CompareTag("SnowBall") && !root.CompareTag("AI") && !root.CompareTag("Player")) return;
    if (root.CompareTag("AI")) {
        const AIController* rival = root.GetComponent<AIController>();
        if (rival && ShouldIFall(self->GetSnowBallSize(), rival->GetSnowBallSize())) Fall();
        // Leaves whether or not the rival fell, so a rival's contact is not also judged as the
        // player's.
        return;
    }
    if (root.CompareTag("Player")) {
        const PlayerController* player = root.GetComponent<PlayerController>();
        if (!player) return;
        // A protected ball knocks the rival over whatever the sizes.
        if (!player->CanBreakable || ShouldIFall(self->GetSnowBallSize(), player->GetSnowBallSize())) Fall();
    }
}

// Argument order matters: the owner's size goes first, since the answer is about the owner.
bool SnowBallDetection::ShouldIFall(float myBallSize, float otherBallSize) const {
    if (const CollisionController* contests = CollisionController::Instance)
        return contests->ShouldIFall(myBallSize, otherBallSize);
    Log::Error("SnowBallDetection on {}: no CollisionController in the scene; nobody falls", name());
    return false;
}

// The contact handler returns at once and both balls keep their sizes for the step's remaining
// reports.
void SnowBallDetection::Fall() { StartRoutine(FallAfterContacts()); }

Routine SnowBallDetection::FallAfterContacts() {
    // Resumes at the end of this physics step, after every contact report.
    co_await wait::NextPhysicsStep();
    // The controllers are looked up again after the wait, because the racer may have gone in the
    // meantime. The type test keeps the fall to the one controller the detector is bound to.
    if (PlayerController* player = playerController.Get(); player && controllerType == ControllerType::Player)
        player->MakeFall();
    if (AIController* rival = aIController.Get(); rival && controllerType == ControllerType::AI) rival->MakeFall();
}

SNOWROLL_REGISTER(SnowBallDetection,
                  {SNOWROLL_FIELD(SnowBallDetection, controllerType),
                   SNOWROLL_FIELD(SnowBallDetection, playerController),
                   SNOWROLL_FIELD(SnowBallDetection, aIController)},
                  {})

}  // namespace snowroll
