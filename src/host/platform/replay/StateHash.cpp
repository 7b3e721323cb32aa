/*
 * Reduces the end of a session to two separate 64-bit hashes, one for the clock and object tree
 * and one for the preference store. StateHash walks the roots, HashObject goes down through
 * components and children, and HashValue turns a field into bytes by its registered kind. The
 * result depends on the order of those visits, so a change to the order, or to what is fed in,
 * makes the end hashes of earlier recordings stop matching.
 */
#include "host/platform/replay/StateHash.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"
#include "host/core/World.h"
#include "host/prefs/PlayerPrefs.h"

namespace snowroll::replay {
namespace {

// FNV-1a over bytes: stable across compilers and builds, unlike std::hash.
class Hasher {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
    }
    // The length goes in first so neighbouring texts cannot run together: "ab" then "c" differs
    // from "a" then "bc".
    void Text(std::string_view text) {
        Number(static_cast<uint64_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    template <typename T>
    void Number(T v) {
        static_assert(std::is_arithmetic_v<T>);
        Bytes(&v, sizeof v);
    }
    void Vector(const float* v, int count) { Bytes(v, sizeof(float) * static_cast<size_t>(count)); }
    void Rotation(const Quaternion& q) {
        // Copied out so the order is x, y, z, w whatever the layout of Quaternion.
        const float parts[] = {q.x, q.y, q.z, q.w};
        Vector(parts, 4);
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

void HashValue(Hasher& h, const ValueType& type, void* address) {
    switch (type.kind) {
        case ValueKind::Bool:
            return h.Number(static_cast<int>(*static_cast<bool*>(address)));
        case ValueKind::Int:
        case ValueKind::Enum:
            // Enums are read through an int, so a registered enum field must be the size of an
            // int.
            return h.Number(*static_cast<int*>(address));
        case ValueKind::Float:
            return h.Number(*static_cast<float*>(address));
        case ValueKind::Double:
            return h.Number(*static_cast<double*>(address));
        case ValueKind::String:
            return h.Text(*static_cast<std::string*>(address));
        case ValueKind::Vec2:
            return h.Vector(&static_cast<Vector2*>(address)->x, 2);
        case ValueKind::Vec3:
            return h.Vector(&static_cast<Vector3*>(address)->x, 3);
        case ValueKind::Vec4:
            return h.Vector(&static_cast<Vector4*>(address)->x, 4);
        case ValueKind::Color:
            return h.Vector(&static_cast<Color*>(address)->r, 4);
        case ValueKind::Rotation:
            return h.Rotation(*static_cast<Quaternion*>(address));
        case ValueKind::List:
            return h.Number(static_cast<uint64_t>(type.listSize(address)));
        default:
            return;  // references and records: their targets are hashed where they live
    }
}

void HashObject(Hasher& h, const GameObject& object) {
    h.Text(object.name());
    h.Number(static_cast<int>(object.activeSelf()));
    const Transform& t = object.transform();
    const Vector3 position = t.localPosition(), scale = t.localScale();
    h.Vector(&position.x, 3);
    h.Vector(&scale.x, 3);
    h.Rotation(t.localRotation());
    for (const auto& component : object.components()) {
        if (component->isDestroyed()) continue;
        const TypeInfo& type = component->Type();
        h.Text(type.name);
        h.Number(static_cast<int>(component->enabled()));
        for (const FieldInfo& field : type.fields) HashValue(h, *field.type, field.address(type.self(component.get())));
    }
    // The child count keeps different trees apart. A holding B holding C gives counts 1, 1, 0,
    // while A holding both B and C gives 2, 0, 0.
    h.Number(static_cast<uint64_t>(object.children().size()));
    for (const auto& child : object.children()) HashObject(h, *child);
}

}  // namespace

std::string StateHash(const World& world) {
    Hasher objects;
    objects.Number(world.clock().frameCount);
    objects.Number(world.clock().time);
    for (const GameObject* root : world.Roots()) HashObject(objects, *root);

    Hasher store;
    for (const PrefEntry& entry : PlayerPrefs::Current().Entries()) {
        store.Text(entry.key);
        // The type's index goes in before the value, because int 1065353216 and float 1.0 have the
        // same four bytes.
        store.Number(static_cast<int>(entry.value.index()));
        if (const int* i = std::get_if<int>(&entry.value))
            store.Number(*i);
        else if (const float* f = std::get_if<float>(&entry.value))
            store.Number(*f);
        else
            store.Text(std::get<std::string>(entry.value));
    }
    // Zero padding keeps each half at 16 digits. An empty store leaves the hasher at its start
    // value, so the second half is then cbf29ce484222325.
    return fmt::format("{:016x}-{:016x}", objects.value(), store.value());
}

}  // namespace snowroll::replay
