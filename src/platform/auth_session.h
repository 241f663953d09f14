#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "platform/http_client.h"

namespace engine {
class MainThreadDispatcher;
}

namespace platform {

// The account signed in to the game's backend.
struct AuthUser {
    std::string AccountId;
    std::string Email;

    bool operator==(const AuthUser&) const = default;
};

// A session's credentials. They are never logged; only the refresh token is kept on disk.
struct AuthTokens {
    std::string Access;
    std::int64_t AccessExpiresAt = 0;  // Unix seconds; 0 once it has to be refreshed before use
    std::string Refresh;
};

// How a request of the authentication service ended.
enum class AuthOutcome { Cancelled, Faulted, Succeeded };

struct AuthResult {
    AuthOutcome Outcome = AuthOutcome::Faulted;
    // With Faulted: one or more messages for the player, the last the most telling.
    std::vector<std::string> Errors;

    bool Succeeded() const { return Outcome == AuthOutcome::Succeeded; }
};

// The authentication service: e-mail and password accounts of the game's backend (POST <base>auth/...),
// the session they give and the access token every callable function carries.
//
// Requests complete once, on the HTTP worker thread (at once on the caller's thread when nothing can be
// sent: no backend, shut down). On success the current user is set before the completion runs; the
// state-change notice follows on the main thread through the dispatcher. A session survives restarts
// through its refresh token, kept in the session file readable by its owner only; the password is never
// kept anywhere.
class AuthSession {
public:
    using Completion = std::function<void(AuthResult)>;
    // Access tokens are refreshed this long before they run out, so none expires on its way.
    static constexpr std::int64_t REFRESH_MARGIN_SECONDS = 30;

    static AuthSession& Instance();
    static void Reset();

    // Where the backend is ("" runs offline: every request faults at once), the client that reaches it,
    // the main thread's dispatcher for the notices, and the file that keeps the session between runs
    // (empty: kept in memory only).
    void Configure(HttpClient* http, engine::MainThreadDispatcher* dispatcher, std::string baseUrl,
                   std::filesystem::path sessionFile);
    // Forgets the client and the dispatcher, before the engine that owns them goes; the user stays.
    void Detach();

    // Raised on the main thread after every change of the current user, and once by Restore.
    engine::Event<> StateChanged;

    std::optional<AuthUser> CurrentUser() const;
    bool HasUser() const { return CurrentUser().has_value(); }

    void SignIn(const std::string& email, const std::string& password, Completion done);
    void CreateUser(const std::string& email, const std::string& password, Completion done);
    // The backend writes the reset message when the address has an account; its answer does not say.
    void SendPasswordResetEmail(const std::string& email, Completion done);
    // Ends the session here at once and asks the backend to revoke its tokens; the session file goes.
    void SignOut();
    // At start: takes up the session of the session file, if there is one, then raises the notice once.
    void Restore();
    // Takes up a session obtained elsewhere (a sign-in of another path, a test's own account); saved
    // and announced like one of this service's own.
    void Adopt(AuthUser user, AuthTokens tokens);

    // Sends `request` (its URL complete) with the session's access token, refreshing it first when it
    // is about to run out, and once more after a 401 followed by one retry. A refresh the backend
    // refuses ends the session; one that does not reach it keeps it. Without a user the request is not
    // sent and `done` gets a 401 reply at once. `done` runs once, on the worker thread. The refresh goes
    // through the same client, to the configured backend.
    void SendAuthorized(HttpClient& http, HttpRequest request, HttpClient::Completion done);

private:
    struct Impl;
    Impl& State() const;
};

}  // namespace platform
