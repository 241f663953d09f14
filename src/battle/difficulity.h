#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Authoring tool: turns a difficulty table in CSV form (one row per episode: a label, then the episode
// and level growth factors) into the JSON text remote configuration delivers,
// {"Episodes": [{"EGF": ..., "LGF": ...}, ...]}.
class Difficulity {
public:
    // A row is a few dozen bytes: a megabyte is tens of thousands of episodes.
    static constexpr std::size_t MAX_FILE_BYTES = 1024u * 1024u;

    // What stopped a conversion: the 1-based line of the input and what is wrong with it.
    struct Problem {
        int Line = 0;
        std::string Message;
    };

    std::string Input;
    std::string Output;
    // The 1-based numbers of the non-empty lines the last conversion skipped, in order.
    std::vector<int> SkippedLines;

    // Fills Output from Input. Rows whose 2nd and 3rd fields are not numbers (a header) are skipped. A
    // row that cannot be meant as a header (an open quote, one factor missing or not above 0) would shift
    // every later episode, so it stops the conversion: Output is left empty and the problem returned.
    std::optional<Problem> ConvertCsvToJson();

    // The fields of one line: commas inside double quotes do not split, quotes are dropped (a quote after
    // a backslash is kept), and every comma left in a field becomes a full stop. Null when a quote is
    // left open.
    static std::optional<std::vector<std::string>> SplitLine(std::string_view line);
    // A number in any usual style (surrounding spaces, a sign, an exponent), or null.
    static std::optional<double> ParseNumber(std::string_view field);

    // `brassmoor tools difficulty-csv FILE`: prints the JSON of the file to `out`. A file that cannot be
    // read, is malformed or holds no rows gets a message naming the file (and line) on `err` and status 2.
    // Stricter than the conversion: only a header may be skipped, the first line, with no number where
    // the factors go; any other skipped line would silently move every later episode up by one.
    static int RunCsvTool(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
};

}  // namespace game
