/*
 * Keeps the signed-in account with its tokens and sends requests in its name. A sign-in or sign-up
 * answer, the kept session file or adopted tokens fill one shared Impl. Authorized requests take
 * the access token from there, wait for a refresh when it is missing or about to expire, and get
 * at most one retry after a 401. The generation counter tells late answers that their session is
 * over. Configure has to come before Restore and the account requests, because it supplies the
 * client, the base address and the file. The mutex is released before requests are sent,
 * completions called or changes announced.
 */
#include "platform/auth_session.h"

#include <ctime>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/main_thread_dispatcher.h"
#include "platform/outside_file.h"
#include "platform/owner_only_file.h"

namespace platform {
namespace {

constexpr const char* JSON_TYPE = "application/json; charset=UTF-8";
// 16384 bytes, the limit Restore passes when it reads the session file.
constexpr std::size_t MAX_SESSION_FILE_BYTES = 16 * 1024;
constexpr const char* NETWORK_ERROR = "The server could not be reached. Check the connection and try again.";
constexpr const char* OFFLINE_ERROR = "Online services are not available.";
constexpr const char* BROKEN_ANSWER = "The server gave an answer the game cannot read.";

std::int64_t NowSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

AuthResult Outcome(AuthOutcome outcome, std::vector<std::string> errors = {}) {
    return AuthResult{outcome, std::move(errors)};
}

AuthResult Faulted(std::string message) {
    return Outcome(AuthOutcome::Faulted, {std::move(message)});
}

// A missing key and a value that is not a string both give "", so callers need just one check for
// emptiness.
std::string Text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The refusal's message for the player, or a plain one when the answer carries none.
AuthResult RefusalOf(const HttpResponse& response) {
    if (!response.HasReply) return Faulted(NETWORK_ERROR);
    // With exceptions turned off, a body that is not JSON becomes a discarded value, which fails
    // the is_object test and falls through to the plain message.
    const auto body = nlohmann::json::parse(response.Body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        std::string message = Text(body["error"], "message");
        if (!message.empty()) return Faulted(std::move(message));
    }
    // Reached when the body holds no usable message; a bare 503 reads "The server refused the
    // request (HTTP 503).".
    return Faulted("The server refused the request (HTTP " + std::to_string(response.Status) + ").");
}

// Stands in for a backend reply when no request can be made, so callers handle being signed out
// like an ordinary 401.
HttpResponse Unauthorized() {
    HttpResponse response;
    response.HasReply = true;
    response.Status = 401;
    response.Body = R"({"error":{"status":"UNAUTHENTICATED","message":"no account is signed in"}})";
    return response;
}

// Exactly 64 characters from 0-9 and a-f; capital letters are refused.
bool IsToken(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void RemoveFile(const std::filesystem::path& file) {
    if (file.empty()) return;
    // The error code overload does not throw, and its result is dropped: a file that is already
    // gone is as good as removed.
    std::error_code error;
    std::filesystem::remove(file, error);
}

// A session answer of the backend: who signed in and the tokens, the access token's end made absolute.
std::optional<std::pair<AuthUser, AuthTokens>> ReadSessionAnswer(const std::string& text) {
    const auto body = nlohmann::json::parse(text, nullptr, false);
    if (!body.is_object()) return std::nullopt;
    AuthUser user{Text(body, "userId"), Text(body, "email")};
    AuthTokens tokens{Text(body, "accessToken"), 0, Text(body, "refreshToken")};
    const auto expiresIn = body.find("expiresIn");
    // An answer is taken whole or not at all: without an account id, two well-formed tokens and an
    // integer lifetime there is no session. The email may be empty.
    if (user.AccountId.empty() || !IsToken(tokens.Access) || !IsToken(tokens.Refresh) ||
        expiresIn == body.end() || !expiresIn->is_number_integer())
        return std::nullopt;
    // The lifetime is relative to now: 3600 received at clock second 1000 is stored as 4600.
    tokens.AccessExpiresAt = NowSeconds() + expiresIn->get<std::int64_t>();
    return std::make_pair(std::move(user), std::move(tokens));
}

}  // namespace


// All of the service's state and work; one instance, behind one lock. Completions and notices run
// outside the lock.
struct AuthSession::Impl {
    enum class RefreshEnd { Refreshed, Refused, Unreached };
    using RefreshWaiter = std::function<void(RefreshEnd)>;

    explicit Impl(AuthSession* session) : owner(session) {}

    AuthSession* owner;
    mutable std::mutex mutex;
    HttpClient* http = nullptr;
    engine::MainThreadDispatcher* dispatcher = nullptr;
    std::string baseUrl;
    std::filesystem::path sessionFile;
    // Empty while nobody is signed in; this, not the tokens, is what counts as being signed in.
    std::optional<AuthUser> user;
    AuthTokens tokens;
    // Changes whenever the session does, so an answer meant for an ended session changes nothing.
    std::uint64_t generation = 0;
    // True while a refresh request is on its way; callers arriving meanwhile just join
    // refreshWaiters.
    bool refreshing = false;
    std::vector<RefreshWaiter> refreshWaiters;

    // Must be called without the lock, since a listener may ask for CurrentUser, which takes it.
    // With a dispatcher the event is queued for the main thread; without one it is raised at once
    // on the calling thread.
    void Announce(engine::MainThreadDispatcher* to) {
        AuthSession* session = owner;
        if (to) {
            to->Enqueue([session] { session->StateChanged.Raise(); });
        } else {
            session->StateChanged.Raise();
        }
    }

    // Under the lock.
    void Save() const {
        if (sessionFile.empty() || !user || tokens.Refresh.empty()) return;
        // The access token is left out, so a restored session begins with a refresh.
        const nlohmann::json record{
            {"userId", user->AccountId}, {"email", user->Email}, {"refreshToken", tokens.Refresh}};
        std::error_code error;
        // A failure to create the folder is not handled here, because the write that follows then
        // fails and is logged.
        if (sessionFile.has_parent_path()) std::filesystem::create_directories(sessionFile.parent_path(), error);
        std::string why;
        if (!ReplaceOwnerOnlyFile(sessionFile, record.dump(), why))
            engine::Log::Warning("The session could not be kept in {} ({}); it ends with this run",
                                 sessionFile.string(), why);
    }

    // Under the lock: the session ends here; the caller announces it.
    void EndLocked() {
        user.reset();
        tokens = {};
        // Requests sent under the ended session compare this number when their answer arrives.
        ++generation;
        RemoveFile(sessionFile);
    }

    // Replaces the whole session under one lock, so no reader sees the new user with the old
    // tokens. The dispatcher is copied out because the announcement has to wait until the lock is
    // released.
    void TakeUp(AuthUser newUser, AuthTokens newTokens) {
        engine::MainThreadDispatcher* to = nullptr;
        {
            std::lock_guard lock(mutex);
            user = std::move(newUser);
            tokens = std::move(newTokens);
            ++generation;
            Save();
            to = dispatcher;
        }
        Announce(to);
    }

    void Post(HttpClient& client, const std::string& url, const nlohmann::json& body,
              HttpClient::Completion done) {
        HttpRequest request;
        request.Method = "POST";
        request.Url = url;
        request.Headers = {{"Content-Type", JSON_TYPE}};
        request.Body = body.dump();
        client.Send(std::move(request), std::move(done));
    }

    // Sends an account request; `answered` gets the reply unless the service was detached or the
    // session changed meanwhile (then the request counts as cancelled).
    void AccountRequest(const std::string& path, const nlohmann::json& body, Completion done,
                        std::function<AuthResult(const HttpResponse&)> answered) {
        HttpClient* client = nullptr;
        std::string url;
        std::uint64_t sentIn = 0;
        {
            std::lock_guard lock(mutex);
            client = http;
            if (client && !baseUrl.empty()) url = JoinUrl(baseUrl, path);
            // Taken together with the client and the address, so the answer is compared with the
            // session as it was at sending time.
            sentIn = generation;
        }
        // The address stays empty without a client as well as without a base address, so past this
        // point the client pointer is not null.
        if (url.empty()) {
            done(Faulted(OFFLINE_ERROR));
            return;
        }
        Post(*client, url, body,
             [this, sentIn, done = std::move(done), answered = std::move(answered)](HttpResponse response) {
                 bool current = false;
                 {
                     std::lock_guard lock(mutex);
                     // Any sign-in, sign-out, restore or detach since sending makes the numbers
                     // differ.
                     current = generation == sentIn;
                 }
                 // Called after the lock is released, because answered may go on to TakeUp, which
                 // locks the same mutex. A cancelled request never reaches answered.
                 done(current ? answered(response) : Outcome(AuthOutcome::Cancelled));
             });
    }

    void RequestSession(const std::string& path, const std::string& email, const std::string& password,
                        Completion done) {
        AccountRequest(path, {{"email", email}, {"password", password}}, std::move(done),
                       [this](const HttpResponse& response) {
                           // The refusal is read before the body is tried as a session, so the
                           // player gets the backend's own message where it sent one.
                           if (!response.HasReply || response.Status != 200) return RefusalOf(response);
                           auto session = ReadSessionAnswer(response.Body);
                           if (!session) return Faulted(BROKEN_ANSWER);
                           TakeUp(std::move(session->first), std::move(session->second));
                           return Outcome(AuthOutcome::Succeeded);
                       });
    }

    // Gets a fresh access token; every caller waiting meanwhile shares the one refresh.
    void Refresh(HttpClient& client, RefreshWaiter waiter) {
        std::string url;
        std::string refreshToken;
        std::uint64_t sentIn = 0;
        {
            std::lock_guard lock(mutex);
            // The waiter is queued before the flag is checked. If three requests need a token at
            // once, the first sends the refresh, the other two return here, and one answer serves
            // all three.
            refreshWaiters.push_back(std::move(waiter));
            if (refreshing) return;
            if (!baseUrl.empty()) url = JoinUrl(baseUrl, "auth/refresh");
            refreshToken = tokens.Refresh;
            sentIn = generation;
            // Set under the same lock as the check above, so two threads cannot both start a
            // refresh; it stays false when there is nothing to send.
            refreshing = !url.empty() && !refreshToken.empty();
        }
        if (url.empty() || refreshToken.empty()) {
            // Offline there is nobody to ask; without a refresh token the backend has said no already.
            FinishRefresh(url.empty() && !refreshToken.empty() ? RefreshEnd::Unreached : RefreshEnd::Refused,
                          sentIn, std::nullopt);
            return;
        }
        Post(client, url, {{"refreshToken", refreshToken}}, [this, sentIn](HttpResponse response) {
            // No reply, a server error or a 429 says nothing about the token, so the session is
            // kept and a later request can try again.
            if (!response.HasReply || response.Status >= 500 || response.Status == 429) {
                FinishRefresh(RefreshEnd::Unreached, sentIn, std::nullopt);
                return;
            }
            // The remaining statuses are the backend's verdict; one other than 200 counts as a
            // refusal and signs the player out.
            auto session = response.Status == 200 ? ReadSessionAnswer(response.Body) : std::nullopt;
            FinishRefresh(session ? RefreshEnd::Refreshed : RefreshEnd::Refused, sentIn, std::move(session));
        });
    }

    void FinishRefresh(RefreshEnd end, std::uint64_t sentIn,
                       std::optional<std::pair<AuthUser, AuthTokens>> session) {
        std::vector<RefreshWaiter> waiters;
        engine::MainThreadDispatcher* to = nullptr;
        bool ended = false;
        {
            std::lock_guard lock(mutex);
            // The list is taken out under the lock and run after it, since waiters lock the mutex
            // themselves. One that calls Refresh again joins a new, empty list.
            waiters.swap(refreshWaiters);
            refreshing = false;
            if (generation != sentIn) {
                // Signed out or in anew meanwhile: this answer is for a session that is gone.
                end = RefreshEnd::Refused;
            } else if (end == RefreshEnd::Refreshed) {
                // The account stays; only its tokens change, so nobody is told.
                tokens = std::move(session->second);
                // The file must follow the refresh token, or the next start would restore the old
                // one.
                Save();
            } else if (end == RefreshEnd::Refused && user) {
                // The check on the user keeps a refusal from announcing a sign-out when nobody was
                // signed in.
                engine::Log::Warning("The backend ended the session; signed out");
                EndLocked();
                ended = true;
                to = dispatcher;
            }
        }
        // Listeners are notified before the waiting requests are failed; with a dispatcher the
        // event itself runs later.
        if (ended) Announce(to);
        for (auto& waiter : waiters) waiter(end);
    }

    // The access token to send, or empty when it must be refreshed first.
    std::string UsableAccessToken() const {
        // The caller holds the lock. A token whose remaining life is no longer than the margin
        // already counts as expired, so it does not run out on the way to the server.
        if (tokens.Access.empty() || tokens.AccessExpiresAt <= NowSeconds() + REFRESH_MARGIN_SECONDS)
            return {};
        return tokens.Access;
    }

    void SendWith(HttpClient& client, HttpRequest request, const std::string& access, bool mayRefresh,
                  HttpClient::Completion done) {
        // The header goes on a copy. The original stays without one, so a retry does not carry two
        // Authorization headers.
        HttpRequest sent = request;
        sent.Headers.emplace_back("Authorization", "Bearer " + access);
        // The client is captured by reference and has to outlive the answer.
        client.Send(std::move(sent), [this, &client, request = std::move(request), access, mayRefresh,
                                      done = std::move(done)](HttpResponse response) mutable {
            // Anything but a 401 goes to the caller as it came, and so does a 401 on the retry,
            // which is what ends the chain.
            if (!response.HasReply || response.Status != 401 || !mayRefresh) {
                done(std::move(response));
                return;
            }
            std::string current;
            {
                std::lock_guard lock(mutex);
                current = tokens.Access;
            }
            if (!current.empty() && current != access) {
                // Another request refreshed meanwhile: try once with its token.
                SendWith(client, std::move(request), current, false, std::move(done));
                return;
            }
            // The token just refused is still the stored one, or there is none, so a refresh is
            // due. The 401 is passed along as the answer to give if that fails.
            RefreshThenSend(client, std::move(request), std::move(done), std::move(response));
        });
    }

    void RefreshThenSend(HttpClient& client, HttpRequest request, HttpClient::Completion done,
                         std::optional<HttpResponse> refused) {
        // The request and its completion move into the waiter and are held there until the shared
        // refresh ends.
        Refresh(client, [this, &client, request = std::move(request), done = std::move(done),
                 refused = std::move(refused)](RefreshEnd end) mutable {
            std::string access;
            {
                std::lock_guard lock(mutex);
                // Read again after the refresh, because the waiter is told how it ended but not
                // given the new token.
                access = tokens.Access;
            }
            if (end == RefreshEnd::Refreshed && !access.empty()) {
                // Passing false keeps a freshly issued token that is refused from starting another
                // refresh.
                SendWith(client, std::move(request), access, false, std::move(done));
            } else if (end == RefreshEnd::Unreached) {
                HttpResponse failed;
                failed.Error = "the session could not be refreshed";
                // A 401 the backend really sent is preferred; the made-up failure is for a request
                // that never went out because the refresh came first.
                done(refused ? std::move(*refused) : std::move(failed));
            } else {
                done(refused ? std::move(*refused) : Unauthorized());
            }
        });
    }
};

AuthSession& AuthSession::Instance() {
    static AuthSession session;
    return session;
}

AuthSession::Impl& AuthSession::State() const {
    // Built on first use and shared by the whole process, so callbacks that captured it stay valid
    // after Detach.
    static Impl impl(&Instance());
    return impl;
}

void AuthSession::Reset() {
    AuthSession& session = Instance();
    // Listeners go first, so they hear nothing of the reset; nothing is announced here.
    session.StateChanged.Clear();
    Impl& state = session.State();
    std::lock_guard lock(state.mutex);
    state.http = nullptr;
    state.dispatcher = nullptr;
    state.baseUrl.clear();
    state.sessionFile.clear();
    state.user.reset();
    state.tokens = {};
    // Raised rather than set back to 0, so an old answer cannot match a new session by chance.
    ++state.generation;
    state.refreshing = false;
    state.refreshWaiters.clear();
}

// Stores the connections without reading the file; Restore does that. The client and dispatcher
// are kept as plain pointers, so Detach has to be called before either is destroyed.
void AuthSession::Configure(HttpClient* http, engine::MainThreadDispatcher* dispatcher, std::string baseUrl,
                            std::filesystem::path sessionFile) {
    Impl& state = State();
    std::lock_guard lock(state.mutex);
    state.http = http;
    state.dispatcher = dispatcher;
    state.baseUrl = std::move(baseUrl);
    state.sessionFile = std::move(sessionFile);
}

void AuthSession::Detach() {
    Impl& state = State();
    std::lock_guard lock(state.mutex);
    // The user and tokens stay in memory and the file stays on disk, so the player remains signed
    // in while new account requests report being offline.
    state.http = nullptr;
    state.dispatcher = nullptr;
    // Answers still on their way are cancelled; a refresh in flight ends with the client's shutdown.
    ++state.generation;
}

std::optional<AuthUser> AuthSession::CurrentUser() const {
    Impl& state = State();
    std::lock_guard lock(state.mutex);
    // Returned by value, so the caller holds its own copy after the lock is gone.
    return state.user;
}

void AuthSession::SignIn(const std::string& email, const std::string& password, Completion done) {
    State().RequestSession("auth/signIn", email, password, std::move(done));
}

void AuthSession::CreateUser(const std::string& email, const std::string& password, Completion done) {
    State().RequestSession("auth/signUp", email, password, std::move(done));
}

void AuthSession::SendPasswordResetEmail(const std::string& email, Completion done) {
    // Goes through the same generation check as a sign-in but leaves the session untouched.
    State().AccountRequest("auth/sendPasswordReset", {{"email", email}}, std::move(done),
                           [](const HttpResponse& response) {
                               if (!response.HasReply || response.Status != 200) return RefusalOf(response);
                               return Outcome(AuthOutcome::Succeeded);
                           });
}

void AuthSession::SignOut() {
    Impl& state = State();
    HttpClient* client = nullptr;
    std::string url;
    std::string refreshToken;
    engine::MainThreadDispatcher* to = nullptr;
    {
        std::lock_guard lock(state.mutex);
        // Signing out twice does nothing the second time: no request and no announcement.
        if (!state.user) return;
        client = state.http;
        if (client && !state.baseUrl.empty()) url = JoinUrl(state.baseUrl, "auth/signOut");
        // Copied before EndLocked clears the tokens, because the revocation request below needs
        // it.
        refreshToken = state.tokens.Refresh;
        state.EndLocked();
        to = state.dispatcher;
    }
    // The device forgets the session whatever the backend answers; the revocation keeps a copied token
    // from outliving it.
    if (!url.empty() && !refreshToken.empty())
        state.Post(*client, url, {{"refreshToken", refreshToken}}, [](HttpResponse) {});
    state.Announce(to);
}

void AuthSession::Restore() {
    Impl& state = State();
    engine::MainThreadDispatcher* to = nullptr;
    {
        std::lock_guard lock(state.mutex);
        to = state.dispatcher;
        // A session already in memory wins over the file.
        if (!state.user && !state.sessionFile.empty()) {
            const OutsideFile file = ReadOutsideFile(state.sessionFile, MAX_SESSION_FILE_BYTES);
            // A file that could not be read becomes a null value, which fails the is_object test
            // like a damaged record.
            const auto record = file ? nlohmann::json::parse(file.Text, nullptr, false) : nlohmann::json();
            if (record.is_object() && !Text(record, "userId").empty() &&
                IsToken(Text(record, "refreshToken"))) {
                // The access token comes with the first request that needs one.
                state.user = AuthUser{Text(record, "userId"), Text(record, "email")};
                // An empty access token with expiry 0 is never usable, so the first authorized
                // request goes through a refresh.
                state.tokens = AuthTokens{"", 0, Text(record, "refreshToken")};
                ++state.generation;
            } else if (file.Problem != OutsideFileProblem::Missing) {
                engine::Log::Warning("The kept session in {} cannot be read; signed out",
                                     state.sessionFile.string());
                // A missing file is the normal signed-out state and passes quietly; an unreadable
                // one is removed so the warning does not return at each start.
                RemoveFile(state.sessionFile);
            }
        }
    }
    // Raised even when nothing was restored, so listeners learn the outcome either way.
    state.Announce(to);
}

void AuthSession::Adopt(AuthUser user, AuthTokens tokens) {
    // Takes the same path as a sign-in answer, so the session is also written to the file and
    // announced.
    State().TakeUp(std::move(user), std::move(tokens));
}

void AuthSession::SendAuthorized(HttpClient& http, HttpRequest request, HttpClient::Completion done) {
    Impl& state = State();
    std::string access;
    bool signedIn = false;
    {
        std::lock_guard lock(state.mutex);
        signedIn = state.user.has_value();
        // Read under the same lock as signedIn, so both describe one session.
        access = state.UsableAccessToken();
    }
    if (!signedIn) {
        done(Unauthorized());
    } else if (access.empty()) {
        // No request has gone out yet, so there is no refused response to fall back on.
        state.RefreshThenSend(http, std::move(request), std::move(done), std::nullopt);
    } else {
        // A token that looks valid here can still have been revoked by the backend, so one refresh
        // is allowed after a 401.
        state.SendWith(http, std::move(request), access, true, std::move(done));
    }
}

}  // namespace platform
