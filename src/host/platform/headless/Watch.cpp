/*
 * Parses a watch expression once and then reads the value it names as often as asked. Parse splits
 * the text and checks component, member and axis against the type registry, so most mistakes show
 * before any object exists. Read finds the object by its path on each call, then goes either
 * through the transform's getters or through the registered field's address to ReadValue. An axis
 * of -1 means the whole value in all of these steps.
 */
#include "host/platform/headless/Watch.h"

#include <fmt/format.h>

#include "host/core/GameObject.h"
#include "host/platform/headless/ObjectPath.h"

namespace snowroll {
namespace {

// Colour letters share the indices of the vector letters, so .g and .y both give 1. The -1 for an
// unknown letter equals the "whole value" mark, which is why Parse has to refuse it.
int AxisOf(const std::string& s) {
    if (s == "x" || s == "r") return 0;
    if (s == "y" || s == "g") return 1;
    if (s == "z" || s == "b") return 2;
    if (s == "w" || s == "a") return 3;
    return -1;
}

// How many axes a value of the kind has; 0 for values read whole.
int AxesOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::Vec2:
            return 2;
        // A rotation has three axes, not four, because ReadValue turns the quaternion into Euler
        // angles first.
        case ValueKind::Vec3:
        case ValueKind::Rotation:
            return 3;
        case ValueKind::Vec4:
        case ValueKind::Color:
            return 4;
        default:
            return 0;
    }
}

// Expects v to point at the first of count floats lying in a row. With no axis the parts are
// joined into one text, so (1, 2.5, 3) gives "1,2.5,3".
Watch::Value VectorValue(const float* v, int count, int axis, const std::string& expression, std::string& error) {
    if (axis < 0) return fmt::format("{}", fmt::join(v, v + count, ","));
    // Parse already refuses such an axis; this check keeps a Watch filled in by other means from
    // reading past the last part.
    if (axis >= count) {
        error = fmt::format("--watch {}: the value has only {} parts", expression, count);
        return {};
    }
    return static_cast<double>(v[axis]);
}

// The casts are unchecked, so address must point at a value of exactly the kind that type states.
// Only the vector, colour and rotation kinds look at axis.
Watch::Value ReadValue(const ValueType& type, void* address, int axis, const std::string& expression,
                       std::string& error) {
    switch (type.kind) {
        case ValueKind::Bool:
            return *static_cast<bool*>(address);
        case ValueKind::Int:
            return static_cast<double>(*static_cast<int*>(address));
        case ValueKind::Float:
            return static_cast<double>(*static_cast<float*>(address));
        case ValueKind::Double:
            return *static_cast<double*>(address);
        case ValueKind::String:
            return *static_cast<std::string*>(address);
        case ValueKind::Enum: {
            // An enum is read as an int and reported by name. A number without a name is given as
            // the number, and of two names for one number the first listed wins.
            const int v = *static_cast<int*>(address);
            for (const auto& [name, value] : type.enumValues)
                if (value == v) return name;
            return static_cast<double>(v);
        }
        case ValueKind::Vec2:
            return VectorValue(&static_cast<Vector2*>(address)->x, 2, axis, expression, error);
        case ValueKind::Vec3:
            return VectorValue(&static_cast<Vector3*>(address)->x, 3, axis, expression, error);
        case ValueKind::Vec4:
            return VectorValue(&static_cast<Vector4*>(address)->x, 4, axis, expression, error);
        case ValueKind::Color:
            return VectorValue(&static_cast<Color*>(address)->r, 4, axis, expression, error);
        case ValueKind::Rotation: {
            const Vector3 e = math::ToEuler(*static_cast<Quaternion*>(address));
            return VectorValue(&e.x, 3, axis, expression, error);
        }
        case ValueKind::List:
            // A list is sampled as its size, not its contents.
            return static_cast<double>(type.listSize(address));
        case ValueKind::ObjectRef:
        case ValueKind::TransformRef:
        case ValueKind::ComponentRef: {
            // A reference is sampled as the name of the game object it leads to, also when it
            // points at a transform or a behaviour. Without a target the result is an empty text,
            // which differs from the empty Value that means the watched object itself is not
            // there.
            Object* target = static_cast<RefBase*>(address)->GetObject();
            if (!target) return std::string();
            if (auto* o = dynamic_cast<GameObject*>(target)) return o->name();
            if (auto* t = dynamic_cast<Transform*>(target)) return t->gameObject().name();
            if (auto* b = dynamic_cast<Behaviour*>(target)) return b->gameObject().name();
            return std::string();
        }
        case ValueKind::Struct:
            break;
    }
    // Only structs and unlisted kinds get here. Parse does not look for them, so this error first
    // shows when the value is read.
    error = fmt::format("--watch {}: a {} cannot be sampled", expression, type.name);
    return {};
}

}  // namespace

// "Player/SnowBall.transform.localScale.x" gives the path "Player/SnowBall", the component
// "transform", the member "localScale" and axis 0.
std::optional<Watch> Watch::Parse(const std::string& expression, std::string& error) {
    Watch w;
    w.expression = expression;
    // Searching from the last slash lets earlier path parts contain dots: in
    // "Lvl.1/Ball.Mover.speed" the path is "Lvl.1/Ball", not "Lvl".
    const size_t lastSlash = expression.rfind('/');
    const size_t dot = expression.find('.', lastSlash == std::string::npos ? 0 : lastSlash);
    if (dot == std::string::npos || dot == 0) {
        error = fmt::format("--watch {}: expected <object path>.<Component>.<field>", expression);
        return std::nullopt;
    }
    w.objectPath = expression.substr(0, dot);
    std::vector<std::string> parts;
    size_t start = dot + 1;
    // The <= lets a trailing dot produce an empty last part, so "Ball.Mover." is refused below
    // instead of passing as if the dot were not there.
    while (start <= expression.size()) {
        const size_t next = expression.find('.', start);
        parts.push_back(expression.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos) break;
        start = next + 1;
    }
    if (parts.size() < 2 || parts.size() > 3 || parts[0].empty() || parts[1].empty()) {
        error = fmt::format("--watch {}: expected <object path>.<Component>.<field>", expression);
        return std::nullopt;
    }
    w.component = parts[0];
    w.member = parts[1];
    if (parts.size() == 3) {
        // An empty third part, as in "Ball.Mover.speed.", is no axis either and ends here.
        w.axis = AxisOf(parts[2]);
        if (w.axis < 0) {
            error = fmt::format("--watch {}: \"{}\" is not an axis (x, y, z, w)", expression, parts[2]);
            return std::nullopt;
        }
    }
    if (w.component == "transform") {
        // Keep this list in step with the choice in Read, which takes any name it does not test
        // for as localEulerAngles.
        static const char* kProps[] = {"localPosition", "position", "localScale", "eulerAngles", "localEulerAngles"};
        if (std::find(std::begin(kProps), std::end(kProps), w.member) == std::end(kProps)) {
            error =
                fmt::format("--watch {}: transform has localPosition, position, localScale, eulerAngles", expression);
            return std::nullopt;
        }
        if (w.axis == 3) {
            error = fmt::format("--watch {}: a transform value has x, y and z", expression);
            return std::nullopt;
        }
    } else if (!TypeRegistry::Find(w.component)) {
        error = fmt::format("--watch {}: no component type named \"{}\"", expression, w.component);
        return std::nullopt;
    } else if (const FieldInfo* field = TypeRegistry::Find(w.component)->FindField(w.member); !field) {
        error = fmt::format("--watch {}: {} has no field \"{}\"", expression, w.component, w.member);
        return std::nullopt;
    } else if (w.axis >= 0) {
        // A plain number has no axes, so .x on a float field is refused, while .w on a three-part
        // vector fails the range check after it.
        const int axes = AxesOf(field->type->kind);
        if (axes == 0) {
            error =
                fmt::format("--watch {}: {}.{} ({}) has no axes", expression, w.component, w.member, field->type->name);
            return std::nullopt;
        }
        if (w.axis >= axes) {
            error = fmt::format("--watch {}: a {} has only {} parts", expression, field->type->name, axes);
            return std::nullopt;
        }
    }
    return w;
}

// The error is written only on failure and never cleared, so pass an empty one to tell a missing
// object from a bad watch.
Watch::Value Watch::Read(std::string& error) const {
    GameObject* object = FindByLoosePath(objectPath);
    if (!object) return {};
    if (component == "transform") {
        const Transform& t = object->transform();
        Vector3 v = member == "localPosition" ? t.localPosition()
                    : member == "position"    ? t.position()
                    : member == "localScale"  ? t.localScale()
                    : member == "eulerAngles" ? t.eulerAngles()
                                              : t.localEulerAngles();
        return VectorValue(&v.x, 3, axis, expression, error);
    }
    for (const auto& c : object->components()) {
        // The first component that is not destroyed and has the right type name is read; a second
        // one of that type is never reached.
        if (c->isDestroyed() || c->Type().name != component) continue;
        // The field is used without a null check, which relies on Parse having found the member in
        // this type.
        const FieldInfo* field = c->Type().FindField(member);
        return ReadValue(*field->type, field->address(c->Type().self(c.get())), axis, expression, error);
    }
    error = fmt::format("--watch {}: {} has no {} component", expression, object->name(), component);
    return {};
}

}  // namespace snowroll
