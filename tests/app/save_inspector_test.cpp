// `brassmoor save show` and `brassmoor save reset --yes` on a data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/save_inspector.h"
#include "engine/preferences.h"
#include "platform/build_secrets.h"
#include "profile/profile_fixture.h"

namespace {

namespace fs = std::filesystem;
using game::UserSave;

class SaveInspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        dir =
            fs::path(testing::TempDir()) /
            ("save_inspector_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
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
        engine::Preferences prefs;
        ASSERT_TRUE(prefs.Open(File()));
        fill(prefs);
        ASSERT_TRUE(prefs.Save());
    }
    int Run(const std::vector<std::string>& args) {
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
    EXPECT_NE(out.str().find("\n    \"Gem\": 450,\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("hash: verifies"), std::string::npos);
}

TEST_F(SaveInspectorTest, ARecordEditedByHandIsReportedAndTheGameStartsOver) {
    WriteStore([](engine::Preferences& p) {
        UserSave::Store(p, profile_test::PopulatedUser());
        std::string text = p.GetString(UserSave::USER_KEY);
        text.replace(text.find("\"Gem\":450"), 9, "\"Gem\":99999");
        p.SetString(UserSave::USER_KEY, text);  // the hash stays as it was
    });
    EXPECT_EQ(Run({"show"}), 0);
    EXPECT_NE(out.str().find("\"Gem\": 99999"), std::string::npos);
    EXPECT_NE(out.str().find("hash: does not verify"), std::string::npos) << out.str();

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
        p.SetString("settings", "{}");
    });
    EXPECT_EQ(Run({"reset"}), 2);
    EXPECT_NE(err.str().find("--yes"), std::string::npos);
    EXPECT_EQ(Run({"show"}), 0);
    EXPECT_NE(out.str().find("hash: verifies"), std::string::npos) << "a refused reset keeps the record";

    EXPECT_EQ(Run({"reset", "--yes"}), 0);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.storeBytes) std::ofstream(File(), std::ios::binary) << c.storeBytes;
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_NE((out.str() + err.str()).find(c.said), std::string::npos) << out.str() << err.str();
        if (c.storeBytes) {
            std::stringstream kept;
            kept << std::ifstream(File(), std::ios::binary).rdbuf();
            EXPECT_EQ(kept.str(), c.storeBytes) << "an unreadable store is left as it was";
        } else {
            EXPECT_FALSE(fs::exists(File())) << "looking creates nothing";
        }
    }
}

}  // namespace
