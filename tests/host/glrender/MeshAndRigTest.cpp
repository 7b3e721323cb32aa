/*
 * Checks the geometry behind the picture: meshes are measured triangle by triangle for size,
 * normals and winding, material names are matched to surfaces, and character poses are read back
 * as part matrices. The rig tests pick parts by index, so they rely on PoseCharacter returning
 * seven body parts in a fixed order with any extras behind them. A pose comes from an Animator
 * whose parameters were set beforehand or from a bare RigState. Colour and placement come
 * separately from DressOf, which is asked again after each change to the outfit or the transform.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "host/anim/Outfit.h"
#include "host/glrender/CharacterRig.h"
#include "host/glrender/MeshShapes.h"
#include "host/glrender/SurfaceTextures.h"
#include "support/WorldFixture.h"

namespace snowroll::gl {
namespace {

// Faces the renderer culls must wind counter-clockwise seen from outside,
// or lit meshes lose their front faces.
TEST(MeshShapes, EveryShapeFillsTheUnitBoxAndWindsOutward) {
    for (MeshDetail detail : {MeshDetail::Fine, MeshDetail::Coarse})
        for (MeshShape shape : {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder,
                                MeshShape::Plane, MeshShape::Quad}) {
            const MeshData mesh = BuildShape(shape, detail);
            // Failure messages show shape times ten plus detail: 31 is shape value 3 at detail
            // value 1.
            const int name = static_cast<int>(shape) * 10 + static_cast<int>(detail);
            ASSERT_FALSE(mesh.indices.empty()) << name;
            // Must stop the test, since the triangle loop reads indices i + 1 and i + 2 without a
            // range check.
            ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
            // Starts inside out, so the first vertex replaces both bounds.
            Vector3 lo(1e9f), hi(-1e9f);
            for (const MeshVertex& v : mesh.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1, 1e-3f) << name;
            }
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(lo[axis], -0.5f - 1e-4f) << name;
                EXPECT_LE(hi[axis], 0.5f + 1e-4f) << name;
            }
            int inward = 0;
            for (size_t i = 0; i < mesh.indices.size(); i += 3) {
                const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
                const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
                const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
                // The cross product points to the side from which a, b, c run counter-clockwise,
                // so it has to agree with the corner normals. A triangle without area gives 0 and
                // is not counted as inward.
                const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
                if (glm::dot(face, a.normal + b.normal + c.normal) < -1e-7f) ++inward;
            }
            EXPECT_EQ(inward, 0) << name;
        }
}

// The grid box must be the unit box exactly: its cells tile each face once
// (areas add to 1 a face, none missing or doubled), lie on the face they
// belong to and wind outward.
TEST(MeshShapes, GridBoxTilesTheUnitBoxFaces) {
    for (int cells : {1, 2, 4}) {
        const MeshData mesh = BuildGridBox(cells);
        // Six faces of cells x cells squares, six indices a square: 2 cells make 24 squares and
        // 144 indices.
        ASSERT_EQ(mesh.indices.size(), static_cast<size_t>(6 * cells * cells * 6)) << cells;
        // Indexed by axis, then 0 for the negative and 1 for the positive side.
        float area[3][2] = {};
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
            const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
            const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
            const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(glm::dot(face, a.normal), 0) << cells;
            // The normal names the face: (0, -1, 0) gives axis 1 and side -1, so all three corners
            // must lie at y = -0.5.
            const int axis = std::abs(a.normal.x) > 0.5f ? 0 : (std::abs(a.normal.y) > 0.5f ? 1 : 2);
            const float side = a.normal[axis];
            for (const MeshVertex* v : {&a, &b, &c}) {
                EXPECT_EQ(v->normal, a.normal) << cells;
                EXPECT_NEAR(v->position[axis], 0.5f * side, 1e-6f) << cells;
            }
            // Half the cross product's length is the triangle's area. With 2 cells each triangle
            // has 0.125, and the eight on a face add up to 1.
            area[axis][side > 0] += 0.5f * glm::length(face);
        }
        for (const auto& axis : area)
            for (float sideArea : axis) EXPECT_NEAR(sideArea, 1, 1e-4f) << cells;
    }
}

// The names show that case does not matter, that a word inside a longer name is enough, and that
// PackedSnow is not taken for plain Snow.
TEST(SurfaceTextures, MaterialNamesPickTheirSurface) {
    EXPECT_EQ(SurfaceForMaterial("LavaStrip"), Surface::Lava);
    EXPECT_EQ(SurfaceForMaterial("water_blue"), Surface::Water);
    EXPECT_EQ(SurfaceForMaterial("ICE"), Surface::Ice);
    EXPECT_EQ(SurfaceForMaterial("PackedSnow"), Surface::PackedSnow);
    EXPECT_EQ(SurfaceForMaterial("SnowTree"), Surface::Snow);
    EXPECT_EQ(SurfaceForMaterial("Default"), Surface::Plain);
    EXPECT_EQ(BuildSurface(Surface::Lava, 16).size(), 16u * 16u * 4u);
}

class RigTest : public test::WorldFixture {
protected:
    Animator& Character() { return Make("Character").AddComponent<Animator>(); }

    // Parts in order: body, head, hat, then left leg, left arm, right leg, right arm.
    static Vector3 Centre(const RigPart& part) { return Vector3(part.local * Vector4(0, 0, 0, 1)); }
    // The lower end of a part one unit tall, carried into the character's space: a foot or a hand.
    static Vector3 LimbEnd(const RigPart& part) { return Vector3(part.local * Vector4(0, -0.5f, 0, 1)); }
};

TEST_F(RigTest, StandingStillTheRigIsACharacterOnItsFeet) {
    Animator& animator = Character();
    const auto parts = PoseCharacter(animator, 0.3);
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_NEAR(LimbEnd(parts[3]).y, 0, 0.05f) << "feet on the ground";
    EXPECT_GT(Centre(parts[1]).y, 1.4f) << "head on top";
    EXPECT_LT(LimbEnd(parts[4]).y, 1.0f) << "arms hang down";
}

TEST_F(RigTest, ParametersChangeThePose) {
    Animator& animator = Character();
    animator.SetBool("Lifting", true);
    EXPECT_GT(LimbEnd(PoseCharacter(animator, 0)[4]).y, 1.9f) << "lifting holds the ball over the head";
    // Each parameter is put back before the next is tried, so a pose shows the effect of one
    // alone.
    animator.SetBool("Lifting", false);

    animator.SetLayerWeight(1, 1);
    EXPECT_GT(LimbEnd(PoseCharacter(animator, 0)[4]).z, 0.45f) << "the pushing layer reaches forward";
    animator.SetLayerWeight(1, 0);

    animator.SetBool("Walk", true);
    const float stride = LimbEnd(PoseCharacter(animator, 0.15)[3]).z;
    // The same leg 0.3125 s later, at 0.4625; a single moment could not show a swing.
    const float other = LimbEnd(PoseCharacter(animator, 0.15 + 1 / 3.2)[3]).z;
    EXPECT_GT(std::abs(stride - other), 0.3f) << "the walk swings the legs";

    // Walk is still on, so this also shows that Fall wins over it.
    animator.SetBool("Fall", true);
    EXPECT_LT(Centre(PoseCharacter(animator, 0)[1]).y, 0.6f) << "a fallen racer lies down";
}

// Hats sit on the head and a scarf round the neck, each after the body's
// seven parts, which stay as they are.
TEST(RigLookTest, HatsAndTheScarfAddPartsOverTheHeadAndRoundTheNeck) {
    const auto bare = PoseCharacter(RigState{}, 0);
    ASSERT_EQ(bare.size(), 7u);
    for (Hat hat : {Hat::Beanie, Hat::TopHat, Hat::Cone, Hat::Cap, Hat::Crown}) {
        SCOPED_TRACE(static_cast<int>(hat));
        for (bool scarf : {false, true}) {
            const auto parts = PoseCharacter(RigState{}, 0, {hat, scarf});
            // A scarf brings two parts, so with one the total must pass 9, which leaves at least
            // one for the hat.
            ASSERT_GT(parts.size(), bare.size() + (scarf ? 2 : 0));
            for (size_t i = 0; i < bare.size(); ++i) EXPECT_EQ(parts[i].local, bare[i].local);
            int hatParts = 0, scarfParts = 0;
            for (size_t i = bare.size(); i < parts.size(); ++i) {
                // Column 3 holds the part's position. Above 1.6 counts as hat and below 1.5 as
                // scarf, so a hat part placed too low fails both the paint check and the scarf
                // count.
                const float y = parts[i].local[3].y;
                if (y > 1.6f) ++hatParts;
                if (y < 1.5f) {
                    EXPECT_EQ(parts[i].paint, RigPaint::Scarf);
                    ++scarfParts;
                }
            }
            EXPECT_GE(hatParts, 2);
            EXPECT_EQ(scarfParts, scarf ? 2 : 0);
        }
    }
}

// The colour and the feet come from the character's Outfit, whatever the racer
// is called and whatever moves it.
TEST_F(RigTest, TheOutfitDressesAndStandsTheCharacter) {
    GameObject& racer = Make("Blue");
    racer.transform().SetPosition({2, 0.1f, 3});
    GameObject& model = Make("Character", &racer);
    // Held as a plain Behaviour, since DressOf needs nothing particular to an Animator.
    const Behaviour& animator = model.AddComponent<Animator>();
    // Attached to nothing; it only supplies the default colour to compare with.
    const Outfit plain;

    RigDress dress = DressOf(animator);
    EXPECT_EQ(dress.outfit, plain.color) << "no outfit: the plain one, not the name's";
    EXPECT_EQ(Vector3(dress.toWorld[3]), Vector3(2, 0.1f, 3));

    auto& outfit = model.AddComponent<Outfit>();
    outfit.color = {0.1f, 0.8f, 0.2f, 1};
    outfit.footOffset = {0, -0.1f, 0};
    racer.transform().SetLocalScale(Vector3(2));
    dress = DressOf(animator);
    EXPECT_EQ(dress.outfit, outfit.color);
    // The racer stands at 0.1 and the offset of -0.1 doubles with the scale: 0.1 - 0.2 = -0.1. An
    // unscaled offset would give 0.
    EXPECT_NEAR(dress.toWorld[3].y, -0.1f, 1e-5f) << "the offset is in the character's own (scaled) space";

    // A disabled outfit counts as none, so the plain colour returns although the component is
    // still there.
    outfit.SetEnabled(false);
    EXPECT_EQ(DressOf(animator).outfit, plain.color);
}

}  // namespace
}  // namespace snowroll::gl
