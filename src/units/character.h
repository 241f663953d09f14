#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <ratio>

#include "economy/big_number.h"
#include "engine/clock.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/random.h"

namespace game {

struct UnitData;

// The base of every battle unit. Holds what the level flow and the run state read; the unit work grows
// it.
class Character : public engine::Component {
public:
    // A unit has started a life: raised at the end of the statistics step of its initialisation.
    static inline engine::Event<Character*> CharacterSpawned;
    // The damaged unit, the dealer (null when it is gone) and the amount actually removed, 0 included.
    static inline engine::Event<Character*, Character*, BigNumber> CharacterReceivedDamage;
    // Once per death, before the death effect plays.
    static inline engine::Event<Character*> CharacterDied;
    static void ResetStatics() {
        CharacterSpawned.Clear();
        CharacterReceivedDamage.Clear();
        CharacterDied.Clear();
    }

    // The unit's catalogue record; its UnitId is the unit's kind.
    const game::UnitData* UnitData = nullptr;
    // Unique id of this life of the unit.
    std::int64_t CharacterId = 0;
    bool IsDead = false;
    // A unit of the player's army, as opposed to an enemy of the level.
    bool IsHome = false;
    BigNumber Health;
    BigNumber MaxHealth;
    // True when the unit came from the object pool and goes back to it; placed units are destroyed.
    bool FromPool = true;

    bool IsInitialized() const { return isInitialized; }
    // Starts a life of the unit: a new id, alive, on its side, announced. The unit kinds add their
    // statistics and launch.
    virtual void InitializeCharacter(bool isHome, bool fromPool) {
        CharacterId = NewCharacterId();
        FromPool = fromPool;
        IsDead = false;
        IsHome = isHome;
        isInitialized = true;
        CharacterSpawned.Raise(this);
    }
    // Ends the life once and announces it.
    virtual void Die() {
        if (IsDead) return;
        IsDead = true;
        CharacterDied.Raise(this);
    }

private:
    // Local time in 100-nanosecond ticks plus a random 31-bit number: unique across launches too.
    static std::int64_t NewCharacterId() {
        const auto ticks =
            std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
                engine::Clock::LocalNow().time_since_epoch())
                .count();
        return ticks + engine::Random::Range(0, std::numeric_limits<std::int32_t>::max());
    }

    bool isInitialized = false;
};

}  // namespace game
