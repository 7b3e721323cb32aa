#pragma once
// Run-time descriptions of component types: a factory, the fields a scene file
// may set (under their declared names), and the methods that buttons and
// delayed calls may run by name. A component declares them once, next to its
// class, with the macros at the end of this file.
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/core/Math.h"
#include "host/core/Object.h"

namespace snowroll {

class Behaviour;
class GameObject;
class Transform;
struct TypeInfo;

enum class ValueKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Rotation,
    Color,
    Enum,
    ObjectRef,
    TransformRef,
    ComponentRef,
    List,
    Struct
};

struct FieldInfo;

// How one kind of value is stored in a field. A table row names its kind, its
// name and only the members of that kind: {.kind = …, .name = …, .element = …};
// members without a default must be given, which the build's warnings check.
struct ValueType {
    ValueKind kind;
    std::string name;  // for messages: "float", "Ref<PlayerController>", …
    // Enum: every name with its value (the underlying type is int).
    std::vector<std::pair<std::string, int>> enumValues = {};
    // ComponentRef: whether an object is of the referenced type.
    bool (*accepts)(const Object*) = nullptr;
    // List: the element type and the vector's operations.
    const ValueType* element = nullptr;
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;
    // Struct: its fields.
    const std::vector<FieldInfo>* fields = nullptr;
};

struct FieldInfo {
    std::string name;
    const ValueType* type;
    void* (*address)(void* self);  // self is the exact class the field belongs to
};

// A method takes nothing, a number, a text or an object (GameObject&).
struct MethodArg {
    enum class Kind { None, Int, Float, String, Object } kind = Kind::None;
    int i = 0;
    float f = 0;
    std::string s;
    GameObject* object = nullptr;
};

struct MethodInfo {
    std::string name;
    MethodArg::Kind argument;
    void (*call)(Behaviour& self, const MethodArg& arg);
};

// Which per-frame callbacks a type has: the world keeps a behaviour on the list
// of each one only, so a type with none costs nothing per frame.
struct FrameCallbacks {
    bool update = true;
    bool fixedUpdate = true;
    bool lateUpdate = true;
};

struct TypeInfo {
    std::string name;
    std::unique_ptr<Behaviour> (*create)() = nullptr;
    void* (*self)(Behaviour*) = nullptr;  // the behaviour as its own class
    std::vector<FieldInfo> fields = {};
    std::vector<MethodInfo> methods = {};
    FrameCallbacks callbacks = {};
    // How many times a component of this type has joined a world, so a cache
    // of what the open scenes hold can tell when one of them may hold more.
    mutable uint64_t worldJoins = 0;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

// Every registered component type, by name.
class TypeRegistry {
public:
    static void Register(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

// ---- value types of C++ types -------------------------------------------

template <typename E>
struct EnumNames;  // specialised by SNOWROLL_ENUM

template <typename T, typename = void>
struct ValueTypeOf;

namespace detail {
// "snowroll::Mode" -> "Mode"
constexpr const char* ShortName(const char* qualified) {
    const char* last = qualified;
    for (const char* p = qualified; *p; ++p)
        if (*p == ':') last = p + 1;
    return last;
}
const ValueType& MakeValueType(ValueKind kind, const char* name);

// Whether T has a callback of its own: true unless the name reaches
// Behaviour's empty one (an override that cannot be named from here counts).
template <typename T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    else
        return true;
}
template <typename T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
    else
        return true;
}
template <typename T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
    else
        return true;
}
template <typename T>
constexpr FrameCallbacks FrameCallbacksOf() {
    return {OverridesUpdate<T>(), OverridesFixedUpdate<T>(), OverridesLateUpdate<T>()};
}
std::vector<std::pair<std::string, int>> SplitEnumNames(const char* names, std::initializer_list<int> values);
}  // namespace detail

#define SNOWROLL_SIMPLE_VALUE(Type, Kind)                                                       \
    template <>                                                                                 \
    struct ValueTypeOf<Type> {                                                                  \
        static const ValueType& Get() { return detail::MakeValueType(ValueKind::Kind, #Type); } \
    };
SNOWROLL_SIMPLE_VALUE(bool, Bool)
SNOWROLL_SIMPLE_VALUE(int, Int)
SNOWROLL_SIMPLE_VALUE(float, Float)
SNOWROLL_SIMPLE_VALUE(double, Double)
SNOWROLL_SIMPLE_VALUE(std::string, String)
SNOWROLL_SIMPLE_VALUE(Vector2, Vec2)
SNOWROLL_SIMPLE_VALUE(Vector3, Vec3)
SNOWROLL_SIMPLE_VALUE(Vector4, Vec4)
SNOWROLL_SIMPLE_VALUE(Quaternion, Rotation)
SNOWROLL_SIMPLE_VALUE(Color, Color)
#undef SNOWROLL_SIMPLE_VALUE

template <typename E>
struct ValueTypeOf<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(sizeof(E) == sizeof(int), "scene enums are int-sized");
    static const ValueType& Get() {
        static const ValueType type{
            .kind = ValueKind::Enum, .name = EnumNames<E>::TypeName(), .enumValues = EnumNames<E>::Values()};
        return type;
    }
};

template <>
struct ValueTypeOf<Ref<GameObject>> {
    static const ValueType& Get() { return detail::MakeValueType(ValueKind::ObjectRef, "GameObject"); }
};
template <>
struct ValueTypeOf<Ref<Transform>> {
    static const ValueType& Get() { return detail::MakeValueType(ValueKind::TransformRef, "Transform"); }
};

template <typename T>
struct ValueTypeOf<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
    static const ValueType& Get() {
        static const ValueType type{
            .kind = ValueKind::ComponentRef,
            .name = T::StaticTypeName(),
            .accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; },
        };
        return type;
    }
};

template <typename E>
struct ValueTypeOf<std::vector<E>> {
    static const ValueType& Get() {
        static const ValueType type{
            .kind = ValueKind::List,
            .name = "list of " + ValueTypeOf<E>::Get().name,
            .element = &ValueTypeOf<E>::Get(),
            .listSize = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); },
            .listResize = [](void* v, size_t n) { static_cast<std::vector<E>*>(v)->resize(n); },
            .listAt = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; },
        };
        return type;
    }
};

// Plain data records (level properties and the like) declare `static const
// std::vector<FieldInfo>& Fields()` and can then be fields themselves.
template <typename S>
struct ValueTypeOf<S, std::enable_if_t<std::is_class_v<std::remove_cvref_t<decltype(S::Fields())>>>> {
    static const ValueType& Get() {
        static const ValueType type{.kind = ValueKind::Struct, .name = S::StructName(), .fields = &S::Fields()};
        return type;
    }
};

// ---- field and method declarations --------------------------------------

template <typename T>
struct MemberTraits;
template <typename C, typename M>
struct MemberTraits<M C::*> {
    using Class = C;
    using Member = M;
};

template <auto Member>
FieldInfo MakeField(const char* name) {
    using Traits = MemberTraits<decltype(Member)>;
    return FieldInfo{
        .name = name,
        .type = &ValueTypeOf<typename Traits::Member>::Get(),
        .address = [](void* self) -> void* { return &(static_cast<typename Traits::Class*>(self)->*Member); },
    };
}

namespace detail {
// An argument taken by value or by const reference, as the bindings hand it over.
template <typename A, typename T>
constexpr bool kTakesCopyOf = std::is_same_v<std::remove_cvref_t<A>, T> &&
                              (!std::is_reference_v<A> || std::is_same_v<A, const T&>);
}  // namespace detail

// What a method called by name may take. Any other argument type could not be
// written in a scene nor passed by a button, so such a method is refused.
template <typename T>
struct MethodTraits {
    static constexpr bool kCallable = false;
};
template <typename C, typename R>
struct MethodTraits<R (C::*)()> {
    using Class = C;
    static constexpr bool kCallable = true;
    static constexpr MethodArg::Kind kArg = MethodArg::Kind::None;
};
template <typename C, typename R, typename A>
struct MethodTraits<R (C::*)(A)> {
    using Class = C;
    static constexpr MethodArg::Kind kArg = detail::kTakesCopyOf<A, int>           ? MethodArg::Kind::Int
                                            : detail::kTakesCopyOf<A, float>       ? MethodArg::Kind::Float
                                            : detail::kTakesCopyOf<A, std::string> ? MethodArg::Kind::String
                                            : std::is_same_v<A, GameObject&>       ? MethodArg::Kind::Object
                                                                                   : MethodArg::Kind::None;
    static constexpr bool kCallable = kArg != MethodArg::Kind::None;
};

// A method's result is dropped, except that a routine is started on the object.
void StartMethodRoutine(Behaviour& self, class Routine routine);
// A method that takes an object was called without one (a delayed call by name).
void ReportMissingObject(const Behaviour& self);

template <auto Method>
MethodInfo MakeMethod(const char* name) {
    using Traits = MethodTraits<decltype(Method)>;
    static_assert(Traits::kCallable,
                  "SNOWROLL_METHOD: a method called by name must be a non-const member function taking nothing, "
                  "an int, a float or a std::string (by value or const&), or a GameObject&");
    if constexpr (Traits::kCallable) {
        using C = typename Traits::Class;
        return MethodInfo{
            .name = name,
            .argument = Traits::kArg,
            .call =
                [](Behaviour& b, const MethodArg& arg) {
                    auto& self = static_cast<C&>(b);
                    auto invoke = [&](auto&&... a) {
                        using R = decltype((self.*Method)(a...));
                        if constexpr (std::is_same_v<R, class Routine>)
                            StartMethodRoutine(b, (self.*Method)(a...));
                        else
                            (self.*Method)(a...);
                    };
                    if constexpr (Traits::kArg == MethodArg::Kind::None)
                        invoke();
                    else if constexpr (Traits::kArg == MethodArg::Kind::Int)
                        invoke(arg.i);
                    else if constexpr (Traits::kArg == MethodArg::Kind::Float)
                        invoke(arg.f);
                    else if constexpr (Traits::kArg == MethodArg::Kind::Object) {
                        if (arg.object)
                            invoke(*arg.object);
                        else
                            ReportMissingObject(b);
                    } else
                        invoke(arg.s);
                },
        };
    } else {
        return {};
    }
}

// A class written across several files registers each file's fields and
// methods there; they add up, in whatever order the files start.
template <typename T>
struct TypeRegistrar {
    TypeRegistrar(std::vector<FieldInfo> fields, std::vector<MethodInfo> methods) {
        TypeInfo& info = T::MutableType();
        info.fields.insert(info.fields.end(), std::make_move_iterator(fields.begin()),
                           std::make_move_iterator(fields.end()));
        info.methods.insert(info.methods.end(), std::make_move_iterator(methods.begin()),
                            std::make_move_iterator(methods.end()));
        TypeRegistry::Register(info);
    }
};

}  // namespace snowroll

// In the class body: SNOWROLL_BEHAVIOUR(ClassName)
#define SNOWROLL_BEHAVIOUR(Class)                                                                                     \
public:                                                                                                               \
    static constexpr const char* StaticTypeName() { return #Class; }                                                  \
    static ::snowroll::TypeInfo& MutableType() {                                                                      \
        static ::snowroll::TypeInfo info{                                                                             \
            .name = #Class,                                                                                           \
            .create = []() -> std::unique_ptr<::snowroll::Behaviour> { return std::make_unique<Class>(); },           \
            .self = [](::snowroll::Behaviour* b) -> void* { return static_cast<Class*>(b); },                         \
            .callbacks = ::snowroll::detail::FrameCallbacksOf<Class>(),                                               \
        };                                                                                                            \
        return info;                                                                                                  \
    }                                                                                                                 \
    static const ::snowroll::TypeInfo& StaticType() { return MutableType(); }                                         \
    const ::snowroll::TypeInfo& Type() const override { return MutableType(); }                                       \
    std::unique_ptr<::snowroll::Behaviour> CloneBehaviour() const override { return std::make_unique<Class>(*this); } \
                                                                                                                      \
private:

// In the class's .cpp: SNOWROLL_REGISTER(ClassName, FIELDS(...), METHODS(...)); a class
// written across several .cpp files registers in each what that file adds.
#define SNOWROLL_FIELD(Class, member) ::snowroll::MakeField<&Class::member>(#member)
#define SNOWROLL_METHOD(Class, method) ::snowroll::MakeMethod<&Class::method>(#method)
#define SNOWROLL_REGISTER(Class, ...) \
    static const ::snowroll::TypeRegistrar<Class> snowroll_registrar_##Class{__VA_ARGS__};

// After an enum: SNOWROLL_ENUM(Mode, Play, Pause) names its values 0, 1, … in order.
#define SNOWROLL_ENUM(Enum, ...)                                                       \
    template <>                                                                        \
    struct snowroll::EnumNames<Enum> {                                                 \
        static const char* TypeName() { return ::snowroll::detail::ShortName(#Enum); } \
        static std::vector<std::pair<std::string, int>> Values() {                     \
            return ::snowroll::detail::SplitEnumNames(#__VA_ARGS__, {});               \
        }                                                                              \
    };
