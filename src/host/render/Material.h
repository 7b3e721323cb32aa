#pragma once
// A material as the game sees it: two colours and a texture offset, reached by
// their shader property names ("_Color", "_EmissionColor", "_MainTex"). It is a
// value: a renderer holds its own copy, and swapping looks is an assignment.
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

namespace snowroll {

struct Material {
    std::string name = "Default";
    Color color{1, 1, 1, 1};
    Color emissionColor{0, 0, 0, 1};
    Vector2 mainTextureOffset{0, 0};

    // Unknown property names are an error in the log; reads then give white / zero.
    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    bool operator==(const Material&) const = default;

    static const char* StructName() { return "Material"; }
    static const std::vector<FieldInfo>& Fields();
};

}  // namespace snowroll
