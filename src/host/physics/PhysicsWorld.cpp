#include "host/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <tuple>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/WorldInternal.h"
#include "host/physics/CharacterController.h"
#include "host/physics/ShapeOverlap.h"

namespace snowroll {

// The fields a step reads first, the Bullet objects last.
struct Collider::Body {
    static constexpr int kChain = 6;  // deeper objects are placed again every step

    // One level of the transform chain the placement was computed from.
    struct ChainLink {
        const Transform* transform = nullptr;
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1};
        bool Matches(const Transform& t) const {
            return transform == &t && position == t.localPosition() && rotation == t.localRotation() &&
                   scale == t.localScale();
        }
    };

    bool inWorld = false;
    bool placed = false;
    bool dirty = false;  // its transform chain moved since it was last placed
    bool trigger = false;
    bool moving = false;
    int layer = 0;
    int chainLength = 0;  // -1: deeper than kChain
    unsigned rootsEpoch = 0;
    Collider* collider = nullptr;
    GameObject* root = nullptr;
    LocalShape local{ShapeKind::Box};
    Vector3 center{0};
    std::array<ChainLink, kChain> chain;
    uint64_t id = 0;
    size_t index = 0;  // its place in the world's list of bodies
    // The cells of the world's grid its volume is filed under (none while out of the world).
    bool filed = false;
    bool everywhere = false;  // too big or too far out for cells: on the grid's list of such
    int cellX0 = 0, cellZ0 = 0, cellX1 = -1, cellZ1 = -1;
    WorldShape shape;
    Vector4 btDimensions{-1};  // what btShape was built for
    std::unique_ptr<btCollisionShape> btShape;
    btCollisionObject object;
};

using Body = Collider::Body;

namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBt(position));
}

constexpr float kMinDimension = 1e-4f;
constexpr float kBoxMargin = 0.04f;
constexpr int kLayers = 32;
// After this many new colliders, and at least a quarter of all there are, the
// broadphase tree is rebuilt in one go: colliders added a few at a time then
// cost a rebuild only as often as their number doubles.
constexpr size_t kRebuildAfterAdds = 64;

enum class ReportKind { Exit, Enter, Stay };

bool LayersMeet(const uint32_t* masks, int a, int b) {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return true;
    return (masks[a] >> b) & 1u;
}

// What may stop a sweep made for a mover: a solid collider outside the mover's
// hierarchy, on a layer that meets the mover's and lies in the mask.
struct SweepFilter {
    const GameObject* ownRoot = nullptr;
    int layer = 0;
    uint32_t mask = ~0u;
    const uint32_t* layerMasks = nullptr;
};

bool Stops(const SweepFilter& filter, const Body& body) {
    const int layer = body.collider->layer;
    const bool inMask = layer < 0 || layer >= kLayers || ((filter.mask >> layer) & 1u);
    return body.inWorld && !body.collider->isTrigger && body.root != filter.ownRoot && inMask &&
           LayersMeet(filter.layerMasks, filter.layer, layer);
}

struct CollectInBox : btBroadphaseAabbCallback {
    std::vector<Body*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (auto* body = static_cast<Body*>(object->getUserPointer())) out->push_back(body);
        return true;
    }
};

// The closest surface a sweep runs into that the filter lets stop it, ignoring
// surfaces it moves along or away from.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepFilter filter;
    Bounds swept;
    btVector3 direction;
    const Body* best = nullptr;
    btVector3 point, normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* body = static_cast<const Body*>(object->getUserPointer());
        return body && Stops(filter, *body) && physics::MayTouchBox(swept, body->shape);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? result.m_hitNormalLocal
                                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (n.dot(direction) >= -1e-4f) return m_closestHitFraction;
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        best = static_cast<const Body*>(result.m_hitCollisionObject->getUserPointer());
        point = result.m_hitPointLocal;
        normal = n;
        return m_closestHitFraction;
    }
};

// A coarse grid over the ground plane of every collider in the world, filed by
// the box of its placed volume. Queries only ask whether some collider near a
// box passes a test, so that a sweep or an overlap nothing can stop skips the
// broadphase; what they find is then looked at by the broadphase as before.
class BodyGrid {
public:
    static constexpr float kCell = 4.0f;
    // Boxes are grown by this much before filing and asking, so rounding at
    // a box's edge never leaves out a collider the exact tests would take.
    static constexpr float kPad = 0.05f;
    static constexpr int kMaxCells = 256;  // a bigger box goes on the list of those everywhere

    void File(Body& body) {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool everywhere = false;
        if (body.inWorld) everywhere = !CellRange(body.shape.bounds(), x0, z0, x1, z1);
        if (body.filed && everywhere == body.everywhere && x0 == body.cellX0 && z0 == body.cellZ0 &&
            x1 == body.cellX1 && z1 == body.cellZ1)
            return;
        Unfile(body);
        if (!body.inWorld) return;
        body.filed = true;
        body.everywhere = everywhere;
        body.cellX0 = x0, body.cellZ0 = z0, body.cellX1 = x1, body.cellZ1 = z1;
        if (!everywhere && !Cover(x0, z0, x1, z1)) everywhere = body.everywhere = true;
        if (everywhere) {
            everywhere_.push_back(&body);
            return;
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) cells_[Index(x, z)].push_back(&body);
    }

    void Unfile(Body& body) {
        if (!body.filed) return;
        body.filed = false;
        if (body.everywhere) {
            Drop(everywhere_, body);
            return;
        }
        for (int x = body.cellX0; x <= body.cellX1; ++x)
            for (int z = body.cellZ0; z <= body.cellZ1; ++z) Drop(cells_[Index(x, z)], body);
    }

    // Whether some collider filed in the cells the box covers passes the test;
    // also true when the box is too big to look through cell by cell.
    template <typename Test>
    bool Any(const Bounds& box, const Test& test) const {
        for (const Body* body : everywhere_)
            if (test(*body)) return true;
        int x0, z0, x1, z1;
        if (!CellRange(box, x0, z0, x1, z1)) return true;
        if (!Clip(x0, z0, x1, z1)) return false;
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                for (const Body* body : cells_[Index(x, z)])
                    if (test(*body)) return true;
        return false;
    }

    // Gathers, once each, the colliders near the box that pass the test;
    // false when the box is too big to look through cell by cell.
    template <typename Test>
    bool Collect(const Bounds& box, const Test& test, std::vector<const Body*>& out) const {
        out.clear();
        int x0, z0, x1, z1;
        if (!CellRange(box, x0, z0, x1, z1)) return false;
        auto take = [&](const Body* body) {
            if (test(*body) && std::find(out.begin(), out.end(), body) == out.end()) out.push_back(body);
        };
        for (const Body* body : everywhere_) take(body);
        if (!Clip(x0, z0, x1, z1)) return true;
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                for (const Body* body : cells_[Index(x, z)]) take(body);
        return true;
    }

private:
    // The cells are one array over a window of the ground that grows to take
    // in what is filed, up to a size; what lies beyond goes on the list of
    // those everywhere.
    static constexpr int64_t kMaxWindow = 1 << 16;
    static constexpr int kWindowSlack = 8;

    size_t Index(int x, int z) const {
        return static_cast<size_t>(x - originX_) * static_cast<size_t>(depth_) + static_cast<size_t>(z - originZ_);
    }
    // Narrows a range of cells to the window; false when nothing of it is left.
    bool Clip(int& x0, int& z0, int& x1, int& z1) const {
        x0 = std::max(x0, originX_), z0 = std::max(z0, originZ_);
        x1 = std::min(x1, originX_ + width_ - 1), z1 = std::min(z1, originZ_ + depth_ - 1);
        return x0 <= x1 && z0 <= z1;
    }
    // Grows the window over the range; false when it would grow too big.
    bool Cover(int x0, int z0, int x1, int z1) {
        if (width_ > 0 && x0 >= originX_ && z0 >= originZ_ && x1 < originX_ + width_ && z1 < originZ_ + depth_)
            return true;
        int nx0 = x0 - kWindowSlack, nz0 = z0 - kWindowSlack, nx1 = x1 + kWindowSlack, nz1 = z1 + kWindowSlack;
        if (width_ > 0) {
            nx0 = std::min(nx0, originX_), nz0 = std::min(nz0, originZ_);
            nx1 = std::max(nx1, originX_ + width_ - 1), nz1 = std::max(nz1, originZ_ + depth_ - 1);
        }
        const int64_t w = static_cast<int64_t>(nx1) - nx0 + 1, d = static_cast<int64_t>(nz1) - nz0 + 1;
        if (w * d > kMaxWindow) return false;
        std::vector<std::vector<Body*>> cells(static_cast<size_t>(w * d));
        for (int x = 0; x < width_; ++x)
            for (int z = 0; z < depth_; ++z)
                cells[static_cast<size_t>(originX_ + x - nx0) * static_cast<size_t>(d) +
                      static_cast<size_t>(originZ_ + z - nz0)] = std::move(cells_[Index(originX_ + x, originZ_ + z)]);
        cells_ = std::move(cells);
        originX_ = nx0, originZ_ = nz0, width_ = static_cast<int>(w), depth_ = static_cast<int>(d);
        return true;
    }
    static void Drop(std::vector<Body*>& list, Body& body) {
        auto it = std::find(list.begin(), list.end(), &body);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    }
    static constexpr float kInverseCell = 1 / kCell;
    static int Floor(float v) {
        const int i = static_cast<int>(v);
        return v < static_cast<float>(i) ? i - 1 : i;
    }
    // False when the box is too big, too far out or not a number.
    static bool CellRange(const Bounds& box, int& x0, int& z0, int& x1, int& z1) {
        constexpr float kLimit = 1e6f;
        const Vector3 lo = box.min() - Vector3(kPad), hi = box.max() + Vector3(kPad);
        if (!(lo.x >= -kLimit && lo.z >= -kLimit && hi.x <= kLimit && hi.z <= kLimit)) return false;
        x0 = Floor(lo.x * kInverseCell);
        z0 = Floor(lo.z * kInverseCell);
        x1 = Floor(hi.x * kInverseCell);
        z1 = Floor(hi.z * kInverseCell);
        return static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) <= kMaxCells;
    }

    std::vector<std::vector<Body*>> cells_;
    int originX_ = 0, originZ_ = 0, width_ = 0, depth_ = 0;
    std::vector<Body*> everywhere_;
};

// Whether two boxes meet once grown by the grid's pad (a test looser than any
// exact one, for asking the grid).
bool NearlyMeet(const Bounds& a, const Bounds& b) {
    const Vector3 d = glm::abs(a.center - b.center), reach = a.extents + b.extents + Vector3(2 * BodyGrid::kPad);
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

// Whether two placements of a volume have the same box in the broadphase: a
// sphere's ignores its rotation, every other volume's follows all of it.
bool SameBox(const WorldShape& a, const WorldShape& b) {
    if (a.kind != b.kind || a.position != b.position || a.radius != b.radius) return false;
    if (a.kind == ShapeKind::Sphere) return true;
    return a.rotation == b.rotation && a.halfExtents == b.halfExtents && a.halfHeight == b.halfHeight &&
           a.axis == b.axis;
}

bool IsMovingRoot(const GameObject& root) {
    return root.GetComponent<CharacterController>() != nullptr || root.GetComponent<MovableBody>() != nullptr;
}

const Transform* ParentOf(const Transform& t) {
    const GameObject* parent = t.gameObject().parent();
    return parent ? &parent->transform() : nullptr;
}

// Whether the transforms from the collider's object up to its root are the
// ones, with the local placements, its volume was last placed from.
bool ChainUnchanged(const Body& body) {
    if (body.chainLength <= 0) return false;
    const Transform* t = body.chain[0].transform;
    for (int i = 0; i < body.chainLength; ++i) {
        if (!body.chain[i].Matches(*t)) return false;
        t = ParentOf(*t);
    }
    return t == nullptr;
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(World& w) : world(w) {
        WorldLifecycle::TrackMovedTransforms(world);
        // Pairs are looked up per moving collider, never kept by the broadphase.
        broadphase.m_deferedcollide = true;
        for (auto& mask : layerMasks) mask = ~0u;
    }

    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btCollisionWorld collisionWorld{&dispatcher, &broadphase, &config};

    std::vector<std::unique_ptr<Body>> bodies;  // in the order colliders were first enabled
    BodyGrid grid;
    bool bodiesHaveGaps = false;
    bool movingStale = true;  // the list of colliders under moving roots needs rebuilding
    unsigned movingEpoch = 0;
    std::vector<Body*> dirty;  // filled and emptied within a step
    std::vector<const GameObject*> walk;
    std::vector<Ref<Transform>> moved;  // the transforms moved since the last step
    uint64_t nextId = 1;
    size_t addsSinceRebuild = 0;
    uint32_t layerMasks[kLayers];

    struct Pair {
        uint64_t a, b;  // body ids, a < b
        Ref<Collider> first, second;
        bool operator<(const Pair& o) const { return std::tie(a, b) < std::tie(o.a, o.b); }
    };
    struct Report {
        ReportKind kind;
        Pair pair;
    };
    std::vector<Pair> entered;  // sorted
    // Scratch, kept between steps to spare allocations.
    std::vector<Body*> moving;
    std::vector<Body*> found;
    std::vector<std::pair<Body*, Body*>> candidates;
    std::vector<Pair> touching;
    std::vector<Report> reports, enters, stays;
    std::vector<Pair> nextEntered;

    std::vector<const Body*> near;  // scratch for the ground probe
    std::unique_ptr<btCapsuleShape> sweepShape;
    float sweepRadius = -1, sweepHalfHeight = -1;
    std::unique_ptr<btSphereShape> sweepSphere;

    bool LayersMeet(int a, int b) const { return snowroll::LayersMeet(layerMasks, a, b); }
    bool CanReport(const Body& a, const Body& b) const {
        if (!a.trigger && !b.trigger) return false;
        if (!a.moving && !b.moving) return false;
        if (a.moving && b.moving && a.root == b.root) return false;
        return LayersMeet(a.layer, b.layer);
    }

    void Place(Body& body, unsigned rootsEpoch);
    static void ReportBadVolume(const Collider& collider, const Collider::LocalShape& local);
    void MarkMoved();
    void UpdateShape(Body& body);
    SweepFilter FilterFor(const CharacterController& mover, uint32_t mask) const;
    bool PlainlyLandsOnAFace(const CharacterController& mover, const WorldShape& capsule, const Vector3& from,
                             float drop, float minNormalY);
    bool Sweep(const btConvexShape& shape, const Quaternion& rotation, const Vector3& from, const Vector3& to,
               const Vector3& reach, const SweepFilter& filter, SweepHit& hit);

    // The phases of a step.
    void PlaceColliders(unsigned rootsEpoch);
    void CollectTouching();
    void CompareWithLastStep();
    void DeliverReports();
    void CollectCandidates();
    void Deliver(ReportKind kind, Collider& self, Collider& other);
    static void Tell(ReportKind kind, Behaviour& listener, Collider& other);
};

// ---- placement

void PhysicsWorld::Impl::Place(Body& body, unsigned rootsEpoch) {
    Collider& collider = *body.collider;
    body.trigger = collider.isTrigger;
    body.layer = collider.layer;

    // Only a changed transform chain or volume is placed again.
    const Collider::LocalShape local = collider.localShape();
    if (!body.placed || !ChainUnchanged(body) || !(local == body.local) || collider.center != body.center) {
        GameObject* root = nullptr;
        int length = 0;
        for (const Transform* t = &collider.transform(); t; t = ParentOf(*t), ++length) {
            if (length < Body::kChain)
                body.chain[static_cast<size_t>(length)] = {t, t->localPosition(), t->localRotation(), t->localScale()};
            root = &t->gameObject();
        }
        body.chainLength = length <= Body::kChain ? length : -1;
        if (root != body.root) {
            body.root = root;
            body.rootsEpoch = 0;
        }
        body.local = local;
        body.center = collider.center;
        const WorldShape shape = collider.worldShape();
        // A sphere turned about its centre (a spinning coin) keeps its box:
        // the broadphase and the grid are then left as they are.
        const bool sameBox = body.placed && SameBox(shape, body.shape);
        body.shape = shape;
        if (!sameBox) grid.File(body);
        UpdateShape(body);
        body.object.setWorldTransform(ToBt(body.shape.position, body.shape.rotation));
        if (body.inWorld && !sameBox) collisionWorld.updateSingleAabb(&body.object);
        body.placed = true;
    }
    if (body.rootsEpoch != rootsEpoch) {
        const bool nowMoving = body.root && IsMovingRoot(*body.root);
        if (nowMoving != body.moving) movingStale = true;
        body.moving = nowMoving;
        body.rootsEpoch = rootsEpoch;
    }
    body.dirty = false;
}

void PhysicsWorld::Impl::MarkMoved() {
    // A moved transform stands for its whole subtree.
    WorldLifecycle::TakeMovedTransforms(world, moved);
    for (const auto& ref : moved) {
        const Transform* transform = ref.Get();
        if (!transform) continue;
        walk.clear();
        walk.push_back(&transform->gameObject());
        while (!walk.empty()) {
            const GameObject* object = walk.back();
            walk.pop_back();
            for (const auto& component : object->components()) {
                if (!component->isCollider()) continue;
                Body* body = static_cast<Collider*>(component.get())->body_.get();
                if (body) {
                    if (!body->dirty && body->inWorld && !body->moving) dirty.push_back(body);
                    body->dirty = true;
                }
            }
            for (const auto& child : object->children()) walk.push_back(child.get());
        }
    }
    moved.clear();
}

void PhysicsWorld::Impl::UpdateShape(Body& body) {
    const WorldShape& s = body.shape;
    Vector4 dimensions;
    switch (s.kind) {
        case ShapeKind::Box:
            dimensions = Vector4(glm::max(s.halfExtents, Vector3(kMinDimension)), 0);
            break;
        case ShapeKind::Sphere:
            dimensions = Vector4(std::max(s.radius, kMinDimension), 0, 0, 1);
            break;
        case ShapeKind::Capsule:
            dimensions = Vector4(std::max(s.radius, kMinDimension), 2 * s.halfHeight, static_cast<float>(s.axis), 2);
            break;
    }
    if (body.btShape && dimensions == body.btDimensions) return;
    const bool sameKind = body.btShape && dimensions.w == body.btDimensions.w;
    body.btDimensions = dimensions;
    if (s.kind == ShapeKind::Sphere && sameKind) {
        static_cast<btSphereShape*>(body.btShape.get())->setUnscaledRadius(dimensions.x);
        return;
    }
    std::unique_ptr<btCollisionShape> shape;
    switch (s.kind) {
        case ShapeKind::Box: {
            const Vector3 half(dimensions);
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
            shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere:
            shape = std::make_unique<btSphereShape>(dimensions.x);
            break;
        case ShapeKind::Capsule:
            if (s.axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(dimensions.x, dimensions.y);
            else if (s.axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(dimensions.x, dimensions.y);
            else
                shape = std::make_unique<btCapsuleShape>(dimensions.x, dimensions.y);
            break;
    }
    body.object.setCollisionShape(shape.get());
    body.btShape = std::move(shape);
}

// Scene data that makes no sense is named once, when the collider first
// joins; the volume then uses the nearest sound value.
void PhysicsWorld::Impl::ReportBadVolume(const Collider& collider, const Collider::LocalShape& local) {
    const std::string& name = collider.gameObject().name();
    const char* type = collider.Type().name.c_str();
    if (collider.layer < 0 || collider.layer >= kLayers)
        Log::Error("Physics: {} on '{}' has layer {}; layers are 0 to 31, so it meets every layer", type, name,
                   collider.layer);
    if (local.kind == ShapeKind::Box && (local.size.x < 0 || local.size.y < 0 || local.size.z < 0))
        Log::Error("Physics: {} on '{}' has a negative size; its absolute value is used", type, name);
    if (local.kind != ShapeKind::Box && (local.radius < 0 || local.height < 0))
        Log::Error("Physics: {} on '{}' has a negative radius or height; its absolute value is used", type, name);
    if (local.kind == ShapeKind::Capsule && (local.direction < 0 || local.direction > 2))
        Log::Error("Physics: {} on '{}' has direction {}; 0, 1 and 2 are X, Y and Z, so {} is used", type, name,
                   local.direction, std::clamp(local.direction, 0, 2));
}

// ---- sweeps

SweepFilter PhysicsWorld::Impl::FilterFor(const CharacterController& mover, uint32_t mask) const {
    return {&mover.gameObject().root(), mover.layer, mask, layerMasks};
}

bool PhysicsWorld::Impl::Sweep(const btConvexShape& shape, const Quaternion& rotation, const Vector3& from,
                               const Vector3& to, const Vector3& reach, const SweepFilter& filter, SweepHit& hit) {
    SweepCallback callback;
    callback.filter = filter;
    const float length = glm::length(to - from);
    callback.direction = ToBt(length > 0 ? (to - from) / length : Vector3(0));
    // The box the sweep covers, a little grown: the broadphase's boxes are
    // loose, this one lets the narrowphase skip what the shape cannot reach.
    const Vector3 lo = glm::min(from, to) - reach, hi = glm::max(from, to) + reach;
    callback.swept = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    // Most sweeps pass nothing that could stop them: those end here.
    const Bounds& swept = callback.swept;
    if (!grid.Any(swept, [&](const Body& body) { return Stops(filter, body) && physics::MayTouchBox(swept, body.shape); }))
        return false;
    collisionWorld.convexSweepTest(&shape, ToBt(from, rotation), ToBt(to, rotation), callback);
    if (!callback.best) return false;
    hit.collider = callback.best->collider;
    hit.fraction = callback.m_closestHitFraction;
    hit.point = FromBt(callback.point);
    hit.normal = glm::normalize(FromBt(callback.normal));
    hit.top = callback.best->shape.bounds().max().y;
    return true;
}

// ---- the step's phases

void PhysicsWorld::Impl::PlaceColliders(unsigned rootsEpoch) {
    if (bodiesHaveGaps) {
        bodies.erase(std::remove(bodies.begin(), bodies.end(), nullptr), bodies.end());
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->index = i;
        bodiesHaveGaps = false;
    }
    if (addsSinceRebuild >= std::max(kRebuildAfterAdds, bodies.size() / 4)) {
        // Top down to small groups: the bottom-up pass Bullet runs on groups
        // of up to 128 costs the square of their size.
        for (btDbvt& set : broadphase.m_sets) set.optimizeTopDown(16);
        addsSinceRebuild = 0;
    }

    MarkMoved();
    for (Body* body : dirty)
        if (body->dirty && body->inWorld) Place(*body, rootsEpoch);
    dirty.clear();
    if (movingStale || movingEpoch != rootsEpoch) {
        for (const auto& body : bodies)
            if (body && body->inWorld) Place(*body, rootsEpoch);
        moving.clear();
        for (const auto& body : bodies)
            if (body && body->inWorld && body->moving) moving.push_back(body.get());
        movingStale = false;
        movingEpoch = rootsEpoch;
    }
    for (Body* body : moving) Place(*body, rootsEpoch);
}

void PhysicsWorld::Impl::CollectCandidates() {
    candidates.clear();
    CollectInBox collect;
    collect.out = &found;
    for (Body* m : moving) {
        found.clear();
        const Bounds box = m->shape.bounds();
        broadphase.aabbTest(ToBt(box.min()), ToBt(box.max()), collect);
        for (Body* other : found) {
            if (other == m || !other->inWorld) continue;
            // A still collider may have changed its volume or flags without moving.
            if (!other->moving) Place(*other, other->rootsEpoch);
            if (!CanReport(*m, *other)) continue;
            candidates.emplace_back(std::min(m, other, [](Body* x, Body* y) { return x->id < y->id; }),
                                    std::max(m, other, [](Body* x, Body* y) { return x->id < y->id; }));
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const auto& x, const auto& y) {
        return std::tie(x.first->id, x.second->id) < std::tie(y.first->id, y.second->id);
    });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
}

void PhysicsWorld::Impl::CollectTouching() {
    CollectCandidates();
    touching.clear();
    for (const auto& [a, b] : candidates)
        if (physics::ShapesOverlap(a->shape, b->shape))
            touching.push_back({a->id, b->id, Ref<Collider>(a->collider), Ref<Collider>(b->collider)});
}

void PhysicsWorld::Impl::CompareWithLastStep() {
    reports.clear();
    enters.clear();
    stays.clear();
    size_t i = 0, j = 0;
    const auto& was = entered;
    const auto& now = touching;
    while (i < was.size() || j < now.size()) {
        if (j == now.size() || (i < was.size() && was[i] < now[j])) {
            reports.push_back({ReportKind::Exit, was[i++]});
        } else if (i == was.size() || now[j] < was[i]) {
            enters.push_back({ReportKind::Enter, now[j++]});
        } else {
            stays.push_back({ReportKind::Stay, was[i]});
            ++i;
            ++j;
        }
    }
    reports.insert(reports.end(), enters.begin(), enters.end());
    reports.insert(reports.end(), stays.begin(), stays.end());
}

// A report may switch colliders off or turn them solid: later enters and stays
// of those are then skipped (an entered pair leaves next step).
void PhysicsWorld::Impl::DeliverReports() {
    nextEntered.clear();
    auto inWorld = [](const Collider* c) { return c && c->body_.get() && c->body_.get()->inWorld; };
    auto stillTouching = [&](Collider* a, Collider* b) {
        return inWorld(a) && inWorld(b) && (a->isTrigger || b->isTrigger);
    };
    std::vector<Report> snapshot;
    snapshot.swap(reports);
    for (const auto& report : snapshot) {
        Collider* a = report.pair.first.Get();
        Collider* b = report.pair.second.Get();
        if (report.kind == ReportKind::Exit) {
            if (a && b) {
                Deliver(ReportKind::Exit, *a, *b);
                if (report.pair.first && report.pair.second) Deliver(ReportKind::Exit, *b, *a);
            }
            continue;
        }
        if (report.kind == ReportKind::Stay && a && b) nextEntered.push_back(report.pair);
        if (!stillTouching(a, b)) continue;
        if (report.kind == ReportKind::Enter) nextEntered.push_back(report.pair);
        Deliver(report.kind, *a, *b);
        if (report.pair.first && report.pair.second) Deliver(report.kind, *b, *a);
    }
    snapshot.clear();
    reports.swap(snapshot);
    std::sort(nextEntered.begin(), nextEntered.end());
    entered.swap(nextEntered);
}

void PhysicsWorld::Impl::Tell(ReportKind kind, Behaviour& listener, Collider& other) {
    switch (kind) {
        case ReportKind::Enter:
            listener.OnTriggerEnter(other);
            break;
        case ReportKind::Stay:
            listener.OnTriggerStay(other);
            break;
        case ReportKind::Exit:
            listener.OnTriggerExit(other);
            break;
    }
}

void PhysicsWorld::Impl::Deliver(ReportKind kind, Collider& self, Collider& other) {
    // The object's behaviours as they are now: a report may add or remove some.
    constexpr size_t kInline = 16;
    const auto& components = self.gameObject().components();
    std::array<Ref<Behaviour>, kInline> inlineSnapshot;
    std::vector<Ref<Behaviour>> bigSnapshot;
    Ref<Behaviour>* snapshot = inlineSnapshot.data();
    if (components.size() > kInline) {
        bigSnapshot.resize(components.size());
        snapshot = bigSnapshot.data();
    }
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) snapshot[i] = components[i].get();
    const Ref<Collider> otherRef(&other);
    for (size_t i = 0; i < count && otherRef; ++i)
        if (Behaviour* listener = snapshot[i].Get(); listener && listener->isActiveAndEnabled())
            Tell(kind, *listener, other);
}

// ---- the world

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& body : impl_->bodies) {
        if (!body) continue;
        if (body->inWorld) impl_->collisionWorld.removeCollisionObject(&body->object);
        if (body->collider) body->collider->body_.get() = nullptr;
    }
    impl_->bodies.clear();
}

PhysicsWorld* PhysicsWorld::Current() {
    World* world = World::Current();
    return world ? world->FindSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= kLayers || layerB < 0 || layerB >= kLayers) {
        Log::Error("Physics: no layer pair {} / {} (layers are 0 to 31)", layerA, layerB);
        return;
    }
    auto set = [&](int a, int b) {
        if (ignore)
            impl_->layerMasks[a] &= ~(1u << b);
        else
            impl_->layerMasks[a] |= 1u << b;
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const { return !impl_->LayersMeet(layerA, layerB); }

size_t PhysicsWorld::ColliderCount() const {
    return static_cast<size_t>(
        std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) { return b && b->inWorld; }));
}

std::vector<TriggerOverlap> PhysicsWorld::Overlaps() const {
    std::vector<TriggerOverlap> out;
    for (const auto& pair : impl_->entered)
        if (pair.first && pair.second) out.push_back({pair.first.Get(), pair.second.Get()});
    return out;
}

void PhysicsWorld::Attach(Collider& collider) {
    Body* body = collider.body_.get();
    if (!body) {
        Impl::ReportBadVolume(collider, collider.localShape());
        auto created = std::make_unique<Body>();
        body = created.get();
        body->id = impl_->nextId++;
        body->collider = &collider;
        body->object.setUserPointer(body);
        body->index = impl_->bodies.size();
        collider.body_.get() = body;
        impl_->bodies.push_back(std::move(created));
        impl_->addsSinceRebuild++;
    }
    if (body->inWorld) return;
    body->placed = false;
    impl_->Place(*body, rootsEpoch_);
    impl_->collisionWorld.addCollisionObject(&body->object);
    body->inWorld = true;
    impl_->grid.File(*body);
    // Still colliders come and go without a look at all the others.
    if (body->moving) impl_->movingStale = true;
}

void PhysicsWorld::Detach(Collider& collider) {
    Body* body = collider.body_.get();
    if (!body || !body->inWorld) return;
    impl_->collisionWorld.removeCollisionObject(&body->object);
    body->inWorld = false;
    impl_->grid.Unfile(*body);
    if (body->moving) impl_->movingStale = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    Body* body = collider.body_.get();
    if (!body) return;
    Detach(collider);

    // A destroyed collider leaves its overlaps now, while it still exists; the
    // other side hears of it. (The other side is never in the same destroyed
    // tree: colliders that share a root never report to each other.)
    std::vector<Impl::Pair> leaving;
    auto& entered = impl_->entered;
    for (auto it = entered.begin(); it != entered.end();) {
        if (it->a == body->id || it->b == body->id) {
            leaving.push_back(*it);
            it = entered.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& pair : leaving) {
        Collider* other = pair.first.Get() == &collider ? pair.second.Get() : pair.first.Get();
        if (!other || !other->body_.get()) continue;
        // Only the collider is going (its object stays): its object hears too.
        if (!collider.gameObject().isDestroyed()) impl_->Deliver(ReportKind::Exit, collider, *other);
        impl_->Deliver(ReportKind::Exit, *other, collider);
    }

    // Its place in the list is known, so leaving costs the same however many stay.
    collider.body_.get() = nullptr;
    impl_->bodies[body->index].reset();
    impl_->bodiesHaveGaps = true;
}

void PhysicsWorld::Sync(Collider& collider) {
    if (Body* body = collider.body_.get(); body && body->inWorld) impl_->Place(*body, rootsEpoch_);
}

bool PhysicsWorld::SweepCapsule(const CharacterController& mover, const WorldShape& capsule, const Vector3& from,
                                const Vector3& to, SweepHit& hit) {
    Impl& impl = *impl_;
    const float r = std::max(capsule.radius, kMinDimension);
    if (!impl.sweepShape || impl.sweepRadius != r || impl.sweepHalfHeight != capsule.halfHeight) {
        impl.sweepShape = std::make_unique<btCapsuleShape>(r, 2 * capsule.halfHeight);
        impl.sweepRadius = r;
        impl.sweepHalfHeight = capsule.halfHeight;
    }
    const Vector3 reach = glm::abs(capsule.AxisDirection()) * capsule.halfHeight + Vector3(r + 0.01f);
    return impl.Sweep(*impl.sweepShape, capsule.rotation, from, to, reach, impl.FilterFor(mover, ~0u), hit);
}

// A capsule standing upright above the top face of a single box lands on
// that face, inside its edges, when swept down far enough: that is settled
// here without the sweep. Anything less plain is left to the sweep.
bool PhysicsWorld::Impl::PlainlyLandsOnAFace(const CharacterController& mover, const WorldShape& capsule,
                                             const Vector3& from, float drop, float minNormalY) {
    constexpr float kUpright = 0.9999f;
    constexpr float kClear = 0.005f;  // the landing is this far from the sweep's start and end
    constexpr float kInset = 0.05f;   // and this far inside the face's edges (more than a box's margin)
    Vector3 axis = capsule.AxisDirection();
    if (axis.y < 0) axis = -axis;
    if (!(axis.y >= kUpright) || !(drop > 2 * kClear)) return false;
    const float r = std::max(capsule.radius, kMinDimension);
    // The colliders the sweep would look at, found as Sweep finds them.
    const Vector3 to = from - math::Up() * drop;
    const Vector3 reach = glm::abs(axis) * capsule.halfHeight + Vector3(r + 0.01f);
    const Vector3 lo = glm::min(from, to) - reach, hi = glm::max(from, to) + reach;
    const Bounds swept{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    const SweepFilter filter = FilterFor(mover, ~0u);
    if (!grid.Collect(
            swept, [&](const Body& body) { return Stops(filter, body) && physics::MayTouchBox(swept, body.shape); },
            near))
        return false;
    if (near.size() != 1 || near[0]->shape.kind != ShapeKind::Box) return false;
    const WorldShape& box = near[0]->shape;
    const glm::mat3 axes = glm::mat3_cast(box.rotation);
    int top = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(axes[i].y) > std::fabs(axes[top].y)) top = i;
    const Vector3 normal = axes[top] * (axes[top].y < 0 ? -1.0f : 1.0f);
    if (!(normal.y >= minNormalY + 0.01f)) return false;
    // The lowest point of the capsule toward the face, and how far down it meets the face's plane.
    const Vector3 bottom = from - axis * capsule.halfHeight - normal * r;
    const float fall = (glm::dot(normal, bottom - box.position) - box.halfExtents[top]) / normal.y;
    if (!(fall > kClear && fall < drop - kClear)) return false;
    const Vector3 landing = bottom - math::Up() * fall - box.position;
    for (int j = 0; j < 3; ++j)
        if (j != top && !(std::fabs(glm::dot(axes[j], landing)) <= box.halfExtents[j] - kInset)) return false;
    return true;
}

bool PhysicsWorld::LandsOnWalkable(const CharacterController& mover, const WorldShape& capsule, const Vector3& from,
                                   float drop, float minNormalY) {
    if (impl_->PlainlyLandsOnAFace(mover, capsule, from, drop, minNormalY)) return true;
    SweepHit hit;
    return SweepCapsule(mover, capsule, from, from - math::Up() * drop, hit) && hit.normal.y >= minNormalY;
}

bool PhysicsWorld::SweepSphere(const CharacterController& mover, float radius, const Vector3& from, const Vector3& to,
                               uint32_t layerMask, SweepHit& hit) {
    Impl& impl = *impl_;
    const float r = std::max(radius, kMinDimension);
    if (!impl.sweepSphere)
        impl.sweepSphere = std::make_unique<btSphereShape>(r);
    else if (impl.sweepSphere->getRadius() != r)
        impl.sweepSphere->setUnscaledRadius(r);
    return impl.Sweep(*impl.sweepSphere, Quaternion(1, 0, 0, 0), from, to, Vector3(r + 0.01f),
                      impl.FilterFor(mover, layerMask), hit);
}

bool PhysicsWorld::DeepestOverlap(const CharacterController& mover, const Vector3& centre, float radius,
                                  uint32_t layerMask, SphereOverlap& overlap) {
    Impl& impl = *impl_;
    const SweepFilter filter = impl.FilterFor(mover, layerMask);
    overlap = {};
    const Bounds box{centre, Vector3(radius)};
    if (!impl.grid.Any(box, [&](const Body& body) { return Stops(filter, body) && NearlyMeet(box, body.shape.bounds()); }))
        return false;
    impl.found.clear();
    CollectInBox collect;
    collect.out = &impl.found;
    impl.broadphase.aabbTest(ToBt(centre - Vector3(radius)), ToBt(centre + Vector3(radius)), collect);
    overlap = {};
    for (const Body* body : impl.found) {
        if (!Stops(filter, *body)) continue;
        Vector3 normal;
        const float depth = physics::SphereDepth(centre, radius, body->shape, normal);
        if (depth > overlap.depth) overlap = {body->collider, normal, depth};
    }
    return overlap.collider != nullptr;
}

void PhysicsWorld::PhysicsStep(float) {
    // Every collider follows its transform: those under moving roots each
    // step, the others when something in their transform chain moved.
    impl_->PlaceColliders(rootsEpoch_);
    // Pairs that can report and whose boxes meet; then their exact volumes.
    impl_->CollectTouching();
    // Compared with the last step: exits, then enters, then stays.
    impl_->CompareWithLastStep();
    // Both sides hear each report, from a snapshot of the step's reports.
    impl_->DeliverReports();
}

}  // namespace snowroll
