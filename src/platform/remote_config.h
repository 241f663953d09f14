#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// A remote-configuration value: switches, numbers and texts. Integers arrive as numbers, so a whole number
// given for a fractional setting reads as that number.
using ConfigValue = std::variant<bool, double, std::string>;
// Keyed values in the order their owner lists them.
using ConfigEntries = std::vector<std::pair<std::string, ConfigValue>>;

// Null, arrays and objects have no configuration value.
std::optional<ConfigValue> ConfigValueFromJson(const nlohmann::json& value);
// "a switch", "a number" or "text", for log lines.
const char* KindName(const ConfigValue& value);

// Where fetched values come from. Fetch may answer on any thread, later, or never; the service hands the
// answer to the main thread and applies its own time-out.
class RemoteConfigSource {
public:
    virtual ~RemoteConfigSource() = default;
    // nullopt: the fetch failed.
    virtual void Fetch(std::function<void(std::optional<nlohmann::json>)> done) = 0;
};

// Reads an operator-editable JSON object {"KEY": value, ...} from a file.
class FileConfigSource : public RemoteConfigSource {
public:
    // Far above any real configuration (a difficulty table of a thousand episodes is about 40 kB).
    static constexpr std::size_t MAX_FILE_BYTES = 4u * 1024u * 1024u;

    explicit FileConfigSource(std::filesystem::path file) : file_(std::move(file)) {}
    void Fetch(std::function<void(std::optional<nlohmann::json>)> done) override;

private:
    std::filesystem::path file_;
};

enum class FetchOutcome { Success, Failure, TimedOut };

// The remote-configuration service: defaults, fetched values, activation and the values in force
// (activated fetched value, else default). Without a source the service is unavailable.
class RemoteConfig {
public:
    static RemoteConfig& Instance();
    static void Reset();

    void SetSource(std::unique_ptr<RemoteConfigSource> source) { source_ = std::move(source); }
    bool IsAvailable() const { return source_ != nullptr; }
    void SetFetchTimeoutMs(int milliseconds) { fetchTimeoutMs_ = milliseconds; }
    int FetchTimeoutMs() const { return fetchTimeoutMs_; }

    // Replaces the defaults; for a key listed twice the last value counts. A fetched value whose kind
    // differs from its key's default is ignored with a log line, so a typo on the server cannot turn a
    // number into text.
    void SetDefaults(const ConfigEntries& defaults);
    // The answer comes on the main thread, exactly once.
    void Fetch(std::function<void(FetchOutcome)> done);
    // Makes the last fetched values the values in force; false when nothing new was fetched.
    bool Activate();
    double LastFetchTime() const { return lastFetchTime_; }

    // The value in force: the activated fetched value, else the default.
    std::optional<ConfigValue> GetValue(const std::string& key) const;
    bool HasKey(const std::string& key) const { return GetValue(key).has_value(); }
    // Strict readers: nullopt when the key has no value in force or it is of another kind.
    std::optional<bool> FindBool(const std::string& key) const;
    std::optional<double> FindNumber(const std::string& key) const;
    std::optional<std::string> FindString(const std::string& key) const;
    // Lenient readers: switches from numbers and "true"/"True"/"1", numbers from switches.
    bool GetBool(const std::string& key, bool fallback = false) const;
    double GetNumber(const std::string& key, double fallback = 0.0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    // Every key with a value in force, sorted.
    std::vector<std::string> Keys() const;

private:
    std::unique_ptr<RemoteConfigSource> source_;
    std::map<std::string, ConfigValue> defaults_;
    std::map<std::string, ConfigValue> fetched_;
    std::map<std::string, ConfigValue> active_;
    bool hasFetched_ = false;
    int fetchTimeoutMs_ = 60000;
    double lastFetchTime_ = 0.0;
    std::uint64_t fetchSerial_ = 0;  // the newest fetch; older answers are dropped
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace platform
