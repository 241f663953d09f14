// What the player's permanent progress (workshop levels, slotted cards) changes in real battles: every
// case fights a seeded battle with the progress and the same battle without it, and compares what the
// fight shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/content_battle_fixture.h"
#include "battle/roster/army_page_ui.h"
#include "battle/roster/upgrade_button_ui.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_text.h"
#include "units/character.h"
#include "units/movable_character.h"
#include "units/projectile.h"
#include "units/weapon_spinner.h"

namespace {

// Player and enemy ids of the shipped catalogue.
constexpr int WARRIOR = 0;
constexpr int ARCHER = 1;
constexpr int BLADE = 2;
constexpr int WIZARD = 3;
constexpr int GRUNT = 6;
constexpr int BRUTE = 7;
constexpr int AXEMAN = 8;
constexpr int OGRE = 17;

constexpr int FPS = 60;

// What the player brings into the battle: workshop levels by upgrade name, slotted cards with the
// copies owned of each.
struct Progress {
    std::map<std::string, int> workshop;
    std::vector<std::pair<std::string, int>> cards;
};

struct Squad {
    int unitId;
    int count;
};

// An enemy placed by the level, at arena point (u, v).
struct Foe {
    int unitId;
    float u;
    float v;
};

// One damage event of the fight.
struct Blow {
    bool byHome;
    bool onHome;
    bool onMobile;
    int dealerKind;
    int targetKind;
    double amount;
    double dealerPower;
    // The target died of it, so the amount is only what it had left.
    bool fatal;
    // The target's velocity right after the blow and the way from the dealer to the target.
    engine::Vec2 targetVelocity;
    engine::Vec2 awayFromDealer;
    // The speed the target rolls at, which every physics step holds it to.
    double targetRollSpeed;
    double targetMass;
};

struct FightLog {
    int frames = 0;
    bool homeWon = false;
    std::vector<Blow> blows;
    std::vector<battle_test::Death> deaths;
    // The frames in which home units joined after the army was spawned.
    std::vector<int> homeJoinFrames;
    // Projectiles the home side launched, and those that flew on after damaging a unit.
    int homeShots = 0;
    int flightsOnAfterHit = 0;
    // The most units one flight had damaged while still flying.
    std::size_t mostHitsInFlight = 0;
    // Health each side regained (no healer takes part in these fights).
    double homeRegained = 0.0;
    double enemyRegained = 0.0;
    // Flights that damaged one unit twice.
    int flightsWithRepeatedHit = 0;
    std::vector<double> homeMaxHealth;
    std::vector<double> enemyMaxHealth;
    double startGold = 0.0;
    double gold = 0.0;
    double crowns = 0.0;
    // Crowns the player record gained in the run.
    double playerCrowns = 0.0;
    // Gold and crowns just before the cleared level paid its reward, -1 when the home side lost.
    double goldBeforeLevelReward = -1.0;
    double crownsBeforeLevelReward = -1.0;
    // Deaths the run record counts (revived units are not among them).
    int deadCount = 0;
    // Home units on the field, summed over the frames of the fight.
    long homeUnitFrames = 0;

    int HomeDeaths() const {
        int n = 0;
        for (const battle_test::Death& d : deaths) n += d.isHome ? 1 : 0;
        return n;
    }
};

struct Battle {
    std::uint32_t seed;
    std::vector<Squad> army;
    std::vector<Foe> foes;
    int maxSeconds = 600;
    // Called once the army stands on the field, before the first frame of the fight.
    std::function<void(std::vector<game::Character*>&)> prepare;
    // Called after every frame of the fight with the frame's number (from 1).
    std::function<void(int)> everyFrame;
};

using Side = std::vector<engine::Handle<game::Character>>;

double ToDouble(const game::BigNumber& n) {
    return n.ToDouble();
}

class MetaEffectsTest : public battle_test::ContentBattleTest {
protected:
    // The progress goes into the player record before the battle scene (and its economy) is created.
    void Grant(const Progress& progress) {
        game::UserController& user = User();
        user.SetWorkshopUpgradeDataLevels({progress.workshop.begin(), progress.workshop.end()});
        std::vector<std::string> slots;
        game::StringIntDictionary counts;
        for (const auto& [card, copies] : progress.cards) {
            slots.push_back(card);
            counts[card] = copies;
        }
        if (slots.empty()) slots.push_back("None");
        user.SetSelectedCards(slots);
        user.SetCardCounts(counts);
    }

    FightLog Fight(const Progress& progress, const Battle& battle) {
        FightLog log;
        Grant(progress);
        engine::Random::InitState(battle.seed);
        StartRun(game::GameType::Default);
        if (HasFatalFailure() || OnField() == nullptr) return log;
        log.startGold = ToDouble(World().Gold());
        const double recordCrowns = ToDouble(User().GetCrown());
        for (const Foe& foe : battle.foes) PlaceEnemy(foe.unitId, ArenaPoint(foe.u, foe.v));

        int frame = 0;
        bool armyOnField = false;
        engine::SubscriptionBag watch;
        watch += game::Character::CharacterDied.Subscribe([&](game::Character* dead) {
            log.deaths.push_back({dead->UnitData ? dead->UnitData->UnitId : -1, dead->IsHome, frame});
        });
        watch += game::Character::CharacterSpawned.Subscribe([&](game::Character* unit) {
            if (armyOnField && unit->IsHome) log.homeJoinFrames.push_back(frame);
        });
        watch += game::Character::CharacterReceivedDamage.Subscribe(
            [&](game::Character* dealt, game::Character* dealer, game::BigNumber amount) {
                if (dealer == nullptr) return;
                auto* mobile = dynamic_cast<game::MovableCharacter*>(dealt);
                Blow blow{dealer->IsHome,
                          dealt->IsHome,
                          mobile != nullptr,
                          dealer->UnitData ? dealer->UnitData->UnitId : -1,
                          dealt->UnitData ? dealt->UnitData->UnitId : -1,
                          amount.ToDouble(),
                          dealer->AttackPower.ToDouble(),
                          dealt->Health.IsZero(),
                          {},
                          {},
                          dealt->MoveSpeed * Game().EconomyController->GameSpeed,
                          0.0};
                if (mobile && mobile->Rigidbody) {
                    blow.targetVelocity = mobile->Rigidbody->Velocity();
                    blow.targetMass = mobile->Rigidbody->ActualMass();
                }
                const engine::Vec2 away = dealt->Object().Position() - dealer->Object().Position();
                blow.awayFromDealer = away.Length() > 1e-5f ? away.Normalized() : engine::Vec2{};
                log.blows.push_back(blow);
            });
        game::SpawnController& spawner = *Game().SpawnController;
        for (const Squad& squad : battle.army) spawner.SpawnCharacter(true, squad.unitId, squad.count);
        std::vector<game::Character*> home;
        for (const auto& unit : spawner.HomeCharacters) home.push_back(unit.Get());
        for (game::Character* unit : home) log.homeMaxHealth.push_back(ToDouble(unit->MaxHealth));
        if (battle.prepare) battle.prepare(home);
        armyOnField = true;

        const Side enemySide = OnField()->Characters;
        for (const auto& enemy : enemySide) log.enemyMaxHealth.push_back(ToDouble(enemy.Get()->MaxHealth));
        // A flight is one launch of a pooled projectile: it ends when the projectile leaves the list.
        std::set<const engine::GameObject*> flying;
        std::set<const engine::GameObject*> flewOn;
        std::set<const engine::GameObject*> repeated;
        for (; frame < battle.maxSeconds * FPS; ++frame) {
            // Handles, not pointers: a unit may be destroyed during the step.
            std::vector<std::pair<engine::Handle<game::Character>, double>> before;
            const Side* sides[] = {&spawner.HomeCharacters, &enemySide};
            for (const Side* side : sides) {
                for (const auto& unit : *side) {
                    if (game::Character* c = unit.Get()) before.emplace_back(unit, ToDouble(c->Health));
                }
            }
            engine->Step();
            for (const auto& [handle, health] : before) {
                const game::Character* unit = handle.Get();
                if (unit == nullptr || unit->IsDead || ToDouble(unit->Health) <= health) continue;
                (unit->IsHome ? log.homeRegained : log.enemyRegained) += ToDouble(unit->Health) - health;
            }
            std::set<const engine::GameObject*> now;
            for (const auto& handle : spawner.Projectiles()) {
                const engine::GameObject* object = handle.Get();
                const auto* projectile = object ? object->GetComponent<game::Projectile>() : nullptr;
                if (projectile == nullptr || projectile->IsDespawned() || projectile->Shooter() == nullptr ||
                    !projectile->Shooter()->IsHome)
                    continue;
                now.insert(object);
                if (!flying.contains(object)) ++log.homeShots;
                // A plain shot is gone in the instant it damages someone; one still flying has bounced on.
                if (!projectile->HitCharacterIds().empty() && flewOn.insert(object).second)
                    ++log.flightsOnAfterHit;
                const std::vector<std::int64_t>& hits = projectile->HitCharacterIds();
                log.mostHitsInFlight = std::max(log.mostHitsInFlight, hits.size());
                if (std::set<std::int64_t>(hits.begin(), hits.end()).size() != hits.size() &&
                    repeated.insert(object).second)
                    ++log.flightsWithRepeatedHit;
            }
            for (const engine::GameObject* gone : flying) {
                if (now.contains(gone)) continue;
                flewOn.erase(gone);
                repeated.erase(gone);
            }
            flying = std::move(now);
            if (battle.everyFrame) battle.everyFrame(frame + 1);
            log.homeUnitFrames += Alive(spawner.HomeCharacters);
            if (Alive(spawner.HomeCharacters) == 0 || OnField() == nullptr || Alive(enemySide) == 0) break;
        }
        // A cleared level pays its reward (the test layout waits to be told it is cleared).
        if (Alive(enemySide) == 0 && OnField() != nullptr) {
            log.goldBeforeLevelReward = ToDouble(World().Gold());
            log.crownsBeforeLevelReward = ToDouble(World().Crown);
            ClearLevel();
        }
        log.frames = frame;
        log.homeWon = Alive(spawner.HomeCharacters) > 0;
        log.gold = ToDouble(World().Gold());
        log.crowns = ToDouble(World().Crown);
        log.playerCrowns = ToDouble(User().GetCrown()) - recordCrowns;
        for (const game::UnitModel& model : World().WorldModel.UnitModels) log.deadCount += model.DeadCount;
        return log;
    }

    // The battle without progress, then the same battle in a fresh scene with it.
    std::pair<FightLog, FightLog> ControlAndWith(const Progress& progress, const Battle& battle) {
        FightLog control = Fight(Progress{}, battle);
        TearDown();
        SetUp();
        FightLog with = Fight(progress, battle);
        return {std::move(control), std::move(with)};
    }

    static std::vector<Blow> HomeBlows(const FightLog& log, int dealerKind) {
        std::vector<Blow> blows;
        for (const Blow& b : log.blows) {
            if (b.byHome && b.dealerKind == dealerKind && !b.onHome) blows.push_back(b);
        }
        return blows;
    }
    static std::vector<Blow> BlowsTaken(const FightLog& log) {
        std::vector<Blow> blows;
        for (const Blow& b : log.blows) {
            if (!b.byHome && b.onHome) blows.push_back(b);
        }
        return blows;
    }
};

// The enemies of the melee fights: grunts and brutes at the top of the arena, an ogre behind them.
std::vector<Foe> MeleeFoes() {
    std::vector<Foe> foes;
    const int kinds[] = {GRUNT, BRUTE, AXEMAN, GRUNT, OGRE, BRUTE, GRUNT, AXEMAN};
    for (int i = 0; i < 8; ++i) foes.push_back({kinds[i], 0.12f + 0.11f * i, i % 2 ? 0.78f : 0.85f});
    return foes;
}

std::vector<Foe> Ogres(int count) {
    std::vector<Foe> foes;
    for (int i = 0; i < count; ++i)
        foes.push_back({OGRE, 0.1f + 0.8f * static_cast<float>(i) / static_cast<float>(count), 0.82f});
    return foes;
}

std::vector<Foe> Grunts(int count) {
    std::vector<Foe> foes;
    for (int i = 0; i < count; ++i)
        foes.push_back({GRUNT, 0.1f + 0.8f * static_cast<float>(i) / static_cast<float>(count), 0.8f});
    return foes;
}

}  // namespace

namespace {

// Critical hits.

struct CriticalCase {
    const char* name;
    Progress progress;
    int striker;
    // The factor of a critical blow; 0 when none may happen.
    double factor;
};

TEST_F(MetaEffectsTest, CriticalChanceFromTheWorkshopMakesSomeBlowsHitHarder) {
    const Progress critical{{{"CriticalChance", 30}, {"CriticalFactor", 5}}, {}};
    const std::vector<CriticalCase> cases = {
        {"chance and damage", critical, WARRIOR, 2.0},
        // Opening the workshop group puts both of its upgrades at level 0.
        {"chance at the base damage", {{{"CriticalChance", 30}, {"CriticalFactor", 0}}, {}}, WARRIOR, 1.5},
        // The card multiplies the workshop chance, which is 0 without a level.
        {"card without a workshop chance", {{}, {{"CriticalChance", 80}}}, WARRIOR, 0.0},
        {"damage without a chance", {{{"CriticalFactor", 5}}, {}}, WARRIOR, 0.0},
        {"archer arrows", critical, ARCHER, 2.0},
        {"wizard orbs", critical, WIZARD, 2.0},
    };
    for (const CriticalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto [control, with] = ControlAndWith(c.progress, {11, {{c.striker, 4}}, Ogres(5)});
        ASSERT_FALSE(HasFatalFailure());
        // Only blows that left the enemy alive show their full size.
        const auto count = [&c](const FightLog& log, double factor) {
            int plain = 0, critical = 0, other = 0;
            for (const Blow& b : HomeBlows(log, c.striker)) {
                if (b.fatal) continue;
                if (std::abs(b.amount - b.dealerPower) < 1e-6) {
                    ++plain;
                } else if (factor > 0.0 && std::abs(b.amount - b.dealerPower * factor) < 1e-5) {
                    ++critical;
                } else {
                    ++other;
                }
            }
            return std::tuple{plain, critical, other};
        };
        const auto [controlPlain, controlCritical, controlOther] = count(control, c.factor);
        EXPECT_GT(controlPlain, 20);
        EXPECT_EQ(controlCritical + controlOther, 0) << "a critical blow without the workshop";
        const auto [plain, critical, other] = count(with, c.factor);
        EXPECT_EQ(other, 0) << "a blow of neither the plain nor the critical size";
        // The workshop is the player's: enemy blows stay plain.
        for (const Blow& b : BlowsTaken(with)) {
            if (b.fatal) continue;
            EXPECT_NEAR(b.amount, b.dealerPower, 1e-6);
        }
        if (c.factor > 0.0) {
            const double share = static_cast<double>(critical) / (plain + critical);
            EXPECT_GT(share, 0.05);
            EXPECT_LT(share, 0.6);
        } else {
            EXPECT_EQ(critical, 0);
        }
    }
}

// Health.

struct HealthCase {
    const char* name;
    Progress progress;
    double healthFactor;
};

TEST_F(MetaEffectsTest, HealthCardsAndWorkshopHealthKeepTheArmyAliveLonger) {
    std::vector<Foe> foes = MeleeFoes();
    foes.push_back({OGRE, 0.3f, 0.9f});
    foes.push_back({OGRE, 0.7f, 0.9f});
    const Battle battle{11, {{WARRIOR, 2}}, foes};
    const std::vector<HealthCase> cases = {
        // 80 copies make a seven-star card.
        {"Health card", {{}, {{"Health", 80}}}, 1.7},
        {"Health workshop", {{{"Health", 10}}, {}}, 2.0},
        {"both", {{{"Health", 10}}, {{"Health", 80}}}, 3.4},
    };
    for (const HealthCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto [control, with] = ControlAndWith(c.progress, battle);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(with.homeMaxHealth.size(), control.homeMaxHealth.size());
        for (std::size_t i = 0; i < with.homeMaxHealth.size(); ++i)
            EXPECT_NEAR(with.homeMaxHealth[i], control.homeMaxHealth[i] * c.healthFactor, 1e-4);
        EXPECT_EQ(with.enemyMaxHealth, control.enemyMaxHealth) << "the enemies grew with the player";
        EXPECT_FALSE(control.homeWon) << "the control army should lose this fight";
        EXPECT_TRUE(with.homeWon);
        EXPECT_LT(with.HomeDeaths(), control.HomeDeaths());
    }
}

// Regeneration.

struct RegenCase {
    const char* name;
    Progress progress;
    // Percent of the maximum health regained per second.
    double perSecond;
};

TEST_F(MetaEffectsTest, HealthRegenHealsWoundedUnitsOverTime) {
    const std::vector<RegenCase> cases = {
        {"workshop", {{{"HealthRegen", 20}}, {}}, 2.0},
        {"workshop and card", {{{"HealthRegen", 20}}, {{"HealthRegen", 1}}}, 2.4},
        // The card multiplies the workshop rate, which is 0 without a level.
        {"card alone", {{}, {{"HealthRegen", 1}}}, 0.0},
    };
    for (const RegenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Every unit starts the fight at 30 %; one second in, the least hurt of each kind shows the
        // regeneration.
        std::map<int, double> bestAfterOneSecond;
        // Handles: a unit may fall and be destroyed between two frames.
        Side army;
        Battle battle{11, {{WARRIOR, 2}, {ARCHER, 2}, {BLADE, 2}, {WIZARD, 2}}, Grunts(4)};
        battle.prepare = [&](std::vector<game::Character*>& home) {
            army.assign(home.begin(), home.end());
            for (game::Character* unit : home) unit->Health = unit->MaxHealth * game::BigNumber(0.3);
        };
        // Then the battle pauses for a second, as it does under the unit popups: nobody heals.
        std::vector<game::BigNumber> atPause;
        int healedWhilePaused = 0;
        battle.everyFrame = [&](int frame) {
            if (frame == FPS) {
                bestAfterOneSecond.clear();
                atPause.clear();
                for (const auto& handle : army) {
                    const game::Character* unit = handle.Get();
                    if (unit == nullptr) {
                        atPause.emplace_back();
                        continue;
                    }
                    double& best = bestAfterOneSecond[unit->UnitData->UnitId];
                    best = std::max(best, (unit->Health / unit->MaxHealth).ToDouble());
                    atPause.push_back(unit->Health);
                }
                Game().PauseGame(true);
            } else if (frame == 2 * FPS) {
                for (std::size_t i = 0; i < army.size(); ++i) {
                    if (const game::Character* unit = army[i].Get())
                        healedWhilePaused += unit->Health > atPause[i];
                }
                Game().PauseGame(false);
            }
        };
        FightLog control = Fight(Progress{}, battle);
        const std::map<int, double> controlBest = bestAfterOneSecond;
        TearDown();
        SetUp();
        healedWhilePaused = 0;
        FightLog with = Fight(c.progress, battle);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(healedWhilePaused, 0);
        EXPECT_EQ(with.enemyRegained, 0.0) << "the player's regeneration healed an enemy";
        EXPECT_EQ(control.homeRegained, 0.0);
        ASSERT_EQ(bestAfterOneSecond.size(), 4u);
        for (const auto& [kind, best] : bestAfterOneSecond) {
            SCOPED_TRACE(kind);
            EXPECT_NEAR(controlBest.at(kind), 0.3, 1e-9);
            EXPECT_NEAR(best, 0.3 + c.perSecond / 100.0, 1e-3);
        }
        if (c.perSecond > 0.0) {
            EXPECT_GT(with.homeRegained, 0.0);
        } else {
            EXPECT_EQ(with.homeRegained, 0.0);
        }
    }
}

// Defence.

struct DefenceCase {
    const char* name;
    Progress progress;
    // What one ogre blow (2.4) takes from a home unit.
    double blow;
};

TEST_F(MetaEffectsTest, DefenceTakesItsShareOffEveryBlowTheArmyReceives) {
    const Battle battle{11, {{WARRIOR, 2}, {ARCHER, 2}, {BLADE, 2}, {WIZARD, 2}}, Ogres(5)};
    const std::vector<DefenceCase> cases = {
        {"defence 40 %", {{{"DefensePercentage", 40}}, {}}, 1.44},
        {"defence 20 % with Iron Skin", {{{"DefensePercentage", 20}}, {{"ExtraDefense", 1}}}, 1.872},
        {"Iron Skin without defence", {{}, {{"ExtraDefense", 1}}}, 2.4},
        {"armour 1", {{{"DefenseAbsolute", 1}}, {}}, 1.4},
        {"armour 1 with Buckler", {{{"DefenseAbsolute", 1}}, {{"Shield", 1}}}, 1.2},
        {"Buckler without armour", {{}, {{"Shield", 1}}}, 2.4},
        // 2^1.6 is more than a blow: every blow still lands, taking nothing.
        {"armour 2", {{{"DefenseAbsolute", 2}}, {}}, 0.0},
    };
    for (const DefenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto [control, with] = ControlAndWith(c.progress, battle);
        ASSERT_FALSE(HasFatalFailure());
        const auto blowsOf = [](const FightLog& log) {
            std::vector<double> amounts;
            for (const Blow& b : BlowsTaken(log))
                if (!b.fatal) amounts.push_back(b.amount);
            return amounts;
        };
        // Every kind of the army takes the blows, each through its own damage path.
        std::set<int> struck;
        for (const Blow& b : BlowsTaken(with)) struck.insert(b.targetKind);
        EXPECT_GE(struck.size(), 3u);
        const std::vector<double> controlBlows = blowsOf(control);
        const std::vector<double> withBlows = blowsOf(with);
        ASSERT_GT(controlBlows.size(), 5u);
        for (double amount : controlBlows) EXPECT_NEAR(amount, 2.4, 1e-5);
        ASSERT_GT(withBlows.size(), 5u);
        for (double amount : withBlows) EXPECT_NEAR(amount, c.blow, 1e-5);
        if (c.blow == 0.0) {
            EXPECT_EQ(with.HomeDeaths(), 0);
        }
        // Enemies take the army's blows whole.
        for (const Blow& b : with.blows) {
            if (!b.byHome || b.onHome || b.fatal) continue;
            EXPECT_NEAR(b.amount, b.dealerPower, 1e-6);
        }
    }
}

// Knockback.

struct KnockbackCase {
    const char* name;
    Progress progress;
    int striker;
    // The push a knocked-back enemy gets; 0 when none may happen.
    double force;
};

TEST_F(MetaEffectsTest, KnockbackThrowsStruckEnemiesOffTheirCourse) {
    const Progress knockback{{{"KnockbackChance", 25}, {"KnockbackForce", 20}}, {}};
    const std::vector<KnockbackCase> cases = {
        {"warrior, chance and force", knockback, WARRIOR, 3.0},
        {"warrior, chance at the base force",
         {{{"KnockbackChance", 25}, {"KnockbackForce", 0}}, {}},
         WARRIOR,
         1.0},
        {"warrior, force without a chance", {{{"KnockbackForce", 20}}, {}}, WARRIOR, 0.0},
        {"blade", knockback, BLADE, 3.0},
        {"archer arrows", knockback, ARCHER, 3.0},
        {"wizard orbs", knockback, WIZARD, 3.0},
    };
    // Every physics step holds a unit at its rolling speed, so a pushed enemy leaves the blow at a
    // rolling velocity plus the push: an impulse of `force` straight away from the striker.
    const auto pushed = [](const FightLog& log, int striker, double force) {
        int count = 0;
        for (const Blow& b : HomeBlows(log, striker)) {
            if (!b.onMobile || b.targetMass <= 0.0) continue;
            const engine::Vec2 push = b.awayFromDealer * static_cast<float>(force / b.targetMass);
            const double before = (b.targetVelocity - push).Length();
            if (std::abs(b.targetVelocity.Length() - b.targetRollSpeed) > 1e-3 &&
                std::abs(before - b.targetRollSpeed) < 1e-3)
                ++count;
        }
        return count;
    };
    for (const KnockbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The melee line with ogres behind it: a long fight with many blows on mobile enemies.
        std::vector<Foe> foes = MeleeFoes();
        for (const Foe& ogre : Ogres(4)) foes.push_back({ogre.unitId, ogre.u, 0.92f});
        const auto [control, with] = ControlAndWith(c.progress, {11, {{c.striker, 6}}, foes});
        ASSERT_FALSE(HasFatalFailure());
        // Without a chance, nothing may show the push the force would give.
        const double force = c.force > 0.0 ? c.force : 3.0;
        const int controlPushed = pushed(control, c.striker, force);
        const int withPushed = pushed(with, c.striker, force);
        EXPECT_EQ(controlPushed, 0);
        if (c.force > 0.0) {
            EXPECT_GE(withPushed, 5);
        } else {
            EXPECT_EQ(withPushed, 0);
        }
    }
}

// Ricochet and multishot.

struct ShotCase {
    const char* name;
    Progress progress;
    int shooter;
    bool bounces;
    // The most units a bouncing arrow may have hit and still fly on; 0 for no limit (an orb's blast
    // hits everyone around).
    std::size_t mostHitsInFlight;
    // Home shots per second against the control, lowest and highest.
    double minRate;
    double maxRate;
};

TEST_F(MetaEffectsTest, RicochetAndMultishotPutMoreArrowsIntoTheFight) {
    const Progress ricochet{{{"RicochetChance", 25}, {"RicochetCount", 10}}, {}};
    const Progress multishot{{{"MultishotChance", 25}, {"MultishotCount", 10}}, {}};
    const std::vector<ShotCase> cases = {
        // Level 10 of the count: three further targets.
        {"archer ricochet", ricochet, ARCHER, true, 3, 0.8, 1.25},
        {"archer multishot", multishot, ARCHER, false, 0, 1.8, 3.2},
        {"wizard ricochet", ricochet, WIZARD, true, 0, 0.8, 1.25},
        {"wizard multishot", multishot, WIZARD, false, 0, 1.8, 3.2},
        {"ricochet count without a chance", {{{"RicochetCount", 10}}, {}}, ARCHER, false, 0, 1.0, 1.0},
        {"multishot count without a chance", {{{"MultishotCount", 10}}, {}}, ARCHER, false, 0, 1.0, 1.0},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto [control, with] = ControlAndWith(c.progress, {11, {{c.shooter, 3}}, MeleeFoes()});
        ASSERT_FALSE(HasFatalFailure());
        const auto rate = [](const FightLog& log) {
            return log.homeShots * FPS / static_cast<double>(log.frames);
        };
        ASSERT_GT(control.homeShots, 50);
        EXPECT_EQ(control.flightsOnAfterHit, 0) << "a plain arrow ends at its first hit";
        if (c.bounces) {
            EXPECT_GE(with.flightsOnAfterHit, 3);
            if (c.mostHitsInFlight > 0) {
                EXPECT_LE(with.mostHitsInFlight, c.mostHitsInFlight);
                EXPECT_EQ(with.flightsWithRepeatedHit, 0) << "a bouncing arrow struck one enemy twice";
            }
        } else {
            EXPECT_EQ(with.flightsOnAfterHit, 0);
        }
        EXPECT_GE(rate(with) / rate(control), c.minRate - 1e-9);
        EXPECT_LE(rate(with) / rate(control), c.maxRate + 1e-9);
    }
}

// Revival.

// Each home death draws against the chance (15 % at the workshop's top level), so how many units come
// back depends on the fight's path: the fight is held over several seeds and judged as a whole.
TEST_F(MetaEffectsTest, ReviveChanceBringsFallenUnitsBackIntoALosingFight) {
    constexpr int IRON_GOLEM = 20;
    constexpr int AXE_WARLORD = 21;
    constexpr std::uint32_t SEEDS = 8;
    int revived = 0;
    int deaths = 0;
    std::uint32_t heldLonger = 0;
    for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TearDown();
        SetUp();
        const Battle battle{
            seed,
            {{WARRIOR, 12}},
            {{IRON_GOLEM, 0.3f, 0.85f}, {IRON_GOLEM, 0.7f, 0.85f}, {AXE_WARLORD, 0.5f, 0.9f}}};
        const auto [control, with] = ControlAndWith(Progress{{{"ReviveChance", 30}}, {}}, battle);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(control.homeWon);
        EXPECT_TRUE(control.homeJoinFrames.empty());
        // The last death ends the run and is not counted.
        EXPECT_EQ(control.deadCount, control.HomeDeaths() - 1);

        const int joined = static_cast<int>(with.homeJoinFrames.size());
        // A revived unit's death is not counted: it came straight back, in the frame it fell.
        EXPECT_EQ(with.deadCount, with.HomeDeaths() - joined - (with.homeWon ? 0 : 1));
        for (const int frame : with.homeJoinFrames) {
            EXPECT_TRUE(
                std::any_of(with.deaths.begin(), with.deaths.end(),
                            [&](const battle_test::Death& d) { return d.isHome && d.frame == frame; }))
                << "a unit joined in frame " << frame << ", when no home unit fell";
        }
        revived += joined;
        deaths += with.HomeDeaths();
        heldLonger += with.homeUnitFrames > control.homeUnitFrames ? 1 : 0;
    }
    // About 19 of some 125 deaths come back; the band leaves at least three standard deviations either side.
    EXPECT_GE(revived, deaths * 5 / 100) << revived << " of " << deaths << " deaths came back";
    EXPECT_LE(revived, deaths * 30 / 100) << revived << " of " << deaths << " deaths came back";
    // The units that came back kept the army on the field longer, in all but the odd fight.
    EXPECT_GT(heldLonger, SEEDS / 2) << "the revived units did not prolong the fights";
}

// Gold and crowns.

struct RewardCase {
    const char* name;
    Progress progress;
    double startGold;
    double killGoldFactor;
    double levelGold;
    // Percent of the gold (with the level's gold) added when a level is cleared.
    double interest;
    double killCrownFactor;
    double levelCrowns;
};

TEST_F(MetaEffectsTest, BountiesInterestAndStartGoldChangeWhatARunPays) {
    const Battle battle{11, {{WARRIOR, 4}}, Grunts(4)};
    const std::vector<RewardCase> cases = {
        {"start gold", {{{"StartCash", 5}}, {}}, 94, 1, 1, 0, 1, 0},
        {"kill bounty", {{{"CashKillBonus", 20}}, {}}, 5, 2, 1, 0, 1, 0},
        {"Golden Touch", {{}, {{"Cash", 1}}}, 5, 1.1, 1.1, 0, 1, 0},
        {"level bounty", {{{"CashLevelBonus", 4}}, {}}, 5, 1, 253, 0, 1, 0},
        {"interest", {{{"InterestPerLevel", 20}}, {}}, 5, 1, 1, 10, 1, 0},
        {"crown hunter", {{{"CrownsKillBonus", 20}}, {}}, 5, 1, 1, 0, 1.8, 0},
        {"crown reward", {{{"CrownsLevelBonus", 5}}, {}}, 5, 1, 1, 0, 1, 5},
        {"Royal Favour", {{{"CrownsLevelBonus", 5}}, {{"Crowns", 1}}}, 5, 1, 1, 0, 1.1, 5.5},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto [control, with] = ControlAndWith(c.progress, battle);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(control.homeWon);
        ASSERT_GE(control.goldBeforeLevelReward, 0.0) << "the cleared level paid nothing";
        ASSERT_GE(with.goldBeforeLevelReward, 0.0) << "the cleared level paid nothing";
        const double controlKillGold = control.goldBeforeLevelReward - control.startGold;
        const double killGold = with.goldBeforeLevelReward - with.startGold;
        const double levelGold = with.gold - with.goldBeforeLevelReward;
        const double levelCrowns = with.crowns - with.crownsBeforeLevelReward;
        EXPECT_EQ(control.startGold, 5.0);
        EXPECT_GT(controlKillGold, 0.0);
        EXPECT_NEAR(control.gold - control.goldBeforeLevelReward, 1.0, 1e-9);
        EXPECT_GT(control.crownsBeforeLevelReward, 0.0);
        EXPECT_NEAR(control.crowns, control.crownsBeforeLevelReward, 1e-9);

        EXPECT_NEAR(with.startGold, c.startGold, 1e-9);
        EXPECT_NEAR(killGold, controlKillGold * c.killGoldFactor, 1e-6);
        const double heldGold = with.goldBeforeLevelReward + c.levelGold;
        EXPECT_NEAR(levelGold, heldGold * (1.0 + c.interest / 100.0) - with.goldBeforeLevelReward, 1e-6);
        EXPECT_NEAR(with.crownsBeforeLevelReward, control.crownsBeforeLevelReward * c.killCrownFactor, 1e-6);
        EXPECT_NEAR(levelCrowns, c.levelCrowns, 1e-6);
        // Kill and level crowns reach the player record at once.
        EXPECT_NEAR(with.playerCrowns, with.crowns, 1e-6);
    }
}

// Cards without a battle effect.

TEST_F(MetaEffectsTest, CardsWithoutAnEffectLeaveTheFightAsItWas) {
    Progress cards;
    for (const char* card : {"FreeUpgrades", "CriticalCrown", "Accelerator", "StunChance", "Resurrection",
                             "DeathRay", "SuperUnit", "Inferno", "HeroMode"})
        cards.cards.emplace_back(card, 80);
    const Battle battle{11, {{WARRIOR, 2}, {ARCHER, 2}, {BLADE, 2}, {WIZARD, 2}}, MeleeFoes()};
    const auto [control, with] = ControlAndWith(cards, battle);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(with.frames, control.frames);
    EXPECT_EQ(with.deaths, control.deaths);
    EXPECT_EQ(with.blows.size(), control.blows.size());
    EXPECT_EQ(with.homeShots, control.homeShots);
    EXPECT_EQ(with.homeMaxHealth, control.homeMaxHealth);
    EXPECT_EQ(with.gold, control.gold);
    EXPECT_EQ(with.crowns, control.crowns);
}

// Unit statistics.

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What one sample of a fight reads from the field after a frame.
using Sampler = std::function<void(const game::SpawnController&, std::vector<double>&)>;

void RollingSpeeds(const game::SpawnController& spawner, std::vector<double>& samples) {
    for (const auto& handle : spawner.HomeCharacters) {
        const auto* unit = dynamic_cast<const game::MovableCharacter*>(handle.Get());
        if (unit == nullptr || unit->IsDead || unit->Rigidbody == nullptr) continue;
        const double speed = unit->Rigidbody->Velocity().Length();
        // Standing still after a hit.
        if (speed > 1e-3) samples.push_back(speed);
    }
}

void ArrowSpeeds(const game::SpawnController& spawner, std::vector<double>& samples) {
    for (const auto& handle : spawner.Projectiles()) {
        const engine::GameObject* object = handle.Get();
        const auto* projectile = object ? object->GetComponent<game::Projectile>() : nullptr;
        if (projectile == nullptr || projectile->IsDespawned() || projectile->Rigidbody == nullptr) continue;
        const double speed = projectile->Rigidbody->Velocity().Length();
        if (speed > 1e-3) samples.push_back(speed);
    }
}

void WeaponSpinRates(const game::SpawnController& spawner, std::vector<double>& samples) {
    for (const auto& handle : spawner.HomeCharacters) {
        const auto* unit = dynamic_cast<const game::MovableCharacter*>(handle.Get());
        if (unit == nullptr || unit->IsDead) continue;
        for (const game::WeaponSpinner* spinner : unit->WeaponSpinners) {
            if (spinner->AngularSpeed() > 0.0f) samples.push_back(spinner->AngularSpeed());
        }
    }
}

void ReachOfRanged(const game::SpawnController& spawner, std::vector<double>& samples) {
    for (const auto& handle : spawner.HomeCharacters) {
        const game::Character* unit = handle.Get();
        if (unit && unit->UnitData && unit->UnitData->UnitId == ARCHER)
            samples.push_back(unit->AttackDistance);
    }
}

void BlastRadii(const game::SpawnController& spawner, std::vector<double>& samples) {
    for (const auto& handle : spawner.HomeCharacters) {
        const game::Character* unit = handle.Get();
        if (unit && unit->UnitData && unit->UnitData->UnitId == WIZARD)
            samples.push_back(unit->AreaDamageRadius);
    }
}

struct StatisticCase {
    const char* name;
    Progress progress;
    int unitId;
    // Reads the statistic from the field; null for the size of a plain blow.
    Sampler sample;
    double control;
    double with;
};

TEST_F(MetaEffectsTest, WorkshopAndCardMultipliersShowInTheUnitsOfAFight) {
    const std::vector<StatisticCase> cases = {
        {"power", {{{"Power", 10}}, {}}, WARRIOR, nullptr, 5.0, 10.0},
        {"Sharpened Steel", {{}, {{"Power", 1}}}, WARRIOR, nullptr, 5.0, 5.5},
        {"power with Sharpened Steel", {{{"Power", 10}}, {{"Power", 1}}}, WARRIOR, nullptr, 5.0, 11.0},
        {"move speed", {{{"MoveSpeed", 20}}, {}}, WARRIOR, RollingSpeeds, 2.6, 3.64},
        // A weapon turns 180 degrees per attack per second.
        {"attack speed", {{{"AttackSpeed", 25}}, {}}, WARRIOR, WeaponSpinRates, 180.0, 360.0},
        {"Quick Hands", {{}, {{"AttackSpeed", 1}}}, WARRIOR, WeaponSpinRates, 180.0, 189.0},
        {"projectile speed", {{{"ProjectileSpeed", 20}}, {}}, ARCHER, ArrowSpeeds, 8.0, 12.8},
        {"blast radius", {{{"AreaDamageRadius", 20}}, {}}, WIZARD, BlastRadii, 0.7, 1.12},
        {"attack range with Eagle Eye",
         {{{"AttackRange", 20}}, {{"Range", 1}}},
         ARCHER,
         ReachOfRanged,
         3.5,
         5.145},
    };
    for (const StatisticCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<double> samples;
        Battle battle{11, {{c.unitId, 4}}, Ogres(4), 30};
        if (c.sample) {
            battle.everyFrame = [&](int) { c.sample(*Game().SpawnController, samples); };
        }
        const auto measure = [&](const FightLog& log) {
            if (c.sample) return Median(samples);
            std::vector<double> blows;
            for (const Blow& b : HomeBlows(log, c.unitId))
                if (!b.fatal) blows.push_back(b.amount);
            return Median(blows);
        };
        const FightLog control = Fight(Progress{}, battle);
        const double controlValue = measure(control);
        samples.clear();
        TearDown();
        SetUp();
        const FightLog with = Fight(c.progress, battle);
        ASSERT_FALSE(HasFatalFailure());
        const double withValue = measure(with);
        EXPECT_NEAR(controlValue, c.control, c.control * 1e-4);
        EXPECT_NEAR(withValue, c.with, c.with * 1e-4);
    }
}

// The army page: cap and prices.

class MetaArmyTest : public MetaEffectsTest {
protected:
    void StartArmyRun(const Progress& progress) {
        Grant(progress);
        StartRun(game::GameType::Default);
        ASSERT_NE(engine->FindComponent<game::ArmyPageUI>(), nullptr);
    }
    int LivingHome() { return Alive(Game().SpawnController->HomeCharacters); }
    bool UnlockInteractable() {
        const game::ArmyPageUI* army = engine->FindComponent<game::ArmyPageUI>();
        return army && army->UnlockNewUnitButton && army->UnlockNewUnitButton->Interactable;
    }
    std::string ArmySize() {
        const game::ArmyPageUI* army = engine->FindComponent<game::ArmyPageUI>();
        return army && army->MaxUnitCountText ? army->MaxUnitCountText->Text : std::string();
    }
    static std::string Upgrade(int unitId, game::UpgradeType type) {
        return game::UpgradeButtonUI::ButtonName(unitId, type);
    }
};

struct CapCase {
    const char* name;
    Progress progress;
    int cap;
};

TEST_F(MetaArmyTest, BarracksAndWarBannerRaiseTheArmyCap) {
    const std::vector<CapCase> cases = {
        {"no progress", {}, 20},
        {"barracks", {{{"MaxUnit", 2}}, {}}, 22},
        {"War Banner", {{}, {{"MaxUnit", 1}}}, 21},
        {"barracks with a seven-star War Banner", {{{"MaxUnit", 2}}, {{"MaxUnit", 80}}}, 29},
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartArmyRun(c.progress);
        ASSERT_FALSE(HasFatalFailure());
        World().SetGold(game::BigNumber(1e9));
        int bought = 0;
        // The button stops selling once the army is full.
        for (int i = 0; i < 40; ++i) {
            // At twenty units a new kind can still join only under a raised cap.
            if (LivingHome() == 20) {
                EXPECT_EQ(UnlockInteractable(), c.cap > 20);
            }
            if (!engine::PressButton(*engine, Upgrade(WARRIOR, game::UpgradeType::Unit))) break;
            ++bought;
            engine->Step();
        }
        EXPECT_EQ(bought, c.cap - 1);
        EXPECT_EQ(LivingHome(), c.cap);
        EXPECT_EQ(ArmySize(), std::to_string(c.cap) + "/" + std::to_string(c.cap));
        EXPECT_FALSE(UnlockInteractable()) << "a new kind joined a full army";
    }
}

struct DiscountCase {
    const char* workshop;
    game::UpgradeType type;
};

TEST_F(MetaArmyTest, WorkshopDiscountsLowerWhatEveryUpgradeCostsInGold) {
    const std::vector<DiscountCase> cases = {
        {"UnitCostDecrease", game::UpgradeType::Unit},
        {"PowerCostDecrease", game::UpgradeType::Power},
        {"HealthCostDecrease", game::UpgradeType::Health},
        {"AttackSpeedCostDecrease", game::UpgradeType::AttackSpeed},
    };
    // The gold each of five purchases in a row takes.
    const auto prices = [this](game::UpgradeType type) {
        std::vector<double> paid;
        World().SetGold(game::BigNumber(10000));
        for (int i = 0; i < 5; ++i) {
            const double before = ToDouble(World().Gold());
            if (!engine::PressButton(*engine, Upgrade(WARRIOR, type))) break;
            paid.push_back(before - ToDouble(World().Gold()));
        }
        return paid;
    };
    for (const DiscountCase& c : cases) {
        SCOPED_TRACE(c.workshop);
        TearDown();
        SetUp();
        StartArmyRun(Progress{});
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<double> full = prices(c.type);
        TearDown();
        SetUp();
        // Level 20 takes 30 % off.
        StartArmyRun(Progress{{{c.workshop, 20}}, {}});
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<double> discounted = prices(c.type);
        ASSERT_EQ(full.size(), 5u);
        ASSERT_EQ(discounted.size(), 5u);
        for (std::size_t i = 0; i < full.size(); ++i) {
            // Prices below a thousand are rounded down to whole gold, the full one as well.
            EXPECT_LT(discounted[i], full[i]);
            EXPECT_GE(discounted[i], std::floor(full[i] * 0.7));
            EXPECT_LE(discounted[i], std::floor((full[i] + 1.0) * 0.7));
        }
    }
}

}  // namespace
