// The typed operations of the player record: what each setter stores, whether it asks for a disk write,
// the currency events, and the facts derived from the record.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "profile/record_json.h"
#include "profile_fixture.h"

namespace {

using game::BigNumber;
using J = nlohmann::ordered_json;
using UC = game::UserController;

// A value in its stored form.
template <class T>
J Write(const T& value) {
    // Sends the value through the record's own writer and parses the text again, so a getter's
    // result can be compared with stored JSON by value, whatever the spacing of the text.
    game::JsonTextWriter out;
    game::record_json::Write(out, value);
    return J::parse(out.Text());
}

// The mode decides what the table test expects after a setter: whether the stored record changes
// at all, and whether a flush is left pending.
enum Mode { F, S, M };  // store and ask for a write, store only, memory only

// Builds the stored form of a dictionary with one entry. For "FireSword" and 2 it gives
// {"_serializedList": [{"Key": "FireSword", "Value": 2}]}. Equality of ordered_json objects
// depends on member order, so Key has to stay ahead of Value.
J Pairs(const char* key, int value) {
    return {{"_serializedList", J::array({{{"Key", key}, {"Value", value}}})}};
}

// One row of the setter table. The same expected value is checked twice: against the getter, which
// reads the record in memory, and against the stored record at the pointer.
struct Operation {
    // A JSON pointer: names and zero-based array positions, each after a slash. Its first part has
    // to be the top-level member, because the test takes the member's name from there.
    const char* pointer;  // where the value sits in the stored record
    Mode mode;
    // Takes the controller as an argument instead of capturing it, because the test builds a new
    // controller for every row while the table lives on.
    std::function<void(UC&)> set;
    std::function<J(UC&)> get;
    // Must differ from the value in a fresh record, or the row would prove nothing. This is why
    // flags that start as true, such as /IsFxEnabled, are set to false.
    J expected;
};

// Every member the game can change, with its save mode. Getters are read through the same pointer.
const std::vector<Operation>& Operations() {
    // Built once, on the first call, and shared after that. A new stored member needs a row here,
    // since the table test compares the members covered with those of a default record.
    static const std::vector<Operation> operations = {
        {"/Gem", F, [](UC& u) { u.SetGem(7); }, [](UC& u) { return Write(u.GetGem()); }, 7},
        {"/Crown", F, [](UC& u) { u.SetCrown(BigNumber(5, 20)); }, [](UC& u) { return Write(u.GetCrown()); },
         BigNumber(5, 20).ToJson<J>()},
        {"/Potion", F, [](UC& u) { u.SetPotion(BigNumber(3)); }, [](UC& u) { return Write(u.GetPotion()); },
         BigNumber(3).ToJson<J>()},
        {"/Ticket", F, [](UC& u) { u.SetTicket(4); }, [](UC& u) { return Write(u.GetTicket()); }, 4},
        {"/Gold", S, [](UC& u) { u.SetGold(900); }, [](UC& u) { return Write(u.GetGold()); }, 900},
        {"/Level", F, [](UC& u) { u.SetLevel(12); }, [](UC& u) { return Write(u.GetLevel()); }, 12},
        {"/HighestEpisode", F, [](UC& u) { u.SetHighestEpisode(3); },
         [](UC& u) { return Write(u.GetHighestEpisode()); }, 3},
        {"/CurrentEpisode", F, [](UC& u) { u.SetCurrentEpisode(2); },
         [](UC& u) { return Write(u.GetCurrentEpisode()); }, 2},
        {"/EpisodeHighestLevels", F,
         [](UC& u) {
             // Edits the live list through the reference the getter returns, which by itself
             // stores nothing. The default list holds a single 1, so the result is [1, 9].
             u.GetEpisodeHighestLevels().push_back(9);
             // Hands the setter its own member, as game code would after an edit in place. The
             // setter has to cope with an argument that is the very list it assigns to, and is
             // what triggers the store.
             u.SetEpisodeHighestLevels(u.GetEpisodeHighestLevels());
         },
         [](UC& u) { return Write(u.GetEpisodeHighestLevels()); }, J({1, 9})},
        {"/EpisodeAttemptCounts", F,
         [](UC& u) {
             u.SetEpisodeAttemptCounts({4, 5});
         },
         [](UC& u) { return Write(u.GetEpisodeAttemptCounts()); }, J({4, 5})},
        {"/HighestTier", F, [](UC& u) { u.SetHighestTier(6); },
         [](UC& u) { return Write(u.GetHighestTier()); }, 6},
        {"/CurrentTier", F, [](UC& u) { u.SetCurrentTier(5); },
         [](UC& u) { return Write(u.GetCurrentTier()); }, 5},
        {"/TierHighestLevels/2", F,
         [](UC& u) {
             // Changes one entry in place, at the zero-based position named in the pointer. The
             // default list must already be longer than two entries, since indexing does not grow
             // it.
             u.GetTierHighestLevels()[2] = 77;
             u.SetTierHighestLevels(u.GetTierHighestLevels());
         },
         [](UC& u) { return Write(u.GetTierHighestLevels()[2]); }, 77},
        {"/TierAttemptCounts", F,
         [](UC& u) {
             u.SetTierAttemptCounts({2, 2});
         },
         [](UC& u) { return Write(u.GetTierAttemptCounts()); }, J({2, 2})},
        {"/RunCount", F, [](UC& u) { u.SetRunCount(8); }, [](UC& u) { return Write(u.GetRunCount()); }, 8},
        {"/EventDungeonLevel", F, [](UC& u) { u.SetEventDungeonLevel(3); },
         [](UC& u) { return Write(u.GetEventDungeonLevel()); }, 3},
        {"/EventBossLevel", F, [](UC& u) { u.SetEventBossLevel(4); },
         [](UC& u) { return Write(u.GetEventBossLevel()); }, 4},
        {"/HighestEventDungeonTier", F, [](UC& u) { u.SetHighestEventDungeonTier(5); },
         [](UC& u) { return Write(u.GetHighestEventDungeonTier()); }, 5},
        {"/HighestEventBossTier", F, [](UC& u) { u.SetHighestEventBossTier(6); },
         [](UC& u) { return Write(u.GetHighestEventBossTier()); }, 6},
        {"/CurrentEventBossTier", F, [](UC& u) { u.SetCurrentEventBossTier(7); },
         [](UC& u) { return Write(u.GetCurrentEventBossTier()); }, 7},
        {"/CurrentEventDungeonTier", F, [](UC& u) { u.SetCurrentEventDungeonTier(8); },
         [](UC& u) { return Write(u.GetCurrentEventDungeonTier()); }, 8},
        {"/HighestEventDungeonLevels", F,
         [](UC& u) {
             u.SetHighestEventDungeonLevels({10, 2});
         },
         [](UC& u) { return Write(u.GetHighestEventDungeonLevels()); }, J({10, 2})},
        {"/HighestEventBossLevels", F,
         [](UC& u) {
             u.SetHighestEventBossLevels({3, 1});
         },
         [](UC& u) { return Write(u.GetHighestEventBossLevels()); }, J({3, 1})},
        {"/LastJoinedEventBossId", F, [](UC& u) { u.SetLastJoinedEventBossId("b1"); },
         [](UC& u) { return Write(u.GetLastJoinedEventBossId()); }, "b1"},
        {"/LastJoinedEventDungeonId", F, [](UC& u) { u.SetLastJoinedEventDungeonId("d1"); },
         [](UC& u) { return Write(u.GetLastJoinedEventDungeonId()); }, "d1"},
        {"/HasEventBossFreeJoin", F, [](UC& u) { u.SetEventBossFreeJoin(true); },
         [](UC& u) { return Write(u.HasEventBossFreeJoin()); }, true},
        {"/HasEventDungeonFreeJoin", F, [](UC& u) { u.SetEventDungeonFreeJoin(true); },
         [](UC& u) { return Write(u.HasEventDungeonFreeJoin()); }, true},
        {"/HasTournamentFreeJoin", S, [](UC& u) { u.SetTournamentFreeJoin(false); },
         [](UC& u) { return Write(u.HasTournamentFreeJoin()); }, false},
        {"/TournamentId", F, [](UC& u) { u.SetTournamentId("t9"); },
         [](UC& u) { return Write(u.GetTournamentId()); }, "t9"},
        {"/TournamentLeague", F, [](UC& u) { u.SetTournamentLeague(3); },
         [](UC& u) { return Write(u.GetTournamentLeague()); }, 3},
        {"/TournamentWave", F, [](UC& u) { u.SetTournamentWave(11); },
         [](UC& u) { return Write(u.GetTournamentWave()); }, 11},
        {"/HighestTournamentWave", F, [](UC& u) { u.SetHighestTournamentWave(12); },
         [](UC& u) { return Write(u.GetHighestTournamentWave()); }, 12},
        {"/TournamentFinishTime", F, [](UC& u) { u.SetTournamentFinishTime(1700000000); },
         [](UC& u) { return Write(u.GetTournamentFinishTime()); }, 1700000000},
        {"/CardCountDictionary", F,
         [](UC& u) {
             // Indexing a missing key inserts it, so this adds the card and sets its count in one
             // step. The expected single pair relies on the dictionary starting empty.
             u.GetCardCounts()["FireSword"] = 2;
             u.SetCardCounts(u.GetCardCounts());
         },
         [](UC& u) { return Write(u.GetCardCounts()); }, Pairs("FireSword", 2)},
        {"/SelectedCardList", F,
         [](UC& u) {
             u.SetSelectedCards({"FireSword", "None"});
         },
         [](UC& u) { return Write(u.GetSelectedCards()); }, J({"FireSword", "None"})},
        {"/UnlockedSlotCount", F, [](UC& u) { u.SetUnlockedSlotCount(2); },
         [](UC& u) { return Write(u.GetUnlockedSlotCount()); }, 2},
        {"/WorkshopLevelDictionary", F,
         [](UC& u) {
             // Replaces the whole dictionary instead of editing it, so the stored form holds this
             // one pair whatever was there before.
             u.SetWorkshopUpgradeDataLevels({{"Armor", 3}});
         },
         [](UC& u) { return Write(u.GetWorkshopUpgradeDataLevels()); }, Pairs("Armor", 3)},
        {"/UnlockedWorkshopGroups", F, [](UC& u) { u.SetUnlockedWorkshopUpgradeGroups({"Economy"}); },
         [](UC& u) { return Write(u.GetUnlockedWorkshopUpgradeGroups()); }, J({"Economy"})},
        {"/PotionUpgradeLevelsDictionary", F,
         [](UC& u) {
             u.SetPotionUpgradeLevelsDictionary({{"WizardStun", 1}});
         },
         [](UC& u) { return Write(u.GetPotionUpgradeLevelsDictionary()); }, Pairs("WizardStun", 1)},
        {"/DailyTasks", F,
         [](UC& u) {
             u.SetDailyTasks({6, 0});
         },
         [](UC& u) { return Write(u.GetDailyTasks()); }, J({6, 0})},
        {"/DailyTaskProgresses/0/IsClaimed", F,
         [](UC& u) {
             // Stores one progress entry with its last field true; the pointer then reaches
             // through the list into that entry to check the flag itself.
             u.SetDailyTaskProgresses({{BigNumber(1), BigNumber(5), true}});
         },
         [](UC& u) { return Write(u.GetDailyTaskProgresses().at(0).IsClaimed); }, true},
        {"/DailyTaskStartTime", F, [](UC& u) { u.SetDailyTaskStartTime(1700000001); },
         [](UC& u) { return Write(u.GetDailyTaskStartTime()); }, 1700000001},
        {"/FinishedDailyTaskCount", F, [](UC& u) { u.SetFinishedDailyTaskCount(3); },
         [](UC& u) { return Write(u.GetFinishedDailyTaskCount()); }, 3},
        {"/DefaultPassClaims/Tiers/2/RewardsClaimed/5", F,
         [](UC& u) {
             // Tier numbers start at 1 and reward indices at 0, so claiming (3, 5) shows up in the
             // stored record under Tiers/2 and RewardsClaimed/5.
             u.GetDefaultPassClaims().ClaimReward(3, 5);
             u.SetDefaultPassClaims(u.GetDefaultPassClaims());
         },
         [](UC& u) { return Write(u.GetDefaultPassClaims().IsBattlePassRewardClaimed(3, 5)); }, true},
        {"/BattlePassClaims/Tiers/12/RewardsClaimed/22", F,
         [](UC& u) {
             // The far corner of the track: tier 13 is stored at position 12, and 22 is the last
             // reward index.
             u.GetBattlePassClaims().ClaimReward(13, 22);
             u.SetBattlePassClaims(u.GetBattlePassClaims());
         },
         [](UC& u) { return Write(u.GetBattlePassClaims().IsBattlePassRewardClaimed(13, 22)); }, true},
        {"/IsGoldBattlePassBought", F, [](UC& u) { u.SetGoldBattlePassBought(true); },
         [](UC& u) { return Write(u.IsGoldBattlePassBought()); }, true},
        {"/IsDiamondBattlePassBought", F, [](UC& u) { u.SetDiamondBattlePassBought(true); },
         [](UC& u) { return Write(u.IsDiamondBattlePassBought()); }, true},
        {"/IsStarterPackBought", F, [](UC& u) { u.SetStarterPackBought(true); },
         [](UC& u) { return Write(u.IsStarterPackBought()); }, true},
        {"/IsEpicPackBought", F, [](UC& u) { u.SetEpicPackBought(true); },
         [](UC& u) { return Write(u.IsEpicPackBought()); }, true},
        {"/IsRemoveAdsBought", F, [](UC& u) { u.SetRemoveAdsBought(true); },
         [](UC& u) { return Write(u.IsRemoveAdsBought()); }, true},
        {"/IsGameSpeedBought", F, [](UC& u) { u.SetGameSpeedBought(true); },
         [](UC& u) { return Write(u.IsGameSpeedBought()); }, true},
        {"/IsGameSpeedX3Bought", F, [](UC& u) { u.SetGameSpeedX3Bought(true); },
         [](UC& u) { return Write(u.IsGameSpeedX3Bought()); }, true},
        {"/IsTournamentUnlocked", F, [](UC& u) { u.SetTournamentUnlocked(true); },
         [](UC& u) { return Write(u.IsTournamentUnlocked()); }, true},
        {"/IsDungeonEventUnlocked", F, [](UC& u) { u.SetDungeonEventUnlocked(true); },
         [](UC& u) { return Write(u.IsDungeonEventUnlocked()); }, true},
        {"/IsBossEventUnlocked", F, [](UC& u) { u.SetBossEventUnlocked(true); },
         [](UC& u) { return Write(u.IsBossEventUnlocked()); }, true},
        {"/IsCardPageUnlocked", F, [](UC& u) { u.SetCardsPageUnlocked(true); },
         [](UC& u) { return Write(u.IsCardsPageUnlocked()); }, true},
        {"/IsWorkshopPageUnlocked", F, [](UC& u) { u.SetWorkshopPageUnlocked(true); },
         [](UC& u) { return Write(u.IsWorkshopPageUnlocked()); }, true},
        {"/IsWorkshopTutorialCompleted", F, [](UC& u) { u.SetWorkshopTutorialCompleted(true); },
         [](UC& u) { return Write(u.IsWorkshopTutorialCompleted()); }, true},
        {"/IsCardTutorialCompleted", F, [](UC& u) { u.SetCardTutorialCompleted(true); },
         [](UC& u) { return Write(u.IsCardTutorialCompleted()); }, true},
        {"/IsEventsTutorialCompleted", F, [](UC& u) { u.SetEventsTutorialCompleted(true); },
         [](UC& u) { return Write(u.IsEventsTutorialCompleted()); }, true},
        {"/IsUnitTutorialCompleted", F, [](UC& u) { u.SetUnitTutorialCompleted(true); },
         [](UC& u) { return Write(u.IsUnitTutorialCompleted()); }, true},
        {"/CrownMultiplierRemainingTime", F, [](UC& u) { u.SetCrownMultiplierRemainingTime(300); },
         [](UC& u) { return Write(u.GetCrownMultiplierRemainingTime()); }, 300},
        {"/DailyFreeGemClaimTime", F, [](UC& u) { u.SetDailyFreeGemClaimTime(1700000002); },
         [](UC& u) { return Write(u.GetDailyFreeGemClaimTime()); }, 1700000002},
        {"/LastSyncedTime", F, [](UC& u) { u.SetLastSyncedTime(1700000003); },
         [](UC& u) { return Write(u.GetLastSyncedTime()); }, 1700000003},
        {"/SessionEndTime", F, [](UC& u) { u.SetSessionEndTime(1700000004); },
         [](UC& u) { return Write(u.GetSessionEndTime()); }, 1700000004},
        {"/GameSpeedRemainingTime", S, [](UC& u) { u.SetGameSpeedRemainingTime(90); },
         [](UC& u) { return Write(u.GetGameSpeedRemainingTime()); }, 90},
        {"/RewardedGemWatchCount", M, [](UC& u) { u.SetRewardedGemWatchCount(2); },
         [](UC& u) { return Write(u.GetRewardedGemWatchCount()); }, 2},
        {"/RegisterTime", M, [](UC& u) { u.SetRegisterTime(1700000005); },
         [](UC& u) { return Write(u.GetRegisterTime()); }, 1700000005},
        {"/IsRateUsEpisode1Requested", F, [](UC& u) { u.SetRateUsEpisode1Requested(true); },
         [](UC& u) { return Write(u.IsRateUsEpisode1Requested()); }, true},
        {"/IsRateUsEpisode2Requested", F, [](UC& u) { u.SetRateUsEpisode2Requested(true); },
         [](UC& u) { return Write(u.IsRateUsEpisode2Requested()); }, true},
        {"/IsRateUsLevel15Requested", F, [](UC& u) { u.SetRateUsLevel15Requested(true); },
         [](UC& u) { return Write(u.IsRateUsLevel15Requested()); }, true},
        {"/IsRateUsSubmitted", S, [](UC& u) { u.SetRateUsSubmitted(true); },
         [](UC& u) { return Write(u.IsRateUsSubmitted()); }, true},
        {"/UserId", F, [](UC& u) { u.SetUserId("123456789012345"); },
         [](UC& u) { return Write(u.GetUserId()); }, "123456789012345"},
        {"/AuthId", F, [](UC& u) { u.SetAuthId("auth"); }, [](UC& u) { return Write(u.GetAuthId()); },
         "auth"},
        {"/Email", F, [](UC& u) { u.SetEmail("a@b.c"); }, [](UC& u) { return Write(u.GetEmail()); }, "a@b.c"},
        {"/Nickname", F, [](UC& u) { u.SetNickname("Brass Baron"); },
         [](UC& u) { return Write(u.GetNickname()); }, "Brass Baron"},
        {"/SelectedBadgeIndex", F, [](UC& u) { u.SetSelectedBadgeIndex(2); },
         [](UC& u) { return Write(u.GetSelectedBadgeIndex()); }, 2},
        {"/SyncVersion", F, [](UC& u) { u.SetSyncVersion(5); },
         [](UC& u) { return Write(u.GetSyncVersion()); }, 5},
        {"/IsNicknameSet", M, [](UC& u) { u.SetIsNicknameSet(true); },
         [](UC& u) { return Write(u.IsNicknameSet()); }, true},
        {"/InterstitialCount", M, [](UC& u) { u.SetInterstitialCount(3); },
         [](UC& u) { return Write(u.GetInterstitialCount()); }, 3},
        {"/RewardedCount", M, [](UC& u) { u.SetRewardedCount(4); },
         [](UC& u) { return Write(u.GetRewardedCount()); }, 4},
        {"/TotalRevenue", M, [](UC& u) { u.SetTotalRevenue(1.5); },
         [](UC& u) { return Write(u.GetTotalRevenue()); }, 1.5},
        {"/IAPRevenue", M, [](UC& u) { u.SetIAPRevenue(2.5); },
         [](UC& u) { return Write(u.GetIAPRevenue()); }, 2.5},
        {"/IsPayingUser", M, [](UC& u) { u.SetIsPayingUser(true); },
         [](UC& u) { return Write(u.IsPayingUser()); }, true},
        {"/AdRevenue", S, [](UC& u) { u.SetAdRevenue(0.25); }, [](UC& u) { return Write(u.GetAdRevenue()); },
         0.25},
        {"/HasConsentIOS14", F, [](UC& u) { u.SetHasConsentIOS14(false); },
         [](UC& u) { return Write(u.HasConsentIOS14()); }, false},
        {"/IsTrackingAllowed", S, [](UC& u) { u.SetIsTrackingAllowed(true); },
         [](UC& u) { return Write(u.IsTrackingAllowed()); }, true},
        {"/IsFxEnabled", F, [](UC& u) { u.SetFXEnabled(false); },
         [](UC& u) { return Write(u.IsFXEnabled()); }, false},
        {"/IsRemoteConfigFetchedInFirstSession", F,
         [](UC& u) { u.SetRemoteConfigFetchedInFirstSession(true); },
         [](UC& u) { return Write(u.GetRemoteConfigFetchedInFirstSession()); }, true},
        {"/IsRemoteConfigCached", F, [](UC& u) { u.SetRemoteConfigCached(true); },
         [](UC& u) { return Write(u.IsRemoteConfigCached()); }, true},
        {"/IsUserInGame", F, [](UC& u) { u.SetUserInGame(true); },
         [](UC& u) { return Write(u.IsUserInGame()); }, true},
        {"/RetentionDay", F, [](UC& u) { u.SetRetentionDay(6); },
         [](UC& u) { return Write(u.GetRetentionDay()); }, 6},
        {"/LastDiscountIndex", F, [](UC& u) { u.SetLastDiscountIndex(1); },
         [](UC& u) { return Write(u.GetLastDiscountIndex()); }, 1},
        {"/LastDiscountDate", F, [](UC& u) { u.SetLastDiscountDate("2024-09-01"); },
         [](UC& u) { return Write(u.GetLastDiscountDate()); }, "2024-09-01"},
        {"/DiscountDay", M, [](UC& u) { u.SetDiscountDay(4); },
         [](UC& u) { return Write(u.GetDiscountDay()); }, 4},
        {"/SessionCount", F, [](UC& u) { u.IncreaseSessionCount(); },
         [](UC& u) { return Write(u.GetSessionCount()); }, 1},
    };
    return operations;
}

// Starts each test with an initialised controller, a record already in the preferences and no disk
// write pending.
class UserOperationsTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        user->InitUser();
        // Puts a record into the preferences so that there is something to parse before the first
        // setter runs. Passing false matters: a forced save would leave a flush pending and spoil
        // the check on rows that must not ask for one.
        user->SaveCurrentUser(false);
    }
    // Keeps the members in their stored order, so comparing two snapshots also notices a change of
    // order.
    J StoredOrdered() { return J::parse(StoredText()); }
};

TEST_F(UserOperationsTest, EverySetterStoresItsMemberAndAsksForAWriteByItsMode) {
    // Gathers the top-level member of each row for the completeness check at the end.
    std::set<std::string> covered;
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.pointer);
        // Rebuilds the engine and the record for each row, so no change or pending flush carries
        // over from the row before. The calls stay balanced with the framework's own: its SetUp is
        // undone by the first TearDown here, and its final TearDown undoes the last SetUp.
        TearDown();
        SetUp();
        const J::json_pointer pointer(op.pointer);
        // Cuts the pointer after its first part: "/TierHighestLevels/2" becomes
        // "/TierHighestLevels", while "/Gem" has no second slash and stays whole. The leading
        // slash is kept because the paths in the diff below start with one too.
        const std::string member = pointer.to_string().substr(0, pointer.to_string().find('/', 1));
        covered.insert(member.substr(1));
        const J before = StoredOrdered();
        // A pointer that reaches into a list may lead nowhere in a fresh record, and reading it
        // with at() would throw, so the comparison is made only where a value exists.
        if (before.contains(pointer)) {
            // A failure here ends the whole test, not just this row, because a row that changes
            // nothing would make the checks below meaningless.
            ASSERT_NE(before.at(pointer), op.expected) << "the case changes nothing";
        }

        // The controller was replaced by the SetUp call above, so the pointer has to be read from
        // the fixture again for each row.
        op.set(*user);

        EXPECT_EQ(op.get(*user), op.expected);
        const J after = StoredOrdered();
        if (op.mode == M) {
            // Compares the whole record, not just the member, so a memory-only setter that stored
            // anything at all would fail.
            EXPECT_EQ(after, before) << "memory only";
        } else {
            EXPECT_EQ(after.at(pointer), op.expected);
            // The diff is a JSON Patch, an array of operations that each carry a path. Every path
            // must begin with the row's member, so a setter that also altered an unrelated part of
            // the record is caught.
            for (const auto& change : J::diff(before, after)) {
                // Searching backwards from position 0 can match only at the very start, so the
                // result is 0 for a path that begins with the member and npos otherwise.
                EXPECT_EQ(change["path"].get<std::string>().rfind(member, 0), 0u) << change.dump();
            }
        }
        // No frame has run since the setter, so a requested write is still waiting and can be seen
        // here. The equality works both ways: a missing request fails, and so does an unwanted
        // one.
        EXPECT_EQ(user->IsFlushPending(), op.mode == F);
        // Checked for every mode: a store has to renew the hash together with the text, and a
        // memory-only change has to leave both as they were.
        EXPECT_EQ(game::UserSave::CheckHash(Prefs()), game::UserSave::HashState::Verifies);
    }
    // Read-only members aside, nothing the record stores is left without a setter (or without a case).
    std::set<std::string> all;
    const J defaults = J::parse(DefaultText());
    // Takes the expected names from a default record as the writer produces it, so a member newly
    // added to the stored form appears here without any change to this test.
    for (const auto& [key, value] : defaults.items()) all.insert(key);
    // These two members have no row in the table, so they are taken out before the sets are
    // compared.
    all.erase("IsFirstSession");
    all.erase("FirstOpenVersion");
    // Set equality fails in both directions: for a stored member without a row, and for a row
    // whose member the default record does not contain.
    EXPECT_EQ(covered, all);
}

TEST_F(UserOperationsTest, AMemoryOnlyChangeRidesAlongWithTheNextStore) {
    user->SetRegisterTime(1700000005);
    user->SetDiscountDay(4);
    // The stored record still holds the default of -1, although the controller already has the new
    // time in memory.
    EXPECT_EQ(Stored().at("RegisterTime"), -1);
    // Any setter that stores would do here: it writes the whole record, so the two earlier
    // memory-only changes go out along with the level.
    user->SetLevel(3);
    EXPECT_EQ(Stored().at("RegisterTime"), 1700000005);
    EXPECT_EQ(Stored().at("DiscountDay"), 4);
}

TEST_F(UserOperationsTest, CurrencyEventsFollowTheStoreAndCarryTheValue) {
    struct Case {
        const char* member;
        // Points to a static event of the controller class, which belongs to no instance, so the
        // table can name it directly.
        engine::Event<>* event;
        std::function<void()> set;
        // What a handler must find in the stored record at the moment the event is raised.
        J stored;
    };
    const Case cases[] = {
        {"Gem", &UC::GemChanged, [this] { user->SetGem(12); }, 12},
        {"Crown", &UC::CrownChanged, [this] { user->SetCrown(BigNumber(2, 9)); },
         BigNumber(2, 9).ToJson<J>()},
        {"Potion", &UC::PotionChanged, [this] { user->SetPotion(BigNumber(7)); }, BigNumber(7).ToJson<J>()},
        {"Ticket", &UC::TicketChanged, [this] { user->SetTicket(3); }, 3},
    };
    // The rows share one controller, so values pile up in the record; that is harmless because
    // each row reads only its own member.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // Declared ahead of the subscription and so destroyed after it, which keeps the list alive
        // for as long as the handler that fills it is held.
        std::vector<J> seen;
        // The handler reads the preferences while the event is being raised. Had the event come
        // before the store, it would record the old value instead of the new one.
        auto sub = c.event->Subscribe([&] { seen.push_back(StoredOrdered().at(c.member)); });
        c.set();
        // A list of exactly one entry checks the count and the value together: no event gives an
        // empty list, and a second one gives two entries.
        EXPECT_EQ(seen, std::vector<J>{c.stored}) << "raised once, after the new value was stored";
    }

    // Unlike the four events above, this one passes the new amount to its handlers, so both the
    // argument and the stored value are recorded.
    std::vector<std::pair<int, J>> gold;
    auto sub =
        UC::GoldUpdated.Subscribe([&](int value) { gold.emplace_back(value, StoredOrdered().at("Gold")); });
    user->SetGold(640);
    // Both halves are 640: the handler was given the new amount, and the record had already been
    // stored with it.
    EXPECT_EQ(gold, (std::vector<std::pair<int, J>>{{640, 640}}));
}

TEST_F(UserOperationsTest, TrackingAllowedIsRaisedBeforeTheStoreAndOnlyForTrue) {
    std::vector<J> seen;
    auto sub =
        UC::TrackingAllowed.Subscribe([&] { seen.push_back(StoredOrdered().at("IsTrackingAllowed")); });
    // Setting false raises nothing, so the list stays empty and the one entry checked further down
    // can come only from the call with true.
    user->SetIsTrackingAllowed(false);
    EXPECT_TRUE(seen.empty());
    user->SetIsTrackingAllowed(true);
    // The order is the reverse of the currency events: a handler that reads the stored record
    // still finds false, and only after the setter returns does it hold true.
    EXPECT_EQ(seen, std::vector<J>{false}) << "handlers run before the record is stored";
    EXPECT_EQ(Stored().at("IsTrackingAllowed"), true);
}

TEST_F(UserOperationsTest, AccountFactsFollowTheIds) {
    EXPECT_FALSE(user->IsUserRegistered());
    EXPECT_FALSE(user->IsUserLoggedIn());
    user->SetUserId("123456789012345");
    // A user id alone makes the user registered; being logged in takes the auth id as well, so the
    // two facts are checked after each step.
    EXPECT_TRUE(user->IsUserRegistered());
    EXPECT_FALSE(user->IsUserLoggedIn());
    user->SetAuthId("auth");
    EXPECT_TRUE(user->IsUserLoggedIn());
    EXPECT_TRUE(user->IsHaveConnection());
}

// Pins the clock and moves the registration time instead, so both limits can be tested to the
// second.
TEST_F(UserOperationsTest, TheFirstDayAndWeekCountFromRegistration) {
    using namespace std::chrono;
    // The pinned time is global and applies to everything that asks the engine's clock, so it has
    // to be released before the test ends.
    engine::Clock::Set(engine::Clock::TimePoint(seconds(1'700'000'000)));
    // Repeats the pinned instant as an int, the type used for the registration times; the two
    // numbers must stay equal. The value still fits into 32 bits, whose limit is 2147483647.
    const int now = 1'700'000'000;
    struct Case {
        int registerTime;
        bool day0;
        bool day7;
    };
    // A day is 86400 s and seven days are 604800 s, and both limits are exclusive. An age of 86399
    // s is still day 0, 86400 s is not; 604799 s is within the week, 604800 s is not. With 0 or -1
    // the age comes to about 1.7 billion seconds, so both answers are false.
    const Case cases[] = {
        {now, true, true},           {now - 86399, true, true},    {now - 86400, false, true},
        {now - 604799, false, true}, {now - 604800, false, false}, {0, false, false},  // never set
        {-1, false, false},  // never registered: far more than a week before any real clock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registerTime);
        // This setter changes memory only, which is enough here because both questions are
        // answered from the record held by the controller.
        user->SetRegisterTime(c.registerTime);
        EXPECT_EQ(user->IsWithinDay0(), c.day0);
        EXPECT_EQ(user->IsWithinDay7(), c.day7);
    }
    // Gives the clock back to later tests in the same process. A failed EXPECT does not leave the
    // function, so this line is reached even when a row above fails.
    engine::Clock::UseSystemTime();
}

}  // namespace
