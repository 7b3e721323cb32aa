#pragma once
// A watched value of the headless runner:
//   <object path>.<Component>.<field>[.x|.y|.z|.w]   a registered field
//   <object path>.transform.<localPosition|position|localScale|eulerAngles>[.x|.y|.z]
// The object path is a loose path (see ObjectPath.h); it ends at the first '.'
// after its last '/'.
#include <optional>
#include <string>
#include <variant>

namespace snowroll {

struct Watch {
    std::string expression;
    std::string objectPath;
    std::string component;  // "transform" for the transform
    std::string member;     // field or transform property
    int axis = -1;          // 0..3 for .x .y .z .w (.r .g .b .a)

    static std::optional<Watch> Parse(const std::string& expression, std::string& error);

    using Value = std::variant<std::monostate, double, bool, std::string>;
    // Reads the value now. Nothing when the object is not there; error set when
    // the object is there but has no such component or field.
    Value Read(std::string& error) const;
};

}  // namespace snowroll
