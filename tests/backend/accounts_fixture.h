/*
 * Wraps the /auth endpoints in one helper each and turns their answers into a Session that tests
 * can pass on. The request helpers return the raw reply, so a test can check a refusal, while
 * SessionOf checks a successful one and takes the user id and both tokens out of it. CallAs then
 * shows whether an access token still works. A derived fixture repeats the same tests on each
 * storage.
 */
#pragma once

#include <string>

#include "backend_fixture.h"

namespace test {

// A backend driven through its /auth endpoints as the game's sign-in does.
class AccountsTest : public BackendTest {
protected:
    // Has capital letters, so a test that gets this address back unchanged also shows that its
    // case was kept.
    static constexpr const char* EMAIL = "Player.One@Example.com";
    static constexpr const char* PASSWORD = "correct horse 42";

    struct Session {
        std::string UserId;
        std::string Access;
        std::string Refresh;
    };

    Reply SignUp(const std::string& email, const std::string& password,
                 const httplib::Headers& headers = {}) {
        return PostWith("/auth/signUp", nlohmann::json{{"email", email}, {"password", password}}.dump(),
                        headers);
    }
    Reply SignIn(const std::string& email, const std::string& password,
                 const httplib::Headers& headers = {}) {
        return PostWith("/auth/signIn", nlohmann::json{{"email", email}, {"password", password}}.dump(),
                        headers);
    }
    Reply Refresh(const std::string& refreshToken) {
        return Post("/auth/refresh", nlohmann::json{{"refreshToken", refreshToken}}.dump());
    }
    Reply SignOut(const std::string& refreshToken) {
        return Post("/auth/signOut", nlohmann::json{{"refreshToken", refreshToken}}.dump());
    }
    Reply SendReset(const std::string& email) {
        return Post("/auth/sendPasswordReset", nlohmann::json{{"email", email}}.dump());
    }
    Reply ResetPassword(const std::string& token, const std::string& password) {
        return Post("/auth/resetPassword",
                    nlohmann::json{{"token", token}, {"newPassword", password}}.dump());
    }

    // The session of a 200 answer, checked against the contract's shape.
    Session SessionOf(const Reply& reply) {
        // Expectations rather than assertions, because a fatal assertion cannot be used in a
        // function that returns a value. After a failure the caller goes on with empty fields.
        EXPECT_EQ(reply.Status, 200) << reply.Text;
        const nlohmann::json& body = reply.Body;
        if (!body.is_object()) return {};
        for (const char* token : {"accessToken", "refreshToken"}) {
            // The order matters: the type is checked before the value is converted to a string for
            // IsHex64.
            EXPECT_TRUE(body.contains(token) && body[token].is_string() && IsHex64(body[token]))
                << reply.Text;
        }
        // An access token may live from 1 to 900 seconds; the refresh token must report exactly 30
        // days, 2592000 seconds.
        EXPECT_GT(body.value("expiresIn", 0), 0);
        EXPECT_LE(body.value("expiresIn", 0), 900);
        EXPECT_EQ(body.value("refreshExpiresIn", 0), 30 * 24 * 3600);
        return {body.value("userId", ""), body.value("accessToken", ""), body.value("refreshToken", "")};
    }

    Session SignedUp(const std::string& email = EMAIL, const std::string& password = PASSWORD) {
        return SessionOf(SignUp(email, password));
    }

    // What a callable function answers the session's access token, as `userId`.
    int CallAs(const std::string& access, const std::string& userId) {
        // The status alone tells the cases apart: 200 for a live token of this user, 401 for an
        // ended or expired one, 403 for another user's.
        return Call("userSetNickname", {{"userId", userId}, {"nickname", "Tester"}}, access).Status;
    }

    static std::string ErrorStatus(const Reply& reply) {
        // Returns the answer's text in place of a status, so a failed comparison prints what the
        // server really sent.
        if (!reply.Body.is_object() || !reply.Body.contains("error"))
            return "(no error record) " + reply.Text;
        return reply.Body["error"].value("status", "");
    }

    static bool IsHex64(const std::string& text) {
        // Accepts lower-case digits only; an upper-case token of the right length fails.
        return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
    }
};

// The same, run once on each storage.
class AccountsOnEachStorage : public AccountsTest, public ::testing::WithParamInterface<StorageKind> {
protected:
    StorageKind Kind() const override { return GetParam(); }
};

}  // namespace test
