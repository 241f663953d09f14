/*
 * Runs the sign-in session against a small HTTP server on a local port that issues and checks
 * tokens. A probe goes through SendAuthorized, which refreshes an expired or refused access token
 * at the server and then sends the request with the new one. Tests put a session in place with
 * Adopt or Restore, send probes, and judge by the status, by the server's count of refreshes and
 * by the session file on disk. The server answers on its own threads under a mutex, while notices
 * of a changed state wait until the test runs the dispatcher.
 */
#include "platform/auth_session.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/main_thread_dispatcher.h"

namespace {

using namespace std::chrono_literals;

// Tokens here are 64 equal characters, so one digit tells them apart.
std::string Hex64(char digit) {
    return std::string(64, digit);
}

// The accounts part of a backend, as far as the session's refresh needs one: /auth/refresh answers with
// the next access token while it is allowed to, and /probe accepts only the newest access token.
class RefreshServer {
public:
    RefreshServer() {
        server_.Post("/auth/refresh", [this](const httplib::Request& request, httplib::Response& response) {
            // Held to the end of the handler, the pause included, so refreshes run one at a time
            // and a probe waits for the token being made.
            std::lock_guard lock(mutex_);
            // Refused refreshes count too, since this comes before the check.
            ++refreshes_;
            const auto body = nlohmann::json::parse(request.body, nullptr, false);
            // The parser is told not to throw, so broken text fails the object check. That check
            // comes first because value() throws on anything but an object.
            if (refuseRefresh_ || !body.is_object() || body.value("refreshToken", "") != refresh_) {
                response.status = 401;
                response.set_content(R"({"error":{"status":"UNAUTHENTICATED","message":"no"}})",
                                     "application/json");
                return;
            }
            // Slow enough for requests sent together to meet while it runs.
            std::this_thread::sleep_for(30ms);
            // Both tokens change with each success, so the refresh token just used is refused from
            // now on. The first refresh gives 64 times 'b' as access token and 64 times '1' as
            // refresh token. 'e' and 'f', the outdated tokens of the tests, would not come up
            // before the fourth and fifth.
            ++generation_;
            access_ = Hex64(static_cast<char>('a' + generation_ % 6));
            refresh_ = Hex64(static_cast<char>('0' + generation_ % 10));
            response.set_content(nlohmann::json{{"userId", "acct-1"},
                                                {"email", "rook@example.org"},
                                                {"accessToken", access_},
                                                {"expiresIn", 900},
                                                {"refreshToken", refresh_},
                                                {"refreshExpiresIn", 2592000}}
                                     .dump(),
                                 "application/json");
        });
        server_.Post("/probe", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            // Until the first refresh access_ holds a word no test sends, so an adopted access
            // token is refused as stale.
            const bool current = request.get_header_value("Authorization") == "Bearer " + access_;
            response.status = current ? 200 : 401;
            response.set_content(current ? "ok" : "stale", "text/plain");
        });
        // Bound before the thread starts, so the port is known to BaseUrl as soon as the
        // constructor is done.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~RefreshServer() {
        // Stopping makes listen_after_bind return. Joining first would wait forever, and a thread
        // destroyed unjoined ends the process.
        server_.stop();
        thread_.join();
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int Refreshes() {
        // The counter is written on the server's threads.
        std::lock_guard lock(mutex_);
        return refreshes_;
    }
    void RefuseRefresh() {
        std::lock_guard lock(mutex_);
        refuseRefresh_ = true;
    }
    // Must equal the starting value of refresh_, or the first refresh of a test would be refused.
    const std::string FirstRefresh = Hex64('9');

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    int refreshes_ = 0;
    int generation_ = 0;
    bool refuseRefresh_ = false;
    std::string access_ = "never-issued";
    std::string refresh_ = Hex64('9');
};

// Gives each test its own server, client and session file. The session itself is one per process
// and is given pointers to http_ and dispatcher_, so it has to be reset before those members are
// gone.
class AuthSessionTest : public ::testing::Test {
protected:
    AuthSessionTest()
        : dir_(std::filesystem::temp_directory_path() / ("auth-session-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Session().Configure(&http_, &dispatcher_, server_.BaseUrl(), SessionFile());
        changed_ = Session().StateChanged.Subscribe([this] { ++notices_; });
    }
    ~AuthSessionTest() override {
        // The client stops before the session goes, and the session goes before its file does.
        http_.Shutdown();
        platform::AuthSession::Reset();
        std::filesystem::remove_all(dir_);
    }

    static platform::AuthSession& Session() { return platform::AuthSession::Instance(); }
    std::filesystem::path SessionFile() const { return dir_ / "session.json"; }

    // Signed in with an access token that has run out, as after a restart.
    void AdoptExpired() {
        // Expiry 0 lies in the past, so the next authorized request has to refresh first; the
        // refresh token is the one the server will take.
        Session().Adopt({"acct-1", "rook@example.org"}, {Hex64('f'), 0, server_.FirstRefresh});
    }

    // Blocks until the answer is there, which keeps the promise alive for the callback that refers
    // to it. The dispatcher is not run meanwhile, so the answer must come without it.
    platform::HttpResponse Probe() {
        std::promise<platform::HttpResponse> answered;
        platform::HttpRequest request;
        request.Method = "POST";
        request.Url = server_.BaseUrl() + "probe";
        Session().SendAuthorized(http_, request, [&](platform::HttpResponse response) {
            answered.set_value(std::move(response));
        });
        return answered.get_future().get();
    }

    RefreshServer server_;
    platform::HttpClient http_;
    engine::MainThreadDispatcher dispatcher_;
    std::filesystem::path dir_;
    engine::Subscription changed_;
    int notices_ = 0;
};

TEST_F(AuthSessionTest, AnExpiredAccessTokenIsRefreshedOnceForRequestsSentTogether) {
    AdoptExpired();
    std::vector<std::future<platform::HttpResponse>> answers;
    // launch::async forces real threads. Deferred tasks would run one by one inside get() and
    // never meet at the refresh.
    for (int i = 0; i < 4; ++i) answers.push_back(std::async(std::launch::async, [this] { return Probe(); }));
    for (auto& answer : answers) EXPECT_EQ(answer.get().Status, 200);
    // Had each request refreshed for itself, the later ones would have sent a token already
    // replaced and been refused.
    EXPECT_EQ(server_.Refreshes(), 1);

    // The rotated refresh token is what the file keeps now, owner-only.
    std::ifstream file(SessionFile());
    const auto kept = nlohmann::json::parse(file);
    EXPECT_NE(kept["refreshToken"], server_.FirstRefresh);
    struct stat info {};
    ASSERT_EQ(::stat(SessionFile().c_str(), &info), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(AuthSessionTest, A401IsAnsweredByOneRefreshAndOneRetry) {
    // A token the backend no longer takes, though the device thinks it good for a while yet.
    Session().Adopt({"acct-1", "rook@example.org"},
                    {Hex64('e'), std::numeric_limits<std::int64_t>::max(), server_.FirstRefresh});
    // The far expiry gives the session no reason to refresh by itself. The probe gets 401 with the
    // 'e' token, one refresh brings a new one, and the repeated probe gets 200.
    EXPECT_EQ(Probe().Status, 200);
    EXPECT_EQ(server_.Refreshes(), 1);
    EXPECT_EQ(Probe().Status, 200);
    EXPECT_EQ(server_.Refreshes(), 1) << "the fresh token serves the next request";
}

TEST_F(AuthSessionTest, ARefusedRefreshSignsOutAndAnUnreachedOneKeepsTheSession) {
    AdoptExpired();
    // Delivers the notice of the adoption first, so that the difference below counts the sign-out
    // alone.
    dispatcher_.RunPending();
    const int before = notices_;
    server_.RefuseRefresh();
    EXPECT_EQ(Probe().Status, 401);
    // The user and the file are gone at once; just the notice waits for the dispatcher.
    EXPECT_FALSE(Session().HasUser());
    EXPECT_FALSE(std::filesystem::exists(SessionFile()));
    dispatcher_.RunPending();
    EXPECT_EQ(notices_, before + 1) << "the sign-out is announced on the main thread";

    // Offline: the refresh never reaches a backend, and the account stays signed in for later.
    Session().Configure(&http_, &dispatcher_, "http://127.0.0.1:1/", SessionFile());
    // The refusal above signed the user out, so the offline half needs a session of its own.
    AdoptExpired();
    const platform::HttpResponse unreached = Probe();
    // No reply at all is what tells an unreached backend from a refusal, and only a refusal may
    // end the session.
    EXPECT_FALSE(unreached.HasReply);
    EXPECT_TRUE(Session().HasUser());
    EXPECT_TRUE(std::filesystem::exists(SessionFile()));
}

TEST_F(AuthSessionTest, RestoreTakesUpTheKeptSessionAndDropsABrokenFile) {
    AdoptExpired();
    dispatcher_.RunPending();
    Session().Detach();
    // A new run: the user comes back from the file alone.
    platform::AuthSession::Reset();
    Session().Configure(&http_, &dispatcher_, server_.BaseUrl(), SessionFile());
    // Reset dropped the old session together with its event, so the count needs a new
    // subscription.
    changed_ = Session().StateChanged.Subscribe([this] { ++notices_; });
    notices_ = 0;
    Session().Restore();
    dispatcher_.RunPending();
    EXPECT_EQ(notices_, 1);
    ASSERT_TRUE(Session().HasUser());
    EXPECT_EQ(Session().CurrentUser()->Email, "rook@example.org");
    EXPECT_EQ(Probe().Status, 200) << "the first request fetches an access token";

    // The first text is not JSON. The second parses, but its refresh token is too short to be one.
    for (const std::string broken : {"{", R"({"userId": "acct-1", "refreshToken": "short"})"}) {
        SCOPED_TRACE(broken);
        // Starts each round with no user, so HasUser below reflects this file alone.
        platform::AuthSession::Reset();
        Session().Configure(&http_, &dispatcher_, server_.BaseUrl(), SessionFile());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Restore reads it.
        std::ofstream(SessionFile()) << broken;
        Session().Restore();
        EXPECT_FALSE(Session().HasUser());
        EXPECT_FALSE(std::filesystem::exists(SessionFile()));
    }
}

TEST_F(AuthSessionTest, OfflineRequestsFaultAtOnceAndNoUserGets401WithoutSending) {
    Session().Configure(&http_, &dispatcher_, "", SessionFile());
    platform::AuthResult result;
    Session().SignIn("rook@example.org", "secret1", [&](platform::AuthResult r) { result = r; });
    // Read straight after the call with no dispatcher run, so the callback has to fire inside
    // SignIn.
    EXPECT_EQ(result.Outcome, platform::AuthOutcome::Faulted);
    EXPECT_FALSE(result.Errors.empty());

    EXPECT_EQ(Probe().Status, 401);
    // The probe's address is the live server's, so a count of 0 shows that no refresh was tried
    // without a user.
    EXPECT_EQ(server_.Refreshes(), 0);
}

}  // namespace
