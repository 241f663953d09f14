#include "platform/remote_config.h"

#include <fstream>
#include <memory>
#include <set>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace platform {
namespace {

// Process-wide so that an answer to a fetch from before a Reset can never pass for a newer one.
std::uint64_t NextFetchSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

std::optional<ConfigValue> FromJson(const nlohmann::json& value) {
    if (value.is_boolean()) return ConfigValue{value.get<bool>()};
    if (value.is_number()) return ConfigValue{value.get<double>()};
    if (value.is_string()) return ConfigValue{value.get<std::string>()};
    return std::nullopt;
}

}  // namespace

void FileConfigSource::Fetch(std::function<void(std::optional<nlohmann::json>)> done) {
    std::ifstream in(file_);
    if (!in) {
        engine::Log::Warning(fmt::format("Remote configuration file {} could not be read", file_.string()));
        done(std::nullopt);
        return;
    }
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Warning(
            fmt::format("Remote configuration file {} is not a JSON object", file_.string()));
        done(std::nullopt);
        return;
    }
    done(std::move(json));
}

RemoteConfig& RemoteConfig::Instance() {
    static RemoteConfig service;
    return service;
}

void RemoteConfig::Reset() {
    Instance() = RemoteConfig{};
}

void RemoteConfig::Fetch(std::function<void(FetchOutcome)> done) {
    if (!source_) {
        done(FetchOutcome::Failure);
        return;
    }
    // Whichever comes first, the answer or the time-out, reports; the other is dropped.
    struct Pending {
        std::uint64_t serial;
        bool answered = false;
        std::function<void(FetchOutcome)> done;
    };
    auto pending =
        std::make_shared<Pending>(Pending{fetchSerial_ = NextFetchSerial(), false, std::move(done)});
    auto& engine = engine::Engine::Current();
    engine.Routines().Invoke(
        fetchTimeoutMs_ / 1000.0,
        [pending] {
            if (pending->answered) return;
            pending->answered = true;
            pending->done(FetchOutcome::TimedOut);
        },
        engine::TimeKind::Real);
    auto* dispatcher = &engine.Dispatcher();
    source_->Fetch([this, pending, dispatcher](std::optional<nlohmann::json> answer) {
        dispatcher->Enqueue([this, pending, answer = std::move(answer)] {
            if (pending->answered || pending->serial != fetchSerial_) return;
            pending->answered = true;
            if (!answer) {
                pending->done(FetchOutcome::Failure);
                return;
            }
            fetched_.clear();
            for (const auto& [key, value] : answer->items()) {
                if (auto v = FromJson(value)) {
                    fetched_[key] = *v;
                } else {
                    engine::Log::Warning(fmt::format(
                        "Remote configuration value '{}' is not a switch, number or text; ignored", key));
                }
            }
            hasFetched_ = true;
            lastFetchTime_ = static_cast<double>(engine::Clock::UnixSeconds());
            pending->done(FetchOutcome::Success);
        });
    });
}

bool RemoteConfig::Activate() {
    if (!hasFetched_) return false;
    active_ = fetched_;
    hasFetched_ = false;
    return true;
}

std::optional<ConfigValue> RemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::nullopt;
}

bool RemoteConfig::GetBool(const std::string& key, bool fallback) const {
    auto v = GetValue(key);
    if (!v) return fallback;
    if (auto* b = std::get_if<bool>(&*v)) return *b;
    if (auto* d = std::get_if<double>(&*v)) return *d != 0.0;
    if (auto* s = std::get_if<std::string>(&*v)) return *s == "true" || *s == "True" || *s == "1";
    return fallback;
}

double RemoteConfig::GetNumber(const std::string& key, double fallback) const {
    auto v = GetValue(key);
    if (!v) return fallback;
    if (auto* d = std::get_if<double>(&*v)) return *d;
    if (auto* b = std::get_if<bool>(&*v)) return *b ? 1.0 : 0.0;
    return fallback;
}

std::string RemoteConfig::GetString(const std::string& key, const std::string& fallback) const {
    auto v = GetValue(key);
    if (!v) return fallback;
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
    return fallback;
}

std::vector<std::string> RemoteConfig::Keys() const {
    std::set<std::string> keys;
    for (const auto& [k, v] : defaults_) keys.insert(k);
    for (const auto& [k, v] : active_) keys.insert(k);
    return {keys.begin(), keys.end()};
}

}  // namespace platform
