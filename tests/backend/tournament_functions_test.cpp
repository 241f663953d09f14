// getTournament, joinTournament, updateTournament and claimTournament against a running backend, on
// each storage: groups by league, signatures, scores, the leaderboard, claims, and the rivals a lone
// player meets.
#include <openssl/evp.h>

#include <array>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "backend/secure_token.h"
#include "backend_fixture.h"

namespace {

using namespace std::chrono;

// Dates and hours are UTC, as sys_days stands for midnight UTC: At(WEDNESDAY, 23, 30) is that
// midnight plus 84600 seconds.
std::int64_t At(year_month_day day, int hour, int minute = 0) {
    return duration_cast<seconds>(sys_days{day}.time_since_epoch()).count() + hour * 3600 + minute * 60;
}

// These must really fall on the weekdays they are named for. The tournament of LAST_SATURDAY
// finishes on WEDNESDAY at midnight, and the ids below are the same start days as text.
constexpr year_month_day LAST_SATURDAY = 2027y / 1 / 2;
constexpr year_month_day WEDNESDAY = 2027y / 1 / 6;
constexpr year_month_day SATURDAY = 2027y / 1 / 9;
constexpr const char* LAST_SATURDAYS = "2027-01-02";
constexpr const char* WEDNESDAYS = "2027-01-06";
constexpr std::int64_t DAY = 24 * 3600;

// Hashes with OpenSSL directly, so the signatures sent do not depend on the server's own hashing
// code. EVP_Digest reports 32 bytes in length, which bounds the loop; the digits must be lower
// case, as capitals are refused.
std::string Sha256Hex(const std::string& text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

const std::filesystem::path SECRETS = std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data" / "secrets.json";

// The prefix the game signs with, from the file it reads it from.
std::string ShippedPrefix() {
    std::ifstream file(SECRETS);
    return nlohmann::json::parse(file).at("HashPrefix").get<std::string>();
}

class TournamentTest : public test::StorageTest {
protected:
    // A skip in the base SetUp does not end this one, hence the question before the clock and the
    // server are touched. Wednesday noon lies in the joining window, so a test can join at once.
    void SetUp() override {
        test::StorageTest::SetUp();
        if (IsSkipped()) return;
        SetClock(At(WEDNESDAY, 12));
        Start(Options());
    }

    backend::ServerOptions Options() {
        backend::ServerOptions options = DefaultOptions();
        // The server has to read the same file as ShippedPrefix, or no signature made by Hash
        // would match.
        options.SecretsFile = SECRETS;
        options.TournamentLimit = {1000.0, 1000.0};
        return options;
    }
    // Advance takes a difference, which is negative when a test goes back: from Wednesday 12:00 to
    // last Saturday 10:00 it is -352800 seconds.
    void SetClock(std::int64_t unixSeconds) { Advance(unixSeconds - Now()); }
    // A token valid at the server's clock now, which the tests move by days.
    std::string Token(const Account& account) { return backend::IssueToken(Storage(), account.Id, Now()); }

    // The parts are joined without separators. The value is the league for a join and the point
    // for an update, so a signature holds for that one number.
    std::string Hash(const std::string& salt, const std::string& userId, int value,
                     const std::string& prefix = ShippedPrefix()) {
        return Sha256Hex(prefix + salt + userId + std::to_string(value));
    }

    // Returns the reply unchecked, so that threads can keep just its status. A league that is not
    // an integer is signed as 0, because get<int> on a text would throw before the call is made.
    test::Reply JoinReply(const Account& account, const nlohmann::json& league) {
        const std::string salt = "1804289383";
        const int signedLeague = league.is_number_integer() ? league.get<int>() : 0;
        return Call("joinTournament",
                    {{"userId", account.Id},
                     {"league", league},
                     {"hash", Hash(salt, account.Id, signedLeague)},
                     {"salt", salt}},
                    Token(account));
    }
    // A refused join also has status 200, so callers still have to look at success.
    nlohmann::json Join(const Account& account, int league = 0) {
        const test::Reply reply = JoinReply(account, league);
        EXPECT_EQ(reply.Status, 200) << reply.Text;
        return Record(reply);
    }
    // An empty hash stands for the right one, made from the point being sent. A test of a bad
    // signature passes its own, built with the same salt as below so that it differs in nothing
    // but the signed value.
    nlohmann::json Update(const Account& account, const std::string& tournamentId, int point,
                          std::string hash = "") {
        const std::string salt = "846930886";
        if (hash.empty()) hash = Hash(salt, account.Id, point);
        const test::Reply reply = Call("updateTournament",
                                       {{"userId", account.Id},
                                        {"tournamentId", tournamentId},
                                        {"hash", hash},
                                        {"point", point},
                                        {"salt", salt}},
                                       Token(account));
        EXPECT_EQ(reply.Status, 200) << reply.Text;
        return Record(reply);
    }
    // The status is 200 even when there is nothing to show: isRemoved is then true, be it that the
    // player has no group there, that the tournament is past its retention or that the id is
    // unknown.
    nlohmann::json Fetch(const Account& account, const std::string& tournamentId) {
        const test::Reply reply =
            Call("getTournament", {{"userId", account.Id}, {"tournamentId", tournamentId}}, Token(account));
        EXPECT_EQ(reply.Status, 200) << reply.Text;
        return Record(reply);
    }
    // Names no tournament and carries no signature. The code in the reply tells the outcome: 0
    // claimed, 1 claimed before, 2 nothing finished yet, 3 no longer kept.
    nlohmann::json Claim(const Account& account) {
        const test::Reply reply = Call("claimTournament", {{"userId", account.Id}}, Token(account));
        EXPECT_EQ(reply.Status, 200) << reply.Text;
        return Record(reply);
    }

    static std::vector<std::string> UserIds(const nlohmann::json& tournament) {
        std::vector<std::string> ids;
        for (const auto& user : tournament["users"]) ids.push_back(user["userId"]);
        return ids;
    }
    static std::set<std::string> UserSet(const nlohmann::json& tournament) {
        const std::vector<std::string> ids = UserIds(tournament);
        return {ids.begin(), ids.end()};
    }
    static nlohmann::json UserOf(const nlohmann::json& tournament, const std::string& id) {
        for (const auto& user : tournament["users"])
            if (user["userId"] == id) return user;
        return {};
    }
    // The json object keeps its keys sorted, so expected lists are alphabetical with capitals
    // first: Tournament stands before isRemoved. Comparing the whole list also catches an added
    // field.
    static std::vector<std::string> Keys(const nlohmann::json& object) {
        std::vector<std::string> keys;
        for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
        return keys;
    }
};

using Names = std::vector<std::string>;

TEST_P(TournamentTest, PlayersOfOneLeagueShareAGroupAndJoiningAgainAnswersTheSameOne) {
    const Account a = NewAccount();
    const Account b = NewAccount();
    Storage().SetNickname(a.Id, "Alpha");
    Storage().SetBadge(a.Id, 3);

    const nlohmann::json first = Join(a);
    const nlohmann::json second = Join(b);
    for (const nlohmann::json* record : {&first, &second}) {
        EXPECT_EQ((*record)["success"], true);
        EXPECT_EQ((*record)["serverTime"], Now());
        const nlohmann::json& tournament = (*record)["Tournament"];
        EXPECT_EQ(tournament["tournamentId"], WEDNESDAYS);
        EXPECT_EQ(tournament["league"], 0);
        EXPECT_EQ(tournament["finishTime"], At(SATURDAY, 0));
        EXPECT_EQ(Keys(tournament), (Names{"finishTime", "league", "tournamentId", "users"}));
    }
    EXPECT_EQ(UserSet(second["Tournament"]), (std::set<std::string>{a.Id, b.Id}));
    const nlohmann::json alpha = UserOf(second["Tournament"], a.Id);
    EXPECT_EQ(alpha, (nlohmann::json{{"badge", 3}, {"nickname", "Alpha"}, {"point", 0}, {"userId", a.Id}}));
    EXPECT_EQ(UserOf(second["Tournament"], b.Id)["badge"], -1);

    const nlohmann::json again = Join(a);
    EXPECT_EQ(again["success"], true);
    EXPECT_EQ(UserSet(again["Tournament"]), (std::set<std::string>{a.Id, b.Id})) << "the same group, once";
    const nlohmann::json fetched = Fetch(b, WEDNESDAYS);
    EXPECT_EQ(fetched["isRemoved"], false);
    EXPECT_EQ(UserSet(fetched["Tournament"]), (std::set<std::string>{a.Id, b.Id}));
}

// Places in a finished tournament decide which league may be joined next. Nine players are needed
// because place 8 is the last one promoted to league 1 and place 9 stays in league 0.
TEST_P(TournamentTest, ALeagueIsTakenOnlyOnceEarnedAndGetsItsOwnGroups) {
    // Last Saturday's group of league 0: nine players, the first with the best wave.
    SetClock(At(LAST_SATURDAY, 10));
    std::vector<Account> players;
    for (int place = 1; place <= 9; ++place) {
        players.push_back(NewAccount());
        Join(players.back());
        // Place 1 gets wave 9 and place 9 gets wave 1: nine different scores, within the ten waves
        // allowed at the start.
        EXPECT_EQ(Update(players.back(), LAST_SATURDAYS, 10 - place)["success"], true);
    }
    SetClock(At(WEDNESDAY, 12));
    const Account newcomer = NewAccount();
    EXPECT_EQ(Join(newcomer)["success"], true);

    const struct {
        int place;  // last Saturday's
        int league;
        bool taken;
    } cases[] = {
        {1, 2, false}, {1, 1, true}, {8, 1, true}, {9, 1, false}, {9, 0, true},
    };
    // The order of the cases matters: places 1 and 9 are first refused a league and then take
    // another in the same tournament, which works only if a refusal leaves them unplaced.
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("place {}, league {}", c.place, c.league));
        const nlohmann::json record = Join(players[static_cast<std::size_t>(c.place - 1)], c.league);
        EXPECT_EQ(record["success"], c.taken) << record.dump();
        if (c.taken) EXPECT_EQ(record["Tournament"]["league"], c.league);
    }
    const nlohmann::json league1 = Fetch(players[0], WEDNESDAYS)["Tournament"];
    EXPECT_EQ(league1["league"], 1);
    EXPECT_EQ(UserSet(league1), (std::set<std::string>{players[0].Id, players[7].Id}))
        << "a group holds one league";
    EXPECT_EQ(UserSet(Fetch(newcomer, WEDNESDAYS)["Tournament"]),
              (std::set<std::string>{newcomer.Id, players[8].Id}));
}

// The minute 23:30 still counts as open, 23:31 does not. Midnight on Saturday opens the next
// tournament, which finishes four days later, on the 13th.
TEST_P(TournamentTest, EntriesAreTakenOnlyInTheJoiningWindow) {
    const struct {
        std::int64_t at;
        bool open;
        std::int64_t finish;
    } cases[] = {
        {At(WEDNESDAY, 0), true, At(SATURDAY, 0)},
        {At(WEDNESDAY, 23, 30), true, At(SATURDAY, 0)},
        {At(WEDNESDAY, 23, 31), false, 0},
        {At(2027y / 1 / 7, 12), false, 0},
        {At(SATURDAY, 0), true, At(2027y / 1 / 13, 0)},
        {At(2027y / 1 / 5, 23, 59), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        SetClock(c.at);
        const nlohmann::json record = Join(NewAccount());
        EXPECT_EQ(record["success"], c.open) << record.dump();
        if (!c.open) continue;
        EXPECT_EQ(record["Tournament"]["finishTime"], c.finish);
        EXPECT_LT(c.finish - record["serverTime"].get<std::int64_t>(), 14 * DAY);
    }
}

// Two kinds of refusal are told apart: a wrong signature gets status 200 with success false,
// malformed input gets 400. The malformed rows are signed correctly for what they send, so the
// signature is not what refuses them.
TEST_P(TournamentTest, AJoinMustBeSignedAndWellFormed) {
    const Account a = NewAccount();
    const Account other = NewAccount();
    const std::string salt = "42";
    const auto join = [&](const nlohmann::json& league, const std::string& hash, const std::string& salt) {
        return Call("joinTournament", {{"userId", a.Id}, {"league", league}, {"hash", hash}, {"salt", salt}},
                    Token(a));
    };
    const struct {
        const char* what;
        // The calls are made while this array is filled, in the order of its rows; the loop below
        // looks at replies already received.
        test::Reply reply;
        int status;
    } cases[] = {
        {"the hash of another league", join(0, Hash(salt, a.Id, 1), salt), 200},
        {"the hash of another player", join(0, Hash(salt, other.Id, 0), salt), 200},
        {"another prefix", join(0, Hash(salt, a.Id, 0, "Xx0!abc"), salt), 200},
        {"in capitals",
         join(
             0,
             [&] {
                 std::string hash = Hash(salt, a.Id, 0);
                 for (char& c : hash) c = static_cast<char>(std::toupper(c));
                 return hash;
             }(),
             salt),
         200},
        {"another salt than hashed", join(0, Hash(salt, a.Id, 0), "43"), 200},
        {"a salt out of range", join(0, Hash("2147483647", a.Id, 0), "2147483647"), 400},
        {"a negative salt", join(0, Hash("-5", a.Id, 0), "-5"), 400},
        {"league 5", join(5, Hash(salt, a.Id, 5), salt), 400},
        {"a league as text", join("0", Hash(salt, a.Id, 0), salt), 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.reply.Status, c.status) << c.reply.Text;
        if (c.status == 200) EXPECT_EQ(Record(c.reply)["success"], false);
    }
    EXPECT_EQ(Fetch(a, WEDNESDAYS)["isRemoved"], true) << "no refused join placed the player";
    EXPECT_EQ(Join(a)["success"], true);
}

TEST_P(TournamentTest, ScoresRiseOnlyByTheMemberBeforeTheFinishAndAsFastAsPlausible) {
    // Starting on the tournament's first second lets the plausible limit be counted exactly, with
    // no waves yet earned by waiting.
    SetClock(At(WEDNESDAY, 0));
    const Account a = NewAccount();
    const Account outsider = NewAccount();
    Join(a);
    const auto stored = [&] { return UserOf(Fetch(a, WEDNESDAYS)["Tournament"], a.Id)["point"]; };

    EXPECT_EQ(Update(a, WEDNESDAYS, 5)["success"], true);
    EXPECT_EQ(stored(), 5);
    EXPECT_EQ(Update(a, WEDNESDAYS, 3)["success"], true) << "a lower score is no fault to retry";
    EXPECT_EQ(Update(a, WEDNESDAYS, 5)["success"], true);
    EXPECT_EQ(stored(), 5);

    // Ten waves at the start, then six a minute.
    EXPECT_EQ(Update(a, WEDNESDAYS, 11)["success"], false);
    // Ten minutes add 60 waves to the first 10, so 70 is the highest score accepted now and 71 is
    // one too many.
    Advance(10 * 60);
    EXPECT_EQ(Update(a, WEDNESDAYS, 71)["success"], false);
    EXPECT_EQ(Update(a, WEDNESDAYS, 70)["success"], true);
    EXPECT_EQ(stored(), 70);

    EXPECT_EQ(Update(a, WEDNESDAYS, 71, Hash("846930886", a.Id, 70))["success"], false) << "forged";
    EXPECT_EQ(Update(a, LAST_SATURDAYS, 71)["success"], false) << "not a member there";
    EXPECT_EQ(Update(outsider, WEDNESDAYS, 1)["success"], false) << "not a member of the group";

    // The finish itself is already too late: one second before it 72 is taken, at midnight 73 is
    // refused and 72 stays.
    SetClock(At(SATURDAY, 0) - 1);
    EXPECT_EQ(Update(a, WEDNESDAYS, 72)["success"], true);
    SetClock(At(SATURDAY, 0));
    EXPECT_EQ(Update(a, WEDNESDAYS, 73)["success"], false) << "after the finish";
    const nlohmann::json finished = Fetch(a, WEDNESDAYS);
    EXPECT_EQ(finished["isRemoved"], false) << "readable for claiming";
    EXPECT_EQ(UserOf(finished["Tournament"], a.Id)["point"], 72);

    // Sent through Call because Update expects status 200. The signature is right for -1, so it is
    // the range of the point that gives 400.
    const test::Reply negative = Call("updateTournament",
                                      {{"userId", a.Id},
                                       {"tournamentId", WEDNESDAYS},
                                       {"hash", Hash("1", a.Id, -1)},
                                       {"point", -1},
                                       {"salt", "1"}},
                                      Token(a));
    EXPECT_EQ(negative.Status, 400) << negative.Text;

    const std::string prefix = ShippedPrefix();
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find(prefix), std::string::npos) << line;
}

TEST_P(TournamentTest, TheLeaderboardOrdersByWaveThenTheEarlierScoreAndTheClaimFollowsIt) {
    const Account a = NewAccount();
    const Account b = NewAccount();
    const Account c = NewAccount();
    const Account d = NewAccount();
    for (const Account* player : {&a, &b, &c, &d}) Join(*player);
    // Equal waves are ordered by who reached them first: b has 9 thirty seconds before a and
    // stands above. c leads with 10 although it came later, and d without a score is last.
    Advance(30);
    Update(b, WEDNESDAYS, 9);
    Advance(30);
    Update(a, WEDNESDAYS, 9);
    Update(c, WEDNESDAYS, 10);
    EXPECT_EQ(UserIds(Fetch(d, WEDNESDAYS)["Tournament"]), (Names{c.Id, b.Id, a.Id, d.Id}));

    const nlohmann::json early = Claim(a);
    EXPECT_EQ(early["success"], false);
    EXPECT_EQ(early["code"], 2) << "nothing has finished yet";

    SetClock(At(SATURDAY, 0));
    const Account* order[] = {&c, &b, &a, &d};
    for (int place = 1; place <= 4; ++place) {
        SCOPED_TRACE(place);
        const nlohmann::json claim = Claim(*order[place - 1]);
        EXPECT_EQ(Keys(claim),
                  (Names{"code", "league", "message", "order", "serverTime", "success", "tournament"}));
        EXPECT_EQ(claim["success"], true);
        EXPECT_EQ(claim["code"], 0);
        EXPECT_EQ(claim["order"], place);
        EXPECT_EQ(claim["league"], 1) << "places 1 to 8 of league 0 are promoted";
        EXPECT_EQ(claim["tournament"]["tournamentId"], WEDNESDAYS);
        EXPECT_EQ(UserIds(claim["tournament"]), (Names{c.Id, b.Id, a.Id, d.Id}));
    }
    // A repeated claim is told by code 1 and still reports the place, 3 for a.
    const nlohmann::json again = Claim(a);
    EXPECT_EQ(again["code"], 1);
    EXPECT_EQ(again["order"], 3);

    SetClock(At(SATURDAY, 0) + 30 * DAY);
    EXPECT_EQ(Fetch(a, WEDNESDAYS)["isRemoved"], true) << "past the retention period";
    const nlohmann::json removed = Claim(a);
    EXPECT_EQ(removed["success"], false);
    EXPECT_EQ(removed["code"], 3);
    // February has no 31st, so no tournament can have this id; it is answered like a removed one,
    // not as an error.
    const nlohmann::json unknown = Fetch(a, "2027-02-31");
    EXPECT_EQ(unknown["success"], true);
    EXPECT_EQ(unknown["isRemoved"], true);
    EXPECT_EQ(Keys(unknown), (Names{"Tournament", "isRemoved", "message", "serverTime", "success"}));
}

// Seven players in groups of three must end as 3, 3 and 1, with nobody placed twice and no group
// overfilled, although fourteen joins run at once.
TEST_P(TournamentTest, AFullGroupOpensANewOneEvenWhenJoinsComeAtOnce) {
    backend::ServerOptions options = Options();
    options.Tournaments.GroupSize = 3;
    Start(std::move(options));
    std::vector<Account> players;
    for (int i = 0; i < 7; ++i) players.push_back(NewAccount());

    // Every player joins twice at the same moment.
    std::vector<std::thread> joins;
    // Sized before the threads start: each writes its own element, so no lock is needed as long as
    // the vector does not grow.
    std::vector<int> statuses(players.size() * 2);
    // Indices 0 and 1 both serve players[0], 2 and 3 players[1], and so on. i is captured by value
    // because the loop goes on changing it.
    for (std::size_t i = 0; i < statuses.size(); ++i)
        joins.emplace_back([&, i] { statuses[i] = JoinReply(players[i / 2], 0).Status; });
    for (std::thread& join : joins) join.join();
    for (int status : statuses) EXPECT_EQ(status, 200);

    // Keyed by the set of members, counting the players who see that set. A group of three must be
    // seen three times; a member shown a different group would make the count differ from the
    // size.
    std::map<std::set<std::string>, int> groups;
    for (const Account& player : players) {
        const std::set<std::string> group = UserSet(Fetch(player, WEDNESDAYS)["Tournament"]);
        EXPECT_TRUE(group.count(player.Id));
        ++groups[group];
    }
    std::vector<std::size_t> sizes;
    for (const auto& [group, seen] : groups) {
        EXPECT_EQ(static_cast<std::size_t>(seen), group.size()) << "each member sees the same group";
        sizes.push_back(group.size());
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 3, 3}));
}

TEST_P(TournamentTest, ScoresAreLimitedPerAccount) {
    backend::ServerOptions options = Options();
    options.TournamentLimit = {3.0, 0.001};
    Start(std::move(options));
    const Account a = NewAccount();
    const Account b = NewAccount();
    Join(a);
    Join(b);
    // Points 1 to 3 use up the allowance of three, and the join before them does not count against
    // it. The 4 that follows is within the ten waves of the start, so it is the limit that refuses
    // it.
    for (int point = 1; point <= 3; ++point) EXPECT_EQ(Update(a, WEDNESDAYS, point)["success"], true);
    const test::Reply limited = Call("updateTournament",
                                     {{"userId", a.Id},
                                      {"tournamentId", WEDNESDAYS},
                                      {"hash", Hash("1", a.Id, 4)},
                                      {"point", 4},
                                      {"salt", "1"}},
                                     Token(a));
    EXPECT_EQ(limited.Status, 429) << limited.Text;
    EXPECT_EQ(Update(b, WEDNESDAYS, 1)["success"], true) << "another account has its own allowance";
}

TEST_P(TournamentTest, ALonePlayerMeetsRivalsWhoseWavesGrowWithTheClock) {
    backend::ServerOptions options = Options();
    options.Tournaments.Rivals = true;
    Start(options);
    const Account a = NewAccount();
    const nlohmann::json alone = Join(a)["Tournament"];
    ASSERT_EQ(alone["users"].size(), 30u);
    int rivals = 0;
    for (const auto& user : alone["users"]) rivals += user["userId"] != a.Id;
    EXPECT_EQ(rivals, 29);
    const Account b = NewAccount();
    const nlohmann::json joined = Join(b)["Tournament"];
    EXPECT_EQ(joined["users"].size(), 30u) << "a second player takes a rival's seat";
    EXPECT_TRUE(UserSet(joined).count(a.Id));

    Advance(DAY);
    const nlohmann::json later = Fetch(a, WEDNESDAYS)["Tournament"];
    int grown = 0;
    // The largest int lets the first user pass; after that no wave may exceed the one above it.
    // The two players take part in this check and are skipped after it.
    int previous = std::numeric_limits<int>::max();
    for (const auto& user : later["users"]) {
        EXPECT_LE(user["point"].get<int>(), previous) << "best wave first";
        previous = user["point"];
        if (user["userId"] == a.Id || user["userId"] == b.Id) continue;
        // Compared with the group as b saw it, since b's arrival took one rival out. A null value
        // cannot be indexed by key, so the ASSERT ends the test before that.
        const nlohmann::json before = UserOf(joined, user["userId"]);
        ASSERT_FALSE(before.is_null()) << "the same rivals";
        EXPECT_EQ(before["nickname"], user["nickname"]);
        EXPECT_GE(user["point"], before["point"]);
        grown += user["point"] > before["point"];
    }
    // 28 rivals are left beside the two players, and a few of them may stand still for a day.
    EXPECT_GT(grown, 20);

    Start(options);  // another process on the same storage computes the same rivals
    // The tournament holds no serverTime, so it can be compared whole: rivals, order and waves
    // must not depend on the memory of the first process.
    EXPECT_EQ(Fetch(a, WEDNESDAYS)["Tournament"], later);
}

TEST_P(TournamentTest, TheHashPrefixComesFromTheGivenSecretsFile) {
    const std::filesystem::path secrets = dataDir_.Path() / "secrets.json";
    // Builds the server itself because the test needs the result and the reason of Start. The
    // temporary stream closes at the end of its statement, so the file is complete before it is
    // read, and the old server is stopped before the storage is opened again.
    const auto startWith = [&](const std::string& content, std::string& why) {
        std::ofstream(secrets) << content;
        backend::ServerOptions options = Options();
        options.SecretsFile = secrets;
        Stop();
        server_ = std::make_unique<backend::BackendServer>(std::move(options), OpenStorage());
        return server_->Start(why);
    };
    std::string why;
    // A text that is refused, a number, broken JSON and a missing key: with each the server must
    // not start, and the reason must name the file.
    for (const char* broken :
         {R"({"HashPrefix": "Ab1!xyz8"})", R"({"HashPrefix": 7})", "{", R"({"Other": 1})"}) {
        EXPECT_FALSE(startWith(broken, why)) << broken;
        EXPECT_NE(why.find(secrets.string()), std::string::npos) << why;
        EXPECT_EQ(why.find("Ab1!xyz8"), std::string::npos) << "the value is never quoted";
    }
    ASSERT_TRUE(startWith(R"({"HashPrefix": "Zz9!abc"})", why)) << why;
    const Account a = NewAccount();
    // Join signs with the shipped file's prefix while the server now uses another. The same
    // account then gets in with a hash made from the server's own prefix.
    EXPECT_EQ(Join(a)["success"], false) << "signed with the shipped prefix";
    const std::string salt = "7";
    const test::Reply own =
        Call("joinTournament",
             {{"userId", a.Id}, {"league", 0}, {"hash", Hash(salt, a.Id, 0, "Zz9!abc")}, {"salt", salt}},
             Token(a));
    EXPECT_EQ(Record(own)["success"], true);
}

BACKEND_ON_EVERY_STORAGE(TournamentTest);

}  // namespace
