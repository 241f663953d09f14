/*
 * Moves a sting in a straight line to a fixed end point and damages the opponents it touches.
 * Shoot works out the end point, Update steps towards it and calls TargetHit on arrival, and the
 * trigger handler deals damage without ending the flight. No impulse is used, so Shoot sets
 * shooter, layer, timers and position itself.
 */
#include "units/projectile_scorpion.h"

#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "units/character.h"
#include "units/unit_helpers.h"

namespace game {

void ProjectileScorpion::Update() {
    Projectile::Update();
    if (!_isShoot || _isHit || _isDespawned) return;
    if (StepTowards(_targetPosition)) {
        // Set before TargetHit, so the following updates stop above and the return is scheduled
        // once.
        _isHit = true;
        TargetHit();
    }
}

void ProjectileScorpion::Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                               engine::GameObject* targetTransform, BigNumber attackPower) {
    RecordShooter(character);
    const bool isHome = character != nullptr && character->IsHome;
    SetLayerAllChildren(
        &Object(), isHome ? engine::PhysicsLayer::HOME_PROJECTILES : engine::PhysicsLayer::AWAY_PROJECTILES);
    // Refreshed after the layer change, so the collider filters by the side it now belongs to.
    if (Collider) Collider->RefreshFilter();
    StartTimeout();
    CancelDelayedReturn();
    _isShoot = true;
    _startPosition = projectileSpawnTransform ? projectileSpawnTransform->Position() : Object().Position();
    const engine::Vec2 target = targetTransform ? targetTransform->Position() : _startPosition;
    // Fired from (2, 0) at a target at (5, 0), the direction is (1, 0) and the flight ends at (22,
    // 0).
    _direction = Normalized(target - _startPosition);
    // The sting flies its full distance from where it was fired, whatever the target's distance.
    _targetPosition = _startPosition + _direction * FLIGHT_DISTANCE;
    _attackPower = attackPower;
    Object().SetPosition(_startPosition);
    FaceDirection(_direction);
}

void ProjectileScorpion::OnSpawn() {
    Projectile::OnSpawn();
    ShowRenderer(true);
    // The object is reused, so hits of the last flight must not shield units from this one.
    _characterIds.clear();
    _isHit = false;
}

void ProjectileScorpion::OnDespawn() {
    _isShoot = false;
    Projectile::OnDespawn();
}

void ProjectileScorpion::TargetHit() {
    ShowRenderer(false);
    CancelTimeout();
    ReturnToPoolAfter(DESPAWN_DELAY);
}

void ProjectileScorpion::OnTriggerEnter2D(engine::Collider2D& other) {
    if (_isDespawned || !_isShoot) return;
    auto* unit = other.Object().GetComponent<Character>();
    if (!IsOpponent(unit) || HasHit(unit->CharacterId)) return;
    const std::int64_t id = unit->CharacterId;
    unit->TakeDamage(Shooter(), _attackPower);
    RememberHit(id);
}

}  // namespace game
