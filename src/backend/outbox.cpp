#include "backend/outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "backend/secure_token.h"

namespace backend {

bool Outbox::Send(const std::string& to, const std::string& subject, const std::string& body,
                  std::int64_t now, std::string& why) const {
    // The directory only the backend's user may list; an existing one keeps the mode its owner gave it.
    std::error_code error;
    if (dir_.has_parent_path()) std::filesystem::create_directories(dir_.parent_path(), error);
    if (error || (::mkdir(dir_.c_str(), 0700) != 0 && errno != EEXIST)) {
        why = "cannot create " + dir_.string();
        return false;
    }
    const std::filesystem::path file = dir_ / (std::to_string(now) + "-" + RandomHex(8) + ".eml");
    // Made with its mode, never widened first and narrowed after; never an existing file or a link.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "cannot create " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    const std::string text = "To: " + to + "\r\nSubject: " + subject + "\r\n\r\n" + body;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool closed = ::close(fd) == 0;
    if (written < text.size() || !closed) {
        why = "cannot write " + file.string();
        ::unlink(file.c_str());
        return false;
    }
    return true;
}

}  // namespace backend
