/*
 * Keeps the play state of a projectile's visual effect and can return the effect to its pool after
 * a delay. ReturnAfter stores the due time, pool and spawner; Update waits for that time and then
 * releases the object.
 */
#include "units/projectile_effect.h"

#include <string>

#include "engine/game_object.h"
#include "engine/time.h"
#include "units/character_spawner.h"
#include "units/projectile.h"

namespace game {

void ProjectileEffect::Play() {
    isPlaying = true;
    // Pooling does not reset the count, so a Play during an earlier one still shows as a change.
    ++playCount;
    playedAt = engine::Time::GameTime();
}

void ProjectileEffect::Stop() {
    isPlaying = false;
}

void ProjectileEffect::ReturnAfter(double seconds, engine::ObjectPool* pool,
                                   game::CharacterSpawner* spawner) {
    returnAt = engine::Time::GameTime() + seconds;
    returnPool = pool;
    returnSpawner = spawner;
}

void ProjectileEffect::Update() {
    if (returnAt < 0.0 || engine::Time::GameTime() < returnAt) return;
    // Cleared before the release, so one ReturnAfter leads to one release.
    returnAt = -1.0;
    isPlaying = false;
    ReleasePooledObject(returnPool, returnSpawner.Get(), &Object());
}

void ProjectileEffect::OnSpawn() {
    isPlaying = false;
}

void ProjectileEffect::OnDespawn() {
    returnAt = -1.0;
    returnPool = nullptr;
    returnSpawner.Reset();
    isPlaying = false;
}

engine::Prefab MakeProjectileEffectPrefab(const char* name, engine::Color color) {
    // The colour is captured by value because the builder runs after this call has returned.
    return engine::Prefab{
        name, [color](engine::GameObject& root) {
            root.AddComponentWith<ProjectileEffect>([&](ProjectileEffect& e) { e.StartColor = color; });
        }};
}

}  // namespace game
