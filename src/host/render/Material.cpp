/*
 * Maps shader property names onto a material's plain members and logs the names it does not know.
 * The colour calls take two names and the texture calls a third, so a name of the wrong kind
 * counts as unknown. Fields() describes the members themselves, under their C++ names.
 */
#include "host/render/Material.h"

#include "host/core/Log.h"

namespace snowroll {

namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kEmissionColor = "_EmissionColor";
constexpr std::string_view kMainTex = "_MainTex";
}  // namespace

// True for a name of either kind: "_MainTex" passes here, yet GetColor refuses it.
bool Material::HasProperty(std::string_view property) const {
    return property == kColor || property == kEmissionColor || property == kMainTex;
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (property == kColor)
        color = value;
    else if (property == kEmissionColor)
        emissionColor = value;
    else
        Log::Error("material {}: no colour property \"{}\"", name, property);
}

Color Material::GetColor(std::string_view property) const {
    if (property == kColor) return color;
    if (property == kEmissionColor) return emissionColor;
    Log::Error("material {}: no colour property \"{}\"", name, property);
    return Color{};
}

void Material::SetTextureOffset(std::string_view property, const Vector2& offset) {
    if (property == kMainTex)
        mainTextureOffset = offset;
    else
        Log::Error("material {}: no texture property \"{}\"", name, property);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    if (property == kMainTex) return mainTextureOffset;
    Log::Error("material {}: no texture property \"{}\"", name, property);
    return Vector2(0);
}

// Built on the first call and static, so the returned reference stays valid afterwards.
const std::vector<FieldInfo>& Material::Fields() {
    static const std::vector<FieldInfo> fields{
        MakeField<&Material::name>("name"),
        MakeField<&Material::color>("color"),
        MakeField<&Material::emissionColor>("emissionColor"),
        MakeField<&Material::mainTextureOffset>("mainTextureOffset"),
    };
    return fields;
}

}  // namespace snowroll
