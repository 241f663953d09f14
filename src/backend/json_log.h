#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace backend {

// Structured logs: one JSON object a line, with the time, the level and the event's name, so that the
// lines can be filtered and counted by machine. Callers pass only what is safe to keep: never a header
// of authorization, a token, a player's copy or an e-mail address.
class JsonLog {
public:
    // Where finished lines go; standard error unless a test listens.
    using Sink = std::function<void(const std::string& line)>;

    explicit JsonLog(Sink sink = nullptr);

    void Info(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    void Warning(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    void Error(std::string_view event, nlohmann::json fields = nlohmann::json::object());

private:
    void Write(std::string_view level, std::string_view event, nlohmann::json fields);

    Sink sink_;
    std::mutex mutex_;
};

}  // namespace backend
