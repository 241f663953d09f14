// The player record as the backend sync sees it: the user dictionary sent, and the cloud copy taken over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "profile/sync_dto.h"
#include "profile_fixture.h"

namespace {

using game::BigNumber;
using game::User;
using nlohmann::json;
using nlohmann::ordered_json;
using profile_test::PopulatedUser;

// The backend reads the dictionary by these names.
const std::vector<std::string> DICTIONARY_KEYS = {
    "UserId",
    "Nickname",
    "Gold",
    "SessionCount",
    "Level",
    "IsFirstSession",
    "FirstOpenVersion",
    "IsRateUsSubmitted",
    "LastSyncedTime",
    "Gem",
    "IsStarterPackBought",
    "IsEpicPackBought",
    "IsRemoveAdsBought",
    "IsGameSpeedBought",
    "IsGameSpeedX3Bought",
    "CrownMantissa",
    "CrownExponent",
    "WorkshopLevelDictionary",
    "UnlockedWorkshopGroups",
    "RunCount",
    "CardCountDictionary",
    "SelectedCardList",
    "UnlockedSlotCount",
    "HighestEpisode",
    "CurrentEpisode",
    "EpisodeHighestLevels",
    "GameSpeedRemainingTime",
    "IsRateUsEpisode2Requested",
    "IsRateUsLevel15Requested",
    "IsRateUsEpisode1Requested",
    "RewardedGemWatchCount",
    "DailyFreeGemClaimTime",
    "IsWorkshopTutorialCompleted",
    "IsCardTutorialCompleted",
    "IsUnitTutorialCompleted",
    "IsEventsTutorialCompleted",
    "Ticket",
    "EventDungeonLevel",
    "EventBossLevel",
    "HasEventBossFreeJoin",
    "HasEventDungeonFreeJoin",
    "LastJoinedEventBossId",
    "LastJoinedEventDungeonId",
    "HighestEventBossTier",
    "HighestEventDungeonTier",
    "CurrentEventBossTier",
    "CurrentEventDungeonTier",
    "HighestEventDungeonLevels",
    "HighestEventBossLevels",
    "PotionMantissa",
    "PotionExponent",
    "PotionUpgradeLevelsDictionary",
    "TournamentId",
    "TournamentLeague",
    "HasTournamentFreeJoin",
    "TournamentWave",
    "HighestTournamentWave",
    "IsNicknameSet",
    "TournamentFinishTime",
    "RegisterTime",
    "HighestTier",
    "CurrentTier",
    "TierHighestLevels",
    "TierAttemptCounts",
    "DefaultPassClaims",
    "BattlePassClaims",
    "IsGoldBattlePassBought",
    "IsDiamondBattlePassBought",
    "IsTournamentUnlocked",
    "IsDungeonEventUnlocked",
    "IsBossEventUnlocked",
    "IsCardPageUnlocked",
    "IsWorkshopPageUnlocked",
    "CrownMultiplierRemainingTime",
    "IsFxEnabled",
    "DiscountDay",
    "LastDiscountIndex",
    "LastDiscountDate",
    "SelectedBadgeIndex",
};

// Stored text, current user and flush flag are checked together here, since a sync has to leave
// all three in agreement.
class UserSyncTest : public profile_test::ProfileTest {
protected:
    // The record goes into the preferences first and InitUser then picks it up from there. Storing
    // it after InitUser would leave the user with what it had loaded before.
    void Load(const User& record) {
        game::UserSave::Store(Prefs(), record);
        user->InitUser();
    }
    // The payload is passed as JSON text rather than as an object, which lets a test hand over
    // broken text too.
    static game::SyncResponseDTO Response(const std::string& userData, int syncVersion = 12) {
        game::SyncResponseDTO response;
        response.success = true;
        response.responseCode = 201;
        response.syncVersion = syncVersion;
        response.userData = userData;
        return response;
    }
};

// The keys are compared as a list, so a renamed, missing, extra or moved key fails. A newly synced
// member also needs its entry in DICTIONARY_KEYS, at the same place.
TEST_F(UserSyncTest, TheDictionaryHoldsTheSyncedMembersInOrderAndInTheirSentForms) {
    Load(PopulatedUser());
    const ordered_json dictionary = user->GetUserDictionary();
    std::vector<std::string> keys;
    for (const auto& [key, value] : dictionary.items()) keys.push_back(key);
    EXPECT_EQ(keys, DICTIONARY_KEYS);

    // The two highest event tiers once each, each with its own tier (3 boss, 4 dungeon).
    const std::string text = dictionary.dump();
    // The quotes and the colon make the search match a whole key. Equal first and last hits rule
    // out a second one, but would also hold for an absent key; the at calls below cover that, as
    // they throw.
    for (const char* key : {"\"HighestEventBossTier\":", "\"HighestEventDungeonTier\":"}) {
        EXPECT_EQ(text.find(key), text.rfind(key)) << key;
    }
    EXPECT_EQ(dictionary.at("HighestEventBossTier"), 3);
    EXPECT_EQ(dictionary.at("HighestEventDungeonTier"), 4);

    // Compared exactly: 17 significant digits are enough to identify a double, so rounding on the
    // way into the dictionary would show.
    EXPECT_EQ(dictionary.at("CrownMantissa"), 1.2345678901234567);
    EXPECT_EQ(dictionary.at("CrownExponent"), 42);
    // The type needs its own check because the JSON library compares integers and floats by value,
    // so 1234567890123.0 would pass the next line. The number does not fit 32 bits, so narrowing
    // would show as well.
    EXPECT_TRUE(dictionary.at("PotionExponent").is_number_integer());
    EXPECT_EQ(dictionary.at("PotionExponent"), 1234567890123LL);
    EXPECT_EQ(dictionary.at("WorkshopLevelDictionary"),
              json::parse(R"({"Armor": 2, "CrownIncome": 4, "Åsgard": -1})"));
    // An empty slot is sent as "None" in its place, which keeps IceBow third.
    EXPECT_EQ(dictionary.at("SelectedCardList"), json::parse(R"(["FireSword", "None", "IceBow"])"));
    // The size is asserted before index 12 is read. The thirteenth tier has 23 flags with the last
    // one set, so a list cut short at either level fails.
    const ordered_json& tiers = dictionary.at("DefaultPassClaims").at("Tiers");
    ASSERT_EQ(tiers.size(), 13u);
    EXPECT_EQ(tiers.at(12).at("RewardsClaimed").size(), 23u);
    EXPECT_EQ(tiers.at(12).at("RewardsClaimed").at(22), true);
}

TEST_F(UserSyncTest, ACloudCopyIsTakenOverExceptTheDevicesOwnMembers) {
    const User cloud = PopulatedUser();
    ordered_json userData = game::BuildUserDictionary(cloud);
    // RetentionDay is not among the keys sent, yet it is accepted from the cloud: 21 has to arrive
    // in the record.
    userData["RetentionDay"] = 21;
    // The backend may send these too; the device keeps its own.
    userData["EpisodeAttemptCounts"] = {9, 9, 9};
    // 5 and 4 differ from the device's 1700009999 and 1 below, so taking either from the cloud
    // would fail the comparison at the end.
    userData["DailyTaskStartTime"] = 5;
    userData["FinishedDailyTaskCount"] = 4;

    // SessionCount is a synced member and is meant to be replaced; the other members set here are
    // ones the device has to keep.
    User local;
    local.SessionCount = 1;
    local.EpisodeAttemptCounts = {2, 3};
    local.DailyTasks = {1, 0, 2, 3, 4};
    local.DailyTaskProgresses = {{BigNumber(2), BigNumber(6), false}};
    local.DailyTaskStartTime = 1700009999;
    local.FinishedDailyTaskCount = 1;
    local.AuthId = "local-auth";
    local.InterstitialCount = 4;
    Load(local);

    user->SetUserJSON(Response(userData.dump(), 12));

    // Starts as the cloud record and is then patched with the device's exceptions. A new User
    // member that is not synced needs a line here too, or the comparison would expect the cloud's
    // value for it.
    User expected = cloud;
    // The version comes from the response around the user text, not from the text itself.
    expected.SyncVersion = 12;
    expected.RetentionDay = 21;
    expected.EpisodeAttemptCounts = local.EpisodeAttemptCounts;
    expected.DailyTasks = local.DailyTasks;
    expected.DailyTaskProgresses = local.DailyTaskProgresses;
    expected.DailyTaskStartTime = local.DailyTaskStartTime;
    expected.FinishedDailyTaskCount = local.FinishedDailyTaskCount;
    // Members the dictionary does not carry stay as they were on the device.
    expected.AuthId = local.AuthId;
    expected.Email = local.Email;
    expected.InterstitialCount = local.InterstitialCount;
    expected.RewardedCount = local.RewardedCount;
    expected.AdRevenue = local.AdRevenue;
    expected.TotalRevenue = local.TotalRevenue;
    expected.IAPRevenue = local.IAPRevenue;
    expected.IsPayingUser = local.IsPayingUser;
    expected.IsTrackingAllowed = local.IsTrackingAllowed;
    expected.HasConsentIOS14 = local.HasConsentIOS14;
    expected.IsUserInGame = local.IsUserInGame;
    expected.SessionEndTime = local.SessionEndTime;
    expected.IsRemoteConfigFetchedInFirstSession = local.IsRemoteConfigFetchedInFirstSession;
    expected.IsRemoteConfigCached = local.IsRemoteConfigCached;
    EXPECT_EQ(user->CurrentUser(), expected);
    // The merged record has to be in storage as soon as the call returns, while the flush is still
    // outstanding.
    EXPECT_EQ(StoredText(), game::WriteUserText(expected));
    EXPECT_TRUE(user->IsFlushPending());
}

TEST_F(UserSyncTest, CrownsAndPotionsAreRebuiltFromMantissaAndExponent) {
    // Both numbers are kept as text so that their JSON spelling reaches the reader: 2 parses as an
    // integer and 2.0 as a float, and both must give the same exponent.
    struct Case {
        const char* mantissa;
        const char* exponent;
        BigNumber expected;
    };
    // The exponent is cut to a whole number and the pair is normalised: 25 with exponent 2 is
    // 2500, held as 2.5 and 3, and 0.5 with exponent 1 is 5.
    const Case cases[] =
        {
            {"1.5", "3.9", BigNumber(1.5, 3)},
            {"1.5", "-3.9", BigNumber(1.5, -3)},  // toward zero, not down
            {"25", "2", BigNumber(2.5, 3)},
            {"25", "2.0", BigNumber(2.5, 3)},
            {"0.5", "1", BigNumber(5)},
            {"0", "7", BigNumber()},
            {"1", "1e300", BigNumber::Largest()},  // beyond any exponent: saturates instead of wrapping
            {"-1", "-1e300", BigNumber()},
        };
    // One start is enough for the whole table, because each payload sets both amounts again.
    user->InitUser();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mantissa) + "e" + c.exponent);
        const std::string userData = std::string(R"({"CrownMantissa": )") + c.mantissa +
                                     R"(, "CrownExponent": )" + c.exponent + R"(, "PotionMantissa": )" +
                                     c.mantissa + R"(, "PotionExponent": )" + c.exponent + "}";
        user->SetUserJSON(Response(userData));
        EXPECT_EQ(user->GetCrown(), c.expected);
        EXPECT_EQ(user->GetPotion(), c.expected);
    }
}

// A populated record is loaded first so that the defaults have something to overwrite. An empty
// object is a valid copy and is applied, unlike the texts in the next test.
TEST_F(UserSyncTest, MembersMissingFromTheCloudCopyTakeTheSyncDefaults) {
    Load(PopulatedUser());
    user->SetUserJSON(Response("{}"));
    const User& u = user->CurrentUser();
    EXPECT_EQ(u.Gold, 0);
    EXPECT_EQ(u.HighestEpisode, 0);
    EXPECT_EQ(u.EpisodeHighestLevels, std::vector<std::int32_t>{});
    EXPECT_FALSE(u.HasTournamentFreeJoin);
    // Not all defaults are zero: both tiers fall back to 1, effects to on, and the badge and
    // discount indexes to -1.
    EXPECT_EQ(u.HighestTier, 1);
    EXPECT_EQ(u.CurrentTier, 1);
    EXPECT_TRUE(u.IsFxEnabled);
    EXPECT_EQ(u.SelectedBadgeIndex, -1);
    EXPECT_EQ(u.LastDiscountIndex, -1);
    EXPECT_EQ(u.TierAttemptCounts, std::vector<std::int32_t>{1});
    EXPECT_EQ(u.DefaultPassClaims, game::BattlePassModel{});
    // Every tier keeps a slot, as after loading: the battle pass reads the tier's highest level.
    EXPECT_EQ(u.TierHighestLevels, std::vector<std::int32_t>(13, 0));
}

TEST_F(UserSyncTest, AnUnreadableCloudCopyChangesNothing) {
    Load(PopulatedUser());
    const User before = user->CurrentUser();
    const std::string stored = StoredText();
    // The empty text and the cut-off object do not parse; the array, null and string are valid
    // JSON but not objects. All five are refused alike.
    for (const char* userData : {"", "[1, 2]", "{\"Gold\": ", "null", "\"text\""}) {
        SCOPED_TRACE(userData);
        // A fresh capture per text makes the count below mean one warning for each refused copy.
        engine::LogCapture log;
        user->SetUserJSON(Response(userData, 40));
        EXPECT_EQ(user->CurrentUser(), before);
        EXPECT_EQ(StoredText(), stored);
        EXPECT_FALSE(user->IsFlushPending());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    }
}

TEST_F(UserSyncTest, ACloudMemberOfTheWrongTypeKeepsTheSyncDefault) {
    engine::LogCapture log;
    // Gold, CardCountDictionary, HighestTier and CrownExponent have unusable values and give the
    // four warnings; the quoted 3 is not converted to a number. Level and the pass claims beside
    // them are still read.
    const auto dto = game::ReadSyncUserResponse(
        R"({"Gold": "many", "Level": 4, "CardCountDictionary": {"a": "b"}, "HighestTier": [2],
            "CrownExponent": "3", "DefaultPassClaims": {"Tiers": [{"RewardsClaimed": [true]}]}})");
    ASSERT_TRUE(dto.has_value());
    // One tier with one flag in the text has to equal a default model with reward 0 of tier 1
    // claimed, so shorter lists are accepted and the first entry is tier 1.
    game::SyncUserResponseDTO expected;
    expected.Level = 4;
    expected.DefaultPassClaims.ClaimReward(1, 0);
    EXPECT_EQ(*dto, expected);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
}

}  // namespace
