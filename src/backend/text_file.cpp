/*
 * Reads a file whole into a string, checking its size before loading it and giving the reason for
 * a refusal in `why`.
 */
#include "backend/text_file.h"

#include <fstream>
#include <iterator>

namespace backend {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes,
                                        std::string& why) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        why = "cannot read " + file.string() + ": " + error.message();
        return std::nullopt;
    }
    if (size > maxBytes) {
        why = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit, so a file whose size can be read but which cannot
    // be opened ends here.
    if (!in.good() && !in.eof()) {
        why = "cannot read " + file.string();
        return std::nullopt;
    }
    return text;
}

}  // namespace backend
