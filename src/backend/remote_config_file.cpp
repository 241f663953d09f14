/*
 * Answers from values held in memory and parses the file again when its write time or size differs
 * from the last attempt; one mutex covers the check and the reload.
 */
#include "backend/remote_config_file.h"

#include "backend/text_file.h"

namespace backend {

std::optional<nlohmann::json> RemoteConfigFile::Current() {
    std::lock_guard lock(mutex_);
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file_, error);
    const auto size = error ? 0 : std::filesystem::file_size(file_, error);
    if (error) {
        if (!missingLogged_) log_.Warning("remote_config_unreadable", {{"file", file_.string()}});
        missingLogged_ = true;
        return values_;
    }
    missingLogged_ = false;
    if (triedOnce_ && time == readTime_ && size == readSize_) return values_;
    triedOnce_ = true;
    // The stamp is kept before the outcome is known, so a broken file is parsed and logged once,
    // not on each request.
    readTime_ = time;
    readSize_ = size;
    std::string why;
    const std::optional<std::string> text = ReadTextFile(file_, MAX_FILE_BYTES, why);
    // With exceptions off, bad JSON gives a discarded value and an unread file gives null; neither
    // is an object, so one check catches both.
    nlohmann::json parsed = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!parsed.is_object()) {
        log_.Warning("remote_config_rejected",
                     {{"file", file_.string()}, {"reason", text ? "not a JSON object" : why}});
        return values_;
    }
    values_ = std::move(parsed);
    log_.Info("remote_config_loaded", {{"file", file_.string()}, {"keys", values_->size()}});
    return values_;
}

}  // namespace backend
