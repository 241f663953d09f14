#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "engine/event.h"

namespace platform {

// The account signed in to the game's backend.
struct AuthUser {
    std::string AccountId;
    std::string Token;  // bearer token of the backend; never logged
    std::string Email;

    bool operator==(const AuthUser&) const = default;
};

// Who is signed in, if anyone. Signing in and out is the accounts screen's business; until it exists the
// start-up wiring (the embedded backend) and tests set the user here. Read from any thread; changed and
// heard on the main thread.
class AuthSession {
public:
    static AuthSession& Instance();
    static void Reset();

    // Raised on the main thread after every sign-in and sign-out.
    engine::Event<> StateChanged;

    std::optional<AuthUser> CurrentUser() const;
    bool HasUser() const { return CurrentUser().has_value(); }
    void SignIn(AuthUser user);
    void SignOut();

private:
    mutable std::mutex mutex_;
    std::optional<AuthUser> user_;
};

}  // namespace platform
