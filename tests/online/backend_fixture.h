#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/auth_session.h"

namespace online_test {

// A loopback port nobody listens on: bound for a moment to learn a free one, then closed.
inline int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Takes up a session whose access token never runs out, for tests that bring their own account.
inline void SignInAs(const std::string& accountId, const std::string& accessToken, const std::string& email) {
    platform::AuthSession::Instance().Adopt({accountId, email},
                                            {accessToken, std::numeric_limits<std::int64_t>::max(), ""});
}

inline std::string ClosedBaseUrl() {
    return "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
}

// A stand-in for the game's backend on a loopback port: the callable functions (with the sync rule),
// the accounts routes, the episode report, the time service and the currency conversion, answering as
// the backend does.
// Tests read what reached it and bend its answers. Handlers run on the server's threads, so everything
// here is locked.
class BackendFixture {
public:
    static constexpr const char* ACCOUNT_ID = "account-8472";
    static constexpr const char* TOKEN = "token-5f1c9e";
    // The session every account of the /auth routes is given (the service wants 64 hex characters).
    static constexpr const char* AUTH_ACCESS_TOKEN =
        "a11ce5500000000000000000000000000000000000000000000000000000a11c";
    static constexpr const char* AUTH_REFRESH_TOKEN =
        "7e75e5500000000000000000000000000000000000000000000000000000007e";
    static constexpr const char* WRONG_CREDENTIALS = "The e-mail address or the password is wrong.";
    static constexpr const char* ACCOUNT_EXISTS = "An account with this e-mail address already exists.";

    struct Call {
        std::string name;
        nlohmann::json data;
        std::string body;  // as sent, for the order of its members
        // The payload's member names in the order they were sent.
        std::vector<std::string> Keys() const {
            std::vector<std::string> keys;
            const auto sent = nlohmann::ordered_json::parse(body);
            for (const auto& [key, value] : sent["data"].items()) keys.push_back(key);
            return keys;
        }
    };
    // An answer of a callable: the record (sent as the result's JSON text), or an error.
    struct Answer {
        int httpStatus = 200;
        nlohmann::json record;
        std::string errorStatus;  // with an httpStatus other than 200
    };

    BackendFixture() {
        server_.Post("/functions/([A-Za-z]+)",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         Function(request.matches[1], request, response);
                     });
        server_.Post("/updateEpisode", [this](const httplib::Request& request, httplib::Response& response) {
            Plain("/updateEpisode", request, response, [&] {
                std::lock_guard lock(mutex_);
                episodeReports_.push_back(request.body);
                episodeHeaders_.push_back(request.get_header_value("Content-Type"));
                return nlohmann::json{{"success", true}, {"result", "recorded"}};
            });
        });
        server_.Get("/api/timezone/Etc/UTC",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        Plain("/api/timezone/Etc/UTC", request, response, [&] {
                            std::lock_guard lock(mutex_);
                            return nlohmann::json{{"datetime", datetime_}};
                        });
                    });
        server_.Get("/convert", [this](const httplib::Request& request, httplib::Response& response) {
            Plain("/convert", request, response, [&] {
                std::lock_guard lock(mutex_);
                conversions_.push_back({request.get_param_value("from"), request.get_param_value("to"),
                                        request.get_param_value("amount")});
                const double amount = std::stod(request.get_param_value("amount"));
                return nlohmann::json{{"success", true}, {"result", amount * rate_}};
            });
        });
        for (const char* path :
             {"/auth/signUp", "/auth/signIn", "/auth/sendPasswordReset", "/auth/signOut", "/auth/refresh"}) {
            server_.Post(path, [this, path](const httplib::Request& request, httplib::Response& response) {
                Auth(path, request, response);
            });
        }
        // Without it a reply's headers and body wait on each other's acknowledgement (tens of ms).
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the server runs does nothing, and the join would then wait on accept for ever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BackendFixture() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        server_.stop();
        thread_.join();
    }
    BackendFixture(const BackendFixture&) = delete;
    BackendFixture& operator=(const BackendFixture&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // What reached the backend.
    std::vector<Call> Calls(const std::string& name = "") const {
        std::lock_guard lock(mutex_);
        std::vector<Call> calls;
        for (const Call& call : calls_) {
            if (name.empty() || call.name == name) calls.push_back(call);
        }
        return calls;
    }
    std::size_t Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<std::string> EpisodeReports() const {
        std::lock_guard lock(mutex_);
        return episodeReports_;
    }
    std::vector<std::string> EpisodeContentTypes() const {
        std::lock_guard lock(mutex_);
        return episodeHeaders_;
    }
    struct Conversion {
        std::string from, to, amount;
    };
    std::vector<Conversion> Conversions() const {
        std::lock_guard lock(mutex_);
        return conversions_;
    }

    // The sync store: its version S and cloud copy, or nothing.
    void StoreSync(int version, std::string userData) {
        std::lock_guard lock(mutex_);
        storedVersion_ = version;
        storedUserData_ = std::move(userData);
    }
    std::optional<int> StoredSyncVersion() const {
        std::lock_guard lock(mutex_);
        return storedVersion_;
    }
    std::string StoredUserData() const {
        std::lock_guard lock(mutex_);
        return storedUserData_;
    }

    // Answers of one callable, used in turn (the last one stays); none: the backend's own answer.
    void AnswerWith(const std::string& name, std::vector<Answer> answers) {
        std::lock_guard lock(mutex_);
        answers_[name] = std::move(answers);
    }
    // A plain path answers with this status and body instead.
    void FailPath(const std::string& path, int status, std::string body) {
        std::lock_guard lock(mutex_);
        failures_[path] = {status, std::move(body)};
    }
    void SetDatetime(std::string datetime) {
        std::lock_guard lock(mutex_);
        datetime_ = std::move(datetime);
    }
    // Requests of this path or callable wait unanswered until Release or the fixture's end.
    void Hold(const std::string& pathOrName) {
        std::lock_guard lock(mutex_);
        held_.insert(pathOrName);
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_.clear();
        }
        changed_.notify_all();
    }
    // Blocks until `count` requests have reached the backend (true) or a few seconds pass (false).
    bool WaitForRequests(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return requests_ >= count; });
    }

    // Accounts of the /auth routes.
    void AddAccount(const std::string& email, const std::string& password, const std::string& accountId) {
        std::lock_guard lock(mutex_);
        accounts_[email] = {password, accountId};
    }
    bool HasAccount(const std::string& email) const {
        std::lock_guard lock(mutex_);
        return accounts_.contains(email);
    }
    struct AuthCall {
        std::string path;
        nlohmann::json body;
    };
    // The /auth requests that reached the backend, of one path or all.
    std::vector<AuthCall> AuthCalls(const std::string& path = "") const {
        std::lock_guard lock(mutex_);
        std::vector<AuthCall> calls;
        for (const AuthCall& call : authCalls_) {
            if (path.empty() || call.path == path) calls.push_back(call);
        }
        return calls;
    }
    // An /auth path refuses every request with this status and the backend's error body.
    void RefuseAuth(const std::string& path, int httpStatus, const std::string& status,
                    const std::string& message) {
        std::lock_guard lock(mutex_);
        authRefusals_[path] = {httpStatus, ErrorBody(status, message)};
    }

    // The sync rule: accept when nothing is stored or the version is the next one (S becomes it and the
    // answer carries S - 1, so the client's "+1" lands on S); an override always stores; else the cloud
    // copy with S.
    nlohmann::json Sync(const nlohmann::json& data) {
        const int version = data.value("syncVersion", 0);
        const bool isOverride = data.value("isOverride", false);
        if (isOverride || !storedVersion_ || version == *storedVersion_ + 1) {
            storedVersion_ = version;
            storedUserData_ = data.value("userData", "");
            return Record({{"responseCode", 200}, {"syncVersion", version - 1}, {"userData", ""}});
        }
        return Record(
            {{"responseCode", 201}, {"syncVersion", *storedVersion_}, {"userData", storedUserData_}});
    }

private:
    static nlohmann::json Record(nlohmann::json members) {
        nlohmann::json record = {{"success", true}, {"message", ""}, {"serverTime", 1'798'632'000}};
        if (members.is_object()) record.update(members);
        return record;
    }

    static std::string ErrorBody(const std::string& status, const std::string& message) {
        return nlohmann::json{{"error", {{"status", status}, {"message", message}}}}.dump();
    }
    static nlohmann::json SessionAnswer(const std::string& accountId, const std::string& email) {
        return {{"userId", accountId},
                {"email", email},
                {"accessToken", AUTH_ACCESS_TOKEN},
                {"expiresIn", 900},
                {"refreshToken", AUTH_REFRESH_TOKEN},
                {"refreshExpiresIn", 2'592'000}};
    }
    static bool WellFormedAddress(const std::string& email) {
        const auto at = email.find('@');
        return at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos &&
               email.find(' ') == std::string::npos;
    }

    // The accounts contract of the backend, answered from the accounts added by the test.
    void Auth(const std::string& path, const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        ++requests_;
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        authCalls_.push_back({path, body});
        changed_.notify_all();
        WaitWhileHeld(lock, path);
        if (stopping_) return;
        auto answer = [&](int status, const std::string& text) {
            response.status = status;
            response.set_content(text, "application/json");
        };
        if (auto it = authRefusals_.find(path); it != authRefusals_.end()) {
            answer(it->second.first, it->second.second);
            return;
        }
        auto text = [&](const char* key) {
            return body.is_object() && body.contains(key) && body[key].is_string()
                       ? body[key].get<std::string>()
                       : std::string();
        };
        const std::string email = text("email");
        const std::string password = text("password");
        if (path == "/auth/signUp") {
            if (!WellFormedAddress(email) || password.size() < 6 || password.size() > 128) {
                answer(400,
                       ErrorBody("INVALID_ARGUMENT", "The e-mail address or the password is not valid."));
            } else if (accounts_.contains(email)) {
                answer(409, ErrorBody("ALREADY_EXISTS", ACCOUNT_EXISTS));
            } else {
                const std::string id = "account-new-" + std::to_string(accounts_.size() + 1);
                accounts_[email] = {password, id};
                answer(200, SessionAnswer(id, email).dump());
            }
        } else if (path == "/auth/signIn") {
            const auto it = accounts_.find(email);
            if (it == accounts_.end() || it->second.first != password) {
                answer(400, ErrorBody("INVALID_LOGIN_CREDENTIALS", WRONG_CREDENTIALS));
            } else {
                answer(200, SessionAnswer(it->second.second, email).dump());
            }
        } else if (path == "/auth/sendPasswordReset") {
            if (!WellFormedAddress(email)) {
                answer(400, ErrorBody("INVALID_ARGUMENT", "The e-mail address is not valid."));
            } else {
                answer(200, R"({"sent":true})");
            }
        } else if (path == "/auth/signOut") {
            if (text("refreshToken").empty()) {
                answer(400, ErrorBody("INVALID_ARGUMENT", "refreshToken is missing"));
            } else {
                answer(200, "{}");
            }
        } else if (path == "/auth/refresh") {
            std::string accountId;
            std::string accountEmail;
            for (const auto& [address, account] : accounts_) {
                accountId = account.second;
                accountEmail = address;
            }
            if (text("refreshToken") != AUTH_REFRESH_TOKEN || accountId.empty()) {
                answer(401, ErrorBody("UNAUTHENTICATED", "The session has ended."));
            } else {
                answer(200, SessionAnswer(accountId, accountEmail).dump());
            }
        }
    }

    // Waits while the key is held; called with the lock.
    void WaitWhileHeld(std::unique_lock<std::mutex>& lock, const std::string& key) {
        changed_.wait(lock, [&] { return stopping_ || !held_.contains(key); });
    }

    void Function(const std::string& name, const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        ++requests_;
        changed_.notify_all();
        const std::string authorization = request.get_header_value("Authorization");
        if (authorization != std::string("Bearer ") + TOKEN &&
            authorization != std::string("Bearer ") + AUTH_ACCESS_TOKEN) {
            response.status = 401;
            response.set_content(R"({"error":{"status":"UNAUTHENTICATED","message":"no valid token"}})",
                                 "application/json");
            return;
        }
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) {
            response.status = 400;
            response.set_content(R"({"error":{"status":"INVALID_ARGUMENT","message":"no data"}})",
                                 "application/json");
            return;
        }
        calls_.push_back({name, body["data"], request.body});
        WaitWhileHeld(lock, name);

        Answer answer;
        if (auto it = answers_.find(name); it != answers_.end() && !it->second.empty()) {
            answer = it->second.front();
            if (it->second.size() > 1) it->second.erase(it->second.begin());
        } else if (name == "syncData") {
            answer.record = Sync(body["data"]);
        } else {
            answer.record = Record(nlohmann::json::object());
        }
        response.status = answer.httpStatus;
        if (answer.httpStatus != 200) {
            response.set_content(
                nlohmann::json{
                    {"error", {{"status", answer.errorStatus}, {"message", "refused by the test"}}}}
                    .dump(),
                "application/json");
            return;
        }
        response.set_content(nlohmann::json{{"result", answer.record.dump()}}.dump(), "application/json");
    }

    void Plain(const std::string& path, const httplib::Request&, httplib::Response& response,
               const std::function<nlohmann::json()>& answer) {
        std::unique_lock lock(mutex_);
        ++requests_;
        changed_.notify_all();
        WaitWhileHeld(lock, path);
        if (stopping_) return;
        if (auto it = failures_.find(path); it != failures_.end()) {
            response.status = it->second.first;
            response.set_content(it->second.second, "text/plain");
            return;
        }
        lock.unlock();
        response.set_content(answer().dump(), "application/json");
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::size_t requests_ = 0;
    std::vector<Call> calls_;
    std::vector<std::string> episodeReports_;
    std::vector<std::string> episodeHeaders_;
    std::vector<Conversion> conversions_;
    std::optional<int> storedVersion_;
    std::string storedUserData_;
    std::map<std::string, std::vector<Answer>> answers_;
    std::map<std::string, std::pair<int, std::string>> failures_;
    std::set<std::string> held_;
    std::map<std::string, std::pair<std::string, std::string>> accounts_;  // e-mail: password, id
    std::vector<AuthCall> authCalls_;
    std::map<std::string, std::pair<int, std::string>> authRefusals_;
    std::string datetime_ = "2026-12-30T12:00:00.123456+02:00";
    double rate_ = 1.25;
};

}  // namespace online_test
