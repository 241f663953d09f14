#include "profile/json_text_writer.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace game {

// A comma goes before anything that follows a value or a closed object or array, and nowhere else.
void JsonTextWriter::BeforeValue() {
    if (needComma_) out_ += ',';
    needComma_ = true;
}

void JsonTextWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    needComma_ = false;
}

void JsonTextWriter::EndObject() {
    out_ += '}';
    needComma_ = true;
}

void JsonTextWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    needComma_ = false;
}

void JsonTextWriter::EndArray() {
    out_ += ']';
    needComma_ = true;
}

void JsonTextWriter::Key(std::string_view name) {
    BeforeValue();
    String(name);
    out_ += ':';
    needComma_ = false;
}

void JsonTextWriter::Value(std::int64_t number) {
    BeforeValue();
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    out_.append(buffer, end);
}

void JsonTextWriter::Value(bool flag) {
    BeforeValue();
    out_ += flag ? "true" : "false";
}

void JsonTextWriter::Value(double number) {
    BeforeValue();
    // -0 reads back as the integer 0: one zero keeps the text a fixed point of read-then-write.
    if (!std::isfinite(number) || number == 0.0) number = 0.0;
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    out_.append(buffer, end);
}

void JsonTextWriter::Value(std::string_view text) {
    BeforeValue();
    String(text);
}

void JsonTextWriter::String(std::string_view text) {
    // Names and ids are plain ASCII: copied as they are. Anything else goes through the library's
    // escaping, which also repairs bad UTF-8.
    bool plain = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out_ += '"';
        out_ += text;
        out_ += '"';
        return;
    }
    out_ += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace game
