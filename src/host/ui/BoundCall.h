#pragma once
// An operation bound to an interface element by name, as a scene sets it:
// the object to call, optionally the component type on it (else the first
// component that has the method), the method's name and an optional argument
// written as text. The text is read as the method's argument type when called;
// a method that takes an object gets `objectArgument`, a reference like any
// other (a button that aims a camera at the player).
// The component "GameObject" with the method "SetActive" and the argument
// "true" or "false" shows or hides the target object itself, so a scene can
// close a panel from a button without a script of its own.
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

namespace snowroll {

struct BoundCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    std::string argument;
    Ref<GameObject> objectArgument{};  // the braces let a call that passes no object leave it out

    static const std::vector<FieldInfo>& Fields();
    static const char* StructName() { return "BoundCall"; }

    // Runs the method. A passed argument (an entry field's text) replaces the
    // bound one for methods that take a string. False, with an error in the
    // log, when the target or the method cannot be found, the argument is not
    // a number the method needs, or a method that takes an object has none.
    bool Run(const std::string* passed = nullptr) const;
};

// Runs every call in order; a failing call does not stop the others.
void RunAll(const std::vector<BoundCall>& calls, const std::string* passed = nullptr);

}  // namespace snowroll
