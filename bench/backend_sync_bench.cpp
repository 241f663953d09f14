// Players syncing their records with the backend over loopback, the connections ramped up step by
// step: requests per second, median and 99th-percentile latency, and errors at each step, on SQLite
// (one writer at a time, waiting out the busy time-out) and on PostgreSQL (row locks per account).
// Each step runs a fixed few seconds, so the whole ramp is bounded in time.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/backend_server.h"
#include "backend/postgres_storage.h"
#include "backend/secure_token.h"
#include "backend/sqlite_storage.h"
#include "throwaway_postgres.h"

namespace {

// Sets the accounts made per storage, the server's thread count and the last step of the ramp
// together. SyncRamp indexes Players by thread number, so no step may ask for more players than
// this.
constexpr int MAX_PLAYERS = 200;
// Bounds when a new request may begin, not when the step ends: a request sent just before the
// deadline is still waited for, and the measured time includes it.
constexpr auto STEP = std::chrono::seconds(3);

// A late-game player's copy as the game sends it: the synced members of its user dictionary, every
// table and list filled about as far as the game fills them (about 4 KB of JSON).
nlohmann::json LateGameCopy(int player) {
    // Adding the player number to UserId and Nickname makes each copy distinct; the rest of the
    // record is the same for all players, so request sizes hardly differ between them.
    nlohmann::json copy = {
        {"UserId", std::to_string(482915730264518LL + player)},
        {"Nickname", "Brass Baron " + std::to_string(player)},
        {"Gold", 1234567},
        {"SessionCount", 310},
        {"Level", 27},
        {"IsFirstSession", false},
        {"FirstOpenVersion", "1.4.2"},
        {"IsRateUsSubmitted", true},
        {"LastSyncedTime", "2026-12-30T12:00:00.0000000Z"},
        {"Gem", 4820},
        {"IsStarterPackBought", true},
        {"IsEpicPackBought", false},
        {"IsRemoveAdsBought", true},
        {"IsGameSpeedBought", true},
        {"IsGameSpeedX3Bought", false},
        {"RunCount", 1840},
        {"UnlockedSlotCount", 5},
        {"HighestEpisode", 30},
        {"CurrentEpisode", 30},
        {"GameSpeedRemainingTime", 1800.5},
        {"RewardedGemWatchCount", 3},
        {"DailyFreeGemClaimTime", "2026-12-30T08:15:00.0000000Z"},
        {"Ticket", 12},
        {"EventDungeonLevel", 44},
        {"EventBossLevel", 31},
        {"HasEventBossFreeJoin", true},
        {"HasEventDungeonFreeJoin", false},
        {"LastJoinedEventBossId", "boss-2026-52"},
        {"LastJoinedEventDungeonId", "dungeon-2026-52"},
        {"HighestEventBossTier", 4},
        {"HighestEventDungeonTier", 5},
        {"CurrentEventBossTier", 3},
        {"CurrentEventDungeonTier", 5},
        {"TournamentId", "tournament-2026-52-7"},
        {"TournamentLeague", 3},
        {"HasTournamentFreeJoin", false},
        {"TournamentWave", 88},
        {"HighestTournamentWave", 131},
        {"IsNicknameSet", true},
        {"TournamentFinishTime", "2027-01-03T00:00:00.0000000Z"},
        {"RegisterTime", "2026-03-14T09:26:53.0000000Z"},
        {"HighestTier", 9},
        {"CurrentTier", 9},
        {"IsGoldBattlePassBought", true},
        {"IsDiamondBattlePassBought", false},
        {"CrownMultiplierRemainingTime", 0.0},
        {"IsFxEnabled", true},
        {"DiscountDay", 3},
        {"LastDiscountIndex", 2},
        {"LastDiscountDate", "2026-12-28"},
        {"SelectedBadgeIndex", 6},
        {"RetentionDay", 291},
        {"CrownMantissa", 7.123456789},
        {"CrownExponent", 48},
        {"PotionMantissa", 3.987654321},
        {"PotionExponent", 35},
        {"SelectedCardList", {"CardNumber3", "CardNumber17", "CardNumber22", "None", "CardNumber31"}},
    };
    for (const char* flag :
         {"IsRateUsEpisode2Requested", "IsRateUsLevel15Requested", "IsRateUsEpisode1Requested",
          "IsWorkshopTutorialCompleted", "IsCardTutorialCompleted", "IsUnitTutorialCompleted",
          "IsEventsTutorialCompleted", "IsTournamentUnlocked", "IsDungeonEventUnlocked",
          "IsBossEventUnlocked", "IsCardPageUnlocked", "IsWorkshopPageUnlocked"})
        copy[flag] = true;
    // Indexing a missing key creates a null value, and the second index turns it into an object,
    // so the dictionary needs no declaration first. The levels run from 40 to 69.
    for (int i = 0; i < 30; ++i)
        copy["WorkshopLevelDictionary"]["WorkshopUpgrade" + std::to_string(i)] = 40 + i;
    // Appending to the null value that a missing key yields turns it into an array; the lists
    // filled below rely on this too.
    for (int i = 0; i < 6; ++i) copy["UnlockedWorkshopGroups"].push_back("WorkshopGroup" + std::to_string(i));
    // Counts cycle through 1 to 7: card 0 gets 1, card 6 gets 7 and card 7 starts again at 1.
    for (int i = 0; i < 40; ++i) copy["CardCountDictionary"]["CardNumber" + std::to_string(i)] = i % 7 + 1;
    for (int i = 0; i < 12; ++i) copy["PotionUpgradeLevelsDictionary"]["Potion" + std::to_string(i)] = 10 + i;
    // Seven parallel lists of 30 entries each. The claim flags mix both values: DefaultPassClaims
    // is false at every third index, giving 20 true, while BattlePassClaims is true at every
    // fourth, giving 8.
    for (int i = 0; i < 30; ++i) {
        copy["EpisodeHighestLevels"].push_back(30);
        copy["TierHighestLevels"].push_back(20 + i % 10);
        copy["TierAttemptCounts"].push_back(14);
        copy["HighestEventDungeonLevels"].push_back(i * 3);
        copy["HighestEventBossLevels"].push_back(i * 2);
        copy["DefaultPassClaims"].push_back(i % 3 != 0);
        copy["BattlePassClaims"].push_back(i % 4 == 0);
    }
    return copy;
}

// One backend over one storage with an account per player, kept for all the steps of a ramp.
struct Target {
    // Declared before Server because members are destroyed in reverse order: the server, which
    // owns the storage, must be gone before the PostgreSQL instance it talks to.
    std::unique_ptr<test::ThrowawayPostgres> Postgres;
    std::unique_ptr<backend::BackendServer> Server;
    std::string Why;  // why there is no server
    struct Player {
        std::string AccountId;
        std::string Token;
        // The version this player counts from; each request sends Held + 1. It lives here rather
        // than in the thread, as does Copy, so that the next step of the ramp carries on where the
        // last one ended.
        int Held = 1;
        nlohmann::json Copy;
    };
    std::vector<Player> Players;
    // Set only for SQLite; while it is empty the destructor removes nothing.
    std::string DataDir;

    // Stops the server before its database files are deleted, so no request is being served from
    // them. Server is null when start-up failed, and the directory still has to go then. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    ~Target() {
        if (Server) Server->Stop();
        std::error_code ignored;
        if (!DataDir.empty()) std::filesystem::remove_all(DataDir, ignored);
    }
};

// Opens the storage, fills it with accounts and then hands it to a server. A handled failure still
// returns a target, with Server null and the reason in Why, so callers must check Server before
// using it.
std::unique_ptr<Target> StartTarget(bool postgres) {
    auto target = std::make_unique<Target>();
    std::unique_ptr<backend::Storage> storage;
    try {
        if (postgres) {
            target->Postgres =
                std::make_unique<test::ThrowawayPostgres>(test::ThrowawayPostgres::Commits::Durable);
            if (!target->Postgres->Running()) {
                target->Why = "PostgreSQL skipped: " + target->Postgres->Why();
                return target;
            }
            storage = std::make_unique<backend::PostgresStorage>(target->Postgres->CreateDatabase("bench"));
        } else {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "brassmoor-bench-XXXXXX").string();
            // mkdtemp replaces the six X characters in place, which is why pattern is a mutable
            // string and holds the real path afterwards.
            if (mkdtemp(pattern.data()) == nullptr) {
                target->Why = "cannot make a temporary directory";
                return target;
            }
            target->DataDir = pattern;
            storage = backend::SqliteStorage::OpenInDirectory(target->DataDir);
        }
    } catch (const backend::StorageError& error) {
        target->Why = error.what();
        return target;
    }
    // Accounts and tokens are written straight to the storage, which has to happen before it is
    // moved into the server below. No HTTP traffic is spent on the set-up.
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        Target::Player player;
        player.AccountId = storage->CreateAccount();
        player.Token = backend::IssueToken(*storage, player.AccountId);
        player.Copy = LateGameCopy(i);
        target->Players.push_back(std::move(player));
    }
    backend::ServerOptions options;
    // Port 0 lets the system choose a free port, so runs don't clash with other listeners; clients
    // ask the server for the chosen one through Port().
    options.Listen = backend::ListenAddress{"127.0.0.1", 0};
    const std::filesystem::path shipped = std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data" / "backend";
    options.RemoteConfigFile = shipped / "remote_config.json";
    options.CurrencyRatesFile = shipped / "currency_rates.json";
    // Comes to 256 with 200 players, leaving 56 threads beyond one per connection.
    options.Threads = MAX_PLAYERS + 56;  // every player's kept-alive connection holds a thread
    options.SyncLimit = {1e9, 1e9};      // the players sync far faster than a real one may
    options.LogSink = [](const std::string&) {};
    target->Server = std::make_unique<backend::BackendServer>(std::move(options), std::move(storage));
    if (!target->Server->Start(target->Why)) target->Server.reset();
    return target;
}

// Builds each target on first use and keeps it until the program exits, so a ramp pays for set-up
// once, outside the timed part. A target that failed to start is kept too: later steps skip with
// the same reason instead of trying again.
Target& TargetOf(bool postgres) {
    static std::unique_ptr<Target> targets[2];
    std::unique_ptr<Target>& target = targets[postgres ? 1 : 0];
    if (!target) target = StartTarget(postgres);
    return *target;
}

// Expects values in ascending order and takes the one at the rank rounded down, without
// interpolating. With 1000 samples, 0.99 * 999 = 989.01 picks index 989 and 0.50 picks index 499.
// An empty list gives 0.
double Percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0.0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

// One step of the ramp: `players` players, each on its own kept-alive connection, sync as fast as the
// answers come for a fixed time.
void SyncRamp(benchmark::State& state, bool postgres) {
    Target& target = TargetOf(postgres);
    if (!target.Server) {
        state.SkipWithError(target.Why.c_str());
        return;
    }
    const int players = static_cast<int>(state.range(0));
    std::mutex merge;
    std::vector<double> latencies;
    std::atomic<long> errors = 0;
    std::atomic<long> conflicts = 0;
    std::atomic<long> bytes = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        // One deadline is shared by all threads, so a thread that starts late gets a shorter run
        // and the step doesn't grow with the number of players.
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + STEP;
        std::vector<std::thread> threads;
        for (int p = 0; p < players; ++p) {
            threads.emplace_back([&, p] {
                // Each thread touches only its own player, so Held and Copy need no lock.
                Target::Player& player = target.Players[static_cast<std::size_t>(p)];
                httplib::Client client("127.0.0.1", target.Server->Port());
                client.set_keep_alive(true);
                // As the server does: a request goes out in pieces, which would wait for delayed ACKs.
                client.set_tcp_nodelay(true);
                client.set_read_timeout(10);
                const httplib::Headers headers{{"Authorization", "Bearer " + player.Token}};
                // Samples are gathered per thread and merged once at the end, so the threads don't
                // contend for the mutex between requests.
                std::vector<double> mine;
                while (std::chrono::steady_clock::now() < end) {
                    // Changes the record for every request, so no two syncs of a player send the
                    // same data.
                    player.Copy["Gold"] = player.Copy["Gold"].get<long>() + 1;
                    // userData is JSON dumped to a string inside the outer JSON, so its quotes are
                    // escaped and the body is larger than the copy itself. All this is built
                    // before the clock is read, which keeps serialising out of the latency.
                    const std::string body = nlohmann::json{{"data",
                                                             {{"syncVersion", player.Held + 1},
                                                              {"userId", player.AccountId},
                                                              {"isOverride", false},
                                                              {"userData", player.Copy.dump()}}}}
                                                 .dump();
                    const auto sent = std::chrono::steady_clock::now();
                    const auto result = client.Post("/functions/syncData", headers, body, "application/json");
                    // Recorded before the outcome is known, so failed and refused requests count
                    // in the percentiles and in requests per second too.
                    mine.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent)
                            .count());
                    bytes += static_cast<long>(body.size());
                    // An empty result means the HTTP exchange itself failed. Held stays as it was,
                    // so the next attempt sends the same version again.
                    if (!result || result->status != 200) {
                        ++errors;
                        continue;
                    }
                    const nlohmann::json answer = nlohmann::json::parse(result->body, nullptr, false);
                    // The result member is itself a string of JSON, hence the second parse. Its
                    // responseCode is separate from the HTTP status: a refused sync can arrive
                    // with status 200.
                    const nlohmann::json record =
                        nlohmann::json::parse(answer.value("result", std::string()), nullptr, false);
                    if (record.value("responseCode", 0) == 200) {
                        // If the answer carries version 2, Held becomes 3 and the next request
                        // sends 4.
                        player.Held = record["syncVersion"].get<int>() + 1;
                    } else {
                        ++conflicts;
                    }
                }
                std::lock_guard lock(merge);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        }
        for (std::thread& thread : threads) thread.join();
        // Taken after the joins, so it covers the requests that ran past the deadline as well,
        // matching the samples they added.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["requests_per_s"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["errors"] = static_cast<double>(errors);
    state.counters["conflicts"] = static_cast<double>(conflicts);
    // Mean size of the request bodies alone, without headers, in units of 1024 bytes.
    state.counters["request_kb"] =
        latencies.empty() ? 0.0 : static_cast<double>(bytes) / static_cast<double>(latencies.size()) / 1024.0;
}

void Ramp(benchmark::internal::Benchmark* bench) {
    // Five steps of about 3 seconds come to roughly 15 seconds per storage, besides set-up.
    for (int players : {1, 10, 50, 100, MAX_PLAYERS}) bench->Arg(players);
    // A single iteration is fixed because each one already lasts a whole step; otherwise the
    // library would choose the count itself. Manual time makes it report the value given to
    // SetIterationTime.
    bench->ArgName("players")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

}  // namespace

// The last argument selects the storage. Since targets are built on first use, filtering to this
// benchmark never starts PostgreSQL.
BENCHMARK_CAPTURE(SyncRamp, sqlite, false)->Apply(Ramp);
BENCHMARK_CAPTURE(SyncRamp, postgres, true)->Apply(Ramp);

BENCHMARK_MAIN();
