#include "units/brick_character.h"

#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/ui/ui_tweens.h"

namespace game {

void BrickCharacter::OnSpawn() {
    IsDead = false;
    if (SpriteRenderer != nullptr) SpriteRenderer->SetActive(true);
    if (CollisionShape != nullptr) CollisionShape->SetEnabled(true);
    if (CharacterTransform != nullptr) CharacterTransform->SetActive(true);
}

void BrickCharacter::TakeDamage(Character* dealer, BigNumber damage) {
    Character::TakeDamage(dealer, damage);
    if (IsDead || SpriteRenderer == nullptr) return;
    // Completing the running flinch puts the sprite back to its rest scale, so flinches never add up.
    _takeDamageTween.Kill(true);
    _takeDamageTween = engine::PunchScale(SpriteRenderer, SpriteRenderer->LocalScale() * PUNCH_FRACTION,
                                          PUNCH_DURATION, PUNCH_VIBRATO, PUNCH_ELASTICITY);
}

void BrickCharacter::Die() {
    if (IsDead) return;
    if (SpriteRenderer != nullptr) SpriteRenderer->SetActive(false);
    if (CollisionShape != nullptr) CollisionShape->SetEnabled(false);
    // The rest of the death is the base one; the brick is not despawned, the level removes it.
    Character::Die();
}

}  // namespace game
