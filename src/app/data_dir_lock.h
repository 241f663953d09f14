#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace game {

// One game per data directory: an exclusive flock on a file in it, held while this object lives. Two
// games on one directory would each overwrite what the other saved. The kernel drops the lock with its
// holder, so a file left by a crashed game blocks nobody. The file holds the holder's process id, only
// so that the one refused can say who has it.
class DataDirLock {
public:
    enum class Outcome { Taken, HeldByAnother, Failed };

    // Creates the directory when it is missing. Never blocks.
    static DataDirLock Take(const std::filesystem::path& dataDir);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    Outcome Result() const { return outcome_; }
    bool Taken() const { return outcome_ == Outcome::Taken; }
    // With HeldByAnother: the holder's process id, 0 when it has not written it yet.
    pid_t Holder() const { return holder_; }
    // With Failed: what stood in the way.
    const std::string& Problem() const { return problem_; }
    // A sentence for the player when the lock was not taken.
    std::string Refusal() const;

    static constexpr const char* FILE_NAME = "brassmoor.lock";

private:
    DataDirLock() = default;
    void Release();

    int fd_ = -1;
    Outcome outcome_ = Outcome::Failed;
    pid_t holder_ = 0;
    std::string problem_;
    std::filesystem::path file_;
};

}  // namespace game
