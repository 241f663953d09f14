#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/remote_config.h"

namespace platform {

class HttpClient;

// Fetches the remote configuration from the backend: GET <base>/remoteConfig answers the operator's JSON
// object of keys and values. Any failure (no reply, another status, a body that is not an object) is a
// failed fetch, so the defaults apply.
class HttpConfigSource : public RemoteConfigSource {
public:
    static constexpr const char* PATH = "remoteConfig";
    // Within the configuration wait at start-up, which ends the wait itself.
    static constexpr double CONNECT_TIMEOUT = 3.0;
    static constexpr double TIMEOUT = 5.0;

    HttpConfigSource(HttpClient& client, std::string baseUrl)
        : client_(client), baseUrl_(std::move(baseUrl)) {}
    void Fetch(std::function<void(std::optional<nlohmann::json>)> done) override;

private:
    HttpClient& client_;
    std::string baseUrl_;
};

}  // namespace platform
