// Every reader of a file from outside the program, given what is not a readable regular file of a
// sensible size: each refuses it with a message naming the file, and none throws or waits.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game_settings.h"
#include "battle/difficulity.h"
#include "battle/level_layouts.h"
#include "economy/catalogue_loader.h"
#include "engine/log.h"
#include "platform/build_secrets.h"
#include "platform/remote_config.h"
#include "support/game_statics.h"
#include "units/projectile_templates.h"
#include "units/unit_template_defs.h"

namespace {

namespace fs = std::filesystem;

// What a reader said when it refused the file, or nullopt when it took it.
using Reader = std::function<std::optional<std::string>(const fs::path& file)>;

// Each line keeps its own newline, so one substring search covers the whole log. With nothing
// logged the text is empty, and the later search for the file name fails.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A reader that answers false and logs why.
Reader Logged(std::function<bool(const fs::path&)> load) {
    // The capture has to exist before the load to see its messages, and its lines are copied into
    // the result before it goes out of scope.
    return [load](const fs::path& file) -> std::optional<std::string> {
        engine::LogCapture log;
        if (load(file)) return std::nullopt;
        return Joined(log.Lines());
    };
}

// A reader that answers false with an error text.
Reader WithError(std::function<bool(const fs::path&, std::string&)> load) {
    return [load](const fs::path& file) -> std::optional<std::string> {
        // A reader that returns false without filling this in still counts as refusing, but its
        // empty text then fails the file name check.
        std::string error;
        if (load(file, error)) return std::nullopt;
        return error;
    };
}

class OutsideFileReaders : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        // The process id keeps test processes that run side by side out of each other's folder;
        // the removal that follows clears what an earlier run with the same id may have left.
        dir = fs::path(::testing::TempDir()) / ("outside_readers_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        test::ResetGameStatics();
    }

    fs::path dir;
};

TEST_F(OutsideFileReaders, ADirectoryAFifoAHugeOrAMissingFileIsRefusedNamingTheFile) {
    const fs::path shippedCatalogue = fs::path(BRASSMOOR_SOURCE_DIR) / "data" / "catalogue";
    struct Case {
        const char* reader;
        const char* fileName;
        Reader read;
    };
    const std::vector<Case> readers = {
        {"settings", "settings.json", Logged([](const fs::path& f) { return game::GameSettings::Load(f); })},
        {"secrets", "secrets.json",
         Logged([](const fs::path& f) { return platform::BuildSecrets::Load(f); })},
        {"remote configuration", "remote_config.json",
         [](const fs::path& f) -> std::optional<std::string> {
             engine::LogCapture log;
             std::optional<nlohmann::json> answer;
             bool answered = false;
             // The answer has to arrive before Fetch returns, because both variables are read
             // right after it. No answer at all, or an answer with JSON, gives nullopt and so
             // counts as having taken the file; an empty answer is the refusal.
             platform::FileConfigSource(f).Fetch([&](std::optional<nlohmann::json> json) {
                 answered = true;
                 answer = std::move(json);
             });
             if (!answered || answer) return std::nullopt;
             return Joined(log.Lines());
         }},
        // The catalogue is a folder: the file under test takes the place of one of its files.
        {"catalogue", "units.json", WithError([&](const fs::path& f, std::string& error) {
             const fs::path folder = f.parent_path();
             // The shipped files surround the one under test, so that units.json is the odd one
             // out. Its name is skipped even when nothing was put there, which keeps it missing in
             // that case.
             for (const auto& entry : fs::directory_iterator(shippedCatalogue)) {
                 if (entry.path().filename() != f.filename() && !fs::exists(folder / entry.path().filename()))
                     fs::copy_file(entry.path(), folder / entry.path().filename());
             }
             game::Catalogue catalogue;
             return game::CatalogueLoader::LoadDirectory(folder, catalogue, error);
         })},
        {"unit templates", "unit_templates.json", WithError([](const fs::path& f, std::string& error) {
             return game::UnitTemplateDefs::Load(f, error);
         })},
        {"projectiles", "projectiles.json", WithError([](const fs::path& f, std::string& error) {
             return game::LoadProjectileTemplates(f, error);
         })},
        {"level layout", "Level1.json", WithError([](const fs::path& f, std::string& error) {
             return game::LevelLayouts::ParseFile(f, "Levels/Level1", error).has_value();
         })},
        {"difficulty table tool", "table.csv",
         [](const fs::path& f) -> std::optional<std::string> {
             std::ostringstream out;
             std::ostringstream err;
             // The tool reports through its exit status: zero means it took the file, and
             // otherwise the reason is expected on the error stream, not in the normal output.
             if (game::Difficulity::RunCsvTool(f, out, err) == 0) return std::nullopt;
             return err.str();
         }},
    };
    struct Kind {
        const char* name;
        std::function<void(const fs::path&)> make;  // puts it at the path
        // Text the refusal has to contain. The empty string is found at position 0 of any text, so
        // a missing file is checked for its name alone.
        const char* reason;
    };
    const std::vector<Kind> kinds = {
        {"a directory", [](const fs::path& f) { fs::create_directories(f); }, "directory"},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "FIFO"},
        // Sparse: larger than every reader's limit without writing it out.
        {"a huge file",
         [](const fs::path& f) {
             // The temporary stream closes at the end of this statement, so the file exists with
             // its one byte before resize_file extends it to 64 * 1024 * 1024 = 67,108,864 bytes.
             std::ofstream(f).put('{');
             fs::resize_file(f, 64u * 1024u * 1024u);
         },
         "larger than"},
        {"nothing", [](const fs::path&) {}, ""},
    };
    for (const Case& reader : readers) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(reader.reader) + " given " + kind.name);
            const fs::path folder = dir / "case";
            // Eight readers times four kinds make 32 cases that share this path, so the directory,
            // FIFO or copied catalogue of the previous case has to go first.
            fs::remove_all(folder);
            fs::create_directories(folder);
            const fs::path file = folder / reader.fileName;
            kind.make(file);
            // Opening a FIFO for reading normally blocks until a writer turns up, and none does
            // here, so a reader that simply opened it would hang the test.
            const std::optional<std::string> refusal = reader.read(file);
            // A failed ASSERT leaves the test at once, which keeps the dereferences below valid.
            ASSERT_TRUE(refusal.has_value()) << "the reader took it";
            EXPECT_NE(refusal->find(reader.fileName), std::string::npos) << *refusal;
            EXPECT_NE(refusal->find(kind.reason), std::string::npos) << *refusal;
        }
    }
}

}  // namespace
