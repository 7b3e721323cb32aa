/*
 * Turns a call stored as names and text into a real method call through the type information of
 * the components. Run resolves the target, then the receiver, then the argument, and stops with a
 * logged error at the first that fails. Nothing is cached between runs, so a changed target or
 * component is picked up on the next call.
 */
#include "host/ui/BoundCall.h"

#include <charconv>

#include "host/core/Log.h"

namespace snowroll {
namespace {

// The first match in component order wins. Destroyed components are passed over, but disabled ones
// are not, so they can still receive calls.
Behaviour* FindReceiver(const GameObject& target, const std::string& component, const std::string& method) {
    for (const auto& c : target.components()) {
        if (c->isDestroyed()) continue;
        if (!component.empty() && c->Type().name != component) continue;
        if (c->Type().FindMethod(method)) return c.get();
    }
    return nullptr;
}

// The whole text has to be the number: "12px", " 5", "+5" and empty text all fail. Read as an int,
// "12.5" fails too, because parsing stops at the point.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

const std::vector<FieldInfo>& BoundCall::Fields() {
    static const std::vector<FieldInfo> fields{SNOWROLL_FIELD(BoundCall, target), SNOWROLL_FIELD(BoundCall, component),
                                               SNOWROLL_FIELD(BoundCall, method), SNOWROLL_FIELD(BoundCall, argument),
                                               SNOWROLL_FIELD(BoundCall, objectArgument)};
    return fields;
}

bool BoundCall::Run(const std::string* passed) const {
    GameObject* object = target.Get();
    if (!object || object->isDestroyed()) {
        Log::Error("ui: the target of \"{}\" is gone", method);
        return false;
    }
    // Handled before the component search, so this name always means the object itself. The
    // argument must match exactly; "True" is refused.
    if (component == "GameObject") {
        if (method != "SetActive" || (argument != "true" && argument != "false")) {
            Log::Error("ui: an object can only be bound as SetActive with true or false, not \"{}\" \"{}\"", method,
                       argument);
            return false;
        }
        object->SetActive(argument == "true");
        return true;
    }
    Behaviour* receiver = FindReceiver(*object, component, method);
    if (!receiver) {
        Log::Error("ui: {} has no {} method named \"{}\"", object->name(), component.empty() ? "component" : component,
                   method);
        return false;
    }
    // FindReceiver returns only a component that has this method, so the lookup can't come back
    // null here.
    const MethodInfo& info = *receiver->Type().FindMethod(method);
    MethodArg arg;
    arg.kind = info.argument;
    switch (info.argument) {
        case MethodArg::Kind::None:
            break;
        case MethodArg::Kind::String:
            // Null means nothing was passed. An empty string that was passed still replaces the
            // bound argument, so clearing an entry field reports empty text.
            arg.s = passed ? *passed : argument;
            break;
        case MethodArg::Kind::Int:
            // Numbers come from the bound argument only; a passed text is ignored here and for
            // floats.
            if (!ParseNumber(argument, arg.i)) {
                Log::Error("ui: \"{}\" on {} needs a whole number, not \"{}\"", method, object->name(), argument);
                return false;
            }
            break;
        case MethodArg::Kind::Float:
            if (!ParseNumber(argument, arg.f)) {
                Log::Error("ui: \"{}\" on {} needs a number, not \"{}\"", method, object->name(), argument);
                return false;
            }
            break;
        case MethodArg::Kind::Object:
            arg.object = objectArgument.Get();
            if (!arg.object || arg.object->isDestroyed()) {
                Log::Error("ui: \"{}\" on {} needs an object, and its objectArgument is empty or gone", method,
                           object->name());
                return false;
            }
            break;
    }
    return receiver->CallMethod(method, arg);
}

// Only the list is copied, so the passed string must outlive all the calls. Each call checks its
// target when its turn comes, so one destroyed by an earlier call is logged and skipped.
void RunAll(const std::vector<BoundCall>& calls, const std::string* passed) {
    // A call may change the list's owner (a button that hides its panel); run a copy.
    const std::vector<BoundCall> copy = calls;
    for (const BoundCall& call : copy) call.Run(passed);
}

}  // namespace snowroll
