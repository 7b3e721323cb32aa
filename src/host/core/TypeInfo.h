#pragma once
// Run-time descriptions of component types: a factory, the fields a scene file
// may set (under their declared names), and the methods that buttons and
// delayed calls may run by name. A component declares them once, next to its
// class, with the macros at the end of this file.
#include <functional>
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

// How one kind of value is stored in a field.
struct ValueType {
    ValueKind kind;
    std::string name;  // for messages: "float", "Ref<PlayerController>", …
    // Enum: every name with its value (the underlying type is int).
    std::vector<std::pair<std::string, int>> enumValues;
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

struct TypeInfo {
    std::string name;
    std::unique_ptr<Behaviour> (*create)() = nullptr;
    void* (*self)(Behaviour*) = nullptr;  // the behaviour as its own class
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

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
        static const ValueType type = [] {
            ValueType t{ValueKind::Enum, EnumNames<E>::TypeName(), {}, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr};
            t.enumValues = EnumNames<E>::Values();
            return t;
        }();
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
        static const ValueType type = [] {
            ValueType t{
                ValueKind::ComponentRef, T::StaticTypeName(), {}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
            t.accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
            return t;
        }();
        return type;
    }
};

template <typename E>
struct ValueTypeOf<std::vector<E>> {
    static const ValueType& Get() {
        static const ValueType type = [] {
            ValueType t{ValueKind::List, "list", {}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
            t.element = &ValueTypeOf<E>::Get();
            t.name = "list of " + t.element->name;
            t.listSize = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
            t.listResize = [](void* v, size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
            t.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
            return t;
        }();
        return type;
    }
};

// Plain data records (level properties and the like) declare `static const
// std::vector<FieldInfo>& Fields()` and can then be fields themselves.
template <typename S>
struct ValueTypeOf<S, std::enable_if_t<std::is_class_v<std::remove_cvref_t<decltype(S::Fields())>>>> {
    static const ValueType& Get() {
        static const ValueType type = [] {
            ValueType t{ValueKind::Struct, S::StructName(), {}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
            t.fields = &S::Fields();
            return t;
        }();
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
    return FieldInfo{name, &ValueTypeOf<typename Traits::Member>::Get(),
                     [](void* self) -> void* { return &(static_cast<typename Traits::Class*>(self)->*Member); }};
}

template <typename T>
struct MethodTraits;
template <typename C, typename R>
struct MethodTraits<R (C::*)()> {
    using Class = C;
    static constexpr MethodArg::Kind kArg = MethodArg::Kind::None;
};
template <typename C, typename R, typename A>
struct MethodTraits<R (C::*)(A)> {
    using Class = C;
    using Arg = std::decay_t<A>;
    static_assert(std::is_same_v<Arg, int> || std::is_same_v<Arg, float> || std::is_same_v<Arg, std::string> ||
                      std::is_same_v<A, GameObject&>,
                  "a method called by name takes an int, a float, a string or a GameObject&");
    static constexpr MethodArg::Kind kArg = std::is_same_v<Arg, int>         ? MethodArg::Kind::Int
                                            : std::is_same_v<Arg, float>     ? MethodArg::Kind::Float
                                            : std::is_same_v<A, GameObject&> ? MethodArg::Kind::Object
                                                                             : MethodArg::Kind::String;
};

// A method's result is dropped, except that a routine is started on the object.
void StartMethodRoutine(Behaviour& self, class Routine routine);
// A method that takes an object was called without one (a delayed call by name).
void ReportMissingObject(const Behaviour& self);

template <auto Method>
MethodInfo MakeMethod(const char* name) {
    using Traits = MethodTraits<decltype(Method)>;
    using C = typename Traits::Class;
    return MethodInfo{name, Traits::kArg, [](Behaviour& b, const MethodArg& arg) {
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
                      }};
}

template <typename T>
struct TypeRegistrar {
    TypeRegistrar(std::vector<FieldInfo> fields, std::vector<MethodInfo> methods) {
        TypeInfo& info = T::MutableType();
        info.fields = std::move(fields);
        info.methods = std::move(methods);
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
            #Class,                                                                                                   \
            []() -> std::unique_ptr<::snowroll::Behaviour> { return std::make_unique<Class>(); },                     \
            [](::snowroll::Behaviour* b) -> void* { return static_cast<Class*>(b); },                                 \
            {},                                                                                                       \
            {}};                                                                                                      \
        return info;                                                                                                  \
    }                                                                                                                 \
    static const ::snowroll::TypeInfo& StaticType() { return MutableType(); }                                         \
    const ::snowroll::TypeInfo& Type() const override { return MutableType(); }                                       \
    std::unique_ptr<::snowroll::Behaviour> CloneBehaviour() const override { return std::make_unique<Class>(*this); } \
                                                                                                                      \
private:

// In the class's .cpp: SNOWROLL_REGISTER(ClassName, FIELDS(...), METHODS(...))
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
