#include "host/canvas/CanvasLayout.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/ui/RectRegistry.h"

namespace snowroll {
namespace {

// screen = origin + scale * canvas units
struct Placement {
    Vector2 origin;
    float scale;
};

struct Anchoring {
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, anchoredPosition{0, 0}, sizeDelta{0, 0};
};

// A canvas (fillParent) covers its parent whatever its own values say.
void Place(GameObject& object, const Rect& parentRect, Placement placement, std::vector<CanvasElement>& out,
           bool fillParent = false) {
    if (!object.activeInHierarchy()) return;
    auto* rect = object.GetComponent<RectTransform>();
    Anchoring r;  // covers the parent unless the element says otherwise
    if (rect && !fillParent) r = {rect->anchorMin, rect->anchorMax, rect->anchoredPosition, rect->sizeDelta};
    const Vector2 pivot = rect ? rect->pivot : Vector2(0.5f);
    // The element's rectangle in its parent's units.
    const Vector2 parentMin(parentRect.x, parentRect.y), parentSize(parentRect.width, parentRect.height);
    const Vector2 anchorLo = parentMin + r.anchorMin * parentSize;
    const Vector2 anchorHi = parentMin + r.anchorMax * parentSize;
    const Vector2 size = anchorHi - anchorLo + r.sizeDelta;
    const Vector2 pivotAt = anchorLo + (anchorHi - anchorLo) * pivot + r.anchoredPosition;
    const Vector2 lo = pivotAt - size * pivot;
    // Its local scale acts around the pivot on it and its children.
    const Vector3 localScale = object.transform().localScale();
    const float s = std::abs(localScale.x) > 1e-6f ? localScale.x : 0.0f;
    const Placement inner{placement.origin + placement.scale * pivotAt * (1 - s), placement.scale * s};
    const Vector2 screenLo = inner.origin + inner.scale * lo;
    out.push_back(
        {&object, rect, Rect{screenLo.x, screenLo.y, size.x * inner.scale, size.y * inner.scale}, inner.scale});
    if (inner.scale <= 0) return;
    const Rect own{lo.x, lo.y, size.x, size.y};
    for (const auto& child : object.children()) Place(*child, own, inner, out);
}

// The active elements with no rectangle above them, in the order a walk of the
// scenes level by level meets them: nearer the root first, then by where each
// stands among its siblings (roots in the order the world lists them).
std::vector<GameObject*> TopLevelElements(const World& world) {
    const auto* registry = world.FindSystem<RectRegistry>();
    if (!registry) return {};
    struct TopLevel {
        std::vector<size_t> path;  // root index, then sibling index at each level down
        GameObject* object;
    };
    std::vector<TopLevel> tops;
    std::vector<GameObject*> roots;
    for (RectTransform* rect : registry->rects()) {
        GameObject& object = rect->gameObject();
        // An object with two rectangles is one element, laid out by its first.
        if (!object.activeInHierarchy() || object.GetComponent<RectTransform>() != rect) continue;
        TopLevel top{{}, &object};
        bool nested = false;
        const GameObject* o = &object;
        for (; o->parent(); o = o->parent()) {
            const GameObject& parent = *o->parent();
            if (parent.GetComponent<RectTransform>()) {
                nested = true;
                break;
            }
            const auto& siblings = parent.children();
            const auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == o; });
            top.path.push_back(static_cast<size_t>(at - siblings.begin()));
        }
        if (nested) continue;
        if (roots.empty()) roots = world.Roots();
        const auto root = std::find(roots.begin(), roots.end(), o);
        if (root == roots.end()) continue;  // its scene is closing
        top.path.push_back(static_cast<size_t>(root - roots.begin()));
        std::reverse(top.path.begin(), top.path.end());
        tops.push_back(std::move(top));
    }
    std::sort(tops.begin(), tops.end(), [](const TopLevel& a, const TopLevel& b) {
        return a.path.size() != b.path.size() ? a.path.size() < b.path.size() : a.path < b.path;
    });
    std::vector<GameObject*> objects;
    objects.reserve(tops.size());
    for (const TopLevel& top : tops) objects.push_back(top.object);
    return objects;
}

}  // namespace

float CanvasScale(Vector2 screenPixels) {
    const float byWidth = std::log2(screenPixels.x / kReferenceCanvas.x);
    const float byHeight = std::log2(screenPixels.y / kReferenceCanvas.y);
    return std::exp2((byWidth + byHeight) * 0.5f);
}

std::vector<CanvasElement> LayoutCanvas(const World& world, Vector2 screenPixels) {
    std::vector<CanvasElement> out;
    if (screenPixels.x <= 0 || screenPixels.y <= 0) return out;
    const float scale = CanvasScale(screenPixels);
    const Rect canvas{0, 0, screenPixels.x / scale, screenPixels.y / scale};
    for (GameObject* top : TopLevelElements(world)) Place(*top, canvas, {Vector2(0), scale}, out, true);
    return out;
}

bool Contains(const Rect& rect, Vector2 point) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y && point.y <= rect.y + rect.height;
}

}  // namespace snowroll
