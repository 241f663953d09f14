#pragma once

#include <httplib.h>

#include "backend/backend_services.h"

namespace backend {

// E-mail and password accounts and their sessions, for the game's sign-in:
//   POST /auth/signUp             {email, password}        a new account and its session
//   POST /auth/signIn             {email, password}        a new session
//   POST /auth/refresh            {refreshToken}           the session handed on; the token is spent
//   POST /auth/signOut            {refreshToken}           the session revoked
//   GET  /auth/user               Bearer access token      {userId, email}
//   POST /auth/sendPasswordReset  {email}                  a message with a reset code to the outbox
//   POST /auth/resetPassword      {token, newPassword}     the password changed, every session revoked
//   GET  /auth/reset                                       a page to enter the code and a new password
// Refusals are {"error": {"status", "message"}}, the message one a player can read. No answer tells
// whether an address has an account, except a sign-up's for an address that has one.
void AddAuthEndpoints(httplib::Server& server, BackendServices& services);

bool IsAuthPath(const std::string& path);

}  // namespace backend
