// The special abilities the potion page sells (splash, shield, stun, poison, time bomb, team heal) in
// real battles: the levels go into the player record as a purchase leaves them, a battle is fought, and
// what the fight shows is compared with the same fight without them. Every check is a bound or an event
// that holds on any trajectory the physics takes, never one seeded path.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/content_battle_fixture.h"
#include "economy/catalogue_records.h"
#include "units/blade_character.h"
#include "units/character.h"
#include "units/melee_character.h"
#include "units/movable_character.h"
#include "units/projectile.h"
#include "units/shared_states.h"
#include "units/state_controller.h"

namespace {

constexpr int WARRIOR = 0;
constexpr int ARCHER = 1;
constexpr int BLADE = 2;
constexpr int WIZARD = 3;
constexpr int HEALER = 4;
constexpr int GRUNT = 6;
constexpr int OGRE = 17;

constexpr int FPS = 60;
constexpr double FRAME = 1.0 / FPS;
// The run's own first unit starts its life two frames before the fight's first frame.
constexpr int HEAD_START = 3;

// The first frame a charge of `interval` seconds may be ready in.
int EarliestCharge(double interval) {
    return static_cast<int>(interval * FPS) - HEAD_START;
}

using PotionLevels = std::map<std::string, int>;
using Side = std::vector<engine::Handle<game::Character>>;

struct Squad {
    int unitId;
    int count;
};

struct Foe {
    int unitId;
    float u;
    float v;
};

// One damage event of the fight.
struct Blow {
    int frame;
    std::int64_t dealer;
    int dealerKind;
    bool byHome;
    std::int64_t target;
    bool onHome;
    double amount;
    double dealerPower;
    bool fatal;
    engine::Vec2 targetAt;
};

// A stun seen from its first stunned frame to its last.
struct StunSpan {
    std::int64_t unit;
    bool onHome;
    int start;
    // -1 while it lasts (or the unit died stunned).
    int end = -1;
    // The home kinds that damaged the unit in the frame the stun began.
    std::set<int> struckBy;
};

struct HealFrame {
    int frame;
    // Home units that regained at least this share of their maximum in the frame.
    int bigGains;
    // Living mobile home units below full health before the frame.
    int wounded;
};

struct FightLog {
    std::vector<Blow> blows;
    std::vector<StunSpan> stuns;
    // Frames in which a stunned unit's state machine was not resting.
    int stunnedButActive = 0;
    // Unit-frames a poisoned enemy lived through, and those in which it lost less than its poison takes.
    int poisonedFrames = 0;
    int poisonShortfalls = 0;
    std::set<std::int64_t> poisoned;
    // Every poison rate (fraction of health per second) a poisoned enemy carried.
    std::set<double> poisonRates;
    bool homePoisoned = false;
    // Home projectiles seen flying with a time bomb.
    int timeBombsInFlight = 0;
    std::vector<HealFrame> heals;
    // Frames in which some home warrior had its shield up, and its first such frame.
    int shieldUpFrames = 0;
    int firstShieldFrame = -1;
    int frames = 0;
};

struct Battle {
    std::vector<Squad> army;
    std::vector<Foe> foes;
    int seconds = 30;
    // The foes' health is multiplied by this, for fights that must last.
    double foeToughness = 1.0;
    // Called once the army stands on the field, before the first frame of the fight.
    std::function<void(std::vector<game::Character*>&)> prepare;
    // Ends the fight early once it has shown enough.
    std::function<bool(const FightLog&)> enough;
};

bool Near(double a, double b) {
    return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b));
}

int KindOf(const game::Character& unit) {
    return unit.UnitData ? unit.UnitData->UnitId : -1;
}

class PotionAbilitiesTest : public battle_test::ContentBattleTest {
protected:
    // What the potion page leaves in the record after the purchases; the battle scene folds it in.
    void Buy(const PotionLevels& levels) {
        User().SetPotionUpgradeLevelsDictionary(game::StringIntDictionary(levels.begin(), levels.end()));
    }

    FightLog Fight(const PotionLevels& levels, const Battle& battle) {
        FightLog log;
        Buy(levels);
        engine::Random::InitState(11);
        StartRun(game::GameType::Default);
        if (HasFatalFailure() || OnField() == nullptr) return log;
        for (const Foe& foe : battle.foes) {
            game::Character* enemy = PlaceEnemy(foe.unitId, ArenaPoint(foe.u, foe.v));
            if (enemy == nullptr) continue;
            enemy->MaxHealth = enemy->MaxHealth * game::BigNumber(battle.foeToughness);
            enemy->Health = enemy->MaxHealth;
        }

        int frame = 0;
        engine::SubscriptionBag watch;
        watch += game::Character::CharacterReceivedDamage.Subscribe(
            [&](game::Character* dealt, game::Character* dealer, game::BigNumber amount) {
                if (dealer == nullptr) return;
                log.blows.push_back({frame, dealer->CharacterId, KindOf(*dealer), dealer->IsHome,
                                     dealt->CharacterId, dealt->IsHome, amount.ToDouble(),
                                     dealer->AttackPower.ToDouble(), dealt->Health.IsZero(),
                                     dealt->Object().Position()});
            });
        game::SpawnController& spawner = *Game().SpawnController;
        for (const Squad& squad : battle.army) spawner.SpawnCharacter(true, squad.unitId, squad.count);
        std::vector<game::Character*> home;
        for (const auto& unit : spawner.HomeCharacters) home.push_back(unit.Get());
        if (battle.prepare) battle.prepare(home);

        const Side enemies = OnField()->Characters;
        const Side* sides[] = {&spawner.HomeCharacters, &enemies};
        std::map<std::int64_t, std::size_t> openStuns;
        for (frame = 1; frame <= battle.seconds * FPS; ++frame) {
            struct Before {
                engine::Handle<game::Character> unit;
                double health;
                bool full;
                double poison;
            };
            std::vector<Before> before;
            int wounded = 0;
            for (const Side* side : sides) {
                for (const auto& handle : *side) {
                    const game::Character* unit = handle.Get();
                    if (unit == nullptr || unit->IsDead) continue;
                    const bool full = unit->Health >= unit->MaxHealth;
                    before.push_back({handle, unit->Health.ToDouble(), full,
                                      unit->IsPoisoned() ? unit->PoisonPercentage() : 0.0});
                    const bool mobile = dynamic_cast<const game::MovableCharacter*>(unit) != nullptr;
                    if (unit->IsHome && mobile && !full) ++wounded;
                }
            }
            const std::size_t firstBlow = log.blows.size();
            engine->Step();

            HealFrame heal{frame, 0, wounded};
            for (const Before& b : before) {
                const game::Character* unit = b.unit.Get();
                if (unit == nullptr || unit->IsDead) continue;
                const double health = unit->Health.ToDouble();
                if (unit->IsHome && health - b.health >= 0.25 * unit->MaxHealth.ToDouble()) ++heal.bigGains;
                if (b.poison > 0.0) {
                    ++log.poisonedFrames;
                    // Other blows only take more; regeneration is a home matter and poison an enemy one.
                    if (health > b.health * (1.0 - b.poison * FRAME * 0.99)) ++log.poisonShortfalls;
                }
            }
            if (heal.bigGains > 0) log.heals.push_back(heal);

            for (const Side* side : sides) {
                for (const auto& handle : *side) {
                    const game::Character* unit = handle.Get();
                    if (unit == nullptr) continue;
                    if (unit->IsPoisoned()) {
                        log.poisoned.insert(unit->CharacterId);
                        log.poisonRates.insert(unit->PoisonPercentage());
                        log.homePoisoned |= unit->IsHome;
                    }
                    const auto* mobile = dynamic_cast<const game::MovableCharacter*>(unit);
                    if (mobile == nullptr) continue;
                    const auto open = openStuns.find(unit->CharacterId);
                    if (mobile->IsStunned && !unit->IsDead) {
                        if (open == openStuns.end()) {
                            StunSpan span{unit->CharacterId, unit->IsHome, frame};
                            for (std::size_t i = firstBlow; i < log.blows.size(); ++i) {
                                const Blow& blow = log.blows[i];
                                if (blow.byHome && blow.target == unit->CharacterId)
                                    span.struckBy.insert(blow.dealerKind);
                            }
                            openStuns[unit->CharacterId] = log.stuns.size();
                            log.stuns.push_back(span);
                        }
                        const game::StateController* machine = mobile->StateController;
                        if (machine && !dynamic_cast<const game::PauseState*>(machine->CurrentState()))
                            ++log.stunnedButActive;
                    } else if (open != openStuns.end()) {
                        if (!unit->IsDead) log.stuns[open->second].end = frame;
                        openStuns.erase(open);
                    }
                    if (const auto* warrior = dynamic_cast<const game::MeleeCharacter*>(unit);
                        warrior && unit->IsHome && warrior->IsShieldActive()) {
                        ++log.shieldUpFrames;
                        if (log.firstShieldFrame < 0) log.firstShieldFrame = frame;
                    }
                }
            }
            for (const auto& handle : spawner.Projectiles()) {
                const engine::GameObject* object = handle.Get();
                const auto* shot = object ? object->GetComponent<game::Projectile>() : nullptr;
                if (shot && !shot->IsDespawned() && shot->IsAreaDamage && shot->HitCharacterIds().empty() &&
                    shot->Shooter() && shot->Shooter()->IsHome)
                    ++log.timeBombsInFlight;
            }
            log.frames = frame;
            if (Alive(spawner.HomeCharacters) == 0 || OnField() == nullptr) break;
            if (!battle.foes.empty() && Alive(enemies) == 0) break;
            if (battle.enough && battle.enough(log)) break;
        }
        return log;
    }

    // The fight without the potions, then the same fight in a fresh scene with them.
    std::pair<FightLog, FightLog> ControlAndWith(const PotionLevels& levels, const Battle& battle) {
        FightLog control = Fight({}, battle);
        TearDown();
        SetUp();
        FightLog with = Fight(levels, battle);
        return {std::move(control), std::move(with)};
    }

    // The value a potion upgrade gives at a level, as the page describes it.
    static double PotionValue(const char* upgrade, int level) {
        const auto* resources = game::ControllerManager::Instance->GameResources;
        const auto parsed = game::ParsePotionUpgrade(upgrade);
        EXPECT_TRUE(parsed.has_value()) << upgrade;
        const game::PotionUnitUpgradeData* data = resources->GetPotionUnitUpgradeData(*parsed);
        return data->ValuePolynomialData.Base + data->ValuePolynomialData.GrowthRate * level;
    }
};

// Enemies packed close together, so a blow on one lands near the others.
std::vector<Foe> Pack(int unitId, int count, float v = 0.8f) {
    std::vector<Foe> foes;
    for (int i = 0; i < count; ++i)
        foes.push_back({unitId, 0.3f + 0.4f * static_cast<float>(i % 4) / 3.0f, v + 0.06f * (i / 4)});
    return foes;
}

// Enemies spread over the arena in rows, so shots fired every way meet some.
std::vector<Foe> Field(int unitId, int columns, int rows, float vFrom, float vTo) {
    std::vector<Foe> foes;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const float u =
                0.1f + 0.8f * (static_cast<float>(c) + 0.5f * (r % 2)) / static_cast<float>(columns);
            const float v = rows > 1 ? vFrom + (vTo - vFrom) * static_cast<float>(r) / (rows - 1) : vFrom;
            foes.push_back({unitId, u, v});
        }
    }
    return foes;
}

// Non-fatal blows of the splash share by `kind` on units the same striker did not hit in full in that
// frame: the struck target's neighbours.
int NeighbourSplashes(const FightLog& log, int kind, double percent) {
    int count = 0;
    for (const Blow& b : log.blows) {
        if (!b.byHome || b.dealerKind != kind || b.fatal || !Near(b.amount, b.dealerPower * percent * 0.01))
            continue;
        const bool struckInFull = std::any_of(log.blows.begin(), log.blows.end(), [&b](const Blow& o) {
            return o.frame == b.frame && o.dealer == b.dealer && o.target == b.target &&
                   (o.fatal || Near(o.amount, o.dealerPower));
        });
        if (!struckInFull) ++count;
    }
    return count;
}

// Non-fatal blows of the given share of the dealer's power by home units of `kind`.
int BlowsOfShare(const FightLog& log, int kind, double share) {
    return static_cast<int>(std::count_if(log.blows.begin(), log.blows.end(), [&](const Blow& b) {
        return b.byHome && b.dealerKind == kind && !b.fatal && Near(b.amount, b.dealerPower * share);
    }));
}

// Stuns that began in a frame in which a home unit of `kind` struck the stunned enemy.
int StunsBy(const FightLog& log, int kind) {
    return static_cast<int>(std::count_if(log.stuns.begin(), log.stuns.end(), [kind](const StunSpan& s) {
        return !s.onHome && s.struckBy.contains(kind);
    }));
}

}  // namespace

namespace {

// Splash: the blow lands in full on the struck enemy and its share on every enemy around the striker.
TEST_F(PotionAbilitiesTest, SplashHurtsTheNeighboursOfTheStruckEnemy) {
    struct Case {
        const char* upgrade;
        int kind;
    };
    for (const Case& c : {Case{"WarriorSplashDamage", WARRIOR}, Case{"BladeSplashDamage", BLADE}}) {
        SCOPED_TRACE(c.upgrade);
        TearDown();
        SetUp();
        const double percent = PotionValue(c.upgrade, 10);
        ASSERT_NE(percent, 100.0);
        Battle battle{{{c.kind, 4}}, Pack(OGRE, 12), 90, 5.0};
        battle.enough = [&](const FightLog& log) { return NeighbourSplashes(log, c.kind, percent) >= 2; };
        const auto [control, with] = ControlAndWith({{c.upgrade, 10}}, battle);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(BlowsOfShare(control, c.kind, percent * 0.01), 0) << "a splash without the potion";
        EXPECT_GE(NeighbourSplashes(with, c.kind, percent), 2);
        // The share is never critical and never comes from the other side.
        for (const Blow& b : with.blows) {
            if (!b.byHome && !b.fatal) {
                EXPECT_TRUE(Near(b.amount, b.dealerPower));
            }
        }
    }
}

// Shield: one hit per interval is softened by the shield's share.
TEST_F(PotionAbilitiesTest, TheWarriorShieldSoftensOneHitPerInterval) {
    const double interval = PotionValue("WarriorShield", 10);
    const double blocked = PotionValue("WarriorUnlimitedShield", 10);
    const double kept = 1.0 - blocked / 100.0;
    const Battle battle{{{WARRIOR, 2}}, Pack(OGRE, 6, 0.6f), 25};
    const auto [control, with] =
        ControlAndWith({{"WarriorShield", 10}, {"WarriorUnlimitedShield", 10}}, battle);
    ASSERT_FALSE(HasFatalFailure());

    const auto softened = [&](const FightLog& log) {
        std::vector<Blow> found;
        for (const Blow& b : log.blows) {
            if (!b.byHome && b.onHome && !b.fatal && Near(b.amount, b.dealerPower * kept)) found.push_back(b);
        }
        return found;
    };
    EXPECT_TRUE(softened(control).empty());
    EXPECT_EQ(control.shieldUpFrames, 0);
    const std::vector<Blow> shielded = softened(with);
    ASSERT_FALSE(shielded.empty()) << "no hit met a raised shield";
    EXPECT_GE(with.firstShieldFrame, EarliestCharge(interval)) << "raised before its interval";
    EXPECT_LE(with.firstShieldFrame, static_cast<int>(interval * FPS) + 2) << "raised late";
    // Each warrior's shield comes back only a full interval after it took a hit.
    std::map<std::int64_t, int> lastShielded;
    for (const Blow& b : shielded) {
        const auto last = lastShielded.find(b.target);
        if (last != lastShielded.end()) {
            EXPECT_GE(b.frame - last->second, interval * FPS - 1);
        }
        lastShielded[b.target] = b.frame;
    }
    // Every other hit lands in full.
    for (const Blow& b : with.blows) {
        if (!b.byHome && b.onHome && !b.fatal) {
            EXPECT_TRUE(Near(b.amount, b.dealerPower) || Near(b.amount, b.dealerPower * kept));
        }
    }
}

// Stun: a charged blade or wizard stuns what it strikes; the stunned enemy's behaviour rests for the
// stun's length, then takes up again. (It keeps rolling: the bounce never asks about a stun.)
TEST_F(PotionAbilitiesTest, AChargedStunRestsTheStruckEnemyForItsDuration) {
    struct Case {
        const char* interval;
        const char* duration;
        int kind;
        std::vector<Foe> foes;
    };
    const std::vector<Case> cases = {
        {"BladeStun", "BladeStunDuration", BLADE, Pack(OGRE, 6)},
        {"WizardStun", "WizardStunDuration", WIZARD, Field(OGRE, 5, 3, 0.45f, 0.9f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        TearDown();
        SetUp();
        const double interval = PotionValue(c.interval, 10);
        const double duration = PotionValue(c.duration, 10);
        Battle battle{{{c.kind, 4}}, c.foes, 90, 5.0};
        battle.enough = [&](const FightLog& log) { return StunsBy(log, c.kind) >= 3; };
        const auto [control, with] = ControlAndWith({{c.interval, 10}, {c.duration, 10}}, battle);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(control.stuns.empty()) << "a stun without the potion";
        EXPECT_GE(StunsBy(with, c.kind), 3);
        EXPECT_EQ(with.stunnedButActive, 0) << "a stunned enemy kept acting";
        for (const StunSpan& s : with.stuns) {
            EXPECT_FALSE(s.onHome) << "the player's stun struck the player's army";
            EXPECT_GE(s.start, EarliestCharge(interval)) << "charged before its interval";
            // Two charges landing on one enemy may lengthen its stun; none cuts one short.
            if (s.end >= 0) {
                EXPECT_GE(s.end - s.start, static_cast<int>(duration * FPS) - 1);
            }
        }
    }
}

// Poison: a charged orb poisons the enemies it bursts on, and the poison goes on taking its share of
// their health every frame.
TEST_F(PotionAbilitiesTest, PoisonKeepsTakingHealthFromEveryEnemyItReached) {
    const Battle battle{{{WIZARD, 3}}, Pack(OGRE, 8, 0.85f), 25};
    const auto [control, with] = ControlAndWith({{"WizardPoison", 10}, {"WizardPoisonPower", 10}}, battle);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(control.poisoned.empty());
    EXPECT_GE(with.poisoned.size(), 2u);
    EXPECT_FALSE(with.homePoisoned);
    // Every orb's poison adds the potion's rate, a percent of health per second.
    const double rate = PotionValue("WizardPoisonPower", 10) / 100.0;
    for (const double seen : with.poisonRates) {
        const double orbs = seen / rate;
        EXPECT_NEAR(orbs, std::round(orbs), 1e-6);
        EXPECT_GE(orbs, 1.0 - 1e-6);
    }
    // Taken every frame, over a second at least.
    EXPECT_GE(with.poisonedFrames, FPS);
    EXPECT_EQ(with.poisonShortfalls, 0) << "a poisoned enemy kept its health for a frame";
    // The poison is credited to the wizard, in drops far smaller than its blows.
    const int drops = static_cast<int>(std::count_if(with.blows.begin(), with.blows.end(), [](const Blow& b) {
        return b.byHome && b.dealerKind == WIZARD && !b.fatal && b.amount < b.dealerPower * 0.1;
    }));
    EXPECT_GE(drops, with.poisonedFrames / 2);
}

// Time bomb: a charged arrow explodes where it strikes, hurting the enemies around its target with the
// blast's share of its power.
TEST_F(PotionAbilitiesTest, ATimeBombArrowExplodesAroundItsTarget) {
    const double blast = PotionValue("ArcherProgrammedTimeBomb", 10) / 100.0;
    const double radius = PotionValue("ArcherTimeBombExpansion", 10);
    ASSERT_NE(blast, 1.0);
    Battle battle{{{ARCHER, 4}}, Field(OGRE, 5, 3, 0.45f, 0.9f), 90, 5.0};
    battle.enough = [&](const FightLog& log) { return BlowsOfShare(log, ARCHER, blast) >= 4; };
    const auto [control, with] = ControlAndWith(
        {{"ArcherTimeBomb", 10}, {"ArcherProgrammedTimeBomb", 10}, {"ArcherTimeBombExpansion", 10}}, battle);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(control.timeBombsInFlight, 0);
    EXPECT_EQ(BlowsOfShare(control, ARCHER, blast), 0);
    EXPECT_GT(with.timeBombsInFlight, 0);
    EXPECT_GE(BlowsOfShare(with, ARCHER, blast), 4);
    // Each blast victim stood near an enemy an arrow struck in full in the same frame.
    for (const Blow& b : with.blows) {
        if (!b.byHome || b.dealerKind != ARCHER || b.fatal || !Near(b.amount, b.dealerPower * blast))
            continue;
        const bool nearStruck = std::any_of(with.blows.begin(), with.blows.end(), [&](const Blow& o) {
            return o.frame == b.frame && o.dealerKind == ARCHER && o.target != b.target &&
                   (o.fatal || Near(o.amount, o.dealerPower)) &&
                   (o.targetAt - b.targetAt).Length() <= radius + 1.0f;
        });
        EXPECT_TRUE(nearStruck) << "a blast far from any struck enemy, frame " << b.frame;
    }
}

// Team heal: on its charge the healer heals every wounded unit of the army at once.
TEST_F(PotionAbilitiesTest, TheTeamHealHealsTheWholeArmyAtOnce) {
    const double share = PotionValue("HealerTeamHealPower", 10) / 100.0;
    ASSERT_GE(share, 0.25);
    Battle battle{{{HEALER, 1}, {WARRIOR, 2}, {ARCHER, 2}}, {}, 15};
    // Far from every enemy, the army starts badly hurt.
    battle.prepare = [](std::vector<game::Character*>& home) {
        for (game::Character* unit : home) unit->Health = unit->MaxHealth * game::BigNumber(0.2);
    };
    const auto [control, with] =
        ControlAndWith({{"HealerTeamHeal", 10}, {"HealerTeamHealPower", 10}}, battle);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(control.heals.empty()) << "a big heal without the potion";
    ASSERT_FALSE(with.heals.empty()) << "no team heal";
    const HealFrame& first = with.heals.front();
    EXPECT_EQ(first.bigGains, first.wounded) << "some wounded unit was left out";
    // The army spawned here and the one the run starts with.
    EXPECT_GE(first.wounded, 5);
    // Charged after its interval and given on the heal state's next tick.
    const double interval = PotionValue("HealerTeamHeal", 10);
    EXPECT_GE(first.frame, EarliestCharge(interval));
    EXPECT_LE(first.frame, static_cast<int>((interval + game::StateController::TICK_TIME) * FPS) + 2);
}

}  // namespace
