/*
 * Builds a scene's object tree from JSON text and reports what is wrong with it. ParseFile turns
 * text into a document, Builder walks it and creates objects, components and template instances,
 * and ResolveReferences then fills the reference fields. References wait because their targets may
 * be built later than the fields that name them. Errors are gathered in one list while building
 * goes on, so a single load can report many. A scene with even one error ends up without objects.
 */
#include "host/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <span>
#include <sstream>
#include <unordered_map>

#include <fmt/format.h>

#include "host/scene/AssetPath.h"
#include "host/scene/SceneJson.h"
#include "host/scene/SceneText.h"

namespace snowroll {
namespace {

using json = nlohmann::json;  // for the wording of parse errors

// Counts templates open inside one another: sixteen may be, and a seventeenth is refused.
constexpr int kMaxTemplateDepth = 16;
// Objects inside objects, counting through templates: far more than any scene
// needs, and few enough that building them cannot run out of stack.
constexpr int kMaxObjectDepth = 128;

// Where references of a part of the file are looked up: the scene's roots, or
// the root of one template instance (under the template file's own root name).
struct Scope {
    // Null while the template is being built. References hold the scope through a shared pointer
    // and read the root at resolution, when it has been set.
    GameObject* root = nullptr;
    std::string rootName;
};

// A reference read from the file but not yet filled. It carries its own copies of the texts, since
// the context and the template's document are gone by the time it is resolved. The slot and type
// are borrowed.
struct PendingRef {
    RefBase* slot;  // null once the field was written over before resolution
    const ValueType* type;
    std::string path;
    std::string component;
    // Look among the lasting objects rather than in the scope.
    bool persistent;
    std::shared_ptr<Scope> scope;  // null: the scene's roots
    // The start of an error line, put together while file, object and field are still known.
    std::string where;
};

// What the value at hand belongs to, for error lines and references.
struct Context {
    std::string file;
    // Empty at the top of a file, which Error() shows as "(top)".
    std::string objectPath;
    std::string field;
    std::shared_ptr<Scope> scope;
};

// The keys each part of a file may have; any other key is an error.
constexpr std::string_view kSceneKeys[] = {"objects"};
constexpr std::string_view kObjectKeys[] = {"name",     "tag",   "active",     "position",
                                            "rotation", "scale", "components", "children"};
// A plain object's keys plus "template" and "overrides". A key newly read by ApplyObjectKeys or
// BuildContents has to be added to both lists, or CheckKeys reports it as unknown.
constexpr std::string_view kInstanceKeys[] = {"template", "name",  "tag",       "active",     "position",
                                              "rotation", "scale", "overrides", "components", "children"};
constexpr std::string_view kComponentKeys[] = {"type", "fields", "enabled"};
// What ApplyObjectKeys sets; an override's other keys rename the object or name its components.
constexpr std::string_view kAppliedKeys[] = {"tag", "active", "position", "rotation", "scale"};

bool IsOneOf(std::string_view key, std::span<const std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// An empty parent adds no slash: "" and "Player" give "Player"; "Player" and "Arm" give
// "Player/Arm".
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// The negated comparison also catches NaN, for which a plain "greater than" would be false.
bool TooLargeForDouble(double d) { return !(std::abs(d) < std::numeric_limits<double>::max()); }

std::string Describe(const JsonValue& v) {
    // Handled before dump(), because JSON has no infinity and the library would write "null"
    // instead.
    if (v.is_number_float() && TooLargeForDouble(v.get<double>())) return "a number too large for a double";
    std::string text = v.dump();
    if (text.size() > 40) {
        // 37 bytes and three dots make 40. If byte 37 continues a UTF-8 letter (its top bits are
        // 10), the cut moves back to that letter's first byte, which leaves the whole letter out.
        size_t cut = 37;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole letters only
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// A string value, or the fallback when the key is missing or not text.
std::string StringOr(const JsonValue& j, const char* key, const std::string& fallback) {
    const JsonValue v = j.find(key);
    return v.is_string() ? v.get<std::string>() : fallback;
}

// Takes integers only: 2.0 gives none. Non-negative values go through the unsigned branch, where
// 3000000000 is beyond INT_MAX and gives none; the second branch is left with negative ones.
std::optional<int> AsInt(const JsonValue& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

// Parses a scene or template file; on failure adds one error line naming the file.
std::optional<JsonDocument> ParseFile(std::string_view original, const std::string& file,
                                      std::vector<std::string>& errors) {
    const SceneText prepared(original);
    // Checked before parsing, since RapidJSON's default parser recurses for nested values and very
    // deep text could exhaust the stack.
    if (const auto at = prepared.tooDeepAt()) {
        errors.push_back(fmt::format("scene {}: nested deeper than {} levels at {}", file, kMaxSceneNesting,
                                     LineAndColumn(original, *at)));
        return std::nullopt;
    }
    JsonDocument document;
    size_t errorByte = 0;
    if (document.Parse(prepared.text(), errorByte)) return document;
    // What went wrong, in the words of the thorough parser.
    try {
        // Reached when RapidJSON has refused the text. If this parser accepts it all the same,
        // there is no wording to borrow, and the line gives RapidJSON's position alone.
        const json accepted = json::parse(prepared.text());
        (void)accepted;
        errors.push_back(fmt::format("scene {}: malformed JSON at {}", file,
                                     LineAndColumn(original, prepared.OriginalByte(errorByte))));
    } catch (const json::parse_error& e) {
        // The library's text repeats a position within the prepared text; keep only what went wrong.
        std::string what = e.what();
        if (const size_t column = what.find("column "); column != std::string::npos)
            if (const size_t colon = what.find(": ", column); colon != std::string::npos) what.erase(0, colon + 2);
        // The library counts bytes from 1, so its byte 5 is offset 4. A zero stays zero instead of
        // wrapping round the unsigned type. The offset is then mapped from the prepared text to
        // the original.
        const size_t byte = prepared.OriginalByte(e.byte > 0 ? e.byte - 1 : 0);
        errors.push_back(fmt::format("scene {}: malformed JSON at {}: {}", file, LineAndColumn(original, byte), what));
    } catch (const json::exception& e) {
        // Other exceptions, such as out_of_range for a number too big for a double, carry no byte,
        // so this line has no position.
        errors.push_back(fmt::format("scene {}: unreadable JSON: {}", file, e.what()));
    }
    return std::nullopt;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are, so byte offsets match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Creates objects depth first and keeps what one load shares: the errors, the waiting references,
// the templates now open and the nesting depth. A problem is recorded and the walk goes on with
// the next key or element. It fills no reference itself, apart from clearing those written as
// null.
class Builder {
public:
    std::vector<std::string> errors;
    // Entries are appended and not removed, because pendingAt_ holds indices into this list.
    std::vector<PendingRef> refs;

    // Gives lines such as "scene level.json: Player/Arm: MeshRenderer.size: expected ...". The
    // field part is left out when the context has none.
    void Error(const Context& c, const std::string& what) {
        std::string line = fmt::format("scene {}: {}", c.file, c.objectPath.empty() ? "(top)" : c.objectPath);
        if (!c.field.empty()) line += ": " + c.field;
        errors.push_back(line + ": " + what);
    }

    // One error for each key of j that is not among the known ones.
    void CheckKeys(const JsonValue& j, std::span<const std::string_view> known, const Context& c) {
        // The usual case ends here; the sorted key list is built only when there is something to
        // report.
        if (j.HasOnlyKeys(known)) return;
        for (const auto& [key, value] : j.items())
            if (!IsOneOf(key, known)) Error(c, fmt::format("unknown key \"{}\"", key));
    }

    // Returns null after recording an error, and callers then leave the object out. Templates come
    // back through here for their root, so a template instance uses two levels of depth: one for
    // itself and one for the template's root object.
    std::unique_ptr<GameObject> BuildObject(const JsonValue& j, const std::string& parentPath, const Context& outer) {
        if (!j.is_object()) {
            Error(outer, "an object must be a JSON object, got " + Describe(j));
            return nullptr;
        }
        if (objectDepth_ >= kMaxObjectDepth) {
            Error(outer, fmt::format("objects nested deeper than {}", kMaxObjectDepth));
            return nullptr;
        }
        ++objectDepth_;
        auto object = j.contains("template") ? BuildTemplateInstance(j, parentPath, outer)
                                             : BuildPlainObject(j, parentPath, outer);
        --objectDepth_;
        return object;
    }

private:
    std::vector<std::string> templateStack_;
    int objectDepth_ = 0;
    std::unordered_map<RefBase*, size_t> pendingAt_;  // slot -> its entry in refs

    std::unique_ptr<GameObject> BuildPlainObject(const JsonValue& j, const std::string& parentPath,
                                                 const Context& outer) {
        const std::string name = StringOr(j, "name", "GameObject");
        // The fallback name goes into the path as well, so errors of a nameless object still say
        // where it is.
        const Context c{outer.file, JoinPath(parentPath, name), "", outer.scope};
        CheckKeys(j, kObjectKeys, c);
        CheckName(j, c);
        auto object = std::make_unique<GameObject>(name);
        ApplyObjectKeys(*object, j, c);
        BuildContents(*object, j, c);
        return object;
    }

    void CheckName(const JsonValue& j, const Context& c) {
        if (j.contains("name") && !j["name"].is_string()) Error(c, "\"name\" must be a string");
    }

    // The components and children an object or a template instance lists.
    void BuildContents(GameObject& object, const JsonValue& j, const Context& c) {
        ForEachIn(j, "components", c, [&](const JsonValue& cj) { BuildComponent(object, cj, c); });
        ForEachIn(j, "children", c, [&](const JsonValue& child) {
            // A child that could not be built is skipped, and its siblings are still read so that
            // their errors show too.
            if (auto built = BuildObject(child, c.objectPath, c)) object.AdoptChild(std::move(built));
        });
    }

    // Each element of the array under `key`, if j has that key.
    template <typename Each>
    void ForEachIn(const JsonValue& j, const char* key, const Context& c, Each&& each) {
        const JsonValue list = j.find(key);
        // A missing key is fine, but one written as null is a present value and falls through to
        // the array error.
        if (!list) return;
        if (!list.is_array()) {
            Error(c, fmt::format("\"{}\" must be an array", key));
            return;
        }
        for (const JsonValue element : list) each(element);
    }

    // A reference slot to fill once the whole file is built.
    void AddPending(PendingRef ref) {
        // The index is taken before the push, so it is that of the new entry. The caller must have
        // forgotten an older entry for the same slot, or both would be resolved.
        pendingAt_[ref.slot] = refs.size();
        refs.push_back(std::move(ref));
    }

    void Forget(RefBase* slot) {
        if (auto it = pendingAt_.find(slot); it != pendingAt_.end()) {
            // The entry stays in the list with a null slot, which ResolveReferences skips; erasing
            // it would shift the indices kept for other slots.
            refs[it->second].slot = nullptr;
            pendingAt_.erase(it);
        }
    }

    // A value about to be written over: the references in it that still wait
    // for resolution would otherwise land in storage the new value replaces.
    void ForgetReferencesIn(const ValueType& type, void* address) {
        switch (type.kind) {
            case ValueKind::ObjectRef:
            case ValueKind::TransformRef:
            case ValueKind::ComponentRef:
                Forget(static_cast<RefBase*>(address));
                return;
            case ValueKind::List:
                // Goes down through elements and record fields, so a list of records that hold
                // references is covered at any depth.
                for (size_t i = 0; i < type.listSize(address); ++i)
                    ForgetReferencesIn(*type.element, type.listAt(address, i));
                return;
            case ValueKind::Struct:
                for (const auto& f : *type.fields) ForgetReferencesIn(*f.type, f.address(address));
                return;
            default:
                return;
        }
    }

    // tag, active and the transform, shared by objects, template instances and overrides.
    void ApplyObjectKeys(GameObject& object, const JsonValue& j, const Context& c) {
        if (j.contains("tag")) {
            if (j["tag"].is_string())
                object.SetTag(j["tag"].get<std::string>());
            else
                Error(c, "\"tag\" must be a string");
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean())
                object.SetActive(j["active"].get<bool>());
            else
                Error(c, "\"active\" must be true or false");
        }
        Transform& t = object.transform();
        // Shared scratch space. A failed read may leave it partly written, but then it is not
        // applied to the transform.
        Vector3 v;
        if (j.contains("position") && ReadVector(j["position"], &v.x, 3, WithField(c, "position")))
            t.SetLocalPosition(v);
        if (j.contains("rotation")) {
            Quaternion q;
            if (ReadRotation(j["rotation"], q, WithField(c, "rotation"))) t.SetLocalRotation(q);
        }
        if (j.contains("scale") && ReadVector(j["scale"], &v.x, 3, WithField(c, "scale"))) t.SetLocalScale(v);
    }

    static Context WithField(const Context& c, std::string field) {
        return {c.file, c.objectPath, std::move(field), c.scope};
    }

    void BuildComponent(GameObject& object, const JsonValue& cj, const Context& c) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Error(c, "a component must be an object with a \"type\", got " + Describe(cj));
            return;
        }
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) {
            Error(c, fmt::format("unknown component type \"{}\"", typeName));
            return;
        }
        CheckKeys(cj, kComponentKeys, WithField(c, typeName));
        // Values start as create() leaves them; the file's fields are written over them, and
        // fields it does not mention keep those values.
        Behaviour& component = object.AddComponent(type->create());
        if (cj.contains("enabled")) {
            if (cj["enabled"].is_boolean())
                component.SetEnabled(cj["enabled"].get<bool>());
            else
                Error(WithField(c, typeName + ".enabled"), "must be true or false");
        }
        if (cj.contains("fields")) SetFields(component, cj["fields"], c);
    }

    // Serves both a component's "fields" and the component entries of overrides, so both accept
    // the same values and give the same errors.
    void SetFields(Behaviour& component, const JsonValue& fields, const Context& c) {
        const TypeInfo& type = component.Type();
        if (!fields.is_object()) {
            Error(WithField(c, type.name), "\"fields\" must be an object");
            return;
        }
        // Field addresses are worked out from the pointer that type.self returns, not from the
        // Behaviour pointer.
        SetFieldsOf(type.fields, type.self(&component), fields, type.name, c);
    }

    // Each key of v written to the field of that name, in a component or a
    // record at `self`; `owner` names the fields in error lines.
    void SetFieldsOf(const std::vector<FieldInfo>& fields, void* self, const JsonValue& v, const std::string& owner,
                     const Context& c) {
        // items() gives each key once, so a duplicate cannot set a field twice. Fields are written
        // in byte order of their names, not in file order.
        for (const auto& [key, value] : v.items()) {
            const Context here = WithField(c, owner + "." + std::string(key));
            // A structured binding is captured through a named reference (clang refuses it directly).
            const auto field =
                std::find_if(fields.begin(), fields.end(), [&name = key](const auto& f) { return f.name == name; });
            if (field == fields.end())
                Error(here, "unknown field");
            else
                SetValue(*field->type, field->address(self), value, here);
        }
    }

    bool ReadNumber(const JsonValue& v, double& out, const Context& c, const char* what = "a number") {
        if (!v.is_number()) {
            Error(c, fmt::format("expected {}, got {}", what, Describe(v)));
            return false;
        }
        // out is written before the size check, so after a failure it may hold the refused number.
        // The callers pass a local variable and copy it on success.
        out = v.get<double>();
        if (TooLargeForDouble(out)) {
            Error(c, "number too large for a double");
            return false;
        }
        return true;
    }

    bool ReadFloat(const JsonValue& v, float& out, const Context& c) {
        double d = 0;
        if (!ReadNumber(v, d, c)) return false;
        // Compared as a double before narrowing, because converting a value outside float's range
        // is undefined. 1e39 fits a double but is refused here.
        if (std::abs(d) > std::numeric_limits<float>::max()) {
            Error(c, fmt::format("{} is too large for a float", Describe(v)));
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    bool ReadVector(const JsonValue& v, float* out, int n, const Context& c) {
        if (!v.is_array() || static_cast<int>(v.size()) != n) {
            Error(c, fmt::format("expected an array of {} numbers, got {}", n, Describe(v)));
            return false;
        }
        // Numbers are stored as they are read: [1, 2, "x"] sets the first two and then fails.
        // Callers that must not keep half a vector read into a local one.
        for (int i = 0; i < n; ++i)
            if (!ReadFloat(v[static_cast<size_t>(i)], out[i], c)) return false;
        return true;
    }

    bool ReadRotation(const JsonValue& v, Quaternion& q, const Context& c) {
        // Four numbers are a quaternion, x, y, z, w. Whatever else is given must be three numbers
        // for math::Euler, so an array of two gets an error asking for three.
        if (v.is_array() && v.size() == 4) {
            float xyzw[4];
            if (!ReadVector(v, xyzw, 4, c)) return false;
            // Zero has no direction to normalise, so it is an error rather than some arbitrary
            // rotation.
            if (xyzw[0] == 0 && xyzw[1] == 0 && xyzw[2] == 0 && xyzw[3] == 0) {
                Error(c, "a rotation quaternion must not be zero");
                return false;
            }
            // The constructor takes w first, while the file has it last. Normalising lets [0, 0,
            // 0, 2] stand for no rotation.
            q = glm::normalize(Quaternion(xyzw[3], xyzw[0], xyzw[1], xyzw[2]));
            return true;
        }
        Vector3 e;
        if (!ReadVector(v, &e.x, 3, c)) return false;
        q = math::Euler(e);
        return true;
    }

    bool ReadColor(const JsonValue& v, Color& color, const Context& c) {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            // The digit check starts after the "#". It has to come before the conversion below,
            // where std::stoi would throw on text that is not hexadecimal.
            const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                                 s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!shapeOk) {
                Error(c, fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got {}", Describe(v)));
                return false;
            }
            // Reads two hex digits at a position: "#FF8000" gives 255/255 = 1, 128/255 = about 0.5
            // and 0. Seven characters mean no alpha digits, hence alpha 1.
            auto channel = [&](size_t at) {
                return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
            };
            color = Color{channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
            return true;
        }
        // Three numbers make an opaque colour; otherwise four are required. Numbers are stored as
        // given, neither divided by 255 nor clamped.
        if (v.is_array() && v.size() == 3) {
            float rgb[3];
            if (!ReadVector(v, rgb, 3, c)) return false;
            color = Color{rgb[0], rgb[1], rgb[2], 1};
            return true;
        }
        float rgba[4];
        if (!ReadVector(v, rgba, 4, c)) return false;
        color = Color{rgba[0], rgba[1], rgba[2], rgba[3]};
        return true;
    }

    // Writes one JSON value into the storage at address, by the kind of its type. The casts are
    // unchecked, so address must really hold that kind. A value of the wrong JSON type is recorded
    // as an error and leaves the storage as it was.
    void SetValue(const ValueType& type, void* address, const JsonValue& v, const Context& c) {
        switch (type.kind) {
            case ValueKind::Bool:
                if (v.is_boolean())
                    *static_cast<bool*>(address) = v.get<bool>();
                else
                    Error(c, "expected true or false, got " + Describe(v));
                return;
            case ValueKind::Int: {
                double d = 0;
                if (!ReadNumber(v, d, c, "an integer")) return;
                // 3.0 passes as 3, while 3.5 and 3000000000 are refused. A double holds every
                // 32-bit integer exactly, and the range is checked before the cast because casting
                // a value outside it is undefined.
                if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
                    Error(c, "expected an integer, got " + Describe(v));
                    return;
                }
                *static_cast<int*>(address) = static_cast<int>(d);
                return;
            }
            case ValueKind::Float:
                ReadFloat(v, *static_cast<float*>(address), c);
                return;
            case ValueKind::Double: {
                double d = 0;
                if (ReadNumber(v, d, c)) *static_cast<double*>(address) = d;
                return;
            }
            case ValueKind::String:
                if (v.is_string())
                    *static_cast<std::string*>(address) = v.get<std::string>();
                else
                    Error(c, "expected a string, got " + Describe(v));
                return;
            case ValueKind::Vec2:
                ReadVector(v, &static_cast<Vector2*>(address)->x, 2, c);
                return;
            case ValueKind::Vec3:
                ReadVector(v, &static_cast<Vector3*>(address)->x, 3, c);
                return;
            case ValueKind::Vec4:
                ReadVector(v, &static_cast<Vector4*>(address)->x, 4, c);
                return;
            case ValueKind::Rotation:
                ReadRotation(v, *static_cast<Quaternion*>(address), c);
                return;
            case ValueKind::Color:
                ReadColor(v, *static_cast<Color*>(address), c);
                return;
            case ValueKind::Enum:
                SetEnum(type, address, v, c);
                return;
            case ValueKind::ObjectRef:
            case ValueKind::TransformRef:
            case ValueKind::ComponentRef:
                SetReference(type, address, v, c);
                return;
            case ValueKind::List: {
                if (!v.is_array()) {
                    Error(c, fmt::format("expected an array ({}), got {}", type.name, Describe(v)));
                    return;
                }
                // Has to come before the resize, while the old elements are still at the addresses
                // their waiting references were recorded under.
                ForgetReferencesIn(type, address);
                // The file's array decides the length, so an override with one element shortens a
                // list of three to one.
                type.listResize(address, v.size());
                // Adds the index to the field name, so an error in the third element of
                // "Mover.points" is reported at "Mover.points[2]".
                for (size_t i = 0; i < v.size(); ++i)
                    SetValue(*type.element, type.listAt(address, i), v[i],
                             WithField(c, fmt::format("{}[{}]", c.field, i)));
                return;
            }
            case ValueKind::Struct: {
                if (!v.is_object()) {
                    Error(c, fmt::format("expected an object ({}), got {}", type.name, Describe(v)));
                    return;
                }
                // Merges instead of replacing: record fields that are not mentioned keep their
                // values. The names grow with the depth, as in "MeshRenderer.material.color".
                SetFieldsOf(*type.fields, address, v, c.field, c);
                return;
            }
        }
    }

    // Accepts a value's name or its number, and a number must be one of those listed. The result
    // is written through an int pointer, so the enum has to be stored as an int.
    void SetEnum(const ValueType& type, void* address, const JsonValue& v, const Context& c) {
        if (v.is_string()) {
            for (const auto& [name, value] : type.enumValues)
                if (name == v.get<std::string>()) {
                    *static_cast<int*>(address) = value;
                    return;
                }
        } else if (const auto number = AsInt(v)) {
            for (const auto& [name, value] : type.enumValues)
                if (value == *number) {
                    *static_cast<int*>(address) = value;
                    return;
                }
        }
        // Reached when nothing matched, whether the name, the number or the JSON type was wrong;
        // the error lists the names that would do.
        std::string names;
        for (const auto& [name, value] : type.enumValues) names += (names.empty() ? "" : ", ") + name;
        Error(c, fmt::format("expected one of {} ({}), got {}", type.name, names, Describe(v)));
    }

    void SetReference(const ValueType& type, void* address, const JsonValue& v, const Context& c) {
        auto* slot = static_cast<RefBase*>(address);
        // Comes first so that an override cancels the reference the template asked for. Without it
        // the older entry would still be resolved, and would fill a field that was set to null
        // here.
        Forget(slot);
        if (v.is_null()) {
            slot->Reset();
            return;
        }
        // When both keys are given, "persistent" decides: its path is the one stored below.
        const bool persistent = v.is_object() && v.contains("persistent") && v["persistent"].is_string();
        const bool local = v.is_object() && v.contains("ref") && v["ref"].is_string();
        if (!persistent && !local) {
            Error(c, fmt::format("expected a reference {{\"ref\": path}} to a {}, got {}", type.name, Describe(v)));
            return;
        }
        std::string component;
        if (v.contains("component")) {
            // A reference to an object or a transform has no component to choose, so the key is
            // refused there.
            if (!v["component"].is_string() || type.kind != ValueKind::ComponentRef) {
                Error(c, "\"component\" names a component type, for references to components only");
                return;
            }
            component = v["component"].get<std::string>();
        }
        // The scope comes from the context at hand: the template's own for fields in its file, and
        // the surrounding file's for an instance's overrides.
        AddPending(PendingRef{slot, &type, v[persistent ? "persistent" : "ref"].get<std::string>(), component,
                              persistent, c.scope, fmt::format("scene {}: {}: {}", c.file, c.objectPath, c.field)});
    }

    // Builds the template's root as an ordinary object, then lays the instance on top: name, tag,
    // active and transform, then its own components and children, and the overrides last. Later
    // steps win over earlier ones.
    std::unique_ptr<GameObject> BuildTemplateInstance(const JsonValue& j, const std::string& parentPath,
                                                      const Context& outer) {
        const std::string templateName = StringOr(j, "template", "");
        const std::string instanceName = StringOr(j, "name", templateName);
        const Context c{outer.file, JoinPath(parentPath, instanceName), "", outer.scope};
        // Also reached when "template" is not a string, since StringOr then gives the empty
        // fallback.
        if (templateName.empty()) {
            Error(c, "\"template\" must name a template");
            return nullptr;
        }
        CheckKeys(j, kInstanceKeys, c);
        // The stack holds the templates being built right now, so using one twice side by side is
        // fine and only nesting it inside itself is refused. Without this check a cycle would
        // reopen files until the object depth limit stopped it.
        if (std::find(templateStack_.begin(), templateStack_.end(), templateName) != templateStack_.end() ||
            templateStack_.size() >= kMaxTemplateDepth) {
            Error(c, fmt::format("template \"{}\" contains itself", templateName));
            return nullptr;
        }
        const auto path = TemplateFilePath(templateName);
        if (!path) {
            Error(c, fmt::format("template \"{}\" is outside the templates folder", templateName));
            return nullptr;
        }
        const std::string file = "templates/" + templateName + ".json";
        const auto text = ReadFile(*path);
        if (!text) {
            Error(c, fmt::format("unknown template \"{}\" (no file {})", templateName, path->string()));
            return nullptr;
        }
        // The document lives until this function returns, and views into it must not be kept
        // longer. What outlasts it, such as names and reference paths, is copied into strings.
        const auto document = ParseFile(*text, file, errors);
        if (!document) return nullptr;
        const JsonValue tj = document->root();
        // The template builds in a scope of its own, under the instance's path.
        auto scope = std::make_shared<Scope>();
        // References inside the template begin with the name in its own file, so that name is kept
        // here; the instance may rename the object below.
        scope->rootName = tj.is_object() ? StringOr(tj, "name", "GameObject") : "";
        templateStack_.push_back(templateName);
        auto object = BuildObject(tj, parentPath, Context{file, "", "", scope});
        // Popped before the instance's own children are built: they are not part of the template
        // and may use it again.
        templateStack_.pop_back();
        if (!object) return nullptr;
        scope->root = object.get();

        // The instance's own keys, in the file's scope.
        CheckName(j, c);
        object->SetName(instanceName);
        ApplyObjectKeys(*object, j, c);
        BuildContents(*object, j, c);
        // Runs after the instance's own components and children are in place, so override paths
        // and component names can reach those as well.
        if (j.contains("overrides")) ApplyOverrides(*object, j["overrides"], c);
        return object;
    }

    void ApplyOverrides(GameObject& instance, const JsonValue& overrides, const Context& c) {
        if (!overrides.is_object()) {
            Error(c, "\"overrides\" must be an object of paths inside the template");
            return;
        }
        // Paths are taken in byte order and looked up one by one, so a lookup sees names already
        // changed by earlier entries. The empty path means the instance itself.
        for (const auto& [relative, entry] : overrides.items()) {
            GameObject* target = relative.empty() ? &instance : instance.FindChild(relative);
            const Context here{c.file, relative.empty() ? c.objectPath : c.objectPath + "/" + std::string(relative), "",
                               c.scope};
            if (!target) {
                Error(here, "no object at this path inside the template");
                continue;
            }
            if (!entry.is_object()) {
                Error(here, "an override must be an object");
                continue;
            }
            // Handles the keys in kAppliedKeys; the loop below skips those and treats the rest as
            // "name" or a component's type name.
            ApplyObjectKeys(*target, entry, here);
            for (const auto& [key, value] : entry.items()) {
                if (IsOneOf(key, kAppliedKeys)) continue;
                if (key == "name") {
                    if (value.is_string())
                        target->SetName(value.get<std::string>());
                    else
                        Error(here, "\"name\" must be a string");
                    continue;
                }
                Behaviour* component = nullptr;
                // Takes the first component of that type; with two of one type on an object, the
                // second cannot be reached from here.
                for (const auto& comp : target->components())
                    if (comp->Type().name == key) {
                        component = comp.get();
                        break;
                    }
                if (!component) {
                    // Tells a real component type that this object lacks from a key that means
                    // nothing.
                    Error(here, TypeRegistry::Find(key) ? fmt::format("no {} component here to override", key)
                                                        : fmt::format("unknown key \"{}\"", key));
                    continue;
                }
                SetFields(*component, value, here);
            }
        }
    }
};

GameObject* FindUnder(GameObject* root, std::string_view rest) { return rest.empty() ? root : root->FindChild(rest); }

GameObject* ResolvePath(const PendingRef& ref, const std::vector<std::unique_ptr<GameObject>>& sceneRoots,
                        LastingObjects lasting) {
    // "Player/Arm/Hand" splits into the root "Player" and the rest "Arm/Hand". Without a slash the
    // whole path is the root's name and the rest is empty, which FindUnder answers with the root.
    const size_t slash = ref.path.find('/');
    const std::string_view first = std::string_view(ref.path).substr(0, slash);
    const std::string_view rest =
        slash == std::string::npos ? std::string_view{} : std::string_view(ref.path).substr(slash + 1);
    if (ref.persistent) {
        // Roots may share a name, so the search goes on when the rest of the path is not below the
        // first match. Destroyed objects are passed over.
        for (const auto& root : lasting)
            if (root->name() == first && !root->isDestroyed())
                if (GameObject* found = FindUnder(root.get(), rest)) return found;
        return nullptr;
    }
    // A template has one root, and its references cannot reach out into the scene around it:
    // another first name gives null.
    if (ref.scope) return first == ref.scope->rootName ? FindUnder(ref.scope->root, rest) : nullptr;
    for (const auto& root : sceneRoots)
        if (root->name() == first)
            if (GameObject* found = FindUnder(root.get(), rest)) return found;
    return nullptr;
}

// Runs once the whole tree is built, so a field may point to an object that comes later in the
// file. A reference that finds nothing leaves its field alone and adds an error.
void ResolveReferences(Builder& builder, const std::vector<std::unique_ptr<GameObject>>& roots,
                       LastingObjects lasting) {
    for (const PendingRef& ref : builder.refs) {
        if (!ref.slot) continue;
        GameObject* object = ResolvePath(ref, roots, lasting);
        if (!object) {
            builder.errors.push_back(fmt::format("{}: dangling reference: no object at \"{}\"{}", ref.where, ref.path,
                                                 ref.persistent ? " among the lasting objects" : ""));
            continue;
        }
        switch (ref.type->kind) {
            case ValueKind::ObjectRef:
                ref.slot->Reset(object);
                break;
            case ValueKind::TransformRef:
                ref.slot->Reset(&object->transform());
                break;
            default: {
                Behaviour* found = nullptr;
                // Takes the first component that the field's type accepts and, when the file names
                // a component type, that has exactly that name.
                for (const auto& c : object->components())
                    if ((ref.component.empty() || c->Type().name == ref.component) && ref.type->accepts(c.get())) {
                        found = c.get();
                        break;
                    }
                if (!found) {
                    builder.errors.push_back(fmt::format("{}: dangling reference: \"{}\" has no {} component",
                                                         ref.where, ref.path,
                                                         ref.component.empty() ? ref.type->name : ref.component));
                    continue;
                }
                ref.slot->Reset(found);
            }
        }
    }
}

void BuildScene(Builder& builder, const JsonValue& document, const Context& top,
                std::vector<std::unique_ptr<GameObject>>& roots, LastingObjects lasting) {
    // Checked before the keys, so a file of the wrong shape gives this one error and no further
    // ones.
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        builder.Error(top, "a scene file is an object with an \"objects\" array");
        return;
    }
    builder.CheckKeys(document, kSceneKeys, top);
    // Roots have an empty parent path, so their own names start the paths in error lines.
    for (const JsonValue object : document["objects"])
        if (auto built = builder.BuildObject(object, "", top)) roots.push_back(std::move(built));
    ResolveReferences(builder, roots, lasting);
}

}  // namespace

// Gives either a complete scene or one with errors and no roots. The name is set in both cases.
SceneData ParseSceneData(std::string_view text, std::string_view fileLabel, std::string_view sceneName,
                         LastingObjects lasting) {
    SceneData data;
    data.name = std::string(sceneName);
    Builder builder;
    if (const auto document = ParseFile(text, std::string(fileLabel), builder.errors)) {
        // No scope, which makes references in the scene file look among the scene's roots.
        const Context top{std::string(fileLabel), "", "", nullptr};
        try {
            BuildScene(builder, document->root(), top, data.roots, lasting);
        } catch (const std::exception& e) {
            // Turns an exception raised while building, such as the one get() throws on a wrong
            // type, into an error line, so the caller gets it in the same list as the rest.
            builder.Error(top, fmt::format("unreadable value: {}", e.what()));
        }
    }
    data.errors = std::move(builder.errors);
    // Part of a scene is not handed out: one error anywhere, in a template too, drops all the
    // roots.
    if (!data.errors.empty()) data.roots.clear();
    return data;
}

// A missing file comes back as a scene with one error and no roots, the same form ParseSceneData
// gives for bad text, so callers check one list.
SceneData LoadSceneData(std::string_view sceneName, LastingObjects lasting) {
    const auto path = SceneFilePath(sceneName);
    const auto text = ReadFile(path);
    if (!text) {
        SceneData data;
        data.name = std::string(sceneName);
        data.errors.push_back(fmt::format("scene {}: no scene file at {}", sceneName, path.string()));
        return data;
    }
    return ParseSceneData(*text, std::string(sceneName) + ".json", sceneName, lasting);
}

}  // namespace snowroll
