// `brassmoor save show` and `brassmoor save reset --yes` on a data directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_dir_lock.h"
#include "app/save_inspector.h"
#include "engine/preferences.h"
#include "platform/build_secrets.h"
#include "profile/profile_fixture.h"

namespace {

namespace fs = std::filesystem;
using game::UserSave;

// Each test prepares a preferences file in its own directory, runs the command in-process through
// Run, and checks the exit status and the captured text. Statuses used here are 0 for done, 1 for
// a store that cannot be read and 2 for a refused request.
class SaveInspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        // Process id and test name together keep tests running in parallel out of each other's
        // directory. Clearing it first removes leftovers of an earlier run that had the same id.
        dir =
            fs::path(testing::TempDir()) /
            ("save_inspector_" + std::to_string(::getpid()) + "_" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        test::ResetGameStatics();
    }

    fs::path File() const { return dir / "preferences.db"; }
    // Writes the store the way the game leaves it on disk.
    void WriteStore(const std::function<void(engine::Preferences&)>& fill) {
        // Opens the existing file if there is one, so a second call in the same test adds to what
        // is stored unless fill deletes it. A failed assertion here leaves only this helper; the
        // calling test carries on.
        engine::Preferences prefs;
        ASSERT_TRUE(prefs.Open(File()));
        fill(prefs);
        ASSERT_TRUE(prefs.Save());
    }
    int Run(const std::vector<std::string>& args) {
        // Both streams are emptied first, so they hold the output of the latest command only. Read
        // what you need before the next Run.
        out.str("");
        err.str("");
        return game::RunSaveCommand(args, dir, out, err);
    }

    fs::path dir;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(SaveInspectorTest, ShowPrintsTheRecordAndWhetherItsHashVerifies) {
    WriteStore([](engine::Preferences& p) { UserSave::Store(p, profile_test::PopulatedUser()); });
    EXPECT_EQ(Run({"show"}), 0);
    // The leading newline and four spaces pin the indented layout: the stored text is compact,
    // with no space after the colon, and show reformats it.
    EXPECT_NE(out.str().find("\n    \"Gem\": 450,\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("hash: verifies"), std::string::npos);
}

TEST_F(SaveInspectorTest, ARecordEditedByHandIsReportedAndTheGameStartsOver) {
    WriteStore([](engine::Preferences& p) {
        UserSave::Store(p, profile_test::PopulatedUser());
        std::string text = p.GetString(UserSave::USER_KEY);
        // The 9 is the length of "Gem":450 with its quotes. If the fixture user's gems change,
        // find returns npos and replace throws, so the test cannot pass by editing nothing.
        text.replace(text.find("\"Gem\":450"), 9, "\"Gem\":99999");
        p.SetString(UserSave::USER_KEY, text);  // the hash stays as it was
    });
    // A hash mismatch is reported in the text and is not an error of the command, so the status
    // stays 0.
    EXPECT_EQ(Run({"show"}), 0);
    EXPECT_NE(out.str().find("\"Gem\": 99999"), std::string::npos);
    EXPECT_NE(out.str().find("hash: does not verify"), std::string::npos) << out.str();

    // The same file is now loaded the way the game does it. The edited record is rejected as a
    // whole: gems come out as 0, neither 99999 nor the original 450, and the player counts as new.
    engine::Engine engine;
    ASSERT_TRUE(engine.Prefs().Open(File()));
    auto* user = engine.CreateObject("UserController")->AddComponent<game::UserController>();
    user->InitUser();
    EXPECT_EQ(user->GetGem(), 0);
    EXPECT_EQ(user->GetRunCount(), 0);
    EXPECT_TRUE(user->IsFirstSession());
}

TEST_F(SaveInspectorTest, RecordsWithoutAHashAreShownAsLegacy) {
    const fs::path fixture = fs::path(BRASSMOOR_SOURCE_DIR) / "tests/fixtures/legacy_save/legacy_record.txt";
    std::string legacy;
    // Only the first line is read. If the fixture file is absent or empty the string stays empty,
    // and the legacy case is left out below without failing the test.
    std::getline(std::ifstream(fixture), legacy);
    ASSERT_TRUE(platform::BuildSecrets::Load(fs::path(BRASSMOOR_SOURCE_DIR) / "data/secrets.json"));
    struct Case {
        const char* name;
        std::string text;
        const char* shown;
    };
    std::vector<Case> cases = {{"not decryptable", "plain words \x01", "\"plain words \\u0001\""}};
    if (!legacy.empty()) cases.push_back({"legacy fixture", legacy, "\"UserId\": \"482915730264518\""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteStore([&](engine::Preferences& p) {
            // The cases share one store, so it is emptied first. SetString then writes the record
            // key alone, without a hash, which is what makes the record count as legacy.
            p.DeleteAll();
            p.SetString(UserSave::USER_KEY, c.text);
        });
        EXPECT_EQ(Run({"show"}), 0);
        EXPECT_NE(out.str().find(c.shown), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("hash: none (legacy or unhashed)"), std::string::npos);
    }
}

TEST_F(SaveInspectorTest, ResetDeletesOnlyTheRecordAndOnlyWhenConfirmed) {
    WriteStore([](engine::Preferences& p) {
        UserSave::Store(p, game::User{});
        // An unrelated key in the same store, there to prove that reset removes the record and its
        // hash and nothing else.
        p.SetString("settings", "{}");
    });
    EXPECT_EQ(Run({"reset"}), 2);
    EXPECT_NE(err.str().find("--yes"), std::string::npos);
    EXPECT_EQ(Run({"show"}), 0);
    EXPECT_NE(out.str().find("hash: verifies"), std::string::npos) << "a refused reset keeps the record";

    EXPECT_EQ(Run({"reset", "--yes"}), 0);
    // A fresh instance reads the file again, so the checks see what reached the disk.
    engine::Preferences reopened;
    ASSERT_TRUE(reopened.Open(File()));
    EXPECT_FALSE(reopened.HasKey(UserSave::USER_KEY));
    EXPECT_FALSE(reopened.HasKey(UserSave::USER_HASH_KEY));
    EXPECT_EQ(reopened.GetString("settings"), "{}");

    EXPECT_EQ(Run({"show"}), 0);
    EXPECT_NE(out.str().find("No stored player record"), std::string::npos);
}

TEST_F(SaveInspectorTest, BadArgumentsAndMissingOrUnreadableStores) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* storeBytes;  // nullptr: no file at all
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"no command", {}, nullptr, 2, "usage"},
        {"unknown command", {"frobnicate"}, nullptr, 2, "unknown command 'frobnicate'"},
        {"show takes no flags", {"show", "--yes"}, nullptr, 2, "unexpected argument '--yes'"},
        {"no store: show", {"show"}, nullptr, 0, "No stored player record"},
        {"no store: reset", {"reset", "--yes"}, nullptr, 0, "No stored player record"},
        {"garbage store: show",
         {"show"},
         "this is not a database, only text pretending to be one",
         1,
         "cannot read"},
        {"garbage store: reset", {"reset", "--yes"}, "not a database either", 1, "cannot read"},
    };
    // The directory is rebuilt for each case, so garbage written for one cannot be found by the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.storeBytes) std::ofstream(File(), std::ios::binary) << c.storeBytes;
        EXPECT_EQ(Run(c.args), c.status);
        // The two streams are searched together because the expected text may be on either: a
        // missing record is a normal answer, a bad argument an error.
        EXPECT_NE((out.str() + err.str()).find(c.said), std::string::npos) << out.str() << err.str();
        if (c.storeBytes) {
            std::stringstream kept;
            // Compared byte for byte: reset --yes must not overwrite or delete a file it failed to
            // read, even though the user confirmed.
            kept << std::ifstream(File(), std::ios::binary).rdbuf();
            EXPECT_EQ(kept.str(), c.storeBytes) << "an unreadable store is left as it was";
        } else {
            EXPECT_FALSE(fs::exists(File())) << "looking creates nothing";
        }
    }
}

// A good record written with other secrets (say, by a build that read another secrets file) is refused
// and kept; once the secrets it was written with are back, the player can have it again.
TEST_F(SaveInspectorTest, ShowListsKeptCopiesAndRestorePutsBackOnlyOneThatVerifies) {
    // Placed beside the data directory, not inside it, so it is not mixed up with the store and
    // the kept copies. TearDown does not cover it, hence the explicit removal further down.
    const fs::path otherSecrets = dir.parent_path() / (dir.filename().string() + "_secrets.json");
    std::ofstream(otherSecrets) << R"({"SaveSalt": "0therSalt"})";
    ASSERT_TRUE(platform::BuildSecrets::Load(otherSecrets));
    WriteStore([](engine::Preferences& p) { UserSave::Store(p, profile_test::PopulatedUser()); });
    // Dropping the other secrets changes the salt, so the record just written no longer verifies
    // although its content is intact.
    platform::BuildSecrets::Reset();
    {
        // Plays one game session in its own scope, so the engine is gone before the commands open
        // the file. The session rejects the record, starts with 0 gems and saves that default user
        // over it; the rejected record survives as the single kept copy.
        engine::Engine engine;
        ASSERT_TRUE(engine.Prefs().Open(File()));
        auto* user = engine.CreateObject("UserController")->AddComponent<game::UserController>();
        user->InitUser();
        ASSERT_EQ(user->GetGem(), 0);
        user->SaveCurrentUser(true);
        ASSERT_TRUE(engine.Prefs().Save());
    }
    ASSERT_EQ(UserSave::KeptCopies(dir).size(), 1u);
    const std::string name = UserSave::KeptCopies(dir)[0].filename().string();

    EXPECT_EQ(Run({"restore", name}), 2) << "with this build's secrets its hash does not verify";
    EXPECT_NE(err.str().find("does not verify"), std::string::npos) << err.str();

    // With the original secrets loaded again the same copy verifies. Only the secrets differ from
    // the refused attempt above, so they alone decide the outcome.
    ASSERT_TRUE(platform::BuildSecrets::Load(otherSecrets));
    fs::remove(otherSecrets);
    EXPECT_EQ(Run({"show"}), 0);
    EXPECT_NE(out.str().find(name + ": kept "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("hash verifies, can be restored"), std::string::npos) << out.str();

    EXPECT_EQ(Run({"restore", name}), 0) << err.str();
    engine::Preferences restored;
    ASSERT_TRUE(restored.Open(File()));
    EXPECT_EQ(UserSave::Load(restored), profile_test::PopulatedUser());
    // The default record it replaced is kept in turn.
    EXPECT_EQ(UserSave::KeptCopies(dir).size(), 2u);

    // A copy edited by hand, a missing one and a file that is no copy at all are refused, changing nothing.
    {
        engine::Preferences copy;
        ASSERT_TRUE(copy.Open(dir / name));
        // Changes the record but leaves the stored hash alone, so the copy that was restorable a
        // moment ago no longer verifies.
        copy.SetString(UserSave::USER_KEY, "{\"Gem\":99999}");
        ASSERT_TRUE(copy.Save());
    }
    std::ofstream(dir / "notes.txt") << "not a copy";
    struct Case {
        std::string file;
        const char* said;
    };
    // One case per reason for refusal. They also cover both ways of naming a copy: a bare file
    // name is looked up among the kept copies, while a full path is accepted as it is.
    const Case refused[] = {
        {(dir / name).string(), "does not verify with this build's secrets"},
        {"rejected_user_19990101-000000.db", "there is no kept copy"},
        {(dir / "notes.txt").string(), "holds no player record"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Run({"restore", c.file}), 2);
        EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
        // Read from disk after each refusal, so a restore that wrote first and checked later would
        // be caught.
        engine::Preferences unchanged;
        ASSERT_TRUE(unchanged.Open(File()));
        EXPECT_EQ(UserSave::Load(unchanged), profile_test::PopulatedUser());
    }
}

TEST_F(SaveInspectorTest, ResetAndRestoreRefuseWhileAGameHoldsTheDataDirectory) {
    WriteStore([](engine::Preferences& p) { UserSave::Store(p, profile_test::PopulatedUser()); });
    // The hash is computed from the very text being kept, so this copy would pass verification.
    // That leaves the lock as the reason for restore to refuse. An empty path would mean the copy
    // was not made.
    const fs::path copy = UserSave::KeepCopy(dir, game::WriteUserText(game::User{}),
                                             UserSave::Hash(game::WriteUserText(game::User{})), "a test");
    ASSERT_FALSE(copy.empty());
    // The lock lives until the end of the test, so both commands meet it. It is taken by the test
    // process itself, which is why the message must name this process's id. The variable may share
    // the namespace's name because lookup before :: ignores variables.
    const game::DataDirLock game = game::DataDirLock::Take(dir);
    ASSERT_TRUE(game.Taken());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"reset", "--yes"}, std::vector<std::string>{"restore", copy.string()}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find("in use by process " + std::to_string(getpid())), std::string::npos)
            << err.str();
        EXPECT_EQ(Run({"show"}), 0) << "looking is allowed";
        EXPECT_NE(out.str().find("\"Gem\": 450"), std::string::npos) << "nothing changed";
    }
}

// However deep or big the stored text, show answers in bounded output and does not crash.
TEST_F(SaveInspectorTest, ADeepOrHugeRecordIsSummarisedNotShown) {
    // Builds balanced brackets: nested(2) gives [[]]. A depth of one million is 2,000,000
    // characters, enough to exhaust the stack of a formatter that recursed once per level.
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    std::string wide = "[";
    for (int i = 0; i < 200000; ++i) wide += "0,";
    // 200,001 zeros in 400,003 characters. Nesting is only one level, but the text exceeds the
    // 307,200-byte output limit even before indentation, so it has to be cut.
    wide += "0]";
    struct Case {
        const char* name;
        std::string text;
        const char* note;
    };
    // Each case reaches a different limit, except the one with brackets inside a string: those are
    // not nesting, so the record must be shown normally and not reported as too deep.
    const Case cases[] = {
        {"five thousand levels", nested(5000), "nested more than 32 levels deep"},
        {"a million levels", nested(1000000), "nested more than 32 levels deep"},
        {"an object inside strings", "{\"a\":\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"}", "\"a\": \"[[[["},
        {"ten megabytes", std::string(10 << 20, 'x'), "far bigger than any the game writes"},
        {"wide", wide, "(cut here: in full it would take "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // StoreText writes arbitrary text with a matching hash, so verification has to succeed
        // whatever the size or shape, even when the text is not shown in full.
        WriteStore([&](engine::Preferences& p) { UserSave::StoreText(p, c.text); });
        EXPECT_EQ(Run({"show"}), 0);
        EXPECT_LT(out.str().size(), 300u * 1024);
        EXPECT_NE(out.str().find(c.note), std::string::npos) << out.str().substr(0, 500);
        EXPECT_NE(out.str().find("hash: verifies"), std::string::npos);
    }
}

}  // namespace
