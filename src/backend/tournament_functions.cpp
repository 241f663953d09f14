/*
 * Answers the four tournament calls: look at a group, join one, send a score, claim a result. No
 * standings are kept here: Leaderboard rebuilds them from the stored members and the generated
 * rivals, and places, promotions and earned leagues are derived from that order. Joining and
 * scoring first need a hash that matches; joining then checks the league against earlier finished
 * groups, scoring checks the time played. Malformed input throws, while a refusal under the game's
 * rules is an ordinary answer with success false.
 */
#include "backend/tournament_functions.h"

#include <algorithm>
#include <array>

#include "backend/function_failure.h"
#include "backend/payload_fields.h"
#include "backend/tournament_hash.h"
#include "backend/tournament_rivals.h"
#include "backend/tournament_schedule.h"

namespace backend {
namespace {

constexpr std::int32_t TOP_LEAGUE = 4;
// Indexed by league, so it needs TOP_LEAGUE + 1 entries. Place 8 is promoted from league 0 but not
// from league 1; the closing 0 promotes nobody.
constexpr std::array<int, 5> PROMOTION_RANKS = {8, 7, 6, 6, 0};
// What a leaderboard shows for an account that never chose a nickname.
constexpr const char* UNNAMED = "Player";

TournamentPeriod PeriodOf(const TournamentEntry& entry) {
    return {entry.TournamentId, entry.StartsAt, entry.FinishesAt};
}

// Users go out in the order of `board`, so the caller must pass it sorted already.
nlohmann::ordered_json TournamentRecord(const std::vector<TournamentMember>& board, std::int32_t league,
                                        std::int64_t finishTime, const std::string& tournamentId) {
    nlohmann::ordered_json users = nlohmann::ordered_json::array();
    for (const TournamentMember& member : board) {
        nlohmann::ordered_json user;
        user["userId"] = member.AccountId;
        user["nickname"] = member.Shown.Nickname.empty() ? UNNAMED : member.Shown.Nickname;
        user["point"] = member.BestWave;
        user["badge"] = member.Shown.Badge;
        users.push_back(std::move(user));
    }
    nlohmann::ordered_json record;
    record["users"] = std::move(users);
    record["league"] = league;
    record["finishTime"] = finishTime;
    record["tournamentId"] = tournamentId;
    return record;
}

// The same fields as a real record, with no users and zeros, so that an answer without a
// tournament keeps its shape.
nlohmann::ordered_json NoTournament(const std::string& tournamentId = "") {
    return TournamentRecord({}, 0, 0, tournamentId);
}

// Counts from 1; 0 means the account is not on the board, which LeagueAfter takes as no promotion.
int PlaceOf(const std::vector<TournamentMember>& board, const std::string& accountId) {
    for (std::size_t i = 0; i < board.size(); ++i)
        if (board[i].AccountId == accountId) return static_cast<int>(i) + 1;
    return 0;
}

// From league 1, place 7 leads to league 2 and place 8 stays at 1. The result is never below the
// entry's own league.
std::int32_t LeagueAfter(const TournamentEntry& entry, int place) {
    const int rank = PromotionRank(entry.League);
    const bool promoted = place > 0 && place <= rank;
    return std::min(TOP_LEAGUE, entry.League + (promoted ? 1 : 0));
}

// The checks the join and the score share: a salt of the game's form and a hash of the value with it.
// False when the hash is not the game's; a malformed salt is refused outright.
bool HashIsRight(const BackendServices& services, const CallContext& call, const nlohmann::json& data,
                 std::int32_t value) {
    // Both fields and the salt's form are checked before the prefix, so a malformed request throws
    // even where no prefix is set. Without a prefix no hash counts as right, and joins and scores
    // are refused.
    const std::string hash = RequireString(data, "hash");
    const std::string salt = RequireString(data, "salt");
    if (!IsSaltText(salt))
        throw FunctionFailure::InvalidArgument("salt must be the decimal text of 0 to 2147483646");
    const std::string& prefix = services.Tournaments.HashPrefix;
    return !prefix.empty() && TournamentHashMatches(prefix, salt, call.AccountId, value, hash);
}

nlohmann::ordered_json Refusal(const CallContext& call, const std::string& message) {
    return ResponseBase(false, message, call.Now);
}

}  // namespace

// The bounds check keeps a league outside the table from indexing past it; such a league promotes
// nobody.
int PromotionRank(std::int32_t league) {
    return league >= 0 && league <= TOP_LEAGUE ? PROMOTION_RANKS[static_cast<std::size_t>(league)] : 0;
}

std::vector<TournamentMember> Leaderboard(BackendServices& services, const TournamentEntry& entry,
                                          std::int64_t now) {
    std::vector<TournamentMember> board =
        services.Store.TournamentGroup(entry.TournamentId, entry.League, entry.Group);
    const TournamentSettings& settings = services.Tournaments;
    if (settings.Rivals) {
        // Rivals fill only the seats real members leave: a group size of 20 with 13 members gets
        // 7. The clamp covers a group already larger than the configured size.
        const int seats = std::max(0, settings.GroupSize - static_cast<int>(board.size()));
        for (TournamentMember& rival :
             rivals::RivalsOf(PeriodOf(entry), entry.League, entry.Group, seats, services.BadgeCount, now))
            board.push_back(std::move(rival));
    }
    // std::sort does not keep equal elements in order, so the account id settles the last ties;
    // otherwise a place, and a promotion with it, could differ between two calls.
    std::sort(board.begin(), board.end(), [](const TournamentMember& a, const TournamentMember& b) {
        if (a.BestWave != b.BestWave) return a.BestWave > b.BestWave;
        if (a.ReachedAt != b.ReachedAt) return a.ReachedAt < b.ReachedAt;
        return a.AccountId < b.AccountId;  // any order, but the same in every answer
    });
    return board;
}

// Nothing stores the earned league; it is worked out again from every finished entry. Place 3 in
// league 0 earns 1, and a later place 12 in league 1 still gives 1, since the maximum is kept.
std::int32_t EarnedLeague(BackendServices& services, const std::string& accountId, std::int64_t now) {
    std::int32_t league = 0;
    for (const TournamentEntry& entry : services.Store.FinishedTournamentEntries(accountId, now))
        league = std::max(league, LeagueAfter(entry, PlaceOf(Leaderboard(services, entry, now), accountId)));
    return league;
}

nlohmann::ordered_json GetTournament(BackendServices& services, const CallContext& call,
                                     const nlohmann::json& data) {
    const std::string tournamentId = RequireString(data, "tournamentId");
    const std::optional<TournamentEntry> entry =
        services.Store.FindTournamentEntry(call.AccountId, tournamentId);
    // The missing entry is tested first because the second half dereferences it. Retention ends at
    // the exact second: a finish at 1000 with 500 seconds kept is removed from 1500 on.
    const bool removed = !entry || call.Now >= entry->FinishesAt + services.Tournaments.RetentionSeconds;
    nlohmann::ordered_json record =
        ResponseBase(true, removed ? "no such tournament" : "tournament", call.Now);
    record["Tournament"] = removed ? NoTournament(tournamentId)
                                   : TournamentRecord(Leaderboard(services, *entry, call.Now), entry->League,
                                                      entry->FinishesAt, entry->TournamentId);
    record["isRemoved"] = removed;
    return record;
}

nlohmann::ordered_json JoinTournament(BackendServices& services, const CallContext& call,
                                      const nlohmann::json& data) {
    const std::int32_t league = RequireInt32(data, "league");
    if (league < 0 || league > TOP_LEAGUE)
        throw FunctionFailure::InvalidArgument("league must be 0 to " + std::to_string(TOP_LEAGUE));
    // Logs a short reason code for the operator and sends the device the message, with an empty
    // tournament in place of a group.
    const auto refuse = [&](const std::string& message, const char* reason) {
        services.Log.Info("tournament_join_refused", {{"account", call.AccountId}, {"reason", reason}});
        nlohmann::ordered_json record = Refusal(call, message);
        record["Tournament"] = NoTournament();
        return record;
    };
    if (!HashIsRight(services, call, data, league)) return refuse("the hash does not match", "hash");
    if (!IsJoiningWindowOpen(call.Now)) return refuse("no tournament takes entries now", "window");

    const TournamentPeriod period = TournamentAt(call.Now);
    // An account already entered skips the league check and keeps its group: the answer is built
    // from the stored entry, so a repeated join that names another league still shows the first
    // one.
    std::optional<TournamentEntry> entry = services.Store.FindTournamentEntry(call.AccountId, period.Id);
    if (!entry) {
        // Rebuilds the board of each finished group, so it runs only when a new place is really
        // needed.
        const std::int32_t earned = EarnedLeague(services, call.AccountId, call.Now);
        if (league > earned)
            return refuse("league " + std::to_string(league) + " is not earned yet", "league");
        entry = services.Store.JoinTournament(period.Id, period.StartsAt, period.FinishesAt, call.AccountId,
                                              league, services.Tournaments.GroupSize, call.Now);
    }
    services.Log.Info("tournament_joined", {{"account", call.AccountId},
                                            {"tournament", entry->TournamentId},
                                            {"league", entry->League},
                                            {"group", entry->Group}});
    nlohmann::ordered_json record = ResponseBase(true, "joined", call.Now);
    record["Tournament"] = TournamentRecord(Leaderboard(services, *entry, call.Now), entry->League,
                                            entry->FinishesAt, entry->TournamentId);
    return record;
}

nlohmann::ordered_json UpdateTournament(BackendServices& services, const CallContext& call,
                                        const nlohmann::json& data) {
    const std::string tournamentId = RequireString(data, "tournamentId");
    const std::int32_t point = RequireInt32(data, "point");
    if (point < 0) throw FunctionFailure::InvalidArgument("point must not be negative");
    // Worked out before the limiter, so that a malformed hash or salt throws without asking it,
    // but acted on after it, so that wrong hashes use up the account's allowance like any other
    // score.
    const bool signedRight = HashIsRight(services, call, data, point);
    if (!services.TournamentLimiter.Allow(call.AccountId))
        throw FunctionFailure::Exhausted("too many scores; try again later");
    const auto refuse = [&](const std::string& message, const char* reason) {
        services.Log.Info("tournament_score_refused", {{"account", call.AccountId}, {"reason", reason}});
        return Refusal(call, message);
    };
    if (!signedRight) return refuse("the hash does not match", "hash");

    const std::optional<TournamentEntry> entry =
        services.Store.FindTournamentEntry(call.AccountId, tournamentId);
    if (!entry) return refuse("not in this tournament", "member");
    // The finishing second itself is already too late.
    if (call.Now >= entry->FinishesAt) return refuse("the tournament has finished", "finished");
    const TournamentSettings& settings = services.Tournaments;
    // Counted from the tournament's start rather than the join: loose enough for a game that sets its own
    // clock (the embedded backend follows it), and still no score that nobody could have played.
    const double minutes = static_cast<double>(std::max<std::int64_t>(0, call.Now - entry->StartsAt)) / 60.0;
    // With an allowance of 10 and 2 waves a minute, 30 minutes after the start up to 70 waves
    // pass. Before the start the minutes are clamped to 0 and only the allowance counts.
    const double plausible = settings.WaveAllowance + settings.MaxWavesPerMinute * minutes;
    if (point > plausible) return refuse("more waves than the tournament's time allows", "too_fast");

    // Not above the best is no fault: a device retries anything else, and its best is already here.
    const bool raised = services.Store.RaiseTournamentWave(call.AccountId, tournamentId, point, call.Now);
    services.Log.Info(
        "tournament_score",
        {{"account", call.AccountId}, {"tournament", tournamentId}, {"point", point}, {"raised", raised}});
    return ResponseBase(true, raised ? "score raised" : "not above the best score", call.Now);
}

nlohmann::ordered_json ClaimTournament(BackendServices& services, const CallContext& call,
                                       const nlohmann::json&) {
    const std::vector<TournamentEntry> finished =
        services.Store.FinishedTournamentEntries(call.AccountId, call.Now);
    std::int32_t league = 0;
    int place = 0;
    std::vector<TournamentMember> board;
    // `board` and `place` are overwritten on each pass and so end up belonging to finished.back(),
    // the group being claimed; this relies on the store listing the latest group last. `league`
    // gathers the maximum over all of them, as EarnedLeague does.
    for (const TournamentEntry& entry : finished) {
        board = Leaderboard(services, entry, call.Now);
        place = PlaceOf(board, call.AccountId);
        league = std::max(league, LeagueAfter(entry, place));
    }
    // Captures by reference, so each answer carries the values of `place` and `league` at the time
    // it is called.
    const auto answer = [&](bool success, const std::string& message, ClaimCode code,
                            nlohmann::ordered_json tournament) {
        nlohmann::ordered_json record = ResponseBase(success, message, call.Now);
        record["order"] = place;
        record["league"] = league;
        record["code"] = static_cast<std::int32_t>(code);
        record["tournament"] = std::move(tournament);
        return record;
    };
    if (finished.empty())
        return answer(false, "no finished tournament", ClaimCode::NothingToClaim, NoTournament());
    const TournamentEntry& last = finished.back();
    if (call.Now >= last.FinishesAt + services.Tournaments.RetentionSeconds) {
        // A removed group reports no place, but `league` stands, so a promotion earned there
        // outlives the retention period.
        place = 0;
        return answer(false, "the tournament was removed", ClaimCode::Removed,
                      NoTournament(last.TournamentId));
    }
    // Comes after the retention check, so a removed group is never marked as claimed. The result
    // only picks the code and message: a repeated claim still succeeds and carries the place and
    // board again, which serves a device that lost the first answer.
    const bool first = services.Store.ClaimTournamentEntry(call.AccountId, last.TournamentId);
    services.Log.Info(
        "tournament_claimed",
        {{"account", call.AccountId}, {"tournament", last.TournamentId}, {"order", place}, {"first", first}});
    return answer(true, first ? "claimed" : "claimed before",
                  first ? ClaimCode::Claimed : ClaimCode::ClaimedBefore,
                  TournamentRecord(board, last.League, last.FinishesAt, last.TournamentId));
}

}  // namespace backend
