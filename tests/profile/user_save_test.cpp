// Loading the player record at start-up: the integrity hash, the legacy encrypted form, the repair step,
// the first session, and starting over.
#include <gtest/gtest.h>
#include <unistd.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "platform/build_secrets.h"
#include "platform/crypto.h"
#include "profile_fixture.h"

namespace {

using game::User;
using game::UserSave;
using profile_test::PopulatedUser;

const std::filesystem::path SOURCE_DIR = BRASSMOOR_SOURCE_DIR;
// Has to stay below SOURCE_DIR: objects at namespace scope in one file are initialised from top to
// bottom, and this one is built from the other.
const std::filesystem::path LEGACY_DIR = SOURCE_DIR / "tests/fixtures/legacy_save";

// SHA-256 straight from OpenSSL, as lower-case hex: an independent view of what the hash should be.
std::string Sha256Hex(const std::string& bytes) {
    // The buffer has room for the longest digest OpenSSL knows; SHA-256 fills 32 bytes of it and
    // reports that in length, which is why the loop stops there and not at the end of the array.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    static const char* HEX = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first, so 0xAB becomes "ab" and the whole digest 64
        // characters.
        hex += HEX[digest[i] >> 4];
        hex += HEX[digest[i] & 0xF];
    }
    return hex;
}

// A file that cannot be opened gives an empty list instead of an error. The legacy tests rely on
// this to notice that a fixture has not been made. Blank lines are left out.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

class UserSaveTest : public profile_test::ProfileTest {
protected:
    // Stores the text and the hash just as given, without checking that they belong together, so a
    // test can set up a pair that does not match. StoreUser goes through the game's own Store
    // instead.
    void StoreRecord(const std::string& text, const std::string& hash) {
        Prefs().SetString(UserSave::USER_KEY, text);
        Prefs().SetString(UserSave::USER_HASH_KEY, hash);
    }
    void StoreUser(const User& record) { UserSave::Store(Prefs(), record); }
    // The secrets the legacy fixtures were made with.
    bool LoadFixtureSecrets() { return platform::BuildSecrets::Load(SOURCE_DIR / "data/secrets.json"); }
};

// The expected hash is worked out here with OpenSSL and not with UserSave::Hash, so a change to
// the recipe (prefix, then save salt, then text) fails the first case even if storing and checking
// changed together. Such a change would make existing saves start over.
TEST_F(UserSaveTest, ARecordWhoseHashDoesNotMatchStartsOver) {
    const auto& secrets = platform::BuildSecrets::Get();
    const std::string text = game::WriteUserText(PopulatedUser());
    std::string upper = Sha256Hex(secrets.HashPrefix + secrets.SaveSalt + text);
    // Passing a negative char to toupper is undefined, hence the step through unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string edited = text;
    // The searched piece is 9 characters long and is replaced by one of equal length, so only a
    // digit changes. This relies on the text having no spaces and on the fixture's 450 gems; if
    // the piece were not found, replace would throw.
    edited.replace(edited.find("\"Gem\":450"), 9, "\"Gem\":451");

    struct Case {
        const char* name;
        std::string text;
        std::string hash;
        bool loads;
    };
    // Only the first row may load; each of the others departs from it in one point. Upper-case
    // digits stand for the same digest and are still refused, because the stored hash has to match
    // as text.
    const Case cases[] = {
        {"prefix, save salt, text", text, Sha256Hex(secrets.HashPrefix + secrets.SaveSalt + text), true},
        {"another salt", text, Sha256Hex(secrets.HashPrefix + secrets.LevelSaveSalt + text), false},
        {"another prefix", text, Sha256Hex("Zz9!Zz9" + secrets.SaveSalt + text), false},
        {"no prefix", text, Sha256Hex(secrets.SaveSalt + text), false},
        {"upper-case digits", text, upper, false},
        {"text edited after hashing", edited, Sha256Hex(secrets.HashPrefix + secrets.SaveSalt + text), false},
        {"empty hash", text, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRecord(c.text, c.hash);
        // This loads without the later steps of InitUser, so a refused record can be compared with
        // a plain default one. After InitUser it would already have a guest name and thirteen tier
        // levels.
        user->GetUserFromLocalData();
        EXPECT_EQ(user->CurrentUser(), c.loads ? PopulatedUser() : User{});
    }

    // The next save replaces the tampered text with one that verifies.
    user->SaveCurrentUser(false);
    EXPECT_EQ(UserSave::CheckHash(Prefs()), UserSave::HashState::Verifies);
    EXPECT_EQ(StoredText(), DefaultText());
}

// Storing a text without a hash is what sends the load down the legacy path, so this test sets
// only the user key.
TEST_F(UserSaveTest, ALegacyRecordIsDecryptedAndRead) {
    const auto lines = Lines(LEGACY_DIR / "legacy_record.txt");
    if (lines.empty()) GTEST_SKIP() << "no legacy fixture at " << LEGACY_DIR << " (made by make_fixture.py)";
    ASSERT_TRUE(LoadFixtureSecrets());
    Prefs().SetString(UserSave::USER_KEY, lines[0]);

    engine::LogCapture log;
    user->GetUserFromLocalData();

    const User& read = user->CurrentUser();
    EXPECT_EQ(read.UserId, "482915730264518");
    // The shield lies outside the 16-bit range and takes a surrogate pair in UTF-16, so the name
    // also tests the conversion to UTF-8.
    EXPECT_EQ(read.Nickname, "Zoë Ærøskøbing 🛡️");
    EXPECT_EQ(read.TierHighestLevels, (std::vector<std::int32_t>{3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Its gold is a big number, which this build stores as a whole number: that member alone is dropped.
    EXPECT_EQ(read.Gold, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("'Gold'"), 1);
}

// The plain JSON row would read well if it were parsed directly. Without a hash, though, a text
// counts as legacy and has to decrypt first, so it is refused like the rest.
TEST_F(UserSaveTest, ALegacyRecordThatCannotBeReadStartsOverWithOneLogLine) {
    ASSERT_TRUE(LoadFixtureSecrets());
    struct Case {
        std::string name;
        std::string text;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"not Base64", "not Base64 at all!"},
        {"Base64 of one short block", "AAAAAAAAAAAAAAAAAAAAAA=="},
        {"plain JSON without a hash", R"({"RunCount": 4, "SessionCount": 3})"},
    };
    // Without the fixture these two cases are left out and the others still run. The record is
    // damaged in two ways: one character changed, and the end cut off.
    if (auto record = Lines(LEGACY_DIR / "legacy_record.txt"); !record.empty()) {
        cases.push_back({"record with a flipped character", record[0]});
        // Picks the other letter if the character is already an A, so the text is sure to change.
        cases.back().text[10] = cases.back().text[10] == 'A' ? 'B' : 'A';
        // 24 characters are six whole Base64 groups of four, so the cut does not fall inside a
        // group.
        cases.push_back({"record cut short", record[0].substr(0, record[0].size() - 24)});
    }
    const auto badUtf16 = Lines(LEGACY_DIR / "legacy_bad_utf16.txt");
    for (std::size_t i = 0; i < badUtf16.size(); ++i) {
        cases.push_back({"decrypts to bad UTF-16, line " + std::to_string(i + 1), badUtf16[i]});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs().SetString(UserSave::USER_KEY, c.text);
        // Begins capturing just before the load, so the one warning counted below comes from
        // loading this text.
        engine::LogCapture log;
        user->GetUserFromLocalData();
        EXPECT_EQ(user->CurrentUser(), User{});
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    }
}

// InitUser fills a short list with zeros up to thirteen levels and leaves a longer one alone:
// {120, 7} gains eleven zeros, while a list of fifteen keeps its last two values. Cutting it would
// lose the player's progress.
TEST_F(UserSaveTest, OlderRecordsGetOneTierLevelPerTier) {
    struct Case {
        std::vector<std::int32_t> stored;
        std::vector<std::int32_t> loaded;
    };
    const std::vector<std::int32_t> thirteen = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3};
    std::vector<std::int32_t> fifteen = thirteen;
    fifteen.insert(fifteen.end(), {44, 55});
    const Case cases[] = {
        {{}, std::vector<std::int32_t>(13, 0)},
        {{0}, std::vector<std::int32_t>(13, 0)},
        {{120, 7}, {120, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {thirteen, thirteen},
        {fifteen, fifteen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stored));
        User stored;
        // With a session count above zero the record belongs to a returning player, which keeps
        // the first-session steps out of this test.
        stored.SessionCount = 2;
        stored.TierHighestLevels = c.stored;
        StoreUser(stored);
        user->InitUser();
        EXPECT_EQ(user->GetTierHighestLevels(), c.loaded);
    }
}

// Whether this is the first session follows from the stored session count and not from the stored
// flag: the flag is true in each stored record here, yet the player with three sessions has to
// come out as returning.
TEST_F(UserSaveTest, TheFirstSessionGetsAGuestNameAndTheBuildVersion) {
    struct Case {
        const char* name;
        bool stored;
        int sessionCount;
        bool firstSession;
        int firstOpenVersion;
    };
    // Both stored records hold version 12 and a nickname. With no sessions played they give way to
    // version 30 and a guest name; after three sessions they stay.
    const Case cases[] = {
        {"no record", false, 0, true, 30},
        {"a record from before the first session", true, 0, true, 30},
        {"a returning player", true, 3, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case stored; the first case needs an empty store.
        Prefs().DeleteAll();
        if (c.stored) {
            User stored;
            stored.SessionCount = c.sessionCount;
            stored.FirstOpenVersion = 12;
            stored.IsFirstSession = true;
            stored.Nickname = "Brass Baron";
            StoreUser(stored);
        }
        // Taken after the record has been stored, so the test's own writes do not count against
        // InitUser.
        const std::string before = StoredText();
        const int writes = Prefs().SaveCount();
        engine::LogCapture log;

        user->InitUser();

        EXPECT_EQ(user->IsFirstSession(), c.firstSession);
        EXPECT_EQ(user->GetFirstOpenVersion(), c.firstOpenVersion);
        if (c.firstSession) {
            EXPECT_TRUE(std::regex_match(user->GetNickname(), std::regex("Guest[1-9][0-9]{3}")));
        } else {
            EXPECT_EQ(user->GetNickname(), "Brass Baron");
        }
        EXPECT_EQ(log.Count("First Open Version: " + std::to_string(c.firstOpenVersion)), 1);
        EXPECT_EQ(StoredText(), before) << "loading saves nothing";
        EXPECT_EQ(Prefs().SaveCount(), writes);
    }
}

TEST_F(UserSaveTest, GuestNamesAndUserIdsHaveTheirDigitsEverywhere) {
    struct Case {
        std::string (*draw)();
        std::regex form;
        // Number of leading characters that are the same in each draw and are left out of the
        // digit count.
        std::size_t prefix;
    };
    const Case cases[] = {
        {game::UserController::GetRandomNickname, std::regex("Guest[1-9][0-9]{3}"), 5},
        {game::UserController::GetRandomUserId, std::regex("[1-9][0-9]{14}"), 0},
    };
    for (const Case& c : cases) {
        std::vector<std::set<char>> seen;
        // With 3000 even draws, the chance that a digit allowed at some position never turns up is
        // negligible, so a failure points to the range being drawn from and not to bad luck.
        for (int i = 0; i < 3000; ++i) {
            const std::string drawn = c.draw();
            ASSERT_TRUE(std::regex_match(drawn, c.form)) << drawn;
            // Gives four positions for a guest name and fifteen for a user id. The match above has
            // already fixed the length, so the size is the same after each draw and the index
            // below stays inside the string.
            seen.resize(drawn.size() - c.prefix);
            for (std::size_t d = 0; d < seen.size(); ++d) seen[d].insert(drawn[c.prefix + d]);
        }
        // Every digit the position allows does occur: 1-9 first, 0-9 after.
        for (std::size_t d = 0; d < seen.size(); ++d) EXPECT_EQ(seen[d].size(), d == 0 ? 9u : 10u) << d;
    }
}

TEST_F(UserSaveTest, ResetStartsANewRecordAndWritesItAtOnce) {
    StoreUser(PopulatedUser());
    user->InitUser();
    // Makes sure the populated record was really loaded; otherwise the reset would have nothing to
    // clear and the test would pass for the wrong reason.
    ASSERT_EQ(user->GetGem(), 450);
    const int writes = Prefs().SaveCount();

    user->ResetUser();

    User expected;
    // The guest name is random, so it is copied for the comparison and its form is checked
    // separately below.
    expected.Nickname = user->GetNickname();
    expected.TierHighestLevels.assign(13, 0);
    EXPECT_EQ(user->CurrentUser(), expected);
    EXPECT_TRUE(std::regex_match(expected.Nickname, std::regex("Guest[1-9][0-9]{3}")));
    EXPECT_EQ(StoredText(), game::WriteUserText(expected));
    EXPECT_EQ(UserSave::CheckHash(Prefs()), UserSave::HashState::Verifies);
    EXPECT_EQ(Prefs().SaveCount(), writes + 1) << "on disk before the next frame";
    EXPECT_FALSE(user->IsFlushPending());
}

TEST_F(UserSaveTest, NothingIsStoredBeforeTheRecordIsLoaded) {
    StoreUser(PopulatedUser());
    const std::string stored = StoredText();
    engine::LogCapture log;

    // Both calls come before the load and each must be turned down with its own warning. Reading
    // 450 gems after InitUser shows that the 5 left no trace, in memory or in the store.
    user->SetGem(5);
    user->SaveCurrentUser(true);

    EXPECT_EQ(StoredText(), stored) << "a default record must not overwrite the player's progress";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    user->InitUser();
    EXPECT_EQ(user->GetGem(), 450);
}

// The store on disk, as the game runs it, so that refused records have a directory to be kept in.
class RefusedRecordTest : public UserSaveTest {
protected:
    void SetUp() override {
        UserSaveTest::SetUp();
        // The process id and the test name keep test runs that go on at the same time out of each
        // other's directory. Leftovers under the same name are removed before use.
        dir = std::filesystem::path(testing::TempDir()) /
              ("refused_" + std::to_string(::getpid()) + "_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The names of kept copies carry the time, so a fixed clock lets a test expect an exact
        // file name.
        engine::Clock::Set(std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{9});
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        UserSaveTest::TearDown();
    }
    std::filesystem::path Store() const { return dir / "preferences.db"; }
    // An ASSERT in a helper leaves only the helper: the test itself goes on after a failed open,
    // with the failure recorded.
    void Reopen() { ASSERT_TRUE(Prefs().Open(Store())); }

    struct Copy {
        std::string text;
        // Empty means that the copy has no hash entry at all, which is different from an entry
        // holding an empty text.
        std::optional<std::string> hash;
        std::string reason;
    };
    // A kept copy is a preferences store of its own, with the record under its usual keys and the
    // reason beside them, so the same class can open it. EXPECT is used because ASSERT works only
    // in functions that return void.
    static Copy Read(const std::filesystem::path& file) {
        engine::Preferences copy;
        EXPECT_TRUE(copy.Open(file));
        Copy read{copy.GetString(UserSave::USER_KEY), std::nullopt,
                  copy.GetString(UserSave::KEPT_REASON_KEY)};
        if (copy.HasKey(UserSave::USER_HASH_KEY)) read.hash = copy.GetString(UserSave::USER_HASH_KEY);
        return read;
    }

    std::filesystem::path dir;
};

// The loss to prevent comes in two steps: the load refuses the record, then the next save writes a
// new one over it. The copy therefore has to exist before that save, with the text and hash
// unchanged, so that the record can still be looked into.
TEST_F(RefusedRecordTest, ARefusedRecordIsKeptWithItsHashBeforeTheNewOneReplacesIt) {
    const std::string text = game::WriteUserText(PopulatedUser());
    std::string edited = text;
    edited.replace(edited.find("\"Gem\":450"), 9, "\"Gem\":999");
    struct Case {
        const char* name;
        std::function<void(engine::Preferences&)> store;
        std::string text;
        std::optional<std::string> hash;
        const char* why;
    };
    // One row for each ground of refusal: a hash that does not match, a matching hash over
    // something that is not an object, and a text without a hash that does not decrypt.
    const Case cases[] = {
        {"edited after hashing",
         [&](engine::Preferences& p) {
             p.SetString(UserSave::USER_KEY, edited);
             p.SetString(UserSave::USER_HASH_KEY, UserSave::Hash(text));
         },
         edited, UserSave::Hash(text), "does not verify"},
        {"hashed but not an object", [](engine::Preferences& p) { UserSave::StoreText(p, "[4, 5]"); },
         "[4, 5]", UserSave::Hash("[4, 5]"), "not a JSON object"},
        {"no hash and not legacy", [](engine::Preferences& p) { p.SetString(UserSave::USER_KEY, "plain"); },
         "plain", std::nullopt, "no hash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so that a copy from the case before cannot be counted in
        // the check for exactly one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Reopen();
        Prefs().DeleteAll();
        c.store(Prefs());
        // Saving and opening again puts the record on disk before the load, as it would be when
        // the game starts.
        ASSERT_TRUE(Prefs().Save());
        Reopen();

        engine::LogCapture log;
        user->InitUser();
        user->SaveCurrentUser(true);
        ASSERT_TRUE(Prefs().Save());

        EXPECT_EQ(user->GetGem(), 0) << "the game still starts over";
        const auto copies = UserSave::KeptCopies(dir);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].filename(), "rejected_user_20260314-090000.db");
        const Copy kept = Read(copies[0]);
        EXPECT_EQ(kept.text, c.text);
        EXPECT_EQ(kept.hash, c.hash);
        EXPECT_NE(kept.reason.find(c.why), std::string::npos) << kept.reason;
        EXPECT_EQ(log.Count(copies[0].string()), 1) << "the log says why, and where the copy is";
        EXPECT_EQ(log.Count(c.why), 1);
        // The reason speaks of the hash but must not give away the salt that goes into it.
        EXPECT_EQ(log.Count(platform::BuildSecrets::Get().SaveSalt), 0);
    }
}

// A value the store cannot read (here bytes instead of text) would be replaced by the first save.
TEST_F(RefusedRecordTest, ARecordTheStoreCannotReadIsKeptToo) {
    {
        // Written through SQLite directly, because the record has to be a blob where text belongs.
        // The connection is closed before the store opens the same file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Store().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                               "NULL, value NOT NULL); INSERT INTO preferences VALUES ('current_user', 1, "
                               "x'7b2247656d223a3435307d')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    Reopen();
    user->InitUser();
    user->SaveCurrentUser(true);
    ASSERT_TRUE(Prefs().Save());

    const auto copies = UserSave::KeptCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    // The copy holds the bytes as text, so a record the store could not read itself is still
    // readable in the copy.
    EXPECT_EQ(Read(copies[0]).text, R"({"Gem":450})");
    EXPECT_EQ(UserSave::CheckHash(Prefs()), UserSave::HashState::Verifies) << "the new record is stored";
}

// Each record is refused twice in a row and must leave one copy, and only the newest KEPT_COPIES
// of the different records may remain.
TEST_F(RefusedRecordTest, TheNewestFewCopiesAreKeptAndTheSameRecordOnlyOnce) {
    Reopen();
    std::vector<std::string> refused;
    // Two records more than the limit, so the two oldest copies have to go.
    for (int i = 0; i < UserSave::KEPT_COPIES + 2; ++i) {
        refused.push_back("refused record " + std::to_string(i));
        Prefs().SetString(UserSave::USER_KEY, refused.back());
        Prefs().SetString(UserSave::USER_HASH_KEY, "0000");
        // A game that stops before its first save refuses the same record at its next start.
        for (int start = 0; start < 2; ++start) {
            user->GetUserFromLocalData();
            // Each load gets a time of its own. At an unchanged time a second copy of the same
            // record could land on the same file name, which would hide a repeated copy instead of
            // showing it.
            engine::Clock::Advance(std::chrono::minutes(1));
        }
    }
    std::vector<std::string> kept;
    for (const auto& copy : UserSave::KeptCopies(dir)) kept.push_back(Read(copy).text);
    // The copies are expected oldest first. With a limit of 3, for example, five records would be
    // refused and numbers 2, 3 and 4 would remain, in that order.
    EXPECT_EQ(kept, std::vector<std::string>(refused.end() - UserSave::KEPT_COPIES, refused.end()));
}

}  // namespace
