#include "units/healer_character.h"

#include "economy/economy_controller.h"
#include "engine/time.h"
#include "units/character_spawner.h"

namespace game {

void HealUpTo(Character& unit, const BigNumber& amount) {
    unit.Health = BigNumber::Min(unit.MaxHealth, unit.Health + amount);
}

void HealerCharacter::InitializeCharacter(bool isHome, bool fromPool) {
    RangeCharacter::InitializeCharacter(isHome, fromPool);
    IsTeamHealActivated = false;
    healEffectEnds.clear();
    if (!IsHome || EconomyController == nullptr) return;
    const double interval = EconomyController->HealerTeamHealInterval.ToDouble();
    IsTeamHealEnabled = interval > MIN_TEAM_HEAL_INTERVAL;
    TeamHealPower = EconomyController->HealerTeamHealPower.ToDouble() * 0.01;
    _teamHealInterval = _teamHealTimer = interval;
}

void HealerCharacter::Update() {
    RangeCharacter::Update();
    if (IsInitialized()) {
        StepCharge(IsTeamHealEnabled, IsTeamHealActivated, _teamHealTimer, _teamHealInterval,
                   engine::Time::DeltaTime());
    }
}

void HealerCharacter::Die() {
    if (IsDead) return;
    // A dead healer's patient must be free for the others.
    AssignTargetCharacterHealing(false);
    RangeCharacter::Die();
}

void HealerCharacter::AssignTargetCharacterHealing(bool isHealing) {
    if (Character* target = TargetCharacter.Get()) target->IsHealing = isHealing;
}

const std::vector<engine::Handle<Character>>* HealerCharacter::OwnSide() const {
    if (SpawnController == nullptr) return nullptr;
    // The other side of the other side: the home list for a home healer.
    return &SpawnController->GetOppositeCharacters(!IsHome);
}

void HealerCharacter::PlayHealEffect(MovableCharacter& unit) {
    if (!unit.HealParticleSystem) return;
    const double now = engine::Time::GameTime();
    double& end = healEffectEnds[unit.CharacterId];
    if (now < end) return;
    ++unit.HealParticleSystem->PlayCount;
    end = now + HEAL_EFFECT_LENGTH;
}

void HealerCharacter::TeamHeal() {
    if (!IsHome || !IsTeamHealActivated || IsDead) return;
    if (const auto* side = OwnSide()) {
        // Copied first: nothing here should change the list, but healing raises no events either way.
        const std::vector<engine::Handle<Character>> units = *side;
        for (const auto& handle : units) {
            auto* unit = dynamic_cast<MovableCharacter*>(handle.Get());
            // The dead stay dead: a heal would only put health on a body about to be removed.
            if (unit == nullptr || unit->IsDead) continue;
            PlayHealEffect(*unit);
            HealUpTo(*unit, unit->MaxHealth * TeamHealPower);
        }
    }
    IsTeamHealActivated = false;
    ++TeamHealCount;
}

}  // namespace game
