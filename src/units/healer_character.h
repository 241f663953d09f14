#pragma once

#include <cstdint>
#include <unordered_map>

#include "units/range_character.h"

namespace game {

// The healer: it never shoots; its heal state restores the health of one claimed unit of its side
// continuously, and a periodic charge heals the whole side at once.
class HealerCharacter : public RangeCharacter {
public:
    // Team-heal intervals at or below this (in single precision) leave the charge switched off.
    static constexpr double MIN_TEAM_HEAL_INTERVAL = static_cast<double>(0.01f);
    // Heal searches weigh every unit of the side: the bound is compared with the squared distance.
    static constexpr float HEAL_SEARCH_RADIUS = 3000.0f;
    // How long one play of a unit's heal effect lasts on screen.
    static constexpr double HEAL_EFFECT_LENGTH = 1.0;

    bool IsTeamHealEnabled = false;
    bool IsTeamHealActivated = false;
    // Fraction of each unit's maximum health a team heal restores.
    double TeamHealPower = 0.0;
    // Team heals given; the battle view shows each as it happens.
    int TeamHealCount = 0;

    void InitializeCharacter(bool isHome, bool fromPool) override;
    void Update() override;
    void Die() override;
    // Healers do not fire.
    void Shoot() override {}

    // Sets the claim flag of the current target, when there is one.
    void AssignTargetCharacterHealing(bool isHealing);
    // The units this healer looks after: its own side, itself included.
    const std::vector<engine::Handle<Character>>* OwnSide() const;
    // Starts the unit's heal effect unless it is already playing.
    void PlayHealEffect(MovableCharacter& unit);
    // The team heal of a tick: every living mobile unit of the side gains TeamHealPower of its maximum
    // health, and the charge is spent. Nothing without a charge.
    void TeamHeal();

    double TeamHealTimer() const { return _teamHealTimer; }

protected:
    double _teamHealInterval = 0.0;
    double _teamHealTimer = 0.0;

private:
    // When each unit's heal effect, by life id, stops playing.
    std::unordered_map<std::int64_t, double> healEffectEnds;
};

// Health plus `amount`, never above the maximum.
void HealUpTo(Character& unit, const BigNumber& amount);

}  // namespace game
