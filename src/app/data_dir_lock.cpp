/*
 * Claims a data directory for one process through a flock on a file inside it. Take runs the steps
 * in order (directory, file, lock, process id) and reports failure through the returned object's
 * outcome, from which Refusal builds the sentence to show. The descriptor is the lock: moving the
 * object hands it on, and Release closes it but leaves the file in place.
 */
#include "app/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace game {
namespace {

// Reads from offset 0 and parses up to the first non-digit, so "4711\n" gives 4711. An empty or
// unreadable file, or a number that is not positive, gives 0.
pid_t ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(text, text + got, pid);
    return error == std::errc() && pid > 0 ? pid : 0;
}

}  // namespace

DataDirLock DataDirLock::Take(const std::filesystem::path& dataDir) {
    DataDirLock lock;
    lock.file_ = dataDir / FILE_NAME;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        lock.problem_ = error.message();
        return lock;
    }
    // Not inherited by programs the game starts: they must not keep the directory locked after it ends.
    lock.fd_ = open(lock.file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // The outcome starts as Failed, so the early returns only have to fill in the problem.
    if (lock.fd_ < 0) {
        lock.problem_ = std::strerror(errno);
        return lock;
    }
    if (flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
        // Kept at once, because the calls that follow may overwrite errno.
        const int why = errno;
        if (why == EWOULDBLOCK) {
            lock.outcome_ = Outcome::HeldByAnother;
            lock.holder_ = ReadHolder(lock.fd_);
        } else {
            lock.problem_ = std::strerror(why);
        }
        // Must come after ReadHolder, which needs the descriptor. Closing it leaves the other
        // process's lock alone, as that belongs to its own open file.
        lock.Release();
        return lock;
    }
    // The file is emptied only once the lock is held; doing it at open would let a refused process
    // erase the holder's id.
    const std::string pid = std::to_string(getpid()) + "\n";
    // The id is only a courtesy to the next one refused; the lock holds without it.
    if (ftruncate(lock.fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(lock.fd_, pid.data(), pid.size(), 0);
    }
    lock.outcome_ = Outcome::Taken;
    return lock;
}

// The source is left with -1, so its destructor closes nothing and the lock stays with the new
// object.
DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      outcome_(other.outcome_),
      holder_(other.holder_),
      problem_(std::move(other.problem_)),
      file_(std::move(other.file_)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    // Moving an object onto itself would otherwise release its own lock.
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        outcome_ = other.outcome_;
        holder_ = other.holder_;
        problem_ = std::move(other.problem_);
        file_ = std::move(other.file_);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    Release();
}

void DataDirLock::Release() {
    // Closing the last descriptor of the open file ends the lock.
    if (fd_ >= 0) close(fd_);
    // Makes a second Release harmless, such as the destructor's after a refused Take.
    fd_ = -1;
}

std::string DataDirLock::Refusal() const {
    const std::string dir = file_.parent_path().string();
    switch (outcome_) {
        case Outcome::Taken:
            return {};
        case Outcome::HeldByAnother:
            // Zero means no usable id was found in the file, so the sentence names no process.
            if (holder_ > 0)
                return fmt::format("the data directory {} is in use by process {}", dir, holder_);
            return fmt::format("the data directory {} is in use by another process", dir);
        case Outcome::Failed:
            return fmt::format("the data directory {} could not be locked ({})", dir, problem_);
    }
    return {};
}

}  // namespace game
