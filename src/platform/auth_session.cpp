#include "platform/auth_session.h"

#include <utility>

namespace platform {

AuthSession& AuthSession::Instance() {
    static AuthSession session;
    return session;
}

void AuthSession::Reset() {
    AuthSession& session = Instance();
    session.StateChanged.Clear();
    std::lock_guard lock(session.mutex_);
    session.user_.reset();
}

std::optional<AuthUser> AuthSession::CurrentUser() const {
    std::lock_guard lock(mutex_);
    return user_;
}

void AuthSession::SignIn(AuthUser user) {
    {
        std::lock_guard lock(mutex_);
        user_ = std::move(user);
    }
    StateChanged.Raise();
}

void AuthSession::SignOut() {
    {
        std::lock_guard lock(mutex_);
        user_.reset();
    }
    StateChanged.Raise();
}

}  // namespace platform
