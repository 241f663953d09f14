#pragma once

#include "engine/component.h"
#include "engine/life.h"
#include "engine/math.h"
#include "engine/object_pool.h"

namespace game {

class CharacterSpawner;

// A particle burst or flame of a projectile. Only what the game decides is state here (start speed,
// simulation speed, colour, looping, playing); the renderer draws it from these.
class ProjectileEffect : public engine::Component, public engine::IPoolable {
public:
    // How long a burst shows once its projectile has gone back to the pool.
    static constexpr double LINGER = 1.0;

    float StartSpeed = 1.0f;
    float SimulationSpeed = 1.0f;
    engine::Color StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool Loop = false;
    // How far the burst reaches, in world units (the blast radius it shows).
    float Radius = 0.5f;

    bool IsPlaying() const { return isPlaying; }
    int PlayCount() const { return playCount; }
    // Game time of the last Play.
    double PlayedAt() const { return playedAt; }
    void Play();
    void Stop();
    // Lets a burst finish after its projectile is gone, then hands the effect to `release`.
    void ReturnAfter(double seconds, engine::ObjectPool* pool, game::CharacterSpawner* spawner);

    void OnSpawn() override;
    void OnDespawn() override;
    void Update() override;

private:
    double returnAt = -1.0;
    engine::ObjectPool* returnPool = nullptr;
    engine::Handle<game::CharacterSpawner> returnSpawner;
    bool isPlaying = false;
    int playCount = 0;
    double playedAt = 0.0;
};

// A pooled object carrying just an effect, for explosion templates.
engine::Prefab MakeProjectileEffectPrefab(const char* name, engine::Color color);

}  // namespace game
