// A storage that fails (a full disk, a lock held too long) turns into a plain refusal: the answer says
// nothing of what failed inside, the log does.
#include "backend_fixture.h"

namespace {

// Every call fails with a message of the kind a database gives, statement text and all.
class FailingStorage : public backend::Storage {
public:
    // Holds both a piece of SQL and a cause, so the test can look for "SELECT" and "disk" in the
    // answers and for "disk is full" in the log.
    static constexpr const char* MESSAGE = "SELECT user_data FROM sync_records: database or disk is full";

    // This and the other overrides that return a value need no return statement, because Fail()
    // never comes back. A method added to the interface needs an override here too if it is pure
    // virtual, or this class can no longer be made.
    bool Ping() override { Fail(); }
    std::string CreateAccount() override { Fail(); }
    bool AccountExists(const std::string&) override { Fail(); }
    std::optional<std::string> CreateEmailAccount(const std::string&, const std::string&,
                                                  const std::string&) override {
        Fail();
    }
    std::optional<backend::EmailAccount> FindEmailAccount(const std::string&) override { Fail(); }
    std::optional<backend::EmailAccount> FindEmailAccountById(const std::string&) override { Fail(); }
    void AddSession(const std::string&, const backend::NewSession&, std::int64_t) override { Fail(); }
    std::optional<std::string> FindAccountOfAccessHash(const std::string&, std::int64_t) override { Fail(); }
    backend::Rotation RotateRefreshToken(const std::string&, const backend::NewSession&,
                                         std::int64_t) override {
        Fail();
    }
    void RevokeSessionOfRefresh(const std::string&) override { Fail(); }
    void AddResetToken(const std::string&, const std::string&, std::int64_t, std::int64_t) override {
        Fail();
    }
    std::optional<std::string> UseResetToken(const std::string&, const std::string&, std::int64_t) override {
        Fail();
    }
    backend::ThrottleCount TakeThrottleAttempt(const std::string&, std::int64_t, std::int64_t,
                                               const ThrottleCheck&) override {
        Fail();
    }
    void ReturnThrottleAttempt(const std::string&) override { Fail(); }
    void ClearThrottle(const std::string&) override { Fail(); }
    std::optional<backend::Profile> FindProfile(const std::string&) override { Fail(); }
    void SetNickname(const std::string&, const std::string&) override { Fail(); }
    void SetBadge(const std::string&, std::int32_t) override { Fail(); }
    std::optional<backend::SyncRecord> FindSyncRecord(const std::string&) override { Fail(); }
    void UpdateSyncRecord(const std::string&, const SyncChange&) override { Fail(); }
    backend::TournamentEntry JoinTournament(const std::string&, std::int64_t, std::int64_t,
                                            const std::string&, std::int32_t, int, std::int64_t) override {
        Fail();
    }
    std::optional<backend::TournamentEntry> FindTournamentEntry(const std::string&,
                                                                const std::string&) override {
        Fail();
    }
    std::vector<backend::TournamentEntry> FinishedTournamentEntries(const std::string&,
                                                                    std::int64_t) override {
        Fail();
    }
    std::vector<backend::TournamentMember> TournamentGroup(const std::string&, std::int32_t,
                                                           std::int32_t) override {
        Fail();
    }
    bool RaiseTournamentWave(const std::string&, const std::string&, std::int32_t, std::int64_t) override {
        Fail();
    }
    bool ClaimTournamentEntry(const std::string&, const std::string&) override { Fail(); }
    std::int64_t AddEpisodeReport(const backend::EpisodeReport&) override { Fail(); }
    std::vector<backend::EpisodeReport> RecentEpisodeReports(std::size_t) override { Fail(); }

private:
    // Throws the same exception type that the storage tests expect of the SQLite and PostgreSQL
    // storages, so callers meet an ordinary storage failure. Without [[noreturn]] the compiler
    // could warn that the overrides with a result run off their end.
    [[noreturn]] static void Fail() { throw backend::StorageError(MESSAGE); }
};

class StorageFailureTest : public test::BackendTest {
protected:
    // Takes the place of the base fixture's SetUp, so the server starts once, directly on the
    // failing storage. The unique_ptr passes ownership on, and the test keeps no pointer to it.
    // NewAccount() is of no use in this fixture, since CreateAccount() throws.
    void SetUp() override { StartWith(DefaultOptions(), std::make_unique<FailingStorage>()); }
};

TEST_F(StorageFailureTest, EachEndpointAnswersAPlainRefusalAndLogsTheCause) {
    const nlohmann::json sync{{"syncVersion", 2}, {"userId", "u"}, {"isOverride", false}, {"userData", "{}"}};
    // No real token can be issued here, so a made-up one of the usual 64 characters is sent.
    const test::Reply function = Call("syncData", sync, std::string(64, 'a'));
    EXPECT_EQ(function.Status, 503);
    EXPECT_EQ(function.Body["error"]["status"], "UNAVAILABLE") << function.Text;

    const test::Reply report =
        Post("/updateEpisode", R"({"episodeId":"1","isCompleted":true,"isPurchased":false,)"
                               R"("isFirstAttempt":true,"remoteConfigVersion":"1"})");
    EXPECT_EQ(report.Status, 503);
    // The fallback is true, so an answer that lacks "success" fails the check just as one that
    // claims success does.
    EXPECT_EQ(report.Body.value("success", true), false) << report.Text;

    const test::Reply health = Get("/health");
    EXPECT_EQ(health.Status, 503);
    EXPECT_EQ(health.Body["status"], "unavailable");

    // The whole text of each answer is searched, not just its known fields, so the message can't
    // slip through in some other part of the body.
    for (const test::Reply* reply : {&function, &report, &health}) {
        EXPECT_EQ(reply->Text.find("SELECT"), std::string::npos) << reply->Text;
        EXPECT_EQ(reply->Text.find("disk"), std::string::npos) << reply->Text;
    }
    int logged = 0;
    // The comparison gives a bool that adds 0 or 1, so a line counts once however often it holds
    // the words.
    for (const std::string& line : LogLines()) logged += line.find("disk is full") != std::string::npos;
    // The three refused requests must leave at least three such lines between them. More are
    // allowed, as one request may log its failure more than once.
    EXPECT_GE(logged, 3);
    // Any call to this storage would throw, so a 200 here shows that the time zone request is
    // answered without it, and that the server still runs after the failures.
    EXPECT_EQ(Get("/api/timezone/Etc/UTC").Status, 200) << "what needs no storage still works";
}

}  // namespace
