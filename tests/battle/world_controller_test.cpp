// The run state in a real battle scene: creating, resuming and saving the run record, the army and its
// health, and the rewards, with the real spawner putting small test units on the field.

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "economy/catalogue_loader.h"
#include "economy/catalogue_records.h"
#include "economy/game_resources.h"
#include "engine/log.h"
#include "platform/build_secrets.h"
#include "platform/crypto.h"
#include "units/character.h"
#include "units/character_factory.h"

namespace {

using battle_test::BattleTest;
using game::BigNumber;
using game::Character;
using game::GameState;
using game::GameType;
using game::UpgradeType;
using game::WorldController;

// A bare unit: full health by kind, then the base start of a life (a fresh id, CharacterSpawned).
class TestUnit : public Character {
public:
    // Every health number in these tests rests on this formula: kind 0 has 100, kind 1 has 110,
    // kind 2 has 120, and the enemy kind 50 would have 600 if Enemy did not overwrite it.
    static BigNumber MaxHealthOf(int unitId) { return BigNumber(100 + 10 * unitId); }

    // Keeps the health above: without an economy the base leaves a unit's statistics alone.
    void Awake() override {
        // The base runs first, so whatever it may put into EconomyController is gone by the time
        // the unit starts a life.
        Character::Awake();
        EconomyController = nullptr;
    }

    // Health is set before the base call because the base announces the spawn, and listeners must
    // already see a full unit. A unit without UnitData counts as kind 0 and gets 100.
    void InitializeCharacter(bool isHome, bool fromPool) override {
        MaxHealth = Health = MaxHealthOf(UnitData ? UnitData->UnitId : 0);
        Character::InitializeCharacter(isHome, fromPool);
    }
};

// The legacy form of a text, made independently of the game's reader: PBKDF2-HMAC-SHA1 for key and IV,
// AES-256-CBC over UTF-16LE (the texts here are ASCII), Base64.
std::string LegacyEncrypt(const std::string& plain) {
    const platform::BuildSecrets& secrets = platform::BuildSecrets::Get();
    // One derived stream serves both purposes: bytes 0 to 31 are the AES-256 key and bytes 32 to
    // 47 the IV. Deriving them separately would give different bytes and a text the game's reader
    // could not decrypt.
    std::array<unsigned char, 48> stream{};
    PKCS5_PBKDF2_HMAC_SHA1(secrets.PassPhrase.data(), static_cast<int>(secrets.PassPhrase.size()),
                           secrets.LegacySalt.data(), static_cast<int>(secrets.LegacySalt.size()), 1000,
                           static_cast<int>(stream.size()), stream.data());
    std::vector<unsigned char> utf16;
    for (const char c : plain) {
        // Low byte first, then a zero high byte, which is UTF-16LE only for characters below 256.
        // The two pushes must keep this order.
        utf16.push_back(static_cast<unsigned char>(c));
        utf16.push_back(0);
    }
    // CBC padding adds between 1 and 16 bytes, so 16 spare bytes are enough. A text of 10
    // characters becomes 20 bytes, is padded to 32, and fits the buffer of 36.
    std::vector<std::uint8_t> cipher(utf16.size() + 16);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    int last = 0;
    EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, stream.data(), stream.data() + 32);
    EVP_EncryptUpdate(context, cipher.data(), &written, utf16.data(), static_cast<int>(utf16.size()));
    // The final call writes the padded last block directly behind the blocks already written, and
    // `last` receives its length.
    EVP_EncryptFinal_ex(context, cipher.data() + written, &last);
    EVP_CIPHER_CTX_free(context);
    // Cuts the buffer to the bytes really produced, 32 of 36 in the example above, since leftover
    // zeros would be encoded as if they were cipher text.
    cipher.resize(static_cast<std::size_t>(written + last));
    return platform::Base64Encode(cipher);
}

// Gives the hash the game expects beside a level save. Store uses it to sign texts, and the tests
// use it to check what the game signed.
std::string LevelSaveHash(const std::string& text) {
    return platform::GetSha256Hash(text, platform::BuildSecrets::Get().LevelSaveSalt);
}

// The battle with the real spawner, a catalogue of the player kinds and one enemy kind, and test units.
class WorldRun : public BattleTest {
protected:
    static constexpr int ENEMY_UNIT_ID = 50;

    // Statics are cleared before the base set-up so that no registration from an earlier test
    // remains. The catalogue comes after it, because ControllerManager::Instance is needed to
    // receive it. Each kind gets both a catalogue entry and a prefab, as the spawner needs data
    // and an object for the same id.
    void SetUp() override {
        game::Character::ResetStatics();
        game::CharacterFactory::ResetStatics();
        BattleTest::SetUp();
        game::Catalogue catalogue;
        for (const int unitId : {0, 1, 2, 3, 4, ENEMY_UNIT_ID}) {
            game::UnitData unit;
            unit.UnitId = unitId;
            unit.CharacterType =
                unitId == 1 || unitId == 3 ? game::CharacterType::Ranged : game::CharacterType::Melee;
            catalogue.UnitDatas.push_back(unit);
            game::CharacterFactory::Register(
                unitId, engine::Prefab{fmt::format("TestUnit{}", unitId),
                                       [](engine::GameObject& root) { root.AddComponent<TestUnit>(); }});
        }
        std::string error;
        ASSERT_TRUE(game::ControllerManager::Instance->GameResources->SetCatalogue(catalogue, error))
            << error;
        // Subscribed before StartArmyRun loads the battle, so the very first announcement of the
        // start cash is recorded too.
        subs +=
            WorldController::GoldChanged.Subscribe([this](BigNumber gold) { goldAnnounced.push_back(gold); });
    }
    // Undoes SetUp in reverse: the base takes the battle down while the registered kinds still
    // exist, and only then are the statics cleared for the next test.
    void TearDown() override {
        BattleTest::TearDown();
        game::CharacterFactory::ResetStatics();
        game::Character::ResetStatics();
    }

    // Opens the battle; `prepare` sets up the run state before the start states run.
    void StartArmyRun(GameType type, const std::function<void(WorldController&)>& prepare = {}) {
        // The game type is static and must be set before the scene loads, since the run is created
        // according to it. `prepare` then has its one chance between loading and the first frame,
        // and two frames bring the game to Playing.
        game::GameController::GameType = type;
        ASSERT_TRUE(engine->LoadSceneImmediately(game::GAMEPLAY_SCENE));
        auto* world = engine->FindComponent<WorldController>();
        ASSERT_NE(world, nullptr);
        if (prepare) prepare(*world);
        engine->RunFrames(2);
        ASSERT_EQ(Game().CurrentState(), GameState::Playing);
    }

    game::EconomyController& Economy() { return *Game().EconomyController; }
    game::SpawnController& Spawner() { return *Game().SpawnController; }
    // The home units of a kind (or of every kind) on the field, in spawn order.
    std::vector<Character*> Home(int unitId = -1) {
        std::vector<Character*> units;
        for (const auto& handle : Spawner().HomeCharacters) {
            // A handle can outlive its unit and then yields null, so such entries are skipped. The
            // order of the rest is kept, which lets tests index the result by spawn position.
            Character* unit = handle.Get();
            if (unit && (unitId < 0 || unit->UnitData->UnitId == unitId)) units.push_back(unit);
        }
        return units;
    }
    // Gives one entry per unit, not per kind: two warriors and a blade read as 0, 0, 2.
    std::vector<int> KindsOnField() {
        std::vector<int> kinds;
        for (Character* unit : Home()) kinds.push_back(unit->UnitData->UnitId);
        return kinds;
    }
    // Puts an enemy on the field without the spawner. UnitData must be set before
    // InitializeCharacter, which reads the kind from it, and the wanted health after it, because
    // initialising resets health to the kind's maximum.
    Character* Enemy(BigNumber maxHealth) {
        auto* enemy = engine->CreateObject("Enemy")->AddComponent<TestUnit>();
        enemy->UnitData = game::ControllerManager::Instance->GameResources->GetUnitData(ENEMY_UNIT_ID);
        enemy->InitializeCharacter(false, false);
        enemy->MaxHealth = enemy->Health = maxHealth;
        return enemy;
    }
    // `health` is what the unit has left, not the damage: Hit(unit, 25) on a full warrior removes
    // 75. The amount is taken before the health is overwritten, and the event is raised last so
    // that listeners read the new health. No death is triggered here, even at 0.
    void Hit(Character* unit, BigNumber health, Character* dealer = nullptr) {
        const BigNumber removed = unit->Health - health;
        unit->Health = health;
        Character::CharacterReceivedDamage.Raise(unit, dealer, removed);
    }

    std::string StoredText() { return engine->Prefs().GetString(WorldController::WORLD_KEY); }
    // Writes the text with a matching hash, so it passes the signature check and a test reaches
    // whatever the game does with the content. Tests of unsigned or altered saves write WORLD_KEY
    // themselves.
    void Store(const std::string& text) {
        engine->Prefs().SetString(WorldController::WORLD_KEY, text);
        engine->Prefs().SetString(WorldController::WORLD_HASH_KEY, LevelSaveHash(text));
    }

    std::vector<BigNumber> goldAnnounced;
};

// ---- creating and restoring the record ----

TEST_F(WorldRun, AFreshEpisodeRunStartsAtLevelOneWithOneWarriorAndTheStartCash) {
    StartArmyRun(GameType::Default);
    EXPECT_FALSE(World().IsLoadNeeded());
    EXPECT_EQ(World().WorldModel.Level, 1);
    EXPECT_EQ(KindsOnField(), std::vector<int>{0});
    EXPECT_EQ(World().Gold(), BigNumber(Economy().StartCash));
    // Announced when set and again when play starts, for the display.
    EXPECT_EQ(goldAnnounced, (std::vector<BigNumber>{Economy().StartCash, Economy().StartCash}));

    // Stored at once, signed with the level-save salt and not the player record's.
    const std::string text = StoredText();
    EXPECT_EQ(text, World().WorldModel.ToJsonText());
    EXPECT_EQ(engine->Prefs().GetString(WorldController::WORLD_HASH_KEY), LevelSaveHash(text));
    // Guards the check above: if both salts gave the same hash, it could not tell which one had
    // signed the save.
    EXPECT_NE(LevelSaveHash(text), platform::GetSha256Hash(text, platform::BuildSecrets::Get().SaveSalt));
}

TEST_F(WorldRun, AResumedRunRestoresTheArmyInOrderWithItsHealthAndGold) {
    StartArmyRun(GameType::Default);
    // Covers both purchases, 2,500 and then 25,000, as the price rises tenfold with each kind. The
    // 2,500 left over is replaced by 1,234 further down.
    World().SetGold(30000);
    ASSERT_TRUE(World().AddNewUnit(2));  // 2,500
    ASSERT_TRUE(World().AddNewUnit(1));  // 25,000
    // A second warrior, as the unit-count button buys one.
    World().WorldModel.IncreaseUnitUpgradeLevel(0, UpgradeType::Unit, 1);
    // The record and the field are changed separately: the upgrade level makes the record count
    // two warriors, and this call puts the second one on the field. With only one of them, the
    // resumed army would differ from the one that was left.
    Spawner().SpawnCharacter(true, 0, 1);
    const std::vector<Character*> warriors = Home(0);
    ASSERT_EQ(warriors.size(), 2u);
    Hit(warriors[1], 25);
    ASSERT_EQ(Home(1).size(), 1u);
    // Half of this kind's 110. Health is stored as a fraction, so 0.5 must come back as exactly
    // 55.
    Hit(Home(1)[0], 55);
    World().SetGold(1234);
    const std::string runId = World().WorldModel.RunId;

    // The app is closed in the middle of the run and the run is resumed.
    ASSERT_TRUE(engine->LoadSceneImmediately(game::MENU_SCENE));
    StartArmyRun(GameType::Default);

    EXPECT_TRUE(World().IsLoadNeeded());
    EXPECT_EQ(World().WorldModel.RunId, runId);
    EXPECT_EQ(World().WorldModel.UnitOrders, (std::vector<std::int32_t>{0, 2, 1}));
    // Before the restart the second warrior stood last, as 0, 2, 1, 0. A resume places the units
    // kind by kind in UnitOrders, so both warriors now come first.
    EXPECT_EQ(KindsOnField(), (std::vector<int>{0, 0, 2, 1}));
    EXPECT_EQ(World().Gold(), BigNumber(1234));
    const std::vector<Character*> restored = Home(0);
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0]->Health, BigNumber(100));
    EXPECT_EQ(restored[1]->Health, BigNumber(25));
    ASSERT_EQ(Home(1).size(), 1u);
    EXPECT_EQ(Home(1)[0]->Health, BigNumber(55));
    ASSERT_EQ(Home(2).size(), 1u);
    EXPECT_EQ(Home(2)[0]->Health, TestUnit::MaxHealthOf(2));
    // The entries now name this scene's units.
    const auto& entries = World().WorldModel.GetUnitModel(0)->UnitHPs.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // Units get fresh ids when they spawn, so the old keys match nobody in the new scene. The
    // fractions are handed over by position and stored again under the new ids.
    EXPECT_EQ(entries[0].first, restored[0]->CharacterId);
    EXPECT_EQ(entries[1].first, restored[1]->CharacterId);
    EXPECT_EQ(entries[1].second, BigNumber(0.25));
}

TEST_F(WorldRun, SavedEntriesAreMatchedToTheUnitsOnTheFieldByPosition) {
    // Three entries for two warriors (the third is ignored); none for the blade (it stays full).
    game::WorldModel saved = game::WorldModel::Create();
    saved.IncreaseUnitUpgradeLevel(0, UpgradeType::Unit, 1);
    // The keys 9, 3, 5 are deliberately unsorted and belong to no unit on the field. Going by
    // position, the first warrior gets 0.5 of 100 and the second 0.75; sorting by key would give
    // the first one 75 instead.
    saved.GetUnitModel(0)->UnitHPs.Set(9, BigNumber(0.5));
    saved.GetUnitModel(0)->UnitHPs.Set(3, BigNumber(0.75));
    saved.GetUnitModel(0)->UnitHPs.Set(5, BigNumber(0.1));
    saved.AddUnitId(2);
    Store(saved.ToJsonText());

    StartArmyRun(GameType::Default);

    ASSERT_TRUE(World().IsLoadNeeded());
    const std::vector<Character*> warriors = Home(0);
    ASSERT_EQ(warriors.size(), 2u);
    EXPECT_EQ(warriors[0]->Health, BigNumber(50));
    EXPECT_EQ(warriors[1]->Health, BigNumber(75));
    EXPECT_EQ(World().WorldModel.GetUnitModel(0)->UnitHPs.Size(), 2u);
    // Every unit is tracked from here on, the blade included.
    const game::UnitModel& blade = *World().WorldModel.GetUnitModel(2);
    ASSERT_EQ(blade.UnitHPs.Size(), 1u);
    ASSERT_EQ(Home(2).size(), 1u);
    EXPECT_EQ(*blade.UnitHPs.Find(Home(2)[0]->CharacterId), BigNumber::One());
}

TEST_F(WorldRun, AHandEditedSaveStartsAFreshRun) {
    game::WorldModel saved = game::WorldModel::Create();
    saved.Level = 12;
    saved.Gold = 5000;
    saved.AddUnitId(3);
    Store(saved.ToJsonText());
    // The edit keeps the old hash.
    std::string edited = StoredText();
    // The ten characters are replaced by ten others, and the result is still a readable record.
    // Only the mismatch with the stored hash can therefore cause the fresh start.
    edited.replace(edited.find("\"Level\":12"), 10, "\"Level\":13");
    engine->Prefs().SetString(WorldController::WORLD_KEY, edited);
    int episodeStarts = 0;
    subs += game::GameEvents::OnEpisodeStarted.Subscribe([&](const std::string&, int) { ++episodeStarts; });

    StartArmyRun(GameType::Default);

    EXPECT_FALSE(World().IsLoadNeeded());
    EXPECT_EQ(World().WorldModel.Level, 1);
    EXPECT_NE(World().WorldModel.RunId, saved.RunId);
    EXPECT_EQ(KindsOnField(), std::vector<int>{0});
    EXPECT_EQ(World().Gold(), BigNumber(Economy().StartCash));
    EXPECT_EQ(episodeStarts, 0) << "only a run without any save reports an episode start";
    // The fresh run's record replaces the tampered one.
    EXPECT_EQ(StoredText(), World().WorldModel.ToJsonText());
}

TEST_F(WorldRun, ASignedSaveThatCannotBeResumedStartsAFreshRunWithALogLine) {
    const char* texts[] = {
        "not json at all", R"({"UnitModels":[{"UnitId":0,"UpgradeLevels":"four"}],"UnitOrders":[0]})",
        R"({"Gold":[1]})", R"({"UnitModels":[{"UnitId":0},{"UnitId":42}],"UnitOrders":[0,42]})",
        R"({"Level":31})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Signed on purpose: the hash matches, so each text gets past the signature check and
        // fails on its content. It also replaces the record the previous pass left behind.
        Store(text);
        // A new capture for each text, so the count of 1 below belongs to this pass alone.
        engine::LogCapture log;
        StartArmyRun(GameType::Default);
        EXPECT_EQ(log.Count("The level save cannot be read"), 1);
        EXPECT_FALSE(World().IsLoadNeeded());
        EXPECT_EQ(World().WorldModel.Level, 1);
        EXPECT_EQ(KindsOnField(), std::vector<int>{0});
        ASSERT_TRUE(engine->LoadSceneImmediately(game::MENU_SCENE));
    }
}

TEST_F(WorldRun, AnOldUnsignedSaveBringsBackTheArmyButNotItsGoldOrHealth) {
    game::WorldModel saved = game::WorldModel::Create();
    saved.Level = 4;
    saved.Gold = 999;
    saved.AddUnitId(3);
    saved.GetUnitModel(0)->UnitHPs.Set(1, BigNumber(0.5));
    // No hash is stored beside it, and that absence is what makes the game treat the text as the
    // old encrypted form.
    engine->Prefs().SetString(WorldController::WORLD_KEY, LegacyEncrypt(saved.ToJsonText()));

    StartArmyRun(GameType::Default);

    EXPECT_FALSE(World().IsLoadNeeded());
    EXPECT_EQ(World().WorldModel.Level, 4);
    EXPECT_EQ(World().WorldModel.RunId, saved.RunId);
    EXPECT_EQ(KindsOnField(), (std::vector<int>{0, 3}));
    // The saved 999 gold and the half health of the warrior are dropped, while level, run id and
    // army are kept. This is also why IsLoadNeeded is false although a save was used.
    EXPECT_EQ(World().Gold(), BigNumber(Economy().StartCash));
    EXPECT_EQ(Home(0)[0]->Health, TestUnit::MaxHealthOf(0));
    // From now on it is kept in the signed form.
    EXPECT_EQ(engine->Prefs().GetString(WorldController::WORLD_HASH_KEY), LevelSaveHash(StoredText()));
}

TEST_F(WorldRun, AnOldSaveThatCannotBeDecryptedStartsAFreshRun) {
    // Spaces and the exclamation mark are outside the Base64 alphabet, so decoding already fails.
    // Without a hash the text takes the path of the old form and not that of the signed one.
    engine->Prefs().SetString(WorldController::WORLD_KEY, "this is not base64!");
    engine::LogCapture log;
    StartArmyRun(GameType::Default);
    EXPECT_EQ(log.Count("The old level save cannot be decrypted"), 1);
    EXPECT_EQ(World().WorldModel.Level, 1);
    EXPECT_EQ(KindsOnField(), std::vector<int>{0});
}

TEST_F(WorldRun, EventAndTournamentRunsNeverResumeASave) {
    for (GameType type : {GameType::EventDungeon, GameType::EventBoss, GameType::Tournament}) {
        SCOPED_TRACE(game::ToString(type));
        game::WorldModel saved = game::WorldModel::Create();
        saved.Level = 9;
        saved.AddUnitId(4);
        // Stored again in each pass, so a valid, signed and resumable save is waiting whatever the
        // previous run did to the store. Level 9 and kind 4 would show at once if it were taken
        // up.
        Store(saved.ToJsonText());
        StartArmyRun(type);
        EXPECT_FALSE(World().IsLoadNeeded());
        EXPECT_NE(World().WorldModel.RunId, saved.RunId);
        EXPECT_EQ(KindsOnField(), std::vector<int>{0});
        ASSERT_TRUE(engine->LoadSceneImmediately(game::MENU_SCENE));
    }
}

// ---- saving ----

TEST_F(WorldRun, TheStoreIsAlwaysCurrentButWrittenToDiskAtMostOnceEveryThreeSeconds) {
    StartArmyRun(GameType::Default);  // the start cash is written in the first frame
    const int written = engine->Prefs().SaveCount();

    World().SetGold(1);
    std::string error;
    EXPECT_EQ(game::WorldModel::FromJsonText(StoredText(), error)->Gold, BigNumber(1)) << "stored at once";
    // The steps lie on both sides of the 3 s limit: 2.8 and 0.1 make 2.9 s without a write, and
    // another 0.2 makes 3.1 s and one write holding gold 1 and 2. Changing one step means checking
    // the sums again.
    engine->Advance(2.8);
    World().SetGold(2);
    engine->Advance(0.1);
    EXPECT_EQ(engine->Prefs().SaveCount(), written) << "within 3 s of the last write";
    engine->Advance(0.2);
    EXPECT_EQ(engine->Prefs().SaveCount(), written + 1) << "both changes in one write";
    engine->Advance(5);
    EXPECT_EQ(engine->Prefs().SaveCount(), written + 1) << "nothing changed since";

    // A forced write happens at once and starts a new interval.
    World().ForceSaveLevelData();
    EXPECT_EQ(engine->Prefs().SaveCount(), written + 2);
    World().SetGold(3);
    // More than 3 s had gone by since the last timed write, so without a new interval gold 3 would
    // reach the disk during this wait. It may do so only after 2.9 + 0.2 s.
    engine->Advance(2.9);
    EXPECT_EQ(engine->Prefs().SaveCount(), written + 2);
    engine->Advance(0.2);
    EXPECT_EQ(engine->Prefs().SaveCount(), written + 3);
}

TEST_F(WorldRun, ClearLevelDataDeletesTheSaveAndWritesTheStoreWithoutABattle) {
    Store(game::WorldModel::Create().ToJsonText());
    const int written = engine->Prefs().SaveCount();
    engine::LogCapture log;

    // Called as a static function with no battle started by the test, so it has to work on the
    // stored keys alone.
    WorldController::ClearLevelData();

    EXPECT_FALSE(engine->Prefs().HasKey(WorldController::WORLD_KEY));
    EXPECT_FALSE(engine->Prefs().HasKey(WorldController::WORLD_HASH_KEY));
    EXPECT_EQ(engine->Prefs().SaveCount(), written + 1);
    EXPECT_TRUE(log.Contains("world clear finished."));
}

// ---- health and damage ----

TEST_F(WorldRun, HomeUnitHealthIsTrackedFromHitsHealsAndDeaths) {
    StartArmyRun(GameType::Default);
    Spawner().SpawnCharacter(true, 0, 1);
    ASSERT_EQ(Home(0).size(), 2u);
    Character* first = Home(0)[0];
    Character* second = Home(0)[1];
    game::UnitModel& warriors = *World().WorldModel.GetUnitModel(0);
    EXPECT_EQ(*warriors.UnitHPs.Find(second->CharacterId), BigNumber::One()) << "spawned while playing";

    Hit(first, 40);
    EXPECT_EQ(*warriors.UnitHPs.Find(first->CharacterId), BigNumber(0.4));
    // A heal changes health without a hit; the saved record still has it.
    first->Health = 90;
    // Any change of gold stores the record again, and storing takes the health fractions from the
    // units themselves. That is how 90 of 100 arrives as 0.9 without a damage event.
    World().SetGold(7);
    std::string error;
    EXPECT_EQ(*game::WorldModel::FromJsonText(StoredText(), error)
                   ->GetUnitModel(0)
                   ->UnitHPs.Find(first->CharacterId),
              BigNumber(0.9));

    // The entry goes as soon as health reaches 0, without waiting for Die. The next check covers
    // the other way, a unit that dies with 90 health left.
    Hit(second, 0);
    EXPECT_FALSE(warriors.UnitHPs.Contains(second->CharacterId)) << "no health left";
    first->Die();
    EXPECT_TRUE(warriors.UnitHPs.Empty());
}

TEST_F(WorldRun, DamageIsCreditedToTheDealersUnitKind) {
    StartArmyRun(GameType::Default);
    World().SetGold(2500);
    ASSERT_TRUE(World().AddNewUnit(3));
    ASSERT_EQ(KindsOnField(), (std::vector<int>{0, 3}));
    Character* warrior = Home(0)[0];
    Character* wizard = Home(3)[0];
    Character* enemy = Enemy(1000);

    // The warrior is credited with 100 + 50 and the wizard with 50 + 0. The last hit takes 100
    // more but has no dealer, so no kind gets it: of 300 removed, 200 are credited.
    Hit(enemy, 900, warrior);
    Hit(enemy, 850, warrior);
    Hit(enemy, 800, wizard);
    Hit(enemy, 800, wizard);  // a hit that removed nothing still counts, as 0
    Hit(warrior, 50, enemy);  // enemies' damage is not counted
    Hit(enemy, 700, nullptr);

    EXPECT_EQ(World().GetDamageOfUnit(0), BigNumber(150));
    EXPECT_EQ(World().GetDamageOfUnit(3), BigNumber(50));
    EXPECT_EQ(World().GetDamageOfUnit(50), BigNumber::Zero());
    EXPECT_EQ(World().GetDamageOfUnit(1), BigNumber::Zero());
}

// ---- rewards ----

TEST_F(WorldRun, AClearedLevelPaysItsBonusWithInterest) {
    StartArmyRun(GameType::Default);
    Economy().CashLevelBonusMultiplier = 50;
    Economy().InterestPerLevel = 10;
    World().SetGold(100);

    ClearLevel();

    // The bonus is added first and the interest is paid on the sum: (100 + 50) * 1.1 = 165.
    // Interest on the old gold alone would give 160.
    EXPECT_NEAR(World().Gold().ToDouble(), 165.0, 1e-9);
}

TEST_F(WorldRun, KillsAndLevelsPayCrownsByRunKindAndKillsPayGoldInEvery) {
    User().SetCurrentEpisode(3);
    User().SetCurrentTier(2);
    User().SetEpicPackBought(true);               // 3x crowns from purchases
    User().SetCrownMultiplierRemainingTime(600);  // 2x from the crown boost
    struct Case {
        GameType type;
        bool levelReward;
    };
    for (const Case& c : {Case{GameType::Default, true}, Case{GameType::Tournament, true},
                          Case{GameType::EventDungeon, false}, Case{GameType::EventBoss, false}}) {
        SCOPED_TRACE(game::ToString(c.type));
        StartArmyRun(c.type);
        game::EconomyController& economy = Economy();
        economy.CashKillMultiplier = 2;
        economy.CrownsKillBonusMultiplier = 3;
        economy.CrownsLevelBonus = 10;
        economy.CashLevelBonusMultiplier = 0;
        // An episode run uses the episode multiplier and the purchased 3x but not the 2x boost. A
        // tournament uses the tier multiplier with both, and the event kinds pay no crowns, so
        // their factor is 0.
        const double factor = c.type == GameType::Default ? economy.GetEpisodeCrownMultiplier(3) * 3.0
                              : c.type == GameType::Tournament
                                  ? game::EconomyController::GetTierCrownMultiplier(2) * 3.0 * 2.0
                                  : 0.0;
        World().SetGold(0);
        // The player's crowns carry over from one pass to the next, unlike the run's own, so only
        // the difference is compared.
        const BigNumber playerCrowns = User().GetCrown();

        Enemy(40)->Die();
        // The enemy's maximum health of 40 times the kill multiplier of 2, in every kind of run,
        // including those that pay no crowns.
        EXPECT_EQ(World().Gold(), BigNumber(80));
        EXPECT_NEAR(World().Crown.ToDouble(), 3.0 * factor, 1e-9);
        EXPECT_NEAR((User().GetCrown() - playerCrowns).ToDouble(), 3.0 * factor, 1e-9);

        Game().LevelController->CompleteLevel();
        engine->Step();
        // The 3 crowns of the kill stay and the level adds 10, so 13 times the factor where levels
        // are rewarded.
        EXPECT_NEAR(World().Crown.ToDouble(), (c.levelReward ? 13.0 : 3.0) * factor, 1e-9);
        EXPECT_NEAR((User().GetCrown() - playerCrowns).ToDouble(), (c.levelReward ? 13.0 : 3.0) * factor,
                    1e-9);
        ASSERT_TRUE(engine->LoadSceneImmediately(game::MENU_SCENE));
    }
}

TEST_F(WorldRun, CreativeModeCanTurnKillGoldOff) {
    StartArmyRun(GameType::Default,
                 [](WorldController& world) { world.Creative.IsKillRewardDisabled = true; });
    World().SetGold(0);
    Enemy(40)->Die();
    EXPECT_EQ(World().Gold(), BigNumber::Zero());
    EXPECT_FALSE(World().Crown.IsZero()) << "crowns are still paid";
}

TEST_F(WorldRun, ATankHitPaysTheRunInCrownsAndGoldButNotThePlayer) {
    StartArmyRun(GameType::Default);
    World().SetGold(10);
    const BigNumber playerCrowns = User().GetCrown();
    // The same 7 goes to the run's crowns and on top of its gold, 10 + 7 = 17, while the player's
    // own crowns must not move.
    World().OnTankHitDamage(7);
    EXPECT_EQ(World().Crown, BigNumber(7));
    EXPECT_EQ(World().Gold(), BigNumber(17));
    EXPECT_EQ(User().GetCrown(), playerCrowns);
}

// ---- the army ----

TEST_F(WorldRun, ANewUnitKindCostsTenTimesTheLastAndNeedsAllOfIt) {
    StartArmyRun(GameType::Default);
    struct Case {
        int unitId;
        int gold;
        bool bought;
        int goldAfter;
    };
    // The cases share one run and depend on their order. Buying kind 1 raises the next price from
    // 2,500 to 25,000, so 24,999 is refused and 30,000 leaves 5,000. The last two have plenty of
    // gold, so the kind itself must be the reason for refusal.
    const Case cases[] = {
        {1, 2499, false, 2499},       {1, 2500, true, 0},      // the second kind
        {3, 24999, false, 24999},     {3, 30000, true, 5000},  // the third
        {3, 1000000, false, 1000000},                          // already in the army
        {7, 1000000, false, 1000000},                          // not a kind of the army
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("unit {} with {} gold", c.unitId, c.gold));
        World().SetGold(c.gold);
        const std::vector<int> fieldBefore = KindsOnField();
        const std::vector<std::int32_t> ordersBefore = World().WorldModel.UnitOrders;
        engine::LogCapture log;

        EXPECT_EQ(World().AddNewUnit(c.unitId), c.bought);

        EXPECT_EQ(World().Gold(), BigNumber(c.goldAfter));
        std::vector<int> fieldAfter = fieldBefore;
        if (c.bought) fieldAfter.push_back(c.unitId);
        EXPECT_EQ(KindsOnField(), fieldAfter);
        if (c.bought) {
            EXPECT_EQ(World().WorldModel.UnitOrders.back(), c.unitId);
            EXPECT_TRUE(log.Contains(fmt::format("Success WorldController AddNewUnit {}", c.unitId)));
            EXPECT_EQ(StoredText(), World().WorldModel.ToJsonText());
        } else {
            EXPECT_EQ(World().WorldModel.UnitOrders, ordersBefore);
        }
    }
    // Positions count from 0: the army is now 0, 1, 3, so kind 3 is at 2. A kind outside the army
    // gives -1.
    EXPECT_EQ(World().GetUnitOrder(3), 2);
    EXPECT_EQ(World().GetUnitOrder(4), -1);
}

TEST_F(WorldRun, TheEconomyPricesUpgradesByTheArmysLevelsAndOrder) {
    StartArmyRun(GameType::Default);
    const BigNumber first = Economy().GetUpgradeCost(0, UpgradeType::Power);
    World().WorldModel.IncreaseUnitUpgradeLevel(0, UpgradeType::Power, 3);
    EXPECT_GT(Economy().GetUpgradeCost(0, UpgradeType::Power), first);
    World().SetGold(2500);
    ASSERT_TRUE(World().AddNewUnit(2));
    // Kind 2 has no upgrades yet, just as the first kind had none when `first` was taken, so only
    // its place in the army can explain the higher price.
    EXPECT_GT(Economy().GetUpgradeCost(2, UpgradeType::Power), first) << "second in the army order";
    EXPECT_EQ(Economy().GetUpgradeCost(4, UpgradeType::Power), first)
        << "not in the army: priced as the first";
}

// ---- creative set-up ----

TEST_F(WorldRun, CreativeSwitchesSetTheStartingArmyAndGoldOnceWhenPlayStarts) {
    int deaths = 0;
    subs += Character::CharacterDied.Subscribe([&](Character*) { ++deaths; });
    StartArmyRun(GameType::Default, [](WorldController& world) {
        world.Creative.IsStartGoldEnabled = true;
        world.Creative.StartGold = 777;
        world.Creative.IsFirstWarriorDisabled = true;
        world.Creative.IsUnitsSelectPopupEnabled = true;
        // Each pair is a kind and a count, taken in this order. A count of 0 adds neither a unit
        // nor a kind, so 3 stays out of UnitOrders. The single choice below then adds three more
        // of kind 1, giving 2 + 3 = 5.
        world.Creative.UnitCounts = {{1, 2}, {3, 0}, {0, 1}};
        world.Creative.IsUnitSelectPopupEnabled = true;
        world.Creative.UnitId = 1;
        world.Creative.UnitCount = 3;
    });

    EXPECT_EQ(deaths, 1) << "the starting warrior is announced dead";
    EXPECT_EQ(World().Gold(), BigNumber(777));
    EXPECT_EQ(World().WorldModel.UnitOrders, (std::vector<std::int32_t>{1, 0}));
    // The first warrior is gone; the chosen units stand in the order chosen.
    EXPECT_EQ(KindsOnField(), (std::vector<int>{1, 1, 0, 1, 1, 1}));
    // The record counts what is on the field, so a resume brings back the same army.
    EXPECT_EQ(World().WorldModel.GetUnitModel(1)->UnitCount(), 5);
    EXPECT_EQ(World().WorldModel.GetUnitModel(0)->UnitCount(), 1);

    // Leaving a pause is Playing again, but the set-up is not repeated.
    World().SetGold(5);
    Game().PauseGame(true);
    Game().PauseGame(false);
    EXPECT_EQ(KindsOnField().size(), 6u);
    EXPECT_EQ(World().Gold(), BigNumber(5));
    EXPECT_EQ(goldAnnounced.back(), BigNumber(5)) << "the gold is announced again";
}

}  // namespace
