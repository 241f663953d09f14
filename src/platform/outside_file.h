#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

// Why a file from outside the program could not be read.
enum class OutsideFileProblem {
    None,
    Missing,     // nothing at the path
    NotRegular,  // a directory, a FIFO, a device or a socket
    TooLarge,    // more than the caller's limit
    Unreadable,  // no permission, an I/O error
};

struct OutsideFile {
    std::string Text;
    OutsideFileProblem Problem = OutsideFileProblem::None;
    // What stopped the read, to follow "cannot be read": "it is a directory, not a regular file",
    // "it does not exist", "Permission denied"; empty on success.
    std::string Reason;

    explicit operator bool() const { return Problem == OutsideFileProblem::None; }
};

// The one way the game reads a file it did not write itself (settings, secrets, content, operator
// files, authoring tables). Only regular files are read, and at most `maxBytes` of them: a directory
// would make a stream throw, a FIFO would block for ever, and a huge file would be held in memory.
// The file is opened without blocking and checked on the open descriptor, so nothing can be swapped
// in between the check and the read. Never throws.
OutsideFile ReadOutsideFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace platform
