// Accounts and their sessions through /auth, on each storage: sign-up, sign-in, the refresh token that
// rotates and ends its whole session when a spent one comes back, sign-out, and the access token that
// callable functions take.
#include <atomic>
#include <thread>

#include "accounts_fixture.h"
#include "backend/secure_token.h"

namespace {

// Hides the fixture of the same name in namespace test, so the TEST_P cases here run once per
// storage through the instantiation further down.
class AccountsTest : public test::AccountsOnEachStorage {};

TEST_P(AccountsTest, SignUpSignInAndRefreshEachHandOutAWorkingSession) {
    const Session made = SignedUp();
    ASSERT_FALSE(made.UserId.empty());
    const test::Reply user = Get("/auth/user", made.Access);
    ASSERT_EQ(user.Status, 200) << user.Text;
    // The address comes back as it was typed, capitals included.
    EXPECT_EQ(user.Body, (nlohmann::json{{"userId", made.UserId}, {"email", EMAIL}}));
    EXPECT_EQ(CallAs(made.Access, made.UserId), 200);

    const test::Reply in = SignIn(EMAIL, PASSWORD);
    const Session signedIn = SessionOf(in);
    EXPECT_EQ(signedIn.UserId, made.UserId);
    EXPECT_EQ(in.Body["email"], EMAIL);
    EXPECT_NE(signedIn.Access, made.Access);

    const Session refreshed = SessionOf(Refresh(signedIn.Refresh));
    EXPECT_EQ(refreshed.UserId, made.UserId);
    EXPECT_NE(refreshed.Refresh, signedIn.Refresh) << "a refresh hands out a new refresh token";
    EXPECT_EQ(CallAs(refreshed.Access, made.UserId), 200);
    // A refresh replaces the refresh token but does not revoke the access token issued with the
    // old one, so calls already under way keep working.
    EXPECT_EQ(CallAs(signedIn.Access, made.UserId), 200) << "the access token it replaced runs out by itself";
    EXPECT_EQ(CallAs(made.Access, made.UserId), 200) << "another session of the account is untouched";
}

TEST_P(AccountsTest, ASpentRefreshTokenThatComesBackEndsItsWholeSession) {
    const Session first = SignedUp();
    const Session other = SessionOf(SignIn(EMAIL, PASSWORD));
    // Builds a chain of two rotations, first to second to third, inside one session. `other`
    // belongs to the same account but comes from its own sign-in.
    const Session second = SessionOf(Refresh(first.Refresh));
    const Session third = SessionOf(Refresh(second.Refresh));

    // The first token was spent two rotations ago. Presenting it must end everything descended
    // from that sign-up, so the still unused third token fails below, as do the access tokens of
    // the second and third steps although their time is not up.
    const test::Reply reused = Refresh(first.Refresh);
    EXPECT_EQ(reused.Status, 401) << reused.Text;
    EXPECT_EQ(ErrorStatus(reused), "UNAUTHENTICATED");
    EXPECT_EQ(Refresh(third.Refresh).Status, 401) << "the newest refresh token of the session is revoked too";
    EXPECT_EQ(CallAs(third.Access, first.UserId), 401);
    EXPECT_EQ(Get("/auth/user", second.Access).Status, 401);

    // Revocation stops at the session: the separate sign-in keeps both its access and its refresh
    // token.
    EXPECT_EQ(CallAs(other.Access, other.UserId), 200) << "the account's other session goes on";
    EXPECT_EQ(Refresh(other.Refresh).Status, 200);
}

TEST_P(AccountsTest, SignOutEndsTheSessionAndAnswersTheSameForAnUnknownToken) {
    const Session session = SignedUp();
    const test::Reply out = SignOut(session.Refresh);
    EXPECT_EQ(out.Status, 200) << out.Text;
    EXPECT_EQ(out.Body, nlohmann::json::object());
    EXPECT_EQ(Refresh(session.Refresh).Status, 401);
    EXPECT_EQ(CallAs(session.Access, session.UserId), 401);
    EXPECT_EQ(Get("/auth/user", session.Access).Status, 401);

    // Neither a well-formed but unknown token nor a malformed one is told apart from a real one by
    // the status. Only a request without the field is refused, with 400.
    EXPECT_EQ(SignOut(std::string(64, 'a')).Status, 200);
    EXPECT_EQ(SignOut("not a token").Status, 200);
    const test::Reply missing = Post("/auth/signOut", "{}");
    EXPECT_EQ(missing.Status, 400);
    EXPECT_EQ(ErrorStatus(missing), "INVALID_ARGUMENT");
}

TEST_P(AccountsTest, AnAddressIsOneAccountWhateverItsCase) {
    const Session made = SignedUp("Mixed.Case@Example.com");
    // Differs from the first sign-up only in case, and also brings another password, so the 409
    // can come only from the address. The sign-in below uses a third spelling and reaches the same
    // account.
    const test::Reply again = SignUp("mixed.case@EXAMPLE.COM", "another password");
    EXPECT_EQ(again.Status, 409) << again.Text;
    EXPECT_EQ(ErrorStatus(again), "ALREADY_EXISTS");
    EXPECT_EQ(again.Body["error"]["message"], "An account with this e-mail address already exists.");
    EXPECT_EQ(SessionOf(SignIn("MIXED.case@example.com", PASSWORD)).UserId, made.UserId);
}

TEST_P(AccountsTest, AccessTokensWorkForTheirOwnAccountAndFifteenMinutes) {
    const Session mine = SignedUp();
    const Session theirs = SignedUp("someone.else@example.org");
    // The token is valid but belongs to someone else, hence 403 and not the 401 of a dead token.
    const test::Reply foreign =
        Call("userSetNickname", {{"userId", theirs.UserId}, {"nickname", "Impostor"}}, mine.Access);
    EXPECT_EQ(foreign.Status, 403) << foreign.Text;
    EXPECT_EQ(ErrorStatus(foreign), "PERMISSION_DENIED");

    // Tests both sides of the limit: the token works at 899 s and is refused at exactly 900 s.
    Advance(899);
    EXPECT_EQ(CallAs(mine.Access, mine.UserId), 200);
    Advance(1);
    EXPECT_EQ(CallAs(mine.Access, mine.UserId), 401);
    EXPECT_EQ(Get("/auth/user", mine.Access).Status, 401);
    const Session renewed = SessionOf(Refresh(mine.Refresh));
    EXPECT_EQ(CallAs(renewed.Access, mine.UserId), 200) << "the refresh token outlives the access token";

    // Counted from the refresh just above, which handed out this token; at exactly 30 days it is
    // already refused.
    Advance(30 * 24 * 3600);
    EXPECT_EQ(Refresh(renewed.Refresh).Status, 401) << "and ends after 30 days";
    // An empty token makes the helper send no Authorization header at all, while "zz" sends one
    // with a malformed token. Both get 401.
    EXPECT_EQ(Get("/auth/user", "").Status, 401);
    EXPECT_EQ(Get("/auth/user", "zz").Status, 401);
}

// Two processes sharing the storage present one refresh token at the same moment: one of them
// rotates it, the other finds it spent, and the session ends; never two live successors.
TEST_P(AccountsTest, OneRefreshTokenUsedTwiceAtOnceNeverRotatesTwice) {
    // A second storage object opened on the same data stands in for the other process, so the two
    // share nothing in memory that could order their rotations.
    const std::unique_ptr<backend::Storage> other = OpenStorage();
    const std::string account = Storage().CreateAccount();
    for (int round = 0; round < 10; ++round) {
        const backend::SessionTokens tokens = backend::MakeSessionTokens(Now());
        // The storage is given only the hashes, so the rotation below looks the token up by the
        // hash of its text.
        Storage().AddSession(account, tokens.Hashes, Now());
        const std::string hash = backend::Sha256Hex(tokens.RefreshToken);
        std::atomic<int> rotated = 0;
        std::atomic<int> reused = 0;
        std::vector<std::thread> users;
        // Each thread gets its own storage object. The pointer is captured by value because the
        // loop variable changes while the first thread may still be starting.
        for (backend::Storage* storage : {&Storage(), other.get()})
            users.emplace_back([&, storage] {
                const backend::Rotation rotation =
                    storage->RotateRefreshToken(hash, backend::MakeSessionTokens(Now()).Hashes, Now());
                // The comparison adds 0 or 1, and the counter is atomic because both threads add
                // to it.
                rotated += rotation.Outcome == backend::RefreshOutcome::Rotated;
                reused += rotation.Outcome == backend::RefreshOutcome::Reused;
            });
        // Both threads must be done before the counters are read and before the locals they refer
        // to go out of scope.
        for (std::thread& user : users) user.join();
        // Exactly one of each is required, so a round in which both fail fails the test just as
        // one in which both rotate. Ten rounds give the threads several chances to collide.
        EXPECT_EQ(rotated, 1) << "round " << round;
        EXPECT_EQ(reused, 1) << "round " << round;
    }
}

TEST_P(AccountsTest, MalformedRequestsAreRefusedWithAnErrorRecord) {
    // Covers broken JSON, a missing field, a field of the wrong type, a body that is not an object
    // and an empty body. All of them must end in the same 400 record.
    const struct {
        const char* path;
        const char* body;
    } cases[] = {
        {"/auth/signUp", "{"},
        {"/auth/signUp", R"({"email": "a@b.io"})"},
        {"/auth/signUp", R"({"email": 7, "password": "secret1"})"},
        {"/auth/signIn", "[]"},
        {"/auth/refresh", R"({"token": "x"})"},
        {"/auth/sendPasswordReset", ""},
        {"/auth/resetPassword", R"({"token": "x"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.body);
        const test::Reply reply = Post(c.path, c.body);
        EXPECT_EQ(reply.Status, 400) << reply.Text;
        EXPECT_EQ(ErrorStatus(reply), "INVALID_ARGUMENT");
    }
    // An endpoint that does not exist also answers with an error record, but with 404.
    const test::Reply unknown = Post("/auth/deleteAccount", "{}");
    EXPECT_EQ(unknown.Status, 404);
    EXPECT_EQ(ErrorStatus(unknown), "NOT_FOUND");
}

BACKEND_ON_EVERY_STORAGE(AccountsTest);

// What the server takes as an address and a password, whatever the game checked before.
using AccountRulesTest = test::AccountsTest;

TEST_F(AccountRulesTest, SignUpTakesOnlyWellFormedAddressesAndPasswordsOf6To128Bytes) {
    const std::string local64(64, 'a');
    // 64 + 1 + 185 + 4 = 254 characters, the longest an address may be.
    const std::string longest = local64 + "@" + std::string(185, 'b') + ".com";
    ASSERT_EQ(longest.size(), 254u);
    // The cases sit on both sides of each limit: 6 bytes pass and 5 do not, 128 pass and 129 do
    // not. Putting an x before the longest address makes it 255 characters and its local part 65,
    // so it is refused. The accepted addresses all differ, so none is turned down as already
    // taken.
    const struct {
        std::string email;
        std::string password;
        bool taken;
    } cases[] = {
        {"two.letters@example.io", "secret", true},
        {"plus+tag_1%x@sub.example.com", std::string(128, 'p'), true},
        {longest, "secret", true},
        {"x" + longest, "secret", false},
        {"one.letter@example.c", "secret", false},
        {"with space@example.com", "secret", false},
        {"no-at.example.com", "secret", false},
        {"no@dot", "secret", false},
        {"", "secret", false},
        {"five.bytes@example.com", "12345", false},
        {"too.long@example.com", std::string(129, 'p'), false},
    };
    for (const auto& c : cases) {
        // The address is cut to 40 characters to keep the trace readable for the 254-character
        // case.
        SCOPED_TRACE(c.email.substr(0, 40) + " / " + std::to_string(c.password.size()) + " bytes");
        const test::Reply reply = SignUp(c.email, c.password);
        if (c.taken) {
            EXPECT_EQ(reply.Status, 200) << reply.Text;
        } else {
            EXPECT_EQ(reply.Status, 400) << reply.Text;
            EXPECT_EQ(ErrorStatus(reply), "INVALID_ARGUMENT");
        }
    }
}

TEST_F(AccountRulesTest, TheResetPageIsAFormThatPostsTheCodeAndTheNewPassword) {
    httplib::Client client("127.0.0.1", server_->Port());
    const auto page = client.Get("/auth/reset");
    // Stops here when no response came, since the lines below dereference it.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // Compares only the beginning, so a charset after the type is accepted.
    EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/html", 0), 0u);
    EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
    for (const char* part : {"<form", "resetPassword", "name=\"token\"", "name=\"newPassword\""})
        EXPECT_NE(page->body.find(part), std::string::npos) << part;
}

}  // namespace
