/*
 * Writes small private files so that a failed write leaves no partial file under the target name.
 * CreateOwnerOnlyFile makes a new file and fills it through WriteAll; ReplaceOwnerOnlyFile uses it
 * on a temporary neighbour and then renames that over the target.
 */
#include "platform/owner_only_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// A write may accept only part of the text, so the loop resumes at the first unwritten byte.
bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

}  // namespace

OwnerOnlyWrite CreateOwnerOnlyFile(const std::filesystem::path& path, const std::string& text,
                                   std::string& why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return errno == EEXIST ? OwnerOnlyWrite::Exists : OwnerOnlyWrite::Failed;
    }
    const bool ok = WriteAll(fd, text);
    // Read before close, which may overwrite errno.
    if (!ok) why = std::strerror(errno);
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
        return OwnerOnlyWrite::Failed;
    }
    return OwnerOnlyWrite::Written;
}

bool ReplaceOwnerOnlyFile(const std::filesystem::path& path, const std::string& text, std::string& why) {
    // Same directory, hence normally the same file system, which rename needs.
    const std::filesystem::path temporary = path.string() + ".tmp";
    ::unlink(temporary.c_str());  // left by a run that stopped halfway
    if (CreateOwnerOnlyFile(temporary, text, why) != OwnerOnlyWrite::Written) return false;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
