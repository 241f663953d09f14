/*
 * Checks how Difficulity turns a CSV table of episodes into JSON. A test puts text in Input and
 * calls ConvertCsvToJson, which either returns a problem with its line and message, or nothing,
 * leaving the result in Output and SkippedLines. One test passes the JSON on to
 * ConfigController::ParseDifficultyJSON, and the last calls the static helpers SplitLine and
 * ParseNumber directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/difficulity.h"
#include "economy/config_controller.h"

namespace {

using game::Difficulity;

std::string Convert(const std::string& csv) {
    // A problem is a non-fatal failure here, so Output is still returned and the caller's own
    // comparison is reported as well.
    Difficulity difficulty;
    difficulty.Input = csv;
    const auto problem = difficulty.ConvertCsvToJson();
    EXPECT_FALSE(problem) << (problem ? problem->Message : "");
    return difficulty.Output;
}

TEST(DifficultyCsv, RowsBecomeEpisodesAndHeadersAreSkipped) {
    const struct {
        const char* csv;
        const char* json;
    } cases[] = {
        {"1,1.05,1.10", R"({"Episodes":[{"EGF":1.05,"LGF":1.1}]})"},
        {"Episode,EGF,LGF\n1,1.05,1.10", R"({"Episodes":[{"EGF":1.05,"LGF":1.1}]})"},
        {"2,\"1,07\",1.1", R"({"Episodes":[{"EGF":1.07,"LGF":1.1}]})"},  // a decimal comma in quotes
        // Every line ending, blank lines, spaces, signs and exponents, extra columns.
        {"a,b,c\r\n1, 1.5 ,+2\r\r\n2,1e0,0.25,note\n\n",
         R"({"Episodes":[{"EGF":1.5,"LGF":2.0},{"EGF":1.0,"LGF":0.25}]})"},
        {"1,1.05", R"({"Episodes":[]})"},  // two fields are not a row
        {"", R"({"Episodes":[]})"},
        {"x,\"a\\\"b\",c", R"({"Episodes":[]})"},  // an escaped quote does not open quoting
    };
    for (const auto& c : cases) EXPECT_EQ(Convert(c.csv), c.json) << c.csv;
}

TEST(DifficultyCsv, SkippedLinesAreKeptInOrderForTheToolToJudge) {
    Difficulity difficulty;
    difficulty.Input = "Episode,EGF,LGF\n1,1.05,1.1\n\n2,1.1\nx,a,b\n3,1.2,1.3";
    EXPECT_FALSE(difficulty.ConvertCsvToJson());
    EXPECT_EQ(difficulty.Output, R"({"Episodes":[{"EGF":1.05,"LGF":1.1},{"EGF":1.2,"LGF":1.3}]})");
    EXPECT_EQ(difficulty.SkippedLines, (std::vector<int>{1, 4, 5}));
}

TEST(DifficultyCsv, TheOutputIsWhatRemoteConfigurationReads) {
    // An episode is known by its position in the array, so the quoted "1,4" of the second row must
    // arrive as Episodes[1].EGF.
    const std::string json = Convert("Episode,EGF,LGF\n1,1,1.08\n2,\"1,4\",1.083\n3,1.65,1.086\n");
    const auto table = game::ConfigController::ParseDifficultyJSON(json);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Episodes.size(), 3u);
    EXPECT_FLOAT_EQ(table->Episodes[1].EGF, 1.4f);
    EXPECT_FLOAT_EQ(table->Episodes[2].LGF, 1.086f);
}

// A row that opens with a number but has an unusable factor stops the conversion, because leaving
// it out would move every later episode up by one.
TEST(DifficultyCsv, ARowThatWouldShiftTheEpisodesIsReportedWithItsLine) {
    const struct {
        const char* csv;
        int line;
        const char* message;
    } cases[] = {
        {"Episode,EGF,LGF\n1,1.05,1.1\n2,1.1,abc\n", 3,
         "level growth factor (3rd field) \"abc\" is not a number"},
        {"1,x,1.1", 1, "episode growth factor (2nd field) \"x\" is not a number"},
        {"1,1.05,1.1\r\n\r\n2,\"1,07,1.1", 3, "double quote is not closed"},
        {"1,0,1.1", 1, "above 0"},
        {"1,1.05,-1", 1, "above 0"},
        {"1,1e39,1.1", 1, "above 0"},       // beyond single precision
        {"1,1.05,1e-50", 1, "above 0"},     // above 0, but 0 once stored in single precision
        {"1,2e5,1.05", 1, "at most 1000"},  // a table remote configuration would refuse whole
    };
    for (const auto& c : cases) {
        Difficulity difficulty;
        difficulty.Input = c.csv;
        const auto problem = difficulty.ConvertCsvToJson();
        // Fatal, since the lines below dereference the problem.
        ASSERT_TRUE(problem) << c.csv;
        EXPECT_EQ(problem->Line, c.line) << c.csv;
        EXPECT_NE(problem->Message.find(c.message), std::string::npos) << problem->Message;
        EXPECT_TRUE(difficulty.Output.empty()) << "no half table";
    }
}

TEST(DifficultyCsv, FieldsSplitOnlyOutsideQuotes) {
    const auto fields = Difficulity::SplitLine(R"(a,"b,c",d\"e,"")");
    ASSERT_TRUE(fields);
    // The comma inside quotes comes back as a dot, and an escaped quote keeps its backslash.
    EXPECT_EQ(*fields, (std::vector<std::string>{"a", "b.c", "d\\\"e", ""}));
    EXPECT_FALSE(Difficulity::SplitLine("a,\"b"));
    // The C library's strtod would accept inf, nan and 0x10, so these hold ParseNumber to plain
    // decimal notation.
    for (const char* notANumber : {"", " ", "inf", "nan", "0x10", "1.2.3", "--1", "abc"})
        EXPECT_FALSE(Difficulity::ParseNumber(notANumber)) << notANumber;
    EXPECT_DOUBLE_EQ(*Difficulity::ParseNumber(" -2.5e1 "), -25.0);
    EXPECT_DOUBLE_EQ(*Difficulity::ParseNumber(".5"), 0.5);
}

}  // namespace
