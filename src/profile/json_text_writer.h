#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Writes compact JSON text straight into a string, without building a document first: the player record
// is written on every change, and a document of its ~800 values costs several times the text itself.
// Strings that are not valid UTF-8 get U+FFFD for the bad bytes, as the JSON library does. The caller
// keeps the calls well nested (a Key before each member value, an End for each Begin).
class JsonTextWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of the current object.
    void Key(std::string_view name);

    void Value(std::int64_t number);
    void Value(std::int32_t number) { Value(static_cast<std::int64_t>(number)); }
    void Value(bool flag);
    // Shortest text that reads back as the same double; NaN and infinity (not JSON) and -0 are written as 0.
    void Value(double number);
    void Value(std::string_view text);
    void Value(const char* text) { Value(std::string_view(text)); }

    const std::string& Text() const { return out_; }
    std::string Take() { return std::move(out_); }
    void Reserve(std::size_t bytes) { out_.reserve(bytes); }

private:
    void BeforeValue();
    void String(std::string_view text);

    std::string out_;
    bool needComma_ = false;
};

}  // namespace game
