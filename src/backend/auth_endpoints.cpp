/*
 * Serves the account endpoints under /auth/: sign-up, sign-in, token refresh, sign-out, the user
 * look-up and the password reset by mail. AddAuthEndpoints wraps the handlers so that a thrown
 * FunctionFailure or Throttled becomes an error response. Handlers that hash a password or send
 * mail take their throttle attempts before doing that work. The store is handed hashes of refresh
 * and reset tokens, while the plain text goes only to the client or into the mail.
 */
#include "backend/auth_endpoints.h"

#include <algorithm>

#include "backend/account_rules.h"
#include "backend/client_address.h"
#include "backend/function_failure.h"
#include "backend/functions_endpoint.h"
#include "backend/outbox.h"
#include "backend/payload_fields.h"
#include "backend/secure_token.h"

namespace backend {
namespace {

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";
// 1800 seconds. ResetMessage promises the same 30 minutes in words, so the two have to change
// together.
constexpr std::int64_t RESET_TOKEN_SECONDS = 30 * 60;
// ResetPassword passes the token through IsTokenText, so a different length must still satisfy
// that check.
constexpr std::size_t RESET_TOKEN_BYTES = 32;

const char* const BAD_EMAIL = "The e-mail address is not valid.";
// Repeats MIN_PASSWORD_BYTES and MAX_PASSWORD_BYTES, as does the form in RESET_PAGE; a new limit
// has to reach all of them.
const char* const BAD_PASSWORD = "The password must be 6 to 128 characters long.";
const char* const WRONG_CREDENTIALS = "The e-mail address or the password is wrong.";
// One text for refused session tokens, so the client is not told whether a token was malformed,
// unknown or already used.
const char* const SESSION_ENDED = "The session has ended. Please sign in again.";
const char* const BAD_RESET = "The reset link is not valid or has expired.";

// A refusal that asks the client to wait.
struct Throttled {
    // Above zero, since Take throws only when there is a wait. AddAuthEndpoints turns it into a
    // 429.
    std::int64_t Seconds;
};

void Answer(httplib::Response& response, const nlohmann::ordered_json& body) {
    response.status = 200;
    response.set_content(body.dump(), JSON_TYPE);
}

nlohmann::json Body(const httplib::Request& request) {
    // With exceptions off, broken JSON yields a discarded value. That is no object either, so the
    // one test below refuses bad syntax, arrays and bare values alike.
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object()) throw FunctionFailure::InvalidArgument("The request is not valid.");
    return body;
}

// Throttle keys carry no address or e-mail address in the clear.
std::string ThrottleKey(const char* kind, const std::string& value) {
    // The kind is hashed along with the value, so one address has separate counters for sign-up
    // and sign-in. Code that clears a counter must repeat the exact kind, as ResetPassword does
    // with "sign-in account".
    return Sha256Hex(std::string(kind) + "\n" + value);
}

// One object serves all requests, and cpp-httplib runs handlers on several threads. It therefore
// holds nothing but the services; a field added for one request would be shared with the others.
class AuthEndpoints {
public:
    explicit AuthEndpoints(BackendServices& services) : s_(services) {}

    void SignUp(const httplib::Request& request, httplib::Response& response) {
        const nlohmann::json body = Body(request);
        const std::string email = RequireString(body, "email");
        const std::string password = RequireString(body, "password");
        if (!IsValidEmail(email)) throw FunctionFailure::InvalidArgument(BAD_EMAIL);
        if (!IsValidPassword(password)) throw FunctionFailure::InvalidArgument(BAD_PASSWORD);
        const std::int64_t now = s_.Now();
        const std::string addressKey = ThrottleKey("sign-up address", Client(request));
        // Taken after the input checks, so a typing error costs no attempt, and before the hash,
        // the expensive step. It is not given back, so successful sign-ups count against the
        // address too.
        Take({{addressKey, s_.Limits.SignUpPerAddress}}, now);

        const std::string hash = s_.Hasher.Hash(password);
        // The address goes in twice: as typed, for display and mail, and as the lower-case key
        // that tells accounts apart. An empty result means the key is taken, so no separate
        // look-up comes first.
        const std::optional<std::string> account = s_.Store.CreateEmailAccount(email, EmailKey(email), hash);
        if (!account)
            throw FunctionFailure(409, "ALREADY_EXISTS",
                                  "An account with this e-mail address already exists.");
        s_.Log.Info("signed_up", {{"account", *account}});
        AnswerSession(response, *account, email, now);
    }

    void SignIn(const httplib::Request& request, httplib::Response& response) {
        const nlohmann::json body = Body(request);
        const std::string email = RequireString(body, "email");
        const std::string password = RequireString(body, "password");
        // No account has such an address or password; nothing is worth hashing.
        if (!IsValidEmail(email) || password.size() > MAX_PASSWORD_BYTES) throw WrongCredentials();
        const std::int64_t now = s_.Now();
        const std::string key = EmailKey(email);
        const std::string accountKey = ThrottleKey("sign-in account", key);
        const std::string addressKey = ThrottleKey("sign-in address", Client(request));
        // Both must be granted. If the address passes but the account has to wait, Take gives the
        // address attempt back before refusing.
        Take({{addressKey, s_.Limits.SignInPerAddress}, {accountKey, s_.Limits.SignInPerAccount}}, now);

        // An unknown address costs one hash too, so the time of the answer tells nothing.
        const std::optional<EmailAccount> account = s_.Store.FindEmailAccount(key);
        const bool right =
            account ? s_.Hasher.Verify(account->PasswordHash, password) : s_.Hasher.VerifyNothing(password);
        if (!right) {
            // Whether the account exists goes to the log only; the client gets the same refusal in
            // both cases.
            s_.Log.Info("sign_in_refused", {{"known", account.has_value()}});
            throw WrongCredentials();
        }
        // Success wipes the account's earlier failures, but the address gets back just this one
        // attempt, so its failures against other accounts still count.
        s_.Throttles.Clear(accountKey);
        s_.Throttles.Return(addressKey);
        s_.Log.Info("signed_in", {{"account", account->Id}});
        AnswerSession(response, account->Id, account->Email, now);
    }

    void Refresh(const httplib::Request& request, httplib::Response& response) {
        const nlohmann::json body = Body(request);
        const std::string token = RequireString(body, "refreshToken");
        if (!IsTokenText(token)) throw FunctionFailure::Unauthenticated(SESSION_ENDED);
        const std::int64_t now = s_.Now();
        // Made before the store is asked, because the rotation takes the old token's hash and the
        // new hashes in a single call. If it is refused, the new tokens are simply dropped.
        SessionTokens next = MakeSessionTokens(now);
        const Rotation rotation = s_.Store.RotateRefreshToken(Sha256Hex(token), next.Hashes, now);
        if (rotation.Outcome == RefreshOutcome::Reused) {
            // Someone holds a copy of the token: the player's or the thief's, the session ends for both.
            s_.Log.Warning("refresh_token_reused", {{"account", rotation.AccountId}});
            throw FunctionFailure::Unauthenticated(SESSION_ENDED);
        }
        if (rotation.Outcome != RefreshOutcome::Rotated)
            throw FunctionFailure::Unauthenticated(SESSION_ENDED);
        const std::optional<EmailAccount> account = s_.Store.FindEmailAccountById(rotation.AccountId);
        // An account without e-mail credentials is answered with an empty address, as in User.
        Answer(response, SessionAnswer(rotation.AccountId, account ? account->Email : "", next, now));
    }

    void SignOut(const httplib::Request& request, httplib::Response& response) {
        const nlohmann::json body = Body(request);
        const std::string token = RequireString(body, "refreshToken");
        // A malformed token is skipped, and the store's result is not looked at. The client gets
        // the same empty object either way, so signing out a second time is no error.
        if (IsTokenText(token)) s_.Store.RevokeSessionOfRefresh(Sha256Hex(token));
        Answer(response, nlohmann::ordered_json::object());
    }

    void User(const httplib::Request& request, httplib::Response& response) {
        const std::optional<std::string> account =
            AccountOfAccessToken(s_.Store, BearerToken(request), s_.Now());
        if (!account) throw FunctionFailure::Unauthenticated(SESSION_ENDED);
        const std::optional<EmailAccount> credentials = s_.Store.FindEmailAccountById(*account);
        nlohmann::ordered_json answer;
        answer["userId"] = *account;
        answer["email"] = credentials ? credentials->Email : "";
        Answer(response, answer);
    }

    void SendPasswordReset(const httplib::Request& request, httplib::Response& response) {
        const nlohmann::json body = Body(request);
        const std::string email = RequireString(body, "email");
        if (!IsValidEmail(email)) throw FunctionFailure::InvalidArgument(BAD_EMAIL);
        // Checked before the throttles, so a server without an outbox uses up no attempts and
        // refuses known and unknown addresses alike.
        if (s_.OutboxDir.empty())
            throw FunctionFailure(503, "UNAVAILABLE", "Password resets are not available.");
        const std::int64_t now = s_.Now();
        const std::string key = EmailKey(email);
        const std::string accountKey = ThrottleKey("reset mail account", key);
        const std::string addressKey = ThrottleKey("reset mail address", Client(request));
        // Taken before the account is looked up, so unknown addresses run into the same waits as
        // known ones.
        Take({{addressKey, s_.Limits.ResetMailPerAddress}, {accountKey, s_.Limits.ResetMailPerAccount}}, now);

        if (const std::optional<EmailAccount> account = s_.Store.FindEmailAccount(key)) {
            const std::string token = RandomHex(RESET_TOKEN_BYTES);
            // The store gets only the hash and the expiry: a request at second 1000 gives a token
            // good until 2800. The plain token exists only in the message sent next.
            s_.Store.AddResetToken(account->Id, Sha256Hex(token), now + RESET_TOKEN_SECONDS, now);
            std::string why;
            if (Outbox(s_.OutboxDir)
                    .Send(account->Email, "Reset your password", ResetMessage(token), now, why))
                s_.Log.Info("password_reset_sent", {{"account", account->Id}});
            else
                // The answer stays the same: a failure here must not tell that the address has an account.
                s_.Log.Error("password_reset_not_sent", {{"account", account->Id}, {"reason", why}});
        }
        // Also the answer for an address without an account, so it does not reveal who is
        // registered.
        nlohmann::ordered_json answer;
        answer["sent"] = true;
        Answer(response, answer);
    }

    void ResetPassword(const httplib::Request& request, httplib::Response& response) {
        const nlohmann::json body = Body(request);
        const std::string token = RequireString(body, "token");
        const std::string password = RequireString(body, "newPassword");
        const std::int64_t now = s_.Now();
        const std::string addressKey = ThrottleKey("reset use address", Client(request));
        // Taken before the token is examined, so each wrong or malformed token costs an attempt. A
        // rejected password and a successful reset give it back.
        Take({{addressKey, s_.Limits.ResetUsePerAddress}}, now);
        if (!IsTokenText(token)) throw FunctionFailure::InvalidArgument(BAD_RESET);
        // Checked before the token is spent, so a password too short does not waste the link.
        if (!IsValidPassword(password)) {
            s_.Throttles.Return(addressKey);
            throw FunctionFailure::InvalidArgument(BAD_PASSWORD);
        }
        // Hashed before the token is known to be good, because UseResetToken takes the token and
        // the new hash together.
        const std::string hash = s_.Hasher.Hash(password);
        const std::optional<std::string> account = s_.Store.UseResetToken(Sha256Hex(token), hash, now);
        if (!account) throw FunctionFailure::InvalidArgument(BAD_RESET);
        s_.Throttles.Return(addressKey);
        // The owner proved the address: the waits others caused by guessing at it end.
        if (const std::optional<EmailAccount> credentials = s_.Store.FindEmailAccountById(*account))
            s_.Throttles.Clear(ThrottleKey("sign-in account", EmailKey(credentials->Email)));
        s_.Log.Info("password_reset", {{"account", *account}});
        Answer(response, nlohmann::ordered_json::object());
    }

    // Static because the page needs no services. Its body stands below the class, after the
    // RESET_PAGE text it sends.
    static void ResetPage(const httplib::Request&, httplib::Response& response);

private:
    std::string Client(const httplib::Request& request) const {
        // The per-address throttles all rest on this value, so TrustedProxies has to describe the
        // proxies really in front of the server.
        return ClientAddress(request, s_.TrustedProxies);
    }

    // Takes an attempt under each key in turn; when one must wait, gives back those already taken and
    // refuses with its wait.
    void Take(std::initializer_list<std::pair<std::string, ThrottlePolicy>> keys, std::int64_t now) {
        // Points at the keys in the caller's list, which lives until this call ends, so none needs
        // copying.
        std::vector<const std::string*> taken;
        for (const auto& [key, policy] : keys) {
            const std::int64_t wait = s_.Throttles.Take(key, policy, now);
            // A wait of zero means the attempt was granted and must be remembered for a possible
            // return.
            if (wait > 0) {
                for (const std::string* given : taken) s_.Throttles.Return(*given);
                throw Throttled{wait};
            }
            taken.push_back(&key);
        }
    }

    static FunctionFailure WrongCredentials() {
        return {400, "INVALID_LOGIN_CREDENTIALS", WRONG_CREDENTIALS};
    }

    static std::string BearerToken(const httplib::Request& request) {
        const std::string header = request.get_header_value("Authorization");
        constexpr std::string_view PREFIX = "Bearer ";
        // The scheme must match exactly, including case, and something must follow it: "Bearer "
        // alone is 7 characters long and gives an empty token.
        if (header.size() <= PREFIX.size() || header.compare(0, PREFIX.size(), PREFIX) != 0) return {};
        return header.substr(PREFIX.size());
    }

    nlohmann::ordered_json SessionAnswer(const std::string& accountId, const std::string& email,
                                         const SessionTokens& tokens, std::int64_t now) const {
        nlohmann::ordered_json answer;
        answer["userId"] = accountId;
        answer["email"] = email;
        answer["accessToken"] = tokens.AccessToken;
        // Lifetimes are sent as seconds from now, so the client's clock need not agree with the
        // server's. The caller has to pass the same moment it gave MakeSessionTokens.
        answer["expiresIn"] = tokens.Hashes.AccessExpiresAt - now;
        answer["refreshToken"] = tokens.RefreshToken;
        answer["refreshExpiresIn"] = tokens.Hashes.RefreshExpiresAt - now;
        return answer;
    }

    void AnswerSession(httplib::Response& response, const std::string& accountId, const std::string& email,
                       std::int64_t now) {
        const SessionTokens tokens = MakeSessionTokens(now);
        // Stored before the answer is written, so a failing store sends out no tokens.
        s_.Store.AddSession(accountId, tokens.Hashes, now);
        Answer(response, SessionAnswer(accountId, email, tokens, now));
    }

    std::string ResetMessage(const std::string& token) const {
        // The path begins with a slash, so PublicUrl must not end with one.
        const std::string page = s_.PublicUrl + "/auth/reset";
        // The code rides in the fragment, which browsers never send, so it reaches no server's log.
        return "Someone, hopefully you, asked to reset the password of the game account of this address.\r\n"
               "\r\n"
               "To choose a new password, open this page:\r\n" +
               page + "#token=" + token +
               "\r\n"
               "\r\n"
               "or open " +
               page + " and enter this code:\r\n" + token +
               "\r\n"
               "\r\n"
               "The code works once, for 30 minutes. If you did not ask for it, ignore this message: your "
               "password stays as it is.\r\n";
    }

    BackendServices& s_;
};

// The script moves the token from the link's fragment into the form and then removes it from the
// address bar. It sends JSON because Body accepts nothing else, and its relative "resetPassword"
// resolves to /auth/resetPassword from /auth/reset. On refusal it shows error.message, so error
// bodies must keep that field.
constexpr const char* RESET_PAGE = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Reset your password</title>
<style>
body { font-family: sans-serif; max-width: 28em; margin: 2em auto; padding: 0 1em; }
label, input, button { display: block; width: 100%; margin: 0.4em 0; box-sizing: border-box; }
</style>
</head>
<body>
<h1>Reset your password</h1>
<form id="reset" method="post" action="resetPassword">
<label>Code from the message <input name="token" required autocomplete="off" spellcheck="false"></label>
<label>New password (6 to 128 characters)
<input name="newPassword" type="password" minlength="6" maxlength="128" required autocomplete="new-password"></label>
<button type="submit">Set the new password</button>
</form>
<p id="result" role="status"></p>
<script>
const form = document.getElementById('reset');
const fromLink = new URLSearchParams(location.hash.slice(1)).get('token');
if (fromLink) {
  form.token.value = fromLink;
  history.replaceState(null, '', location.pathname);
}
form.addEventListener('submit', async (event) => {
  event.preventDefault();
  const result = document.getElementById('result');
  try {
    const answer = await fetch('resetPassword', {
      method: 'POST',
      headers: {'Content-Type': 'application/json'},
      body: JSON.stringify({token: form.token.value.trim(), newPassword: form.newPassword.value})
    });
    const body = await answer.json();
    result.textContent = answer.ok ? 'Your password has been changed. Sign in with it in the game.'
                                   : body.error.message;
  } catch (error) {
    result.textContent = 'The server could not be reached. Try again.';
  }
});
</script>
</body>
</html>
)html";

void AuthEndpoints::ResetPage(const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    // Keeps the page out of caches; the next header keeps its address from being passed on to
    // other sites.
    response.set_header("Cache-Control", "no-store");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_header("X-Content-Type-Options", "nosniff");
    // Everything is blocked except what the page uses: its inline script and style, and requests
    // to its own server. An image or external file added to the page would not load until it is
    // listed here.
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                        "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    response.set_content(RESET_PAGE, "text/html; charset=utf-8");
}

}  // namespace

bool IsAuthPath(const std::string& path) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: "/auth/signIn" passes, "/auth" does not.
    return path.rfind("/auth/", 0) == 0;
}

void AddAuthEndpoints(httplib::Server& server, BackendServices& services) {
    // Each route's handler holds a copy of this pointer, so the object lives as long as the routes
    // do. The services are held by reference and must outlive the server's use of them.
    auto endpoints = std::make_shared<AuthEndpoints>(services);
    using Handler = void (AuthEndpoints::*)(const httplib::Request&, httplib::Response&);
    // Wraps a member function with the error handling shared by the routes. The name is used for
    // logging only and is kept as a pointer, so it has to be a string literal or live as long.
    auto bind = [endpoints, &services](const char* name, Handler handler) {
        return [endpoints, &services, name, handler](const httplib::Request& request,
                                                     httplib::Response& response) {
            try {
                ((*endpoints).*handler)(request, response);
            } catch (const FunctionFailure& failure) {
                // Records the endpoint and the status, not the message or anything the player
                // sent.
                services.Log.Info("auth_refused", {{"endpoint", name}, {"status", failure.Status}});
                FunctionsEndpoint::Refuse(response, failure.HttpStatus, failure.Status, failure.what());
            } catch (const Throttled& throttled) {
                services.Log.Info("auth_throttled", {{"endpoint", name}, {"retryAfter", throttled.Seconds}});
                nlohmann::ordered_json body;
                body["error"]["status"] = "RESOURCE_EXHAUSTED";
                body["error"]["message"] =
                    "Too many attempts. Try again in " + std::to_string(throttled.Seconds) + " seconds.";
                // The wait is given in three places: in the message for people, in this field for
                // the game and in the standard Retry-After header. A wait of 42 reads 42 in each.
                body["error"]["retryAfterSeconds"] = throttled.Seconds;
                response.status = 429;
                response.set_header("Retry-After", std::to_string(throttled.Seconds));
                response.set_content(body.dump(), JSON_TYPE);
            }
        };
    };
    server.Post("/auth/signUp", bind("signUp", &AuthEndpoints::SignUp));
    server.Post("/auth/signIn", bind("signIn", &AuthEndpoints::SignIn));
    server.Post("/auth/refresh", bind("refresh", &AuthEndpoints::Refresh));
    server.Post("/auth/signOut", bind("signOut", &AuthEndpoints::SignOut));
    server.Get("/auth/user", bind("user", &AuthEndpoints::User));
    server.Post("/auth/sendPasswordReset", bind("sendPasswordReset", &AuthEndpoints::SendPasswordReset));
    server.Post("/auth/resetPassword", bind("resetPassword", &AuthEndpoints::ResetPassword));
    // Registered without bind, since the page takes no input and throws neither of the two
    // refusals.
    server.Get("/auth/reset", AuthEndpoints::ResetPage);
}

}  // namespace backend
