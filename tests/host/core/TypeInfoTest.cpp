#include "host/core/TypeInfo.h"

#include <string>
#include <string_view>

#include "host/core/GameObject.h"
#include "host/core/Routine.h"

namespace snowroll {
namespace {

// Which methods buttons and delayed calls can run by name, and with what: the
// bindings hand over a copy of an int, a float or a text, or an object to act
// on. Any other argument would be bent into one of these, or not compile deep
// inside the binding, so it is refused where the method is registered.
struct Takes {
    void Nothing() {}
    Routine Later() { return {}; }
    int Count(int) { return 0; }
    void Speed(float) {}
    void Name(std::string) {}
    void NameRef(const std::string&) {}
    void CountRef(const int&) {}
    void Target(GameObject&) {}

    void Flag(bool) {}
    void Precise(double) {}
    void View(std::string_view) {}
    void Chars(const char*) {}
    void Out(int&) {}
    void Moved(std::string&&) {}
    void ReadOnlyTarget(const GameObject&) {}
    void TargetByPointer(GameObject*) {}
    void Two(int, int) {}
    void Peek() const {}
};

template <auto Method>
constexpr bool kCallable = MethodTraits<decltype(Method)>::kCallable;
template <auto Method>
constexpr MethodArg::Kind kArg = MethodTraits<decltype(Method)>::kArg;

static_assert(kArg<&Takes::Nothing> == MethodArg::Kind::None && kCallable<&Takes::Nothing>);
static_assert(kArg<&Takes::Later> == MethodArg::Kind::None && kCallable<&Takes::Later>);
static_assert(kArg<&Takes::Count> == MethodArg::Kind::Int);
static_assert(kArg<&Takes::CountRef> == MethodArg::Kind::Int);
static_assert(kArg<&Takes::Speed> == MethodArg::Kind::Float);
static_assert(kArg<&Takes::Name> == MethodArg::Kind::String);
static_assert(kArg<&Takes::NameRef> == MethodArg::Kind::String);
static_assert(kArg<&Takes::Target> == MethodArg::Kind::Object);
static_assert(kCallable<&Takes::Count> && kCallable<&Takes::Name> && kCallable<&Takes::Target>);

static_assert(!kCallable<&Takes::Flag>);
static_assert(!kCallable<&Takes::Precise>);
static_assert(!kCallable<&Takes::View>);
static_assert(!kCallable<&Takes::Chars>);
static_assert(!kCallable<&Takes::Out>);
static_assert(!kCallable<&Takes::Moved>);
static_assert(!kCallable<&Takes::ReadOnlyTarget>);
static_assert(!kCallable<&Takes::TargetByPointer>);
static_assert(!kCallable<&Takes::Two>);
static_assert(!kCallable<&Takes::Peek>);

}  // namespace
}  // namespace snowroll
