/*
 * Checks the command that turns a CSV table of growth factors into JSON, by running the built
 * binary through a shell. The fixture writes the table into a directory of its own and sends
 * standard output and standard error to separate files there, so a test can demand that one of
 * them stays empty. A good table gives status 0 and the JSON alone; a refused one gives status 2,
 * a message and no JSON at all.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `brassmoor tools difficulty-csv <arguments>`, with its two output streams kept apart.
class DifficultyTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("brassmoor_difficulty_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // Has to exist before Run, because the shell opens the two output files in it before it
        // starts the tool.
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    ToolRun Run(const std::string& arguments) {
        // One format rather than a chain of string additions, which g++ 12 misreads as out of bounds.
        const std::string command = fmt::format("{}/brassmoor tools {} >'{}' 2>'{}'", BRASSMOOR_BINARY_DIR,
                                                arguments, (dir / "out").string(), (dir / "err").string());
        const int raw = std::system(command.c_str());
        // std::system returns only after the command has ended, so both files are complete when
        // they are read here.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(dir / "out"), ReadAll(dir / "err")};
    }
    // Writes the table and returns its path in quotes, ready to be pasted into the arguments of
    // Run. Binary mode keeps the \r\n line ends as given.
    std::string Csv(const std::string& text) {
        const auto file = dir / "table.csv";
        std::ofstream(file, std::ios::binary) << text;
        return "'" + file.string() + "'";
    }

    std::filesystem::path dir;
};

TEST_F(DifficultyTool, PrintsTheJsonOfAGoodTable) {
    // Covers \r\n line ends and a decimal comma in quotes: "1,4" is one field and comes out as
    // 1.4.
    const ToolRun run = Run("difficulty-csv " + Csv("Episode,EGF,LGF\r\n1,1,1.08\r\n2,\"1,4\",1.083\r\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "{\"Episodes\":[{\"EGF\":1.0,\"LGF\":1.08},{\"EGF\":1.4,\"LGF\":1.083}]}\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(DifficultyTool, AHeaderOnTheFirstLineIsTheOnlyLineLeftOut) {
    // A blank line before the header, a header with a single field, and no header but blank lines
    // between and after the rows all have to give the same two episodes.
    for (const char* csv : {"\r\nEpisode,EGF,LGF\r\n1,1,1.08\r\n2,\"1,4\",1.083\r\n",
                            "Episode\n1,1,1.08\n2,1.4,1.083\n", "1,1,1.08\n\n2,1.4,1.083\n\n"}) {
        SCOPED_TRACE(csv);
        const ToolRun run = Run("difficulty-csv " + Csv(csv));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "{\"Episodes\":[{\"EGF\":1.0,\"LGF\":1.08},{\"EGF\":1.4,\"LGF\":1.083}]}\n");
    }
}

TEST_F(DifficultyTool, AMalformedOrMissingFileGetsAMessageNamingItAndStatusTwo) {
    const std::string table = (dir / "table.csv").string();
    const std::string missing = (dir / "missing.csv").string();
    const struct {
        const char* csv;  // written to table.csv before the run, when given
        std::string arguments;
        std::string message;
    } cases[] = {
        {"Episode,EGF,LGF\n1,1.05,1.1\n2,1.1,abc\n", "difficulty-csv '" + table + "'",
         table + ":3: the level growth factor (3rd field) \"abc\" is not a number"},
        {"Episode,EGF,LGF\n", "difficulty-csv '" + table + "'", table + ": no rows with growth factors"},
        // The converter skips these; the tool refuses them, since every later episode would move up.
        {"Episode,EGF,LGF\n1,1.05,1.1\n2,1.1\n3,1.2,1.1\n", "difficulty-csv '" + table + "'",
         table + ":3: not a row of growth factors"},
        {"Episode,EGF,LGF\n1,1.05,1.1\n2,high,low\n3,1.2,1.1\n", "difficulty-csv '" + table + "'",
         table + ":3: not a row of growth factors"},
        {"Episode,EGF,LGF\n\nNotes,,\n1,1.05,1.1\n", "difficulty-csv '" + table + "'",
         table + ":3: not a row of growth factors"},
        {"1,1.05\n2,1.1,1.2\n", "difficulty-csv '" + table + "'", table + ":1: not a row of growth factors"},
        {"Episode,EGF,LGF\n1,1e-50,1.1\n", "difficulty-csv '" + table + "'", table + ":2: growth factors"},
        {nullptr, "difficulty-csv '" + missing + "'", missing + ": cannot be read"},
        {nullptr, "difficulty-csv", "usage: brassmoor tools difficulty-csv FILE"},
        {nullptr, "unknown-tool x.csv", "usage: brassmoor tools difficulty-csv FILE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The returned path is not needed, since the arguments already contain it; cases without a
        // table leave the file alone.
        if (c.csv) Csv(c.csv);
        const ToolRun run = Run(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "") << "nothing half-converted on standard output";
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
