/*
 * Supplies the common ground for the player record tests: a fully populated record, and a fixture
 * that runs the controller inside a headless engine. The fixture gives each test a new engine, a
 * fixed random seed and game statics reset on both sides, and leaves the call to InitUser to the
 * derived fixture or the test. Tests change the record through the controller and read the result
 * back from the engine's preferences, as raw text or as parsed JSON. The engine has to outlive
 * every use of the controller pointer and of the preferences.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/random.h"
#include "profile/user.h"
#include "profile/user_controller.h"
#include "profile/user_json.h"
#include "profile/user_save.h"
#include "support/game_statics.h"

namespace profile_test {

// A record in which every member differs from its default, so a member lost on the way shows.
inline game::User PopulatedUser() {
    game::User u;
    u.UserId = "482915730264518";
    u.AuthId = "auth-7f3a";
    // Holds quotes and a backslash, which JSON has to escape, next to multi-byte UTF-8 characters,
    // so damage to either shows in the name.
    u.Nickname = "Zoë \"Q\" \\ Ærø 🛡️";
    u.Email = "zoe@example.org";
    u.Gold = 123456;
    u.SessionCount = 17;
    u.Level = 23;
    u.SyncVersion = 9;
    u.IsFirstSession = true;
    u.FirstOpenVersion = 27;
    u.IsRateUsSubmitted = true;
    // In double arithmetic this sum is 0.30000000000000004, not 0.3, so it comes back equal only
    // if the text keeps 17 significant digits.
    u.AdRevenue = 0.1 + 0.2;
    u.IsTrackingAllowed = true;
    // A flag set to false in this record is one whose default is true; setting it to true would
    // hide its loss.
    u.HasConsentIOS14 = false;
    u.RegisterTime = 1700000000;
    u.IsUserInGame = true;
    u.LastSyncedTime = 1700000100;
    u.InterstitialCount = 5;
    u.RewardedCount = 6;
    u.TotalRevenue = 12.75;
    u.IAPRevenue = 9.99;
    u.IsPayingUser = true;
    u.SessionEndTime = 1700000200;
    u.IsRemoteConfigFetchedInFirstSession = true;
    u.Gem = 450;
    u.IsRemoteConfigCached = true;
    u.IsStarterPackBought = true;
    u.IsEpicPackBought = true;
    u.IsRemoveAdsBought = true;
    u.IsGameSpeedBought = true;
    u.IsGameSpeedX3Bought = true;
    u.Crown = game::BigNumber(1.2345678901234567, 42);
    u.WorkshopLevelDictionary = {{"CrownIncome", 4}, {"Armor", 2}, {"Åsgard", -1}};
    u.UnlockedWorkshopGroups = {"Economy", "Defence"};
    u.RunCount = 31;
    u.CardCountDictionary = {{"FireSword", 3}, {"IceBow", 1}};
    u.SelectedCardList = {"FireSword", "None", "IceBow"};
    u.UnlockedSlotCount = 3;
    u.HighestEpisode = 4;
    u.CurrentEpisode = 3;
    u.EpisodeHighestLevels = {30, 30, 30, 12};
    u.EpisodeAttemptCounts = {1, 2, 5, 7};
    u.GameSpeedRemainingTime = 120;
    u.IsRateUsEpisode2Requested = true;
    u.IsRateUsLevel15Requested = true;
    u.IsRateUsEpisode1Requested = true;
    u.RewardedGemWatchCount = 2;
    u.DailyFreeGemClaimTime = 1700000300;
    u.IsWorkshopTutorialCompleted = true;
    u.IsCardTutorialCompleted = true;
    u.IsUnitTutorialCompleted = true;
    u.IsEventsTutorialCompleted = true;
    u.DailyTaskStartTime = 1700000400;
    u.FinishedDailyTaskCount = 2;
    u.DailyTasks = {6, 0, 8, 9, 1};
    u.DailyTaskProgresses = {{game::BigNumber(1500), game::BigNumber(1000), false},
                             {game::BigNumber(3), game::BigNumber(5), true},
                             {game::BigNumber(2.5, 30), game::BigNumber(7, 31), false},
                             {game::BigNumber(), game::BigNumber(4), false},
                             {game::BigNumber(-1), game::BigNumber(12), false}};
    u.Ticket = 8;
    u.EventDungeonLevel = 6;
    u.EventBossLevel = 2;
    u.HasEventBossFreeJoin = true;
    u.HasEventDungeonFreeJoin = true;
    u.HasTournamentFreeJoin = false;
    u.LastJoinedEventBossId = "boss-2024-07";
    u.LastJoinedEventDungeonId = "dungeon-2024-08";
    u.HighestEventBossTier = 3;
    u.HighestEventDungeonTier = 4;
    u.CurrentEventBossTier = 2;
    u.CurrentEventDungeonTier = 5;
    u.HighestEventDungeonLevels = {10, 10, 10, 7};
    u.HighestEventBossLevels = {7, 3};
    // The second argument is far above the 32-bit limit of 2147483647, so narrowing it anywhere on
    // the way would change the value.
    u.Potion = game::BigNumber(9.75, 1234567890123LL);
    u.PotionUpgradeLevelsDictionary = {{"WarriorPower", 3}, {"HealerTeamHeal", 1}};
    u.TournamentId = "t-981";
    u.TournamentLeague = 2;
    u.TournamentWave = 14;
    u.HighestTournamentWave = 19;
    u.TournamentFinishTime = 1700000500;
    u.IsNicknameSet = true;
    u.HighestTier = 5;
    u.CurrentTier = 4;
    // Thirteen entries with a 3 at the very end, behind a run of zeros, so a list that is cut
    // short loses a visible value.
    u.TierHighestLevels = {4500, 2500, 1000, 95, 10, 0, 0, 0, 0, 0, 0, 0, 3};
    u.TierAttemptCounts = {3, 2, 2, 1};
    u.DefaultPassClaims.ClaimReward(1, 0);
    // Together with the claim above, this marks the two opposite corners of the track: first tier
    // and first reward, last tier and last reward.
    u.DefaultPassClaims.ClaimReward(13, 22);
    u.BattlePassClaims.ClaimReward(4, 11);
    u.IsGoldBattlePassBought = true;
    u.IsDiamondBattlePassBought = true;
    u.IsTournamentUnlocked = true;
    u.IsDungeonEventUnlocked = true;
    u.IsBossEventUnlocked = true;
    u.IsCardPageUnlocked = true;
    u.IsWorkshopPageUnlocked = true;
    u.CrownMultiplierRemainingTime = 600;
    u.IsFxEnabled = false;
    u.RetentionDay = 11;
    u.DiscountDay = 3;
    u.LastDiscountIndex = 2;
    u.LastDiscountDate = "2024-08-01";
    u.SelectedBadgeIndex = 4;
    return u;
}

// A headless engine holding one user controller on its own object; the store is in memory.
class ProfileTest : public ::testing::Test {
protected:
    // The statics are reset and the generator seeded before the engine exists, so nothing the
    // engine or the controller does at creation sees leftovers from an earlier test.
    void SetUp() override {
        test::ResetGameStatics();
        engine::Random::InitState(11);
        engine = std::make_unique<engine::Engine>();
        user = engine->CreateObject("UserController")->AddComponent<game::UserController>();
    }
    // The engine goes first, so its teardown still runs against the statics it was using. The user
    // pointer is not cleared and must not be used until SetUp has run again.
    void TearDown() override {
        engine.reset();
        test::ResetGameStatics();
    }

    engine::Preferences& Prefs() { return engine->Prefs(); }
    std::string StoredText() { return Prefs().GetString(game::UserSave::USER_KEY); }
    // Parsing throws when the stored text is empty or not valid JSON, which fails the calling
    // test.
    nlohmann::json Stored() { return nlohmann::json::parse(StoredText()); }
    static std::string DefaultText() { return game::WriteUserText(game::User{}); }

    std::unique_ptr<engine::Engine> engine;
    game::UserController* user = nullptr;
};

}  // namespace profile_test
