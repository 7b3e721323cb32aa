/*
 * Checks that Instantiate carries over the field values of a collider, for the collider types
 * found in the type registry. The helpers reach fields through their ValueType, so a further
 * registered type or field is taken in without being named here. Vary moves a field off its
 * default, Show turns it into text, and PathIn words a reference by its place within a tree, so
 * texts from the original and the copy can be compared directly. The test varies a detached
 * component, attaches it, copies the object and finally destroys the original.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "host/core/TypeInfo.h"

namespace snowroll::test {
namespace {

// An object's place under `tree` as a path of names, or "outside".
std::string PathIn(const GameObject& tree, const GameObject& object) {
    std::string path = object.name();
    // Climbs towards the root, putting parent names in front: Ball under Original gives
    // Original/Ball, and tree itself gives its bare name. A chain of parents that ends before tree
    // is met means outside.
    for (const GameObject* o = &object; o != &tree; o = o->parent()) {
        if (!o->parent()) return "outside";
        path = o->parent()->name() + "/" + path;
    }
    return path;
}

// A field's value as text; references as where their target sits under `tree`.
std::string Show(const ValueType& type, void* address, const GameObject& tree) {
    // The address must hold a value of exactly this type: kind alone picks the cast, and nothing
    // checks it.
    switch (type.kind) {
        case ValueKind::Bool:
            return fmt::format("{}", *static_cast<bool*>(address));
        case ValueKind::Int:
        case ValueKind::Enum:
            return fmt::format("{}", *static_cast<int*>(address));
        case ValueKind::Float:
            return fmt::format("{}", *static_cast<float*>(address));
        case ValueKind::Double:
            return fmt::format("{}", *static_cast<double*>(address));
        case ValueKind::String:
            return *static_cast<std::string*>(address);
        case ValueKind::Vec2:
        case ValueKind::Vec3:
        case ValueKind::Vec4:
        case ValueKind::Rotation:
        case ValueKind::Color: {
            const int count = type.kind == ValueKind::Vec2 ? 2 : type.kind == ValueKind::Vec3 ? 3 : 4;
            const float* v = static_cast<float*>(address);
            std::string text;
            for (int i = 0; i < count; ++i) text += fmt::format("{} ", v[i]);
            return text;
        }
        case ValueKind::ObjectRef:
        case ValueKind::TransformRef:
        case ValueKind::ComponentRef: {
            const Object* target = static_cast<RefBase*>(address)->GetObject();
            if (!target) return "none";
            // A reference into the copy reads the same as its counterpart in the original, while
            // one still aimed at the original reads "outside" when shown against the copy.
            if (auto* object = dynamic_cast<const GameObject*>(target)) return PathIn(tree, *object);
            if (auto* transform = dynamic_cast<const Transform*>(target))
                return PathIn(tree, transform->gameObject()) + " transform";
            const auto* component = static_cast<const Behaviour*>(target);
            return PathIn(tree, component->gameObject()) + " " + component->Type().name;
        }
        case ValueKind::List: {
            std::string text = "[";
            for (size_t i = 0, n = type.listSize(address); i < n; ++i)
                text += Show(*type.element, type.listAt(address, i), tree) + ";";
            return text + "]";
        }
        case ValueKind::Struct: {
            std::string text = "{";
            for (const auto& field : *type.fields) text += Show(*field.type, field.address(address), tree) + ";";
            return text + "}";
        }
    }
    // Reached by a kind with no case above. The default and the varied value then both read "?",
    // so the test's check for a changed field fails and names the field.
    return "?";
}

// Gives a field a value other than the one it has; a reference points to the
// first thing under `tree` it accepts.
void Vary(const ValueType& type, void* address, GameObject& tree) {
    // The function returns void because ASSERT_NE and FAIL leave with a bare return. They end this
    // call alone; the caller carries on.
    switch (type.kind) {
        case ValueKind::Bool:
            *static_cast<bool*>(address) = !*static_cast<bool*>(address);
            return;
        case ValueKind::Int:
            *static_cast<int*>(address) ^= 1;
            return;
        case ValueKind::Enum: {
            int& value = *static_cast<int*>(address);
            const auto& values = type.enumValues;
            const auto it =
                std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.second != value; });
            ASSERT_NE(it, values.end()) << type.name << " has a single value";
            value = it->second;
            return;
        }
        case ValueKind::Float:
            *static_cast<float*>(address) += 0.25f;
            return;
        case ValueKind::Double:
            *static_cast<double*>(address) += 0.25;
            return;
        case ValueKind::String:
            *static_cast<std::string*>(address) += "x";
            return;
        case ValueKind::Vec2:
        case ValueKind::Vec3:
        case ValueKind::Vec4:
        case ValueKind::Color: {
            const int count = type.kind == ValueKind::Vec2 ? 2 : type.kind == ValueKind::Vec3 ? 3 : 4;
            float* v = static_cast<float*>(address);
            // Changes the vector yet keeps positive parts positive, as sizes need: (1, 1, 1)
            // becomes (0.75, 1, 1.25). A single part may stay put, like y here; the whole would
            // stay only at 0.5, 1, 1.5 and so on.
            for (int i = 0; i < count; ++i) v[i] = v[i] * 0.5f + 0.25f * static_cast<float>(i + 1);
            return;
        }
        case ValueKind::Rotation: {
            auto& q = *static_cast<Quaternion*>(address);
            q = q * math::Euler(0, 30, 0);
            return;
        }
        case ValueKind::ObjectRef:
        case ValueKind::TransformRef:
        case ValueKind::ComponentRef: {
            GameObject& child = tree.children().empty() ? tree : *tree.children().front();
            auto& ref = *static_cast<RefBase*>(address);
            if (type.kind == ValueKind::ObjectRef) return ref.Reset(&child);
            if (type.kind == ValueKind::TransformRef) return ref.Reset(&child.transform());
            // The component being varied is not attached yet, so the match comes from what the
            // tree already holds, such as Ball's sphere.
            for (Behaviour* component : tree.GetComponentsInChildren<Behaviour>(true))
                if (type.accepts(component)) return ref.Reset(component);
            FAIL() << "nothing under the object is a " << type.name;
        }
        case ValueKind::List:
            // One more element makes even an empty list differ, and varying that element tests
            // that its contents are copied too.
            type.listResize(address, type.listSize(address) + 1);
            return Vary(*type.element, type.listAt(address, type.listSize(address) - 1), tree);
        case ValueKind::Struct:
            for (const auto& field : *type.fields) Vary(*field.type, field.address(address), tree);
            return;
    }
}

class ColliderCopyTest : public PhysicsFixture {};

// Every registered collider type, the mover among them, with each field of its
// table set away from the default: a copy made by Instantiate holds the same
// values (references pointing into the copy), yet joins the physics world as
// a collider of its own and starts with none of the original's last move.
TEST_F(ColliderCopyTest, ACopyKeepsEveryFieldAndGetsItsOwnEngineObject) {
    std::vector<const TypeInfo*> types;
    for (const TypeInfo* type : TypeRegistry::All())
        if (dynamic_cast<Collider*>(type->create().get())) types.push_back(type);
    // Without these names, a registry that lost its colliders would let the loop below pass with
    // nothing tested.
    for (const char* name :
         {"BoxCollider", "SphereCollider", "CapsuleCollider", "WheelCollider", "CharacterController"})
        EXPECT_TRUE(std::any_of(types.begin(), types.end(), [&](const TypeInfo* t) { return t->name == name; }))
            << name;

    for (const TypeInfo* type : types) {
        SCOPED_TRACE(type->name);
        FreshWorld();
        Box("Wall", {0, 1, 3}, {6, 2, 1}, false);
        GameObject& original = Make("Original");
        original.transform().SetPosition({0, 1, 0});
        Make("Ball", &original).AddComponent<SphereCollider>().isTrigger = true;

        // Varied while detached, so it joins the physics world with its new values in place; fresh
        // keeps the defaults to compare with.
        auto made = type->create();
        const auto fresh = type->create();
        for (const FieldInfo& field : type->fields) {
            void* address = field.address(type->self(made.get()));
            Vary(*field.type, address, original);
            // A field left at its default would let the copy check below pass even if the copy had
            // dropped it.
            EXPECT_NE(Show(*field.type, address, original),
                      Show(*field.type, field.address(type->self(fresh.get())), original))
                << field.name << " kept its default";
        }
        auto& collider = static_cast<Collider&>(original.AddComponent(std::move(made)));
        Steps();
        auto* mover = dynamic_cast<CharacterController*>(&collider);
        if (mover) {
            // The wall's near face is at z = 2.5, so this push gives the original contacts.
            // Without them, finding none on the copy would prove nothing.
            mover->Move({0, 0, 5});
            ASSERT_FALSE(mover->contacts().empty());
        }
        const size_t before = physics->ColliderCount();

        GameObject& copy = GameObject::Instantiate(original);
        Behaviour* copied = nullptr;
        for (const auto& component : copy.components())
            if (&component->Type() == type) copied = component.get();
        ASSERT_NE(copied, nullptr);
        for (const FieldInfo& field : type->fields)
            EXPECT_EQ(Show(*field.type, field.address(type->self(copied)), copy),
                      Show(*field.type, field.address(type->self(&collider)), original))
                << field.name;

        // Everything but the wall is there twice, and the copy outlives the original.
        EXPECT_EQ(physics->ColliderCount(), 2 * before - 1);
        if (mover) {
            auto& copiedMover = static_cast<CharacterController&>(*copied);
            EXPECT_TRUE(copiedMover.contacts().empty());
            EXPECT_EQ(copiedMover.velocity(), Vector3(0));
        }
        GameObject::Destroy(&original);
        Steps();
        EXPECT_EQ(physics->ColliderCount(), before);
    }
}

}  // namespace
}  // namespace snowroll::test
