/*
 * Steps a test world through time to check two parts of character animation: named clips that
 * advance at a chosen speed and then end or loop, and a spine rotation that handlers may set only
 * while the animator runs its IK pass. The same kind of rotation is also fed straight to the rig's
 * pose function to see which body parts it moves.
 */
#include <gtest/gtest.h>

#include "host/anim/Animation.h"
#include "host/anim/Animator.h"
#include "host/glrender/CharacterRig.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

class ClipPlayerTest : public test::WorldFixture {
protected:
    Animation& Player() {
        auto& clips = Make("Thrower").AddComponent<Animation>();
        // Each entry gives the clip's name, its length in seconds and whether it loops.
        clips.clips = {{"O_animation_FALL", 1.0f, false}, {"O_animation_WALK", 0.8f, true}};
        return clips;
    }
};

TEST_F(ClipPlayerTest, ClipsPlayAtTheirSpeedAndEndUnlessTheyLoop) {
    Animation& clips = Player();
    ASSERT_TRUE(clips.Play("O_animation_FALL", 1.5f));
    EXPECT_TRUE(clips.IsPlaying("O_animation_FALL"));
    EXPECT_FALSE(clips.IsPlaying("O_animation_WALK"));
    RunFor(0.6);  // 0.9 s of a 1 s clip
    EXPECT_TRUE(clips.IsPlaying("O_animation_FALL"));
    // 0.7 s at speed 1.5 is 1.05 s of clip time, just past the end of the 1 s clip.
    RunFor(0.1);
    EXPECT_FALSE(clips.isPlaying());

    clips.Play("O_animation_WALK");
    // Almost four rounds of the 0.8 s clip, so only looping can keep it playing.
    RunFor(3);
    EXPECT_TRUE(clips.IsPlaying("O_animation_WALK"));
    clips.Stop();
    EXPECT_EQ(clips.current(), "");
}

TEST_F(ClipPlayerTest, AnUnknownClipPlaysNothingAndLeavesTheCurrentOne) {
    Animation& clips = Player();
    clips.Play("O_animation_WALK");
    EXPECT_FALSE(clips.Play("O_animation_DANCE"));
    EXPECT_TRUE(clips.IsPlaying("O_animation_WALK"));
}

class IKPassTest : public test::WorldFixture {};

TEST_F(IKPassTest, TheSpineIsSetOnlyDuringThePassAndHoldsUntilTheNext) {
    GameObject& model = Make("Model");
    auto& animator = model.AddComponent<Animator>();
    auto& owner = model.AddComponent<Animator>();  // any behaviour can own a handler
    const Quaternion lean = math::Euler(-13, 0, 0);
    int calls = 0;
    animator.AddIKHandler(owner, [&](int layer) {
        EXPECT_EQ(layer, 0);
        ++calls;
        animator.SetSpineLocalRotation(lean);
    });
    animator.SetSpineLocalRotation(math::Euler(45, 0, 0));
    EXPECT_FALSE(animator.spineLocalRotation()) << "outside the pass the spine cannot be set";
    Frames(2);
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(animator.spineLocalRotation());
    EXPECT_LT(math::Angle(*animator.spineLocalRotation(), lean), 0.01f);

    // The spine leans the rig's upper body: the head moves, the feet stay.
    const auto straight = gl::PoseCharacter(gl::RigState{}, 0);
    gl::RigState leaning;
    leaning.spine = math::Euler(30, 0, 0);
    const auto bent = gl::PoseCharacter(leaning, 0);
    // Takes a point at height y on the part's own axis through the part's matrix, so positions of
    // the two poses can be compared.
    const auto at = [](const gl::RigPart& p, float y) { return Vector3(p.local * Vector4(0, y, 0, 1)); };
    EXPECT_GT(glm::distance(at(straight[1], 0), at(bent[1], 0)), 0.2f);
    EXPECT_LT(glm::distance(at(straight[3], -0.5f), at(bent[3], -0.5f)), 1e-4f);

    GameObject::Destroy(&owner);
    Frames(2);
    // The destroyed owner's handler still runs in the first of the two frames, which makes 3
    // calls. The second frame's pass has no handler, so the spine is left unset.
    EXPECT_EQ(calls, 3) << "a handler ends with its behaviour";
    EXPECT_FALSE(animator.spineLocalRotation());
}

}  // namespace
}  // namespace snowroll
