/*
 * Resolves a path in the current World one name at a time, by depth-first search. FindByLoosePath
 * looks for the first name from the roots down, then for each later name below the object just
 * found. It does not go back: for "A/B", if the first A has no B below it, the result is null even
 * when a second A has one.
 */
#include "host/platform/headless/ObjectPath.h"

#include "host/core/World.h"

namespace snowroll {
namespace {

GameObject* FindDescendant(GameObject& from, std::string_view name) {
    for (const auto& child : from.children()) {
        // Skipping a destroyed object also skips everything below it.
        if (child->isDestroyed()) continue;
        if (child->name() == name) return child.get();
        if (GameObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

GameObject* FindByLoosePath(std::string_view path) {
    World* world = World::Current();
    if (!world || path.empty()) return nullptr;
    GameObject* current = nullptr;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        GameObject* next = nullptr;
        if (!current) {
            for (GameObject* root : world->Roots()) {
                if (root->isDestroyed()) continue;
                if (root->name() == name)
                    next = root;
                else
                    next = FindDescendant(*root, name);
                if (next) break;
            }
        } else {
            next = FindDescendant(*current, name);
        }
        if (!next) return nullptr;
        current = next;
    }
    return current;
}

}  // namespace snowroll
