/*
 * Steps a launched projectile towards a point fixed at launch and reports its arrival once. Either
 * Shoot stores start, target point and power and sets _isShoot; Update then runs the base step
 * and, unless the shot has despawned, StepFlight. The target's position is read once, so a target
 * that moves afterwards is not followed.
 */
#include "units/projectile_transform.h"

#include "engine/game_object.h"
#include "units/character.h"

namespace game {

void ProjectileTransform::Update() {
    Projectile::Update();
    if (_isShoot && !_isDespawned) StepFlight();
}

void ProjectileTransform::Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                                engine::GameObject* targetTransform, BigNumber attackPower) {
    RecordShooter(character);
    StartTimeout();
    CancelDelayedReturn();
    _isShoot = true;
    _isHit = false;
    _startPosition = projectileSpawnTransform ? projectileSpawnTransform->Position() : Object().Position();
    _targetPosition = targetTransform ? targetTransform->Position() : _startPosition;
    _direction = Normalized(_targetPosition - _startPosition);
    _attackPower = attackPower;
    Object().SetPosition(_startPosition);
}

void ProjectileTransform::Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                                engine::Vec2 direction, BigNumber attackPower) {
    RecordShooter(character);
    StartTimeout();
    CancelDelayedReturn();
    _direction = direction;
    _attackPower = attackPower;
    _startPosition = projectileSpawnTransform ? projectileSpawnTransform->Position() : Object().Position();
    _isShoot = true;
    _isHit = false;
    // The length of the vector sets the range: from (1, 0) along (0, 1) the shot ends at (1, 2), 2
    // units away.
    _targetPosition = _startPosition + direction * 2.0f;
    Object().SetPosition(_startPosition);
}

void ProjectileTransform::OnSpawn() {
    Projectile::OnSpawn();
    _isHit = false;
}

// _isHit is set before TargetHit, so code run from there already sees the shot as landed, and
// later frames at the target point do not report it again.
bool ProjectileTransform::StepFlight() {
    if (!StepTowards(_targetPosition)) return false;
    if (_isHit) return false;
    _isHit = true;
    TargetHit(Object().Position());
    return true;
}

}  // namespace game
