/*
 * Serves configuration values by key from built-in defaults overlaid with values from a
 * replaceable source. A fetched answer is queued to the engine's dispatcher, checked there against
 * the defaults, staged in fetched_, and stays unseen by the readers until Activate copies it to
 * active_. Defaults must therefore be set before the answer whose kinds they are to check. A
 * serial number and a liveness token let a queued answer notice that a newer fetch or a Reset has
 * overtaken it.
 */
#include "platform/remote_config.h"

#include <memory>
#include <set>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/outside_file.h"

namespace platform {
namespace {

// Process-wide so that an answer to a fetch from before a Reset can never pass for a newer one.
std::uint64_t NextFetchSerial() {
    static std::uint64_t serial = 0;
    // Counting starts at 1, so an answer cannot match the 0 that fetchSerial_ holds in a fresh
    // service.
    return ++serial;
}

}  // namespace

std::optional<ConfigValue> ConfigValueFromJson(const nlohmann::json& value) {
    if (value.is_boolean()) return ConfigValue{value.get<bool>()};
    if (value.is_number()) return ConfigValue{value.get<double>()};
    if (value.is_string()) return ConfigValue{value.get<std::string>()};
    return std::nullopt;
}

const char* KindName(const ConfigValue& value) {
    // The cases follow the order of the alternatives in ConfigValue (bool, double, std::string);
    // reordering the variant means reordering them too.
    switch (value.index()) {
        case 0:
            return "a switch";
        case 1:
            return "a number";
        default:
            return "text";
    }
}

void FileConfigSource::Fetch(std::function<void(std::optional<nlohmann::json>)> done) {
    const OutsideFile file = ReadOutsideFile(file_, MAX_FILE_BYTES);
    if (file.Problem == OutsideFileProblem::Missing) {
        // The usual case: no operator has answered, so the defaults apply.
        engine::Log::Debug(
            fmt::format("No remote configuration file at {}; the defaults apply", file_.string()));
        done(std::nullopt);
        return;
    }
    if (!file) {
        engine::Log::Warning(
            fmt::format("Remote configuration file {} cannot be read ({}); the defaults apply",
                        file_.string(), file.Reason));
        done(std::nullopt);
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value, tested below together
    // with valid JSON that is not an object, such as [1, 2].
    auto json = nlohmann::json::parse(file.Text, nullptr, false);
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
    // The assignment also replaces life_, so answers still queued for the old state find their
    // weak_ptr expired.
    Instance() = RemoteConfig{};
}

void RemoteConfig::SetDefaults(const ConfigEntries& defaults) {
    defaults_.clear();
    for (const auto& [key, value] : defaults) defaults_[key] = value;
}

void RemoteConfig::Fetch(std::function<void(FetchOutcome)> done) {
    // Without a source, done runs before Fetch returns, so callers must cope with an immediate
    // callback.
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
    // A late answer may find this service gone; the time-out still reports then.
    std::weak_ptr<char> alive = life_;
    source_->Fetch([this, alive, pending, dispatcher](std::optional<nlohmann::json> answer) {
        // The source may call back on another thread, so only the hand-over happens here; pending
        // and the maps are touched in the queued function.
        dispatcher->Enqueue([this, alive, pending, answer = std::move(answer)] {
            // The expiry test must come first: fetchSerial_ is read through this, which may point
            // to a service that is gone.
            if (alive.expired() || pending->answered || pending->serial != fetchSerial_) return;
            pending->answered = true;
            if (!answer || !answer->is_object()) {
                if (answer) engine::Log::Warning("Remote configuration answer is not a JSON object; ignored");
                pending->done(FetchOutcome::Failure);
                return;
            }
            // Each object answer replaces the staged one whole, so a key missing or ignored in it
            // falls back to its default after Activate.
            fetched_.clear();
            for (const auto& [key, value] : answer->items()) {
                auto v = ConfigValueFromJson(value);
                if (!v) {
                    engine::Log::Warning(fmt::format(
                        "Remote configuration value '{}' is not a switch, number or text; ignored", key));
                    continue;
                }
                // A default of 5.0 (index 1) refuses the text "5" (index 2); a key without a
                // default is accepted in whichever kind it came.
                if (auto d = defaults_.find(key); d != defaults_.end() && d->second.index() != v->index()) {
                    engine::Log::Warning(
                        fmt::format("Remote configuration value '{}' is {}, not {} like its default; ignored",
                                    key, KindName(*v), KindName(d->second)));
                    continue;
                }
                fetched_[key] = std::move(*v);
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
    // Clearing the flag makes a second Activate return false until another fetch succeeds.
    hasFetched_ = false;
    return true;
}

std::optional<ConfigValue> RemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::nullopt;
}

std::optional<bool> RemoteConfig::FindBool(const std::string& key) const {
    auto v = GetValue(key);
    if (!v || !std::holds_alternative<bool>(*v)) return std::nullopt;
    return std::get<bool>(*v);
}

std::optional<double> RemoteConfig::FindNumber(const std::string& key) const {
    auto v = GetValue(key);
    if (!v || !std::holds_alternative<double>(*v)) return std::nullopt;
    return std::get<double>(*v);
}

std::optional<std::string> RemoteConfig::FindString(const std::string& key) const {
    auto v = GetValue(key);
    if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
    return std::get<std::string>(*v);
}

bool RemoteConfig::GetBool(const std::string& key, bool fallback) const {
    auto v = GetValue(key);
    if (!v) return fallback;
    if (auto* b = std::get_if<bool>(&*v)) return *b;
    if (auto* d = std::get_if<double>(&*v)) return *d != 0.0;
    // The comparison is exact: "TRUE" or "yes" reads as false, not as the fallback.
    if (auto* s = std::get_if<std::string>(&*v)) return *s == "true" || *s == "True" || *s == "1";
    return fallback;
}

double RemoteConfig::GetNumber(const std::string& key, double fallback) const {
    auto v = GetValue(key);
    if (!v) return fallback;
    if (auto* d = std::get_if<double>(&*v)) return *d;
    if (auto* b = std::get_if<bool>(&*v)) return *b ? 1.0 : 0.0;
    // Text is not parsed, so a value of "12" gives the fallback.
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
