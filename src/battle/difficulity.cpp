/*
 * Converts CSV rows of growth factors into the JSON table that remote configuration delivers, and
 * wraps that conversion as a command-line tool. RunCsvTool reads the file into Input and calls
 * ConvertCsvToJson, which cuts the text into lines, splits each into fields, parses two factors
 * and appends one episode entry. A row's position in the array decides its episode, since the
 * label is not written out. For that reason a malformed row ends the conversion, and the tool then
 * checks SkippedLines and accepts only a leading header. JSON reaches the output stream only after
 * every check has passed.
 */
#include "battle/difficulity.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <ostream>

#include "economy/config_controller.h"
#include "platform/outside_file.h"

namespace game {
namespace {

// The lines of a text split at "\r\n", "\r" or "\n", each with its 1-based number.
std::vector<std::pair<int, std::string_view>> Lines(std::string_view text) {
    // The views point into the caller's text, so that text must outlive the list. Empty lines are
    // kept to keep the numbering true: an empty text gives one empty line, and a final line break
    // adds an empty last line.
    std::vector<std::pair<int, std::string_view>> lines;
    int number = 1;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(number++, text.substr(begin, i - begin));
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        begin = i + 1;
    }
    return lines;
}

std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// A factor remote configuration takes once stored in single precision: 1e-50 would become 0 and 1e39
// infinity, and it refuses a table holding either or a factor above its bound.
bool IsStorableFactor(double value) {
    // The test is made on the narrowed value, because a double above 0 can still round to 0 as a
    // float.
    const auto stored = static_cast<float>(value);
    return std::isfinite(stored) && stored > 0.0f && stored <= ConfigController::MAX_DIFFICULTY_FACTOR;
}

// The table stores single-precision factors; the JSON gets their shortest decimal form (1.1, not
// 1.100000023841858).
double AsStoredFactor(double value) {
    // fmt prints the fewest digits that identify the float, and reading them back as a double
    // gives the JSON writer a short number.
    return std::strtod(fmt::format("{}", static_cast<float>(value)).c_str(), nullptr);
}

int FirstNonEmptyLine(std::string_view text) {
    for (const auto& [number, line] : Lines(text)) {
        if (!line.empty()) return number;
    }
    // Line numbers start at 1, so 0 matches no line.
    return 0;
}

// A header names the columns: no number where the factors go.
bool IsHeader(std::string_view text, int lineNumber) {
    for (const auto& [number, line] : Lines(text)) {
        if (number != lineNumber) continue;
        const auto fields = Difficulity::SplitLine(line);
        if (!fields) return false;
        // Field 0, the label, may be a number. "Episode,EGF,LGF" passes, "Note,1.2" does not, and
        // a line with a single field passes because it has no factor field to test.
        for (std::size_t i = 1; i < fields->size() && i < 3; ++i) {
            if (Difficulity::ParseNumber((*fields)[i])) return false;
        }
        return true;
    }
    return false;
}

}  // namespace

std::optional<std::vector<std::string>> Difficulity::SplitLine(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A quote toggles the state wherever it stands in a field. With a backslash before it,
        // both characters are kept as text.
        if (c == '"' && (i == 0 || line[i - 1] != '\\')) {
            quoted = !quoted;
            continue;
        }
        if (c == ',' && !quoted) {
            fields.push_back(std::move(field));
            field.clear();
            quoted = false;
            continue;
        }
        field.push_back(c);
    }
    // An open quote has swallowed the commas after it, so the field count can't be relied on.
    if (quoted) return std::nullopt;
    fields.push_back(std::move(field));
    // Decimal commas (kept inside quotes) become points.
    for (std::string& f : fields)
        for (char& c : f)
            if (c == ',') c = '.';
    // For example 3,"1,15","1,2" comes back as 3, 1.15 and 1.2.
    return fields;
}

std::optional<double> Difficulity::ParseNumber(std::string_view field) {
    std::string_view text = Trim(field);
    // The sign is taken off by hand because std::from_chars does not accept a leading plus. A
    // second sign then fails the first-character test.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits or a point must start the number: no "inf", "nan" or hexadecimal.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1.2x" stops at the x and is refused, as is 1e999, which is
    // out of range.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<Difficulity::Problem> Difficulity::ConvertCsvToJson() {
    // Clearing first is what leaves Output empty on each early return below.
    Output.clear();
    SkippedLines.clear();
    nlohmann::ordered_json episodes = nlohmann::ordered_json::array();
    for (const auto& [number, line] : Lines(Input)) {
        if (line.empty()) continue;
        const std::optional<std::vector<std::string>> fields = SplitLine(line);
        if (!fields) return Problem{number, "a double quote is not closed"};
        // Too few fields to hold both factors. A line of spaces lands here too, since only a line
        // with no characters counts as empty.
        if (fields->size() <= 2) {
            SkippedLines.push_back(number);
            continue;
        }
        const std::optional<double> egf = ParseNumber((*fields)[1]);
        const std::optional<double> lgf = ParseNumber((*fields)[2]);
        if (!egf && !lgf) {  // a header or a note
            SkippedLines.push_back(number);
            continue;
        }
        if (!egf || !lgf) {
            // The message names the factor that failed: if the 2nd field parsed, the 3rd is at
            // fault.
            const char* which = egf ? "level growth factor (3rd field)" : "episode growth factor (2nd field)";
            const std::string& text = egf ? (*fields)[2] : (*fields)[1];
            return Problem{number, fmt::format("the {} \"{}\" is not a number", which, text)};
        }
        if (!IsStorableFactor(*egf) || !IsStorableFactor(*lgf))
            return Problem{number,
                           fmt::format("growth factors must be numbers above 0 and at most {} (and not "
                                       "so small that they round to 0)",
                                       ConfigController::MAX_DIFFICULTY_FACTOR)};
        // The ordered JSON type keeps EGF before LGF, as inserted. The row "1,1.1,1.2" becomes
        // {"EGF":1.1,"LGF":1.2}.
        nlohmann::ordered_json entry;
        entry["EGF"] = AsStoredFactor(*egf);
        entry["LGF"] = AsStoredFactor(*lgf);
        episodes.push_back(std::move(entry));
    }
    nlohmann::ordered_json table;
    table["Episodes"] = std::move(episodes);
    Output = table.dump();
    return std::nullopt;
}

int Difficulity::RunCsvTool(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    constexpr int BAD_INPUT = 2;
    platform::OutsideFile text = platform::ReadOutsideFile(file, MAX_FILE_BYTES);
    if (!text) {
        err << "brassmoor: " << file.string() << ": cannot be read (" << text.Reason << ")\n";
        return BAD_INPUT;
    }
    Difficulity difficulty;
    difficulty.Input = std::move(text.Text);
    const auto refuse = [&](int line, const std::string& message) {
        err << "brassmoor: " << file.string() << ":" << line << ": " << message << "\n";
        return BAD_INPUT;
    };
    if (const std::optional<Problem> problem = difficulty.ConvertCsvToJson())
        return refuse(problem->Line, problem->Message);
    // Skipped lines are harmless to the conversion itself but not to the episode order, so each
    // one must prove to be the header.
    for (const int line : difficulty.SkippedLines) {
        if (line == FirstNonEmptyLine(difficulty.Input) && IsHeader(difficulty.Input, line)) continue;
        return refuse(line,
                      "not a row of growth factors (label, EGF, LGF); skipping it would give every "
                      "later episode the factors of the one after it");
    }
    // An empty table would silently drop every episode's factors from remote configuration.
    if (difficulty.Output == R"({"Episodes":[]})") {
        err << "brassmoor: " << file.string() << ": no rows with growth factors (label, EGF, LGF)\n";
        return BAD_INPUT;
    }
    out << difficulty.Output << "\n";
    return 0;
}

}  // namespace game
