/*
 * Turns one HTTP GET into a configuration object or nullopt and passes it to the caller's
 * callback, which runs on the HTTP client's worker thread unless the client has already shut down.
 */
#include "platform/http_config_source.h"

#include <utility>

#include "engine/log.h"
#include "platform/http_client.h"

namespace platform {

void HttpConfigSource::Fetch(std::function<void(std::optional<nlohmann::json>)> done) {
    HttpRequest request;
    request.Url = JoinUrl(baseUrl_, PATH);
    request.ConnectTimeoutSeconds = CONNECT_TIMEOUT;
    request.TimeoutSeconds = TIMEOUT;
    // Captures nothing of the source itself, so the reply does not depend on the source still
    // existing.
    client_.Send(std::move(request), [done = std::move(done)](HttpResponse response) {
        if (!response.IsOk()) {
            engine::Log::Warning(
                "Remote configuration fetch failed: {}",
                response.HasReply ? "status " + std::to_string(response.Status) : response.Error);
            done(std::nullopt);
            return;
        }
        // With exceptions off, a malformed or empty body yields a discarded value instead of a
        // throw.
        nlohmann::json values = nlohmann::json::parse(response.Body, nullptr, false);
        if (values.is_discarded() || !values.is_object()) {
            engine::Log::Warning("Remote configuration fetch failed: the answer is not a JSON object");
            done(std::nullopt);
            return;
        }
        done(std::move(values));
    });
}

}  // namespace platform
