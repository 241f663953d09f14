/*
 * Checks how a battle puts units and projectiles on the field, lines them up, revives or removes
 * them and reports a lost run. The fixture fills the catalogue and the character factory with bare
 * test units before a run starts, and event subscriptions record what gets announced. A test that
 * needs its own level registers the layout first, because StartRun places the level. It then
 * drives the battle with spawn calls, deaths, ClearLevel or engine time, and reads the home list,
 * positions and recorded events. Character and factory statics outlive a test, so they are reset
 * before and after each one.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "economy/game_resources.h"
#include "units/character.h"
#include "units/character_factory.h"

namespace {

using battle_test::BattleTest;
using game::Character;
using game::CharacterType;
using game::GameType;

// WARRIOR must be the kind a new run's army starts with, because several tests count that first
// unit among the warriors they spawn themselves.
constexpr int WARRIOR = 0;
constexpr int ARCHER = 1;
constexpr int BLADE = 2;
constexpr int CHEST = 50;
constexpr int ENEMY = 7;

// Fields not set here keep the defaults of UnitData, so a test that depends on another stat has to
// set it itself.
game::UnitData Unit(int id, CharacterType type) {
    game::UnitData data;
    data.UnitId = id;
    data.Name = "Unit" + std::to_string(id);
    data.CharacterType = type;
    return data;
}

// Records for the enemies that level fixtures place; the level builds them before any catalogue lookup.
const game::UnitData CHEST_DATA = Unit(CHEST, CharacterType::Static);
// Layouts and test parameters keep the address of this record and of the chest's, so both live at
// namespace scope rather than inside a test.
const game::UnitData ENEMY_DATA = Unit(ENEMY, CharacterType::Melee);

// One enemy to place in a layout. The record is pointed to, not owned, and must outlive every
// level built from it.
struct Enemy {
    const game::UnitData* data;
    bool dead;
};

// A layout with the given enemies and a spawn point at `spawnPoint` relative to the level.
engine::Prefab LayoutWith(const std::string& name, std::vector<Enemy> enemies, engine::Vec2 spawnPoint = {}) {
    // The builder runs later, when the level is placed, so it captures copies. References to the
    // parameters would dangle by then.
    return {name, [name, enemies, spawnPoint](engine::GameObject& object) {
                auto* level = object.AddComponentWith<game::Level>(
                    [&](game::Level& l) { l.No = game::Level::NumberFromName(name); });
                engine::GameObject* point =
                    object.Owner().CreateObject(game::LevelLayouts::SPAWN_POINT_NAME, &object);
                // The point is a child of the level object, so this offset is local. Tests that
                // need the place on the field read Position() instead.
                point->SetLocalPosition(spawnPoint);
                level->SpawnTransform = point;
                for (const Enemy& enemy : enemies) {
                    auto* character =
                        object.Owner().CreateObject("Enemy", &object)->AddComponent<Character>();
                    character->UnitData = enemy.data;
                    // Marks the enemy as built by the level and not taken from a pool, so
                    // despawning it destroys the object instead of keeping it for reuse.
                    character->FromPool = false;
                    // The flag is written directly instead of calling Die(), so the enemy is dead
                    // from the start without going through a death.
                    character->IsDead = enemy.dead;
                    level->Characters.emplace_back(character);
                }
            }};
}

// The battle with a catalogue of small test units, each built from a bare Character.
class SpawnControllerTest : public BattleTest {
protected:
    // The base comes first because the catalogue is handed to the ControllerManager instance
    // further down. The factory is reset before the loop registers the test units, so the reset
    // cannot touch the new registrations.
    void SetUp() override {
        BattleTest::SetUp();
        Character::ResetStatics();
        game::CharacterFactory::ResetStatics();
        game::Catalogue catalogue;
        catalogue.UnitDatas = {Unit(WARRIOR, CharacterType::Melee), Unit(ARCHER, CharacterType::Ranged),
                               Unit(BLADE, CharacterType::Melee), CHEST_DATA, ENEMY_DATA};
        for (const game::UnitData& data : catalogue.UnitDatas) {
            // Each kind gets a prefab name of its own, such as TestUnit7 for the enemy. The
            // builder adds nothing but a Character, so position and life are all there is to
            // observe.
            game::CharacterFactory::Register(data.UnitId,
                                             {"TestUnit" + std::to_string(data.UnitId),
                                              [](engine::GameObject& o) { o.AddComponent<Character>(); }});
        }
        std::string error;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with a catalogue that was refused.
        ASSERT_TRUE(game::ControllerManager::Instance->GameResources->SetCatalogue(catalogue, error))
            << error;

        // Both callbacks write to members of this fixture, so the subscriptions are kept in subs
        // and must not outlive it.
        subs += game::SpawnController::RunFailed.Subscribe([this] { ++runFailed; });
        subs += game::GameEvents::OnLevelCompleted.Subscribe(
            [this](const std::string& runId, int episode, int level, game::LevelStatus status) {
                // One line per report, in the order run id, episode, level, status. A run lost on
                // level 4 ends in "4 Failed".
                reports.push_back(fmt::format("{} {} {} {}", runId, episode, level, game::ToString(status)));
            });
    }

    // The statics are reset only after the base has taken the battle down, so the registrations
    // last as long as the battle does.
    void TearDown() override {
        BattleTest::TearDown();
        Character::ResetStatics();
        game::CharacterFactory::ResetStatics();
    }

    game::SpawnController& Spawn() { return *Game().SpawnController; }
    game::EconomyController& Economy() { return *Game().EconomyController; }
    // The centre of the first melee row. Tests read it after StartRun and state expected positions
    // as offsets from it.
    engine::Vec2 S() { return Game().CameraController->GetSpawnPosition(); }

    // The units spawned by one call: the tail of the home list.
    std::vector<Character*> SpawnUnits(int unitId, int count) {
        // Works because new units are appended to the home list. If the call spawns nothing, the
        // size does not change and the result is empty.
        const std::size_t before = Spawn().HomeCharacters.size();
        Spawn().SpawnCharacter(true, unitId, count);
        std::vector<Character*> units;
        for (std::size_t i = before; i < Spawn().HomeCharacters.size(); ++i)
            units.push_back(Spawn().HomeCharacters[i].Get());
        return units;
    }
    // Units that can still fight, in list order. Dead ones stay listed until they are despawned
    // and a handle can be empty, so both are skipped. A revived unit shows up at the back.
    std::vector<Character*> Living() {
        std::vector<Character*> living;
        for (const auto& unit : Spawn().HomeCharacters) {
            if (unit && !unit->IsDead) living.push_back(unit.Get());
        }
        return living;
    }
    // Gives -1 when the world model has no entry for the kind, so a missing entry is not mistaken
    // for zero losses.
    int DeadCount(int unitId) {
        const game::UnitModel* model = World().WorldModel.GetUnitModel(unitId);
        return model ? model->DeadCount : -1;
    }

    // GoogleTest builds a new fixture object for each test, so both records start empty and need
    // no reset.
    int runFailed = 0;
    std::vector<std::string> reports;
};

// The ASSERT leaves only this helper, not the calling test, so a null unit is reported and the
// remaining checks still run. Positions get a small tolerance for float sums, while the rotation
// must be exactly zero.
void ExpectAt(const Character* unit, engine::Vec2 expected, const std::string& what) {
    ASSERT_NE(unit, nullptr) << what;
    const engine::Vec2 p = unit->Object().Position();
    EXPECT_NEAR(p.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(p.y, expected.y, 1e-4) << what;
    EXPECT_EQ(unit->Object().Rotation(), 0.0f) << what;
}

TEST_F(SpawnControllerTest, TheRestoredArmyIsOnTheFieldAndStartedItsLife) {
    StartRun(GameType::Default);
    // A new run's army: one warrior, initialised at once because the level was placed before Loaded.
    ASSERT_EQ(Spawn().HomeCharacters.size(), 1u);
    Character* warrior = Spawn().HomeCharacters[0].Get();
    ASSERT_NE(warrior, nullptr);
    EXPECT_TRUE(warrior->IsInitialized());
    EXPECT_TRUE(warrior->IsHome);
    EXPECT_TRUE(warrior->FromPool);
    EXPECT_EQ(warrior->UnitData->UnitId, WARRIOR);
    ExpectAt(warrior, S(), "warrior");
}

// Offsets from the spawn point of chosen units of one call, by their place in the call (from 0).
struct ArrangeCase {
    const char* name;
    int unitId;
    int count;
    // Pairs of place and offset. Only telling places are listed, and each must be below count
    // because it indexes the spawned units directly.
    std::vector<std::pair<int, engine::Vec2>> offsets;
};

// Counting units from 1, even numbers go left and odd ones right, by half the number (rounded
// down) times 0.5. Unit 18 stands at -4.5 and unit 19 at 4.5. Unit 20 is back in the centre of the
// first row, and unit 21 opens the next row 0.5 further down. Ranged units follow the same pattern
// starting one unit lower, so their second row is at -1.5.
TEST_F(SpawnControllerTest, UnitsOfOneCallFanOutFromTheCentreInRowsOfTwenty) {
    const std::vector<ArrangeCase> cases = {
        {"five melee", WARRIOR, 5, {{0, {0, 0}}, {1, {-0.5f, 0}}, {2, {0.5f, 0}}, {3, {-1, 0}}, {4, {1, 0}}}},
        {"21 melee", BLADE, 21, {{17, {-4.5f, 0}}, {18, {4.5f, 0}}, {19, {0, 0}}, {20, {0, -0.5f}}}},
        {"a ranged unit alone", ARCHER, 1, {{0, {0, -1}}}},
        {"ranged rows", ARCHER, 22, {{1, {-0.5f, -1}}, {20, {0, -1.5f}}, {21, {-0.5f, -1.5f}}}},
    };
    StartRun(GameType::Default);
    // The cases share one battle, and the field fills up as they run. The expected offsets still
    // hold because places are counted within a call: the first of the five warriors takes the
    // centre although the army's own warrior is already there.
    for (const ArrangeCase& c : cases) {
        const std::vector<Character*> units = SpawnUnits(c.unitId, c.count);
        ASSERT_EQ(units.size(), static_cast<std::size_t>(c.count)) << c.name;
        for (const auto& [index, offset] : c.offsets)
            ExpectAt(units[index], S() + offset, fmt::format("{}: unit {}", c.name, index + 1));
    }
}

TEST_F(SpawnControllerTest, EachLevelLinesTheWholeArmyUpAgainMeleeAndRangedInTheirOwnRows) {
    StartRun(GameType::Default);
    const std::vector<Character*> archers = SpawnUnits(ARCHER, 2);
    const std::vector<Character*> blades = SpawnUnits(BLADE, 2);
    const std::vector<Character*> chest = SpawnUnits(CHEST, 1);
    const engine::Vec2 s = S();
    // Moves everyone off their places, so the positions checked after ClearLevel must come from
    // the new line-up and cannot be left over from spawning.
    for (const auto& unit : Spawn().HomeCharacters) unit->Object().SetPosition(s + engine::Vec2{3, 3});
    chest[0]->Object().SetPosition({0.25f, 0.75f});

    ClearLevel();

    // Spawn order, counted per type: the warrior of the saved army first, then the blades.
    ExpectAt(Spawn().HomeCharacters[0].Get(), s, "warrior");
    // When spawned, this blade was the first of its call and stood in the centre. The line-up
    // counts all melee units together, so the warrior now has place 0 and the blades get places 1
    // and 2.
    ExpectAt(blades[0], s + engine::Vec2{-0.5f, 0}, "first blade");
    ExpectAt(blades[1], s + engine::Vec2{0.5f, 0}, "second blade");
    // Ranged units are counted from 0 again, so the first archer is centred in its own row even
    // though three melee units are lined up too.
    ExpectAt(archers[0], s + engine::Vec2{0, -1}, "first archer");
    ExpectAt(archers[1], s + engine::Vec2{-0.5f, -1}, "second archer");
    // Static units keep their place.
    ExpectAt(chest[0], {0.25f, 0.75f}, "chest");
}

TEST_F(SpawnControllerTest, InADungeonEveryHomeUnitStandsOnTheLevelsSpawnPoint) {
    // The layout's spawn point is deliberately off centre. It has to be registered before
    // StartRun, which places the level.
    game::LevelLayouts::Register("DungeonLevel/Level1", LayoutWith("DungeonLevel1", {}, {1.5f, -2.0f}));
    StartRun(GameType::EventDungeon);
    const engine::GameObject* point = OnField()->SpawnTransform.Get();
    ASSERT_NE(point, nullptr);
    const engine::Vec2 spawnPoint = point->Position();
    // Without this check the test could pass by accident: if both points coincided, units placed
    // at the usual spawn position would look right.
    ASSERT_FALSE(spawnPoint == S());

    std::vector<Character*> units = SpawnUnits(WARRIOR, 3);
    const std::vector<Character*> archers = SpawnUnits(ARCHER, 2);
    units.insert(units.end(), archers.begin(), archers.end());
    // Six units in all: the three new warriors, the two archers and the warrior the run began
    // with. None gets a row or fan offset here, not even the ranged ones.
    units.push_back(Spawn().HomeCharacters[0].Get());
    for (std::size_t i = 0; i < units.size(); ++i) ExpectAt(units[i], spawnPoint, fmt::format("unit {}", i));
}

struct FastForwardCase {
    const char* name;
    GameType type;
    std::vector<Enemy> enemies;
    bool fastForwards;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FastForwardCase. It makes a failure print the case name instead of raw bytes.
void PrintTo(const FastForwardCase& c, std::ostream* os) {
    *os << c.name;
}

class SpawnFastForward : public SpawnControllerTest, public ::testing::WithParamInterface<FastForwardCase> {};

TEST_P(SpawnFastForward, OnlyAnEpisodeLevelLeftWithPassiveUnitsIsFastForwardedWithinASecond) {
    const FastForwardCase& c = GetParam();
    // The same enemies go into the episode and the tournament layout, so a case can switch the
    // game type without changing what is on the field.
    game::LevelLayouts::Register("Levels/Level1", LayoutWith("Level1", c.enemies));
    game::LevelLayouts::Register("TournamentLevel/Level1", LayoutWith("TournamentLevel1", c.enemies));
    std::vector<bool> changes;
    // Subscribed before the run starts, so a change during the level's first moments would be
    // recorded as well.
    subs += game::SpawnController::FastForwardingChanged.Subscribe([&](bool on) { changes.push_back(on); });
    StartRun(c.type);

    engine->Advance(1.0);
    EXPECT_EQ(Spawn().IsFastForwarding(), c.fastForwards);
    EXPECT_EQ(Economy().GameSpeed, c.fastForwards ? 6.0f : 1.0f);
    EXPECT_EQ(changes, c.fastForwards ? std::vector<bool>{true} : std::vector<bool>{});
    // The check ends once it has fired, and a level that did not qualify stays at its speed.
    engine->Advance(3.0);
    // Still one entry after three more seconds: fast-forwarding is neither announced again nor
    // switched off while the level lasts.
    EXPECT_EQ(changes.size(), c.fastForwards ? 1u : 0u);
}

// A level qualifies when a living static unit is left and no other enemy is alive. A dead enemy
// does not count against it, and a dead chest does not count for it. The tournament case has the
// same enemies as the first one, so only the game type can explain its different result. Case
// names become part of the test names, hence no spaces in them.
INSTANTIATE_TEST_SUITE_P(
    Levels, SpawnFastForward,
    ::testing::Values(
        FastForwardCase{
            "ChestAndADeadEnemy", GameType::Default, {{&CHEST_DATA, false}, {&ENEMY_DATA, true}}, true},
        FastForwardCase{"ALivingEnemyBesideTheChest",
                        GameType::Default,
                        {{&CHEST_DATA, false}, {&ENEMY_DATA, false}},
                        false},
        FastForwardCase{"NoPassiveUnit", GameType::Default, {{&ENEMY_DATA, true}}, false},
        FastForwardCase{"OnlyADeadChest", GameType::Default, {{&CHEST_DATA, true}}, false},
        FastForwardCase{
            "ATournament", GameType::Tournament, {{&CHEST_DATA, false}, {&ENEMY_DATA, true}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnControllerTest, FastForwardOverridesSpeedRequestsUntilTheNextLevelRestoresThePreviousSpeed) {
    game::LevelLayouts::Register("Levels/Level1",
                                 LayoutWith("Level1", {{&CHEST_DATA, false}, {&ENEMY_DATA, true}}));
    // The second level has a living enemy, so it does not qualify for fast-forwarding itself and
    // the restored speed can be observed.
    game::LevelLayouts::Register("Levels/Level2", LayoutWith("Level2", {{&ENEMY_DATA, false}}));
    std::vector<bool> changes;
    subs += game::SpawnController::FastForwardingChanged.Subscribe([&](bool on) { changes.push_back(on); });
    StartRun(GameType::Default);
    // A speed other than the normal 1.0, so the check after the level change can tell a restored
    // speed from a default one.
    Economy().SetGameSpeed(1.5f);

    engine->Advance(1.0);
    ASSERT_TRUE(Spawn().IsFastForwarding());
    // This request is not remembered either: after the level the speed is the earlier 1.5, not
    // 1.0.
    Economy().SetGameSpeed(1.0f);
    EXPECT_EQ(Economy().GameSpeed, game::SpawnController::FastForwardingSpeed);

    ClearLevel();
    EXPECT_FALSE(Spawn().IsFastForwarding());
    EXPECT_EQ(Economy().GameSpeed, 1.5f);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    Economy().SetGameSpeed(3.0f);
    EXPECT_EQ(Economy().GameSpeed, 3.0f);
}

TEST_F(SpawnControllerTest, TheNextLevelReturnsTheLiveProjectilesToThePool) {
    StartRun(GameType::Default);
    const engine::Prefab arrow{"TestArrow", [](engine::GameObject&) {}};
    engine::GameObject* first = Spawn().SpawnProjectile(arrow);
    engine::GameObject* second = Spawn().SpawnProjectile(arrow);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Spawn().ProjectileCount(), 2u);
    // Leaves a projectile in the list whose object is gone. The change of level has to cope with
    // that entry as well as with the live arrow.
    engine->Destroy(second);
    engine->Step();

    ClearLevel();
    EXPECT_EQ(Spawn().ProjectileCount(), 0u);
    EXPECT_FALSE(first->ActiveSelf());
    // The pooled arrow is handed out again rather than built anew.
    EXPECT_EQ(Spawn().SpawnProjectile(arrow), first);
}

TEST_F(SpawnControllerTest, DespawningKeepsTheOtherProjectilesInSpawnOrder) {
    // The order the list hands projectiles back to the pool decides their shapes' serials next level.
    StartRun(GameType::Default);
    const engine::Prefab arrow{"TestArrow", [](engine::GameObject&) {}};
    std::vector<engine::GameObject*> spawned;
    for (int i = 0; i < 6; ++i) spawned.push_back(Spawn().SpawnProjectile(arrow));
    // Reads the projectiles in list order and skips empty handles, because a despawned projectile
    // may leave a gap until the list is compacted.
    const auto live = [&] {
        std::vector<engine::GameObject*> objects;
        for (const auto& handle : Spawn().Projectiles())
            if (handle) objects.push_back(handle.Get());
        return objects;
    };
    Spawn().DespawnProjectile(spawned[1]);
    // Rules out filling the gap with the last entry, which would give 0, 5, 2, 3, 4 instead of 0,
    // 2, 3, 4, 5.
    EXPECT_EQ(live(), (std::vector{spawned[0], spawned[2], spawned[3], spawned[4], spawned[5]}));
    // More than half emptied: the list closes its gaps.
    for (int i : {3, 0, 4}) Spawn().DespawnProjectile(spawned[i]);
    EXPECT_EQ(live(), (std::vector{spawned[2], spawned[5]}));
    // Four of the six slots were emptied. The list's own size matching the live count shows that
    // the gaps are gone and not just skipped.
    EXPECT_EQ(Spawn().Projectiles().size(), 2u);
    EXPECT_EQ(Spawn().ProjectileCount(), 2u);

    // One handed out again joins the end; despawning it twice changes nothing more.
    engine::GameObject* again = Spawn().SpawnProjectile(arrow);
    EXPECT_EQ(live(), (std::vector{spawned[2], spawned[5], again}));
    Spawn().DespawnProjectile(again);
    Spawn().DespawnProjectile(again);
    EXPECT_EQ(live(), (std::vector{spawned[2], spawned[5]}));
}

TEST_F(SpawnControllerTest, EscapedUnitsAreBroughtBackOnePerTenthOfASecond) {
    StartRun(GameType::Default);
    SpawnUnits(WARRIOR, 2);
    const engine::Vec2 s = S();
    Character* inside = Spawn().HomeCharacters[0].Get();
    Character* first = Spawn().HomeCharacters[1].Get();
    Character* second = Spawn().HomeCharacters[2].Get();
    // Half a unit away from the spawn point, so a rescue of this unit would show as a changed
    // position.
    inside->Object().SetPosition(s + engine::Vec2{0.3f, 0.4f});
    first->Object().SetPosition({100, 0});
    second->Object().SetPosition({0, -100});

    // Negative means not back yet. The loop stops when the second unit returns or after 1.5
    // seconds, so a rescue that never comes fails the checks below instead of hanging.
    double firstBack = -1, secondBack = -1;
    const double start = engine::Time::GameTime();
    while (engine::Time::GameTime() - start < 1.5 && secondBack < 0) {
        engine->Step();
        const double now = engine::Time::GameTime() - start;
        // An exact comparison is enough because a rescued unit is put on the spawn point itself,
        // not near it.
        if (firstBack < 0 && first->Object().Position() == s) firstBack = now;
        if (secondBack < 0 && second->Object().Position() == s) secondBack = now;
        // One rescue at a time: the second unit is still out when the first comes back.
        if (firstBack >= 0 && firstBack == now) {
            EXPECT_FALSE(second->Object().Position() == s);
        }
    }
    ASSERT_GE(firstBack, 0);
    ASSERT_GE(secondBack, 0);
    EXPECT_LE(firstBack, 1.05);
    // Returns are noticed only at the end of a step, so the measured gap may be off by one frame
    // of 1/60 s, plus rounding.
    EXPECT_NEAR(secondBack - firstBack, 0.1, 1.0 / 60.0 + 1e-9);
    // A unit inside the area is left where it is.
    ExpectAt(inside, s + engine::Vec2{0.3f, 0.4f}, "inside");
}

struct ReviveCase {
    // In percent: 0 and 100 are the two ends, where the outcome does not hang on the random draw.
    double reviveChance;
    bool revives;
};
void PrintTo(const ReviveCase& c, std::ostream* os) {
    *os << "ReviveChance " << c.reviveChance;
}

class SpawnRevive : public SpawnControllerTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(SpawnRevive, ReviveChanceDecidesWhetherADeadHomeUnitComesBack) {
    const ReviveCase c = GetParam();
    StartRun(GameType::Default);
    // A second warrior, so the single death in the case without revival does not end the run.
    SpawnUnits(WARRIOR, 1);
    Economy().ReviveChance = c.reviveChance;
    // 0 revives only on a draw of exactly 0; 40 deaths are enough to show that 100 always revives.
    const int deaths = c.revives ? 40 : 1;
    // Living() is read anew for each death, because the unit that died drops out and its
    // replacement joins at the back.
    for (int n = 0; n < deaths; ++n) Living().front()->Die();

    EXPECT_EQ(Living().size(), c.revives ? 2u : 1u);
    // A death that is followed by a revival is not counted as a loss.
    EXPECT_EQ(DeadCount(WARRIOR), c.revives ? 0 : 1);
    EXPECT_EQ(runFailed, 0);
    if (c.revives) {
        // Each revival is a new life on the field; the dead stay listed until they are despawned.
        EXPECT_TRUE(Living().back()->IsInitialized());
        // The two original units plus one new entry per revival: 40 deaths give 42 entries, of
        // which two are alive.
        EXPECT_EQ(Spawn().HomeCharacters.size(), 2u + static_cast<std::size_t>(deaths));
    }
}

INSTANTIATE_TEST_SUITE_P(Chances, SpawnRevive,
                         ::testing::Values(ReviveCase{0.0, false}, ReviveCase{100.0, true}),
                         [](const auto& info) { return info.param.revives ? "Always" : "Never"; });

TEST_F(SpawnControllerTest, TheLastHomeDeathSendsOneFailedReportAndOneRunFailed) {
    StartRun(GameType::Default);
    SpawnUnits(WARRIOR, 1);
    SpawnUnits(ARCHER, 1);
    ASSERT_TRUE(World().WorldModel.ContainsUnitId(WARRIOR));
    // Spawning is separate from the world model here. The archer is added so that DeadCount finds
    // a model for it and does not return -1.
    World().WorldModel.AddUnitId(ARCHER);
    // This is the level number expected in the failed report below.
    World().WorldModel.Level = 4;
    Economy().ReviveChance = 0.0;

    // An enemy's death is not the spawner's business.
    auto* enemy = engine->CreateObject("Enemy")->AddComponent<Character>();
    enemy->InitializeCharacter(false, false);
    enemy->Die();

    std::vector<Character*> army = Living();
    // In order: the warrior the run began with, the spawned warrior and the archer. Killing places
    // 0 and 2 leaves one warrior as the last unit.
    ASSERT_EQ(army.size(), 3u);
    army[0]->Die();
    army[2]->Die();
    EXPECT_EQ(DeadCount(WARRIOR), 1);
    EXPECT_EQ(DeadCount(ARCHER), 1);
    EXPECT_TRUE(reports.empty());

    army[1]->Die();
    // The last death is not counted.
    EXPECT_EQ(DeadCount(WARRIOR), 1);
    EXPECT_EQ(runFailed, 1);
    EXPECT_EQ(reports, (std::vector<std::string>{fmt::format("{} {} 4 Failed", World().WorldModel.RunId,
                                                             User().GetCurrentEpisode())}));
    EXPECT_EQ(Game().CurrentState(), game::GameState::EndGame);

    // A unit that joins and dies after the run was lost does not lose it again.
    SpawnUnits(WARRIOR, 1);
    // All earlier units are dead, so the front of the living list is the unit just spawned.
    Living().front()->Die();
    EXPECT_EQ(runFailed, 1);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SpawnControllerTest, DestroyCharacterTakesTheFirstLivingUnitOfTheKindBackToThePool) {
    StartRun(GameType::Default);
    SpawnUnits(WARRIOR, 2);
    SpawnUnits(ARCHER, 1);
    // Keeps the dead warrior dead, so the removal below has a dead unit of the same kind to pass
    // over.
    Economy().ReviveChance = 0.0;
    Character* first = Spawn().HomeCharacters[0].Get();
    first->Die();
    Character* removed = Spawn().HomeCharacters[1].Get();
    std::vector<Character*> announced;
    // Subscribed after the first death, so the list holds only what DestroyCharacter announces.
    subs += Character::CharacterDied.Subscribe([&](Character* c) { announced.push_back(c); });

    Spawn().DestroyCharacter(WARRIOR);
    EXPECT_EQ(announced, (std::vector<Character*>{removed}));
    // Three warriors were listed. The removed one is off the list at once, while the one that died
    // in battle is still there.
    EXPECT_EQ(Spawn().GetCharactersOfUnitId(WARRIOR, true).size(), 2u);
    EXPECT_FALSE(removed->Object().ActiveSelf());
    // Counted as a loss of the army, and the run goes on.
    EXPECT_EQ(DeadCount(WARRIOR), 2);
    EXPECT_EQ(runFailed, 0);
    // The next warrior is the pooled object, starting a new life.
    const std::int64_t oldId = removed->CharacterId;
    EXPECT_EQ(SpawnUnits(WARRIOR, 1), (std::vector<Character*>{removed}));
    EXPECT_NE(removed->CharacterId, oldId);

    // A kind with no living unit: nothing happens.
    Spawn().DestroyCharacter(BLADE);
    EXPECT_EQ(announced.size(), 1u);

    // A removal is no death to revive, whatever the chance.
    Economy().ReviveChance = 100.0;
    const std::size_t living = Living().size();
    Spawn().DestroyCharacter(ARCHER);
    EXPECT_EQ(Living().size(), living - 1);
}

TEST_F(SpawnControllerTest, DespawningAnEnemyTakesItOffTheLevelAndDestroysIt) {
    game::LevelLayouts::Register("Levels/Level1", LayoutWith("Level1", {{&ENEMY_DATA, false}}));
    StartRun(GameType::Default);
    ASSERT_EQ(Spawn().GetOppositeCharacters(true).size(), 1u);
    Character* enemy = Spawn().GetOppositeCharacters(true)[0].Get();
    // The raw pointer cannot tell whether the object still exists. The handle turns empty once it
    // has been destroyed, which the last check relies on.
    const engine::Handle<Character> handle(enemy);
    EXPECT_EQ(Spawn().GetCharactersOfUnitId(ENEMY, false), (std::vector<Character*>{enemy}));
    // Compares addresses: for the enemy side the opposite list is the home list itself, not a
    // copy.
    EXPECT_EQ(&Spawn().GetOppositeCharacters(false), &Spawn().HomeCharacters);

    Spawn().DespawnCharacter(enemy);
    EXPECT_TRUE(Spawn().GetOppositeCharacters(true).empty());
    // Despawning takes the enemy off the level's list immediately, but the object itself is gone
    // only after this step.
    engine->Step();
    EXPECT_FALSE(handle);
}

TEST_F(SpawnControllerTest, UnknownKindsAndSillyCountsSpawnNothingOrACappedArmy) {
    StartRun(GameType::Default);
    const std::size_t before = Spawn().HomeCharacters.size();
    Spawn().SpawnCharacter(true, 99, 3);  // not in the catalogue
    Spawn().SpawnCharacter(true, WARRIOR, 0);
    Spawn().SpawnCharacter(true, WARRIOR, -5);
    EXPECT_EQ(Spawn().HomeCharacters.size(), before);
    // Over a billion units asked for. The cap is what keeps this call from trying to build them
    // all.
    Spawn().SpawnCharacter(true, BLADE, 1 << 30);
    EXPECT_EQ(Spawn().HomeCharacters.size(), before + game::SpawnController::MAX_SPAWN_COUNT);
    // Passing null must do nothing, and returning normally is the whole check.
    Spawn().DespawnCharacter(nullptr);
}

}  // namespace
