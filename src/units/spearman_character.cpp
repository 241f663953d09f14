/*
 * Adds poison and stun charges to the ranged unit: loaded for the home side on initialization,
 * then stepped every frame once initialized.
 */
#include "units/spearman_character.h"

#include "economy/economy_controller.h"
#include "engine/time.h"

namespace game {

void SpearmanCharacter::InitializeCharacter(bool isHome, bool fromPool) {
    RangeCharacter::InitializeCharacter(isHome, fromPool);
    // Cleared for both sides, so a reused unit starts without its earlier activations.
    IsStunActivated = IsPoisonActivated = false;
    if (IsHome && EconomyController != nullptr) LoadCharges(*EconomyController);
}

void SpearmanCharacter::Update() {
    RangeCharacter::Update();
    if (IsInitialized()) StepCharges(engine::Time::DeltaTime());
}

}  // namespace game
