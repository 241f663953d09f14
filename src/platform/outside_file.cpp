/*
 * Reads a whole regular file into memory under a size limit and reports failures as a problem code
 * with a readable reason. The path is opened once, and the type check, the size check and the
 * reads all use that descriptor. The size from fstat is only a first estimate; the read loop
 * decides where the file ends.
 */
#include "platform/outside_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace platform {
namespace {

OutsideFile Failed(OutsideFileProblem problem, std::string reason) {
    OutsideFile file;
    file.Problem = problem;
    file.Reason = std::move(reason);
    return file;
}

// Null means no known kind, and the caller then falls back to a general wording.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return nullptr;
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

OutsideFile ReadOutsideFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        // Saved at once, since a later library call may change errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return Failed(OutsideFileProblem::Missing, "it does not exist");
        return Failed(OutsideFileProblem::Unreadable, std::strerror(error));
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) {
        return Failed(OutsideFileProblem::Unreadable, std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        const char* kind = KindOf(status.st_mode);
        return Failed(OutsideFileProblem::NotRegular,
                      kind ? fmt::format("it is {}, not a regular file", kind) : "it is not a regular file");
    }
    const auto tooLarge = [&] {
        return Failed(OutsideFileProblem::TooLarge, fmt::format("it is larger than {} bytes", maxBytes));
    };
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) return tooLarge();

    OutsideFile read;
    read.Text.resize(static_cast<std::size_t>(status.st_size));
    std::size_t used = 0;
    // The file may grow while it is read: read to its end, but never past the limit.
    while (true) {
        // A full buffer must grow before the next read, because a read of zero bytes returns 0 and
        // would look like the end of the file.
        if (used == read.Text.size()) {
            if (read.Text.size() > maxBytes) return tooLarge();
            // At least doubles or reaches 4096, capped one byte above the limit. That extra byte
            // reveals an oversized file: with a limit of 100, a file of 100 bytes ends with the
            // buffer at 101 not full, while a 101st byte fills it and the check above refuses it.
            read.Text.resize(std::min(maxBytes + 1, std::max<std::size_t>(read.Text.size() * 2, 4096)));
        }
        const ssize_t got = ::read(file.fd, read.Text.data() + used, read.Text.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Failed(OutsideFileProblem::Unreadable, std::strerror(errno));
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    if (used > maxBytes) return tooLarge();
    // Cuts off the unused tail: a 10-byte file may have grown the buffer to 4096.
    read.Text.resize(used);
    return read;
}

}  // namespace platform
