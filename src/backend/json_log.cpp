/*
 * Turns an event and its fields into one line of JSON and hands it to a sink. The public methods
 * differ only in the level they pass to Write, which builds the text and then calls the sink under
 * the mutex.
 */
#include "backend/json_log.h"

#include <cstdio>

#include "backend/utc_time.h"

namespace backend {

JsonLog::JsonLog(Sink sink) : sink_(std::move(sink)) {
    if (!sink_)
        sink_ = [](const std::string& line) {
            std::fputs(line.c_str(), stderr);
            std::fputc('\n', stderr);
        };
}

void JsonLog::Info(std::string_view event, nlohmann::json fields) {
    Write("info", event, std::move(fields));
}
void JsonLog::Warning(std::string_view event, nlohmann::json fields) {
    Write("warning", event, std::move(fields));
}
void JsonLog::Error(std::string_view event, nlohmann::json fields) {
    Write("error", event, std::move(fields));
}

void JsonLog::Write(std::string_view level, std::string_view event, nlohmann::json fields) {
    nlohmann::ordered_json line;
    line["time"] = IsoUtcText(std::chrono::system_clock::now());
    line["level"] = level;
    line["event"] = event;
    // Fields that are not an object are left out, and the line still goes out with its time, level
    // and event.
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    // Replacement characters for bad UTF-8 (a path or a client's text) instead of a throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Taken after the text is built, so threads wait only for the sink and lines do not mix. The
    // mutex is not recursive: a sink must not log through the same JsonLog.
    std::lock_guard lock(mutex_);
    sink_(text);
}

}  // namespace backend
