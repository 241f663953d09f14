#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace backend {

// Messages to players, one file each in a directory, for the operator's mail transport to pick up:
// a player's machine has no mail server, and the backend never talks to one. The files hold
// single-use secrets, so each is made readable by the backend's own user alone.
class Outbox {
public:
    explicit Outbox(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // Writes "To:", "Subject:", an empty line and the body to a new file; false with `why` when it
    // cannot (why names the file, never the address or the body).
    bool Send(const std::string& to, const std::string& subject, const std::string& body, std::int64_t now,
              std::string& why) const;
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace backend
