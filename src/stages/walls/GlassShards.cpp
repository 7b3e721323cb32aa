/*
 * Moves a pane's shards by simple hand-written motion. OnEnable gives each child a Flight, and
 * Update moves, spins and fades the children by index until the time is up, then empties flights_,
 * which also marks that nothing is flying. The match by index needs the child order to stay as it
 * was at OnEnable.
 */
#include "stages/walls/GlassShards.h"

#include <algorithm>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/render/MeshRenderer.h"

namespace snowroll {

void GlassShards::OnEnable() {
    flights_.clear();
    elapsed_ = 0;
    GameObject& pane = gameObject();
    for (int i = 0; i < pane.childCount(); ++i) {
        GameObject& shard = *pane.GetChild(i);
        const Vector3 from = shard.transform().localPosition();
        // Outwards from the middle and on along the track, the upper ones higher.
        const Vector3 out(from.x * 0.6f, 1.0f + from.y * 0.5f, 1.0f + 0.3f * static_cast<float>(i % 3));
        Flight flight;
        // With speed 5 the factor is 2.5: shard 4 at (1, 2, 0) has out = (0.6, 2, 1.3) and leaves
        // at (1.5, 5, 3.25).
        flight.velocity = out * speed * 0.5f;
        // The fixed 0.5 keeps the axis from being zero, which could not be normalised.
        flight.spinAxis = glm::normalize(Vector3(1.0f + from.y, 0.5f, from.x + 0.1f));
        const MeshRenderer* mesh = shard.GetComponent<MeshRenderer>();
        flight.alpha = mesh ? mesh->material.color.a : 1;
        flights_.push_back(flight);
    }
}

void GlassShards::Update() {
    if (flights_.empty()) return;
    const float dt = Time::deltaTime();
    elapsed_ += dt;
    GameObject& pane = gameObject();
    // Goes from 1 to 0: 0.6 s into a 1.2 s fade it is 0.5. Without a fade time it is 0 and the
    // shards vanish on the first update.
    const float left = fadeTime > 0 ? 1 - elapsed_ / fadeTime : 0;
    // Children may have come or gone since OnEnable; the smaller count keeps both indexes in
    // range.
    const int count = std::min(pane.childCount(), static_cast<int>(flights_.size()));
    for (int i = 0; i < count; ++i) {
        GameObject& shard = *pane.GetChild(i);
        Flight& flight = flights_[static_cast<size_t>(i)];
        flight.velocity.y -= gravity * dt;
        Transform& t = shard.transform();
        t.SetLocalPosition(t.localPosition() + flight.velocity * dt);
        t.SetLocalRotation(t.localRotation() * math::AngleAxis(360 * dt, flight.spinAxis));
        if (MeshRenderer* mesh = shard.GetComponent<MeshRenderer>())
            mesh->material.color.a = flight.alpha * math::Clamp01(left);
        if (left <= 0) shard.SetActive(false);
    }
    if (left <= 0) flights_.clear();
}

SNOWROLL_REGISTER(GlassShards,
                  {SNOWROLL_FIELD(GlassShards, speed), SNOWROLL_FIELD(GlassShards, fadeTime),
                   SNOWROLL_FIELD(GlassShards, gravity)},
                  {})

}  // namespace snowroll
