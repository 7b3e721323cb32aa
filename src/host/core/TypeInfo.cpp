/*
 * Keeps a process-wide table from type name to TypeInfo and builds the value types and enum lists
 * that describe fields. The table stores pointers, not copies, so a registered TypeInfo must live
 * as long as lookups can return it. Searches by name return null when nothing matches.
 */
#include "host/core/TypeInfo.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <sstream>

#include "host/core/Behaviour.h"
#include "host/core/Log.h"

namespace snowroll {
namespace {

// Built on first use, so registration works even during static initialization. The transparent
// comparison lets Find search by string_view without making a string.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const auto& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

// Registering a name again replaces the earlier entry.
void TypeRegistry::Register(const TypeInfo& type) { Types()[type.name] = &type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

// Comes out sorted by name, whatever the order of registration.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, type] : Types()) out.push_back(type);
    return out;
}

void ReportMissingObject(const Behaviour& self) {
    Log::Error("{} on {}: a method that takes an object was called without one", self.Type().name, self.name());
}

namespace detail {

const ValueType& MakeValueType(ValueKind kind, const char* name) {
    static std::map<std::string, std::unique_ptr<ValueType>> cache;
    // The name alone is the key: a later call with the same name returns the first entry, whatever
    // kind it passes. Entries are never erased, so the references stay valid.
    auto& slot = cache[name];
    if (!slot) slot = std::make_unique<ValueType>(ValueType{.kind = kind, .name = name});
    return *slot;
}

std::vector<std::pair<std::string, int>> SplitEnumNames(const char* names, std::initializer_list<int>) {
    std::vector<std::pair<std::string, int>> out;
    std::stringstream in(names);
    std::string item;
    int value = 0;
    while (std::getline(in, item, ',')) {
        // Blanks go before the split, so neither the name nor the number keeps any.
        item.erase(std::remove_if(item.begin(), item.end(), [](char c) { return c == ' ' || c == '\n'; }), item.end());
        if (auto eq = item.find('='); eq != std::string::npos) {
            // The text after the equals sign must begin with a decimal number, or stoi throws.
            value = std::stoi(item.substr(eq + 1));
            item = item.substr(0, eq);
        }
        // Counts on from the last value, as C++ enums do: "A, B = 5, C" gives 0, 5 and 6.
        out.emplace_back(item, value++);
    }
    return out;
}

}  // namespace detail
}  // namespace snowroll
