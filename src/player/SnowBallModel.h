#pragma once
// The ball model the player and the rivals share. A racer's ball size is the
// x scale of its ball holder; every change acts on the three axes alike and
// clamps each to the racer's size range. The racers differ in when a ball
// counts as existing, how it spins and what it sounds like, so those stay
// with each racer.
#include "host/core/GameObject.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"

namespace snowroll::snowball {

// The x scale of the holder; 0 when there is no holder.
float Size(const GameObject* holder);
// Sets every scale axis, each clamped to [minSize, maxSize].
void SetScale(GameObject* holder, const Vector3& scale, float minSize, float maxSize);
// Adds the same amount to every axis, then clamps as above.
void AddToScale(GameObject* holder, float amount, float minSize, float maxSize);
// One physics step's growth: the ball closes in on maxSize at a pace set by
// how fast the racer really walks (velocityFactor), twice as fast below 1.
float Growth(float size, float maxSize, float fillTime, float velocityFactor, float step);
// The snow burst goes to the ball, 1.5 further along its own z, and plays.
void PlayBurst(ParticleSystem* burst, const GameObject* holder);
// Where a character riding on the ball stands: the top of the reference ball's bounds.
Vector3 TopOfBall(const MeshRenderer& reference);

}  // namespace snowroll::snowball
