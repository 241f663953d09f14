/*
 * Pins a turret unit to its place and sends its projectiles from the muzzle to the target.
 */
#include "units/tower_character.h"

#include "engine/physics/rigidbody_2d.h"
#include "units/range_character.h"

namespace game {

void TowerCharacter::InitializeCharacter(bool isHome, bool fromPool) {
    MovableCharacter::InitializeCharacter(isHome, fromPool);
    // Set after the base start, so the static type has the last word here; a unit without a body
    // skips it.
    if (Rigidbody != nullptr) {
        Rigidbody->SetVelocity({});
        Rigidbody->SetBodyType(engine::BodyType::Static);
    }
}

void TowerCharacter::Shoot(Character* targetCharacter) {
    if (targetCharacter == nullptr) return;
    Projectile* projectile = SpawnShot(*this, ProjectileTemplate, true);
    if (projectile == nullptr) return;
    projectile->Shoot(this, Muzzle(), &targetCharacter->Object(), AttackPower);
}

}  // namespace game
