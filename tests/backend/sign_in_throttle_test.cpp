// Guessing at passwords: failures make the next try wait longer and longer, per account and per client
// address, counted in the storage that every backend process shares; an unknown address answers as a
// wrong password does; a forwarded address counts only when a trusted proxy forwards it.
#include <algorithm>
#include <thread>

#include "accounts_fixture.h"
#include "backend/throttle.h"

namespace {

TEST(ThrottlePolicy, FreeAttemptsThenDoublingDelaysUpToTheCap) {
    const backend::ThrottlePolicy policy{3, 1, 60};
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {3, 0}, {4, 1}, {5, 2}, {6, 4}, {9, 32}, {10, 60}, {1000, 60}, {INT32_MAX, 60},
    };
    for (const auto& [failures, delay] : cases)
        EXPECT_EQ(backend::Throttle::DelayAfter(failures, policy), delay) << failures << " failures";
}

class SignInThrottleTest : public test::AccountsOnEachStorage {
protected:
    void ExpectWait(const test::Reply& reply, std::int64_t seconds) {
        EXPECT_EQ(reply.Status, 429) << reply.Text;
        EXPECT_EQ(ErrorStatus(reply), "RESOURCE_EXHAUSTED");
        EXPECT_EQ(reply.Body["error"].value("retryAfterSeconds", -1), seconds) << reply.Text;
        const auto retryAfter = reply.Headers.find("Retry-After");
        ASSERT_NE(retryAfter, reply.Headers.end());
        EXPECT_EQ(retryAfter->second, std::to_string(seconds));
    }
    void ExpectWrong(const test::Reply& reply) {
        EXPECT_EQ(reply.Status, 400) << reply.Text;
        EXPECT_EQ(ErrorStatus(reply), "INVALID_LOGIN_CREDENTIALS");
    }
};

TEST_P(SignInThrottleTest, WrongPasswordsMakeTheAccountWaitLongerEachTimeThenAreForgotten) {
    SignedUp();
    const int free = backend::AuthLimits{}.SignInPerAccount.FreeAttempts;
    for (int i = 0; i < free; ++i) ExpectWrong(SignIn(EMAIL, "wrong password"));
    ExpectWrong(SignIn(EMAIL, "wrong password"));  // the first beyond the free ones: 1 s to wait
    ExpectWait(SignIn(EMAIL, PASSWORD), 1);
    // The account's wait, whatever the case of the address.
    ExpectWait(SignIn("player.one@example.com", PASSWORD), 1);
    Advance(1);
    ExpectWrong(SignIn(EMAIL, "wrong password"));
    ExpectWait(SignIn(EMAIL, PASSWORD), 2);
    Advance(1);
    ExpectWait(SignIn(EMAIL, PASSWORD), 1);
    Advance(1);
    EXPECT_EQ(SignIn(EMAIL, PASSWORD).Status, 200) << "the owner gets in once the wait is over";

    // A success clears the account's count; after a quiet period a count is forgotten as well.
    for (int i = 0; i <= free; ++i) ExpectWrong(SignIn(EMAIL, "wrong password"));
    Advance(backend::AuthLimits{}.QuietSeconds);
    for (int i = 0; i < free; ++i) ExpectWrong(SignIn(EMAIL, "wrong password"));
    EXPECT_EQ(SignIn(EMAIL, PASSWORD).Status, 200);
}

// Guesses sent all at once, as a script would: each is counted before it is tried, so no more of them
// get a verdict than one after the other would.
TEST_P(SignInThrottleTest, ABurstOfGuessesAtOnceGetsNoMoreTriesThanGuessesInTurn) {
    SignedUp();
    const int free = backend::AuthLimits{}.SignInPerAccount.FreeAttempts;
    constexpr int BURST = 16;
    std::vector<int> statuses(BURST, 0);
    std::vector<std::thread> guesses;
    for (int i = 0; i < BURST; ++i)
        guesses.emplace_back(
            [&, i] { statuses[i] = SignIn(EMAIL, "wrong password " + std::to_string(i)).Status; });
    for (std::thread& guess : guesses) guess.join();
    // The free ones and the one that brings the first wait.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 400), free + 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 429), BURST - free - 1);
}

TEST_P(SignInThrottleTest, AnUnknownAddressAnswersExactlyAsAWrongPasswordAndWaitsTheSame) {
    SignedUp();
    const test::Reply wrong = SignIn(EMAIL, "wrong password");
    const test::Reply unknown = SignIn("nobody@example.com", "wrong password");
    ExpectWrong(unknown);
    EXPECT_EQ(unknown.Text, wrong.Text);
    EXPECT_EQ(unknown.Body["error"]["message"], "The e-mail address or the password is wrong.");

    const int free = backend::AuthLimits{}.SignInPerAccount.FreeAttempts;
    for (int i = 1; i <= free; ++i) ExpectWrong(SignIn("nobody@example.com", "wrong password"));
    ExpectWait(SignIn("nobody@example.com", "wrong password"), 1);
}

TEST_P(SignInThrottleTest, EachClientAddressHasItsOwnCountButOnlyATrustedProxyNamesIt) {
    backend::ServerOptions options = DefaultOptions();
    options.Limits.SignInPerAddress = {2, 1, 300};
    Start(options);
    auto from = [](const std::string& address) { return httplib::Headers{{"X-Forwarded-For", address}}; };
    // Every try at another account, so only the address's count grows.
    int tries = 0;
    auto guess = [&](const httplib::Headers& headers) {
        return SignIn("guess" + std::to_string(++tries) + "@example.com", "wrong password", headers);
    };

    // No proxy is trusted: whatever the header says, all of it comes from 127.0.0.1.
    ExpectWrong(guess(from("203.0.113.1")));
    ExpectWrong(guess(from("203.0.113.2")));
    ExpectWrong(guess(from("203.0.113.3")));
    ExpectWait(guess(from("203.0.113.4")), 1);

    options.TrustedProxies = {"127.0.0.1"};
    Start(options);
    Advance(backend::AuthLimits{}.QuietSeconds);
    for (int i = 0; i < 3; ++i) ExpectWrong(guess(from("198.51.100.7, 203.0.113.9")));
    // The entry the proxy added, the last one, counts; another client behind it has its own count.
    ExpectWait(guess(from("203.0.113.9")), 1);
    ExpectWrong(guess(from("198.51.100.7")));
    ExpectWrong(guess(from("2001:db8::1")));
    ExpectWrong(guess(from("not an address")));  // the proxy's own address, 127.0.0.1, then
}

TEST_P(SignInThrottleTest, SignUpsFromOneAddressAreLimitedToo) {
    backend::ServerOptions options = DefaultOptions();
    options.Limits.SignUpPerAddress = {2, 1, 300};
    Start(options);
    EXPECT_EQ(SignUp("first@example.com", PASSWORD).Status, 200);
    EXPECT_EQ(SignUp("first@example.com", PASSWORD).Status, 409);
    EXPECT_EQ(SignUp("second@example.com", PASSWORD).Status, 200);
    ExpectWait(SignUp("third@example.com", PASSWORD), 1);
}

BACKEND_ON_EVERY_STORAGE(SignInThrottleTest);

}  // namespace
