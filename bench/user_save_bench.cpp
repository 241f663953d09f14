// Cost of one save of the player record: every setter serialises the whole record and hashes it, so a
// burst of changes (a battle-pass claim, a purchase) pays this once per setter. Target: 100 µs median.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "profile/user_controller.h"
#include "profile/user_json.h"
#include "profile/user_save.h"

namespace {

// A late-game record: every table and list filled as far as the game fills it.
game::User LateGameUser() {
    game::User u;
    u.UserId = "482915730264518";
    u.AuthId = "Xb2kq0Lw9PzA7sYt1VfJ3mQe8Rn4";
    u.Nickname = "Brass Baron of Moor";
    u.Email = "player@example.org";
    u.Gold = 1234567;
    u.SessionCount = 310;
    u.Level = 27;
    u.AdRevenue = 1.2345678;
    u.TotalRevenue = 45.67891;
    u.IAPRevenue = 39.99;
    u.Crown = game::BigNumber(7.123456789, 48);
    u.Potion = game::BigNumber(3.987654321, 35);
    // Generated keys, with levels running from 40 to 69.
    for (int i = 0; i < 30; ++i) u.WorkshopLevelDictionary["WorkshopUpgrade" + std::to_string(i)] = 40 + i;
    for (int i = 0; i < 6; ++i) u.UnlockedWorkshopGroups.push_back("WorkshopGroup" + std::to_string(i));
    // Counts cycle through 1 to 7: card 6 has 7 and card 7 has 1 again.
    for (int i = 0; i < 40; ++i) u.CardCountDictionary["CardNumber" + std::to_string(i)] = i % 7 + 1;
    u.SelectedCardList = {"CardNumber3", "CardNumber17", "CardNumber22", "None", "CardNumber31"};
    u.UnlockedSlotCount = 5;
    u.HighestEpisode = 30;
    u.CurrentEpisode = 30;
    u.EpisodeHighestLevels.assign(30, 30);
    u.EpisodeAttemptCounts.assign(30, 14);
    u.DailyTasks = {6, 0, 8, 9, 1};
    for (int i = 0; i < 5; ++i) {
        // Mantissa and exponent both grow with the index, from 1.5 with exponent 20 to 5.5 with
        // exponent 24.
        u.DailyTaskProgresses.push_back({game::BigNumber(1.5 + i, 20 + i), game::BigNumber(4.25, 22), false});
    }
    u.HighestEventDungeonLevels.assign(13, 10);
    u.HighestEventBossLevels.assign(13, 7);
    for (int i = 0; i < 25; ++i)
        u.PotionUpgradeLevelsDictionary["PotionUpgrade" + std::to_string(i)] = 12 + i;
    u.TierHighestLevels.assign(13, 4500);
    u.TierAttemptCounts.assign(13, 25);
    // Tiers count from 1 but steps from 0. Even steps are claimed on the default pass and odd ones
    // on the battle pass, so each is half filled. step + 1 stays below the reward count only while
    // that count is even.
    for (int tier = 1; tier <= game::BATTLE_PASS_TIER_COUNT; ++tier) {
        for (int step = 0; step < game::BATTLE_PASS_REWARD_COUNT; step += 2) {
            u.DefaultPassClaims.ClaimReward(tier, step);
            u.BattlePassClaims.ClaimReward(tier, step + 1);
        }
    }
    u.LastDiscountDate = "2024-08-01";
    return u;
}

class SaveFixture {
public:
    SaveFixture() {
        // The record goes into the engine's preferences before InitUser runs, so it is already
        // there when the controller initialises.
        game::UserSave::Store(engine.Prefs(), LateGameUser());
        user = engine.CreateObject("UserController")->AddComponent<game::UserController>();
        user->InitUser();
    }
    // As a member it is constructed before the constructor's body uses it, and it must outlive
    // every use of the user pointer.
    engine::Engine engine;
    game::UserController* user = nullptr;
};

void BM_SaveCurrentUser(benchmark::State& state) {
    SaveFixture fixture;
    // The record is the same in every pass, so the passes are comparable and the text does not
    // grow.
    for (auto _ : state) fixture.user->SaveCurrentUser(true);
    // Read back from the preferences after the loop, so it gives the size of the text as stored by
    // the last save.
    state.counters["text_bytes"] =
        static_cast<double>(fixture.engine.Prefs().GetString(game::UserSave::USER_KEY).size());
}
// Five repetitions with only the aggregates printed, among them the median that the target refers
// to.
BENCHMARK(BM_SaveCurrentUser)->Repetitions(5)->ReportAggregatesOnly(true);

// The two halves of a save.
void BM_WriteUserText(benchmark::State& state) {
    // Built once before the loop, so only the serialising is timed.
    const game::User user = LateGameUser();
    for (auto _ : state) benchmark::DoNotOptimize(game::WriteUserText(user));
}
BENCHMARK(BM_WriteUserText);

void BM_HashUserText(benchmark::State& state) {
    // Hashes the same text that BM_WriteUserText produces, made beforehand, so the two results can
    // be set against each other as shares of a save.
    const std::string text = game::WriteUserText(LateGameUser());
    for (auto _ : state) benchmark::DoNotOptimize(game::UserSave::Hash(text));
}
BENCHMARK(BM_HashUserText);

// Once per start-up, for comparison.
void BM_ReadUserText(benchmark::State& state) {
    // Parses text from the current writer, so a change to the record's format reaches this
    // benchmark too.
    const std::string text = game::WriteUserText(LateGameUser());
    for (auto _ : state) benchmark::DoNotOptimize(game::ReadUserText(text));
}
BENCHMARK(BM_ReadUserText);

}  // namespace

BENCHMARK_MAIN();
