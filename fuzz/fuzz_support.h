#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/log.h"

// What the fuzz targets share: the input as text or as a file, and a log that keeps quiet about the
// warnings every bad input earns.
namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::filesystem::path SourceDir() {
    return BRASSMOOR_SOURCE_DIR;
}

// Readers that take a path read the input from one file per process, rewritten for every run. The
// folder goes when the process ends.
inline std::filesystem::path InputFile(std::string_view bytes, const std::string& name) {
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("brassmoor-fuzz-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    const std::filesystem::path file = folder.path / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
    return file;
}

inline void QuietLog() {
    engine::Log::SetDebugEnabled(false);
}

// A property the reader promises broke: libFuzzer keeps the input as a crash.
inline void Require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace fuzz
