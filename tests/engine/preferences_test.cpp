/*
 * Exercises a typed key-value store that lives in memory and is written to an SQLite file on Save.
 * Most checks follow one path: set values, save, then open the same file with a second store and
 * compare, so that what is read comes from disk and not from the first store's memory. Other tests
 * go round the store, writing raw bytes or SQL to the file, to see how Open treats damage and
 * foreign data. A LogCapture has to exist before the call whose warnings it counts. The last test
 * kills a child process in the middle of a save and expects the earlier contents back.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/log.h"
#include "engine/preferences.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;
using Value = std::variant<std::string, int, float>;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep tests that run at the same time out of
        // each other's files.
        dir_ = fs::temp_directory_path() / ("preferences_" + std::to_string(getpid()) + "_" + info->name());
        // A process id can be used again, so a folder left by an earlier run is cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // Access is given back before the removal, and both calls take an error code so that a
        // failed cleanup does not throw out of TearDown.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    fs::path File(const std::string& name = "preferences.db") const { return dir_ / name; }

    static void WriteBytes(const fs::path& file, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // when the method returns. Binary mode keeps them unchanged.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Changes the file behind the store's back, as another program or damage would.
    static void Sql(const fs::path& file, const std::string& sql) {
        sqlite3* db = nullptr;
        // sqlite3_open creates a missing file, which lets the tests build a database from nothing
        // through this helper.
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        // The message is allocated by SQLite and must go back to it; after a success the pointer
        // is still null, which sqlite3_free accepts.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // The rows a query returns, columns joined with '|'.
    static std::vector<std::string> Rows(const fs::path& file, const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // A failed prepare leaves the statement null; the loop is then skipped and an empty result
        // comes back after the recorded failure.
        while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                if (c > 0) row += '|';
                // An SQL NULL comes back as a null pointer, which cannot be appended to a string.
                // Queries must therefore wrap columns that may be NULL in quote(), which turns it
                // into the text NULL.
                row += reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }

    fs::path dir_;
};

// A variant holds one alternative at a time, so one of the three setters runs, and the type of the
// value picks it.
void Set(Preferences& prefs, const std::string& key, const Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) prefs.SetString(key, *s);
    if (const auto* i = std::get_if<int>(&value)) prefs.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) prefs.SetFloat(key, *f);
}

// Checks the key reads back as exactly this value, and as the default through the other two types.
void ExpectHolds(const Preferences& prefs, const std::string& key, const Value& value) {
    SCOPED_TRACE("key '" + key + "'");
    ASSERT_TRUE(prefs.HasKey(key));
    // The defaults passed here (this text, -77 and -7.5) differ from the values the tests store,
    // so getting one back means the store found no value of that type under the key.
    const std::string noString = "(no string)";
    if (const auto* s = std::get_if<std::string>(&value)) {
        EXPECT_EQ(prefs.GetString(key, noString), *s);
    } else {
        EXPECT_EQ(prefs.GetString(key, noString), noString);
    }
    if (const auto* i = std::get_if<int>(&value)) {
        EXPECT_EQ(prefs.GetInt(key, -77), *i);
    } else {
        EXPECT_EQ(prefs.GetInt(key, -77), -77);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        float got = prefs.GetFloat(key, -7.5f);
        EXPECT_EQ(std::memcmp(&got, f, sizeof got), 0) << got << " != " << *f;  // bit for bit, -0 too
    } else {
        EXPECT_EQ(prefs.GetFloat(key, -7.5f), -7.5f);
    }
}

struct Entry {
    std::string key;
    Value value;
};

// Values and keys at the edges of what must survive a save: empty and non-ASCII text, SQL quoting,
// the limits of int and float, infinities and negative zero. The empty key is an ordinary key
// here.
const std::vector<Entry>& Varied() {
    // The strings with a zero byte inside are given an explicit length, 10 and 3; built from the
    // literal alone they would end at that byte, and the key would become plain "nul".
    static const std::vector<Entry> entries = {
        {"name", std::string("Ada")},
        {"unicode ключ 鍵 ✓", std::string("héllo wörld 🚀 ✓")},
        {"empty", std::string()},
        {"", std::string("the empty key")},
        {"it's \"quoted\"", std::string("value with 'single' and \"double\" quotes")},
        {"'); DROP TABLE preferences; --", std::string("'); DELETE FROM preferences; --")},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"zero", 0},
        {"int min", INT_MIN},
        {"int max", INT_MAX},
        {"minus one", -1},
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"smallest", std::numeric_limits<float>::denorm_min()},
        {"largest", FLT_MAX},
        {"infinity", INFINITY},
        {"minus infinity", -INFINITY},
    };
    return entries;
}

TEST_F(PreferencesTest, ValuesRoundTripThroughSaveAndAFreshOpen) {
    LogCapture capture;
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(File()));
    EXPECT_TRUE(fs::exists(File())) << "opening creates the file";
    EXPECT_EQ(prefs.File(), File());
    for (const Entry& e : Varied()) Set(prefs, e.key, e.value);
    // Checked in memory before the save, so a failure here points at the setters and getters and
    // one further down points at the file.
    for (const Entry& e : Varied()) ExpectHolds(prefs, e.key, e.value);
    ASSERT_TRUE(prefs.Save());

    Preferences reopened;
    ASSERT_TRUE(reopened.Open(File()));
    for (const Entry& e : Varied()) ExpectHolds(reopened, e.key, e.value);
    // "nul" is what the key with a zero byte would shrink to if it were cut at that byte on its
    // way through the file. The next line checks that case matters, as the stored key is "name".
    EXPECT_FALSE(reopened.HasKey("nul"));
    EXPECT_FALSE(reopened.HasKey("Name"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

TEST_F(PreferencesTest, KeyHoldsOnlyTheTypeSetLast) {
    const Value kinds[] = {std::string("text"), 12, 2.5f};
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(File()));
    std::vector<Entry> expected;
    for (const Value& first : kinds) {
        for (const Value& second : kinds) {
            // Built from the variant indexes: string 0, int 1, float 2. Setting "text" and then 12
            // uses "from 0 to 1", which must read as 12 and give the defaults as string and float.
            // The nine pairs have separate keys, so none can disturb another.
            std::string key =
                "from " + std::to_string(first.index()) + " to " + std::to_string(second.index());
            Set(prefs, key, first);
            Set(prefs, key, second);
            ExpectHolds(prefs, key, second);
            expected.push_back({key, second});
        }
    }
    ASSERT_TRUE(prefs.Save());
    Preferences reopened;
    ASSERT_TRUE(reopened.Open(File()));
    for (const Entry& e : expected) ExpectHolds(reopened, e.key, e.value);

    EXPECT_EQ(reopened.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(reopened.GetInt("missing", 5), 5);
    EXPECT_EQ(reopened.GetFloat("missing"), 0.0f);
}

TEST_F(PreferencesTest, ChangesReachTheDiskOnlyWhenSaved) {
    // Opens a separate store on the same file, which shows what has been saved so far while the
    // first store stays open with its unsaved changes.
    auto onDisk = [&] {
        auto p = std::make_unique<Preferences>();
        EXPECT_TRUE(p->Open(File()));
        return p;
    };
    Preferences prefs;
    int notified = 0;
    prefs.OnSaved = [&] { ++notified; };
    ASSERT_TRUE(prefs.Open(File()));
    prefs.SetInt("a", 1);
    prefs.SetString("b", "two");
    prefs.SetFloat("c", 3.0f);
    EXPECT_FALSE(onDisk()->HasKey("a")) << "nothing is written before Save";
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(prefs.SaveCount(), 1);

    prefs.DeleteKey("a");
    // Deleting a key that does not exist is allowed and must not upset the save that follows.
    prefs.DeleteKey("never there");
    prefs.SetInt("d", 4);
    EXPECT_FALSE(prefs.HasKey("a"));
    {
        // Neither the deletion nor the new key has been saved, so the file still holds the state
        // of the first save.
        auto before = onDisk();
        EXPECT_EQ(before->GetInt("a"), 1);
        EXPECT_FALSE(before->HasKey("d"));
    }
    ASSERT_TRUE(prefs.Save());
    {
        auto after = onDisk();
        EXPECT_FALSE(after->HasKey("a"));
        EXPECT_EQ(after->GetInt("d"), 4);
        EXPECT_EQ(after->GetString("b"), "two");
    }

    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_TRUE(onDisk()->HasKey("b"));
    ASSERT_TRUE(prefs.Save());
    auto emptied = onDisk();
    for (const char* key : {"a", "b", "c", "d"}) EXPECT_FALSE(emptied->HasKey(key)) << key;
    // Three saves succeeded on this store, so both counters stand at 3. The stores made by onDisk
    // have their own count and no callback.
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(prefs.SaveCount(), 3);

    // Opening replaces what was in memory.
    prefs.SetInt("unsaved", 1);
    ASSERT_TRUE(prefs.Open(File()));
    EXPECT_FALSE(prefs.HasKey("unsaved"));
}

// Open is not called here, so there is no file to write to. Save still succeeds, counts and
// notifies, and the values stay readable.
TEST_F(PreferencesTest, StoreWithoutAFileStillCountsSaves) {
    Preferences prefs;
    int notified = 0;
    prefs.OnSaved = [&] { ++notified; };
    prefs.SetString("k", "v");
    EXPECT_TRUE(prefs.File().empty());
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.SaveCount(), 1);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(prefs.GetString("k"), "v");
}

TEST_F(PreferencesTest, BadFileStartsEmptyWithOneWarningAndTheNextSaveRecovers) {
    std::string noise(4096, '\0');
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 bytes(1);
    for (char& c : noise) c = static_cast<char>(bytes());

    // Stores 300 values of 200 characters, 60,000 bytes in all, so that halving the file must cut
    // away stored data.
    auto validDatabase = [&](const fs::path& file) {
        Preferences p;
        ASSERT_TRUE(p.Open(file));
        for (int i = 0; i < 300; ++i) p.SetString("key " + std::to_string(i), std::string(200, 'x'));
        ASSERT_TRUE(p.Save());
    };
    // make puts the bad file in place; movedAside tells whether its contents must be found
    // afterwards under the name with ".corrupt" added.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool movedAside;
    };
    // The empty file is the one case with nothing to preserve, so no copy is expected. It still
    // makes Open return false with a warning, unlike a missing file, which Open creates without
    // complaint.
    std::vector<Case> cases = {
        {"random bytes", [&](const fs::path& f) { WriteBytes(f, noise); }, true},
        {"a text file", [&](const fs::path& f) { WriteBytes(f, "volume=0.5\nmusic=on\n"); }, true},
        {"an empty file", [&](const fs::path& f) { WriteBytes(f, ""); }, false},
        {"a directory", [&](const fs::path& f) { fs::create_directories(f / "inside"); }, true},
        {"another program's database", [&](const fs::path& f) { Sql(f, "CREATE TABLE scores (x)"); }, true},
        {"a preferences table of another layout",
         [&](const fs::path& f) { Sql(f, "CREATE TABLE preferences (name TEXT, data BLOB)"); }, true},
        {"a damaged header",
         [&](const fs::path& f) {
             validDatabase(f);
             std::string content = ReadBytes(f);
             // An SQLite file begins with a 16-byte signature. Overwriting just that leaves the
             // rest intact but stops the file from being recognised as a database.
             std::fill_n(content.begin(), 16, 'Z');
             WriteBytes(f, content);
         },
         true},
        {"a truncated database",
         [&](const fs::path& f) {
             validDatabase(f);
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         true},
    };
    if (geteuid() != 0) {  // root reads any file
        cases.push_back({"a file without permission",
                         [&](const fs::path& f) {
                             validDatabase(f);
                             fs::permissions(f, fs::perms::none);
                         },
                         true});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = File(std::string(c.name) + ".db");
        c.make(file);
        // Read before Open, which may move the file. A directory, or a file that cannot be read,
        // gives an empty string here, and the comparison of contents below is then skipped.
        std::string original = fs::is_regular_file(file) ? ReadBytes(file) : "";

        // Created after the bad file was made, so that the stores used to build it cannot add to
        // the count.
        LogCapture capture;
        Preferences prefs;
        // Set before Open to show that even a failed Open throws away what was in memory.
        prefs.SetInt("stale", 1);
        EXPECT_FALSE(prefs.Open(file));
        EXPECT_FALSE(prefs.HasKey("stale"));
        // The store keeps the path after the failure, which is what lets the Save below write a
        // good file there.
        EXPECT_EQ(prefs.File(), file);
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
        EXPECT_EQ(capture.Count(file.string()), 1) << "the warning names the file";

        prefs.SetInt("fresh", 7);
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << "saving over a bad file is not a second problem";

        fs::path aside = file;
        // += joins the text without a separator, giving for example "a text file.db.corrupt" next
        // to the original path.
        aside += ".corrupt";
        EXPECT_EQ(fs::exists(aside), c.movedAside);
        if (c.movedAside && !original.empty()) {
            EXPECT_EQ(ReadBytes(aside), original);
        }

        Preferences reopened;
        EXPECT_TRUE(reopened.Open(file));
        EXPECT_EQ(reopened.GetInt("fresh"), 7);
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    }
}

TEST_F(PreferencesTest, OddRowsAreSkippedWithOneWarning) {
    // The columns are declared without types, so SQLite keeps each value as it was inserted: '12'
    // stays text and 2 stays an integer. Of the 14 rows the first four are readable; the others
    // each break one rule, such as 4294967296, which is 2^32 and too big for an int, or 1e300,
    // which is beyond the range of a float.
    Sql(File(),
        "CREATE TABLE preferences (key, kind, value);"
        "INSERT INTO preferences VALUES ('name', 1, 'Ada'), ('level', 2, 12), ('speed', 3, 1.5),"
        " ('whole', 3, 2),"
        " ('null value', 1, NULL), ('unknown kind', 99, 'x'), ('int as text', 2, '12'),"
        " ('int too big', 2, 4294967296), ('float too big', 3, 1e300), (NULL, 1, 'no key'),"
        " (42, 1, 'number key'), ('string as int', 1, 5), ('kind as text', '1', 'x'),"
        " ('blob', 1, x'00ff');");
    LogCapture capture;
    Preferences prefs;
    EXPECT_TRUE(prefs.Open(File()));
    ExpectHolds(prefs, "name", std::string("Ada"));
    ExpectHolds(prefs, "level", 12);
    ExpectHolds(prefs, "speed", 1.5f);
    // The row holds the integer 2 under the kind used for floats; a whole number is accepted there
    // and read as 2.0.
    ExpectHolds(prefs, "whole", 2.0f);
    for (const char* key : {"null value", "unknown kind", "int as text", "int too big", "float too big", "42",
                            "string as int", "kind as text", "blob"}) {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    }
    // Ten rows were skipped, yet they share a single warning.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains(File().string()));

    // What this build cannot read may be a later build's, or hand-made: saves write it back untouched,
    // type for type, and only a value set under the same key replaces it.
    const std::string oddRows =
        "SELECT quote(key), quote(kind), quote(value) FROM preferences WHERE key IS NOT 'name' AND "
        "key IS NOT 'level' AND key IS NOT 'speed' AND key IS NOT 'whole' ORDER BY quote(key), "
        "quote(value)";
    // quote() keeps types apart, so 12 and '12' give different text and a changed type would be
    // noticed. The query uses IS NOT because a NULL key compared with <> yields NULL, and that row
    // would silently drop out of the result.
    const std::vector<std::string> before = Rows(File(), oddRows);
    ASSERT_EQ(before.size(), 10u);
    prefs.SetInt("level", 13);
    ASSERT_TRUE(prefs.Save());
    // The second save shows that the kept rows are neither lost nor doubled once the store has
    // written them back itself.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Rows(File(), oddRows), before);

    prefs.SetString("unknown kind", "set by the game");
    ASSERT_TRUE(prefs.Save());
    std::vector<std::string> replaced = before;
    // The key is unchanged and the rows are sorted by key first, so the new row takes the place of
    // the old one and the rest of the list can be compared as it was.
    std::replace(replaced.begin(), replaced.end(), std::string("'unknown kind'|99|'x'"),
                 std::string("'unknown kind'|1|'set by the game'"));
    EXPECT_EQ(Rows(File(), oddRows), replaced);

    capture.Clear();
    Preferences reopened;
    EXPECT_TRUE(reopened.Open(File()));
    ExpectHolds(reopened, "name", std::string("Ada"));
    ExpectHolds(reopened, "level", 13);
    ExpectHolds(reopened, "unknown kind", std::string("set by the game"));
    // Nine unreadable rows are left after the replacement, and they again share one warning.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << "the kept rows are still reported";
}

TEST_F(PreferencesTest, FailedSaveKeepsValuesInMemoryAndDoesNotNotify) {
    // The folder does not exist yet, so neither Open nor Save can create the file inside it.
    fs::path folder = dir_ / "not yet";
    fs::path file = folder / "preferences.db";
    LogCapture capture;
    Preferences prefs;
    int notified = 0;
    prefs.OnSaved = [&] { ++notified; };
    EXPECT_FALSE(prefs.Open(file));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);

    prefs.SetString("kept", "yes");
    EXPECT_FALSE(prefs.Save());
    // One warning from Open and one from the failed Save, both naming the file.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    EXPECT_EQ(capture.Count(file.string()), 2);
    EXPECT_EQ(prefs.GetString("kept"), "yes");
    EXPECT_EQ(prefs.SaveCount(), 0);
    EXPECT_EQ(notified, 0);

    fs::create_directories(folder);
    // Once the folder exists, the same store saves without being opened again, so the value set
    // before the failure reaches the disk. Only this save is counted and notified.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.SaveCount(), 1);
    EXPECT_EQ(notified, 1);
    Preferences reopened;
    EXPECT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetString("kept"), "yes");
}

TEST_F(PreferencesTest, NotANumberIsRefusedRatherThanBreakingTheSave) {
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(File()));
    prefs.SetFloat("volume", 0.5f);
    LogCapture capture;
    // SQLite stores a NaN as NULL, so it could not be read back as a float. The setter refuses it
    // with a warning and the earlier 0.5 stays.
    prefs.SetFloat("volume", NAN);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
    EXPECT_TRUE(prefs.Save());
}

TEST_F(PreferencesTest, CrashDuringSaveLeavesThePreviousContents) {
    // The "threadsafe" style would start the test program again in a process with another id, and
    // the folder name contains that id.
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must share this test's files
    const std::vector<Entry> typed = {{"gold", 1500}, {"name", std::string("Ada")}, {"volume", 0.75f}};
    // Megabytes of data, so that SQLite must overwrite pages of the file itself before the crash, not
    // only fill its journal and memory.
    constexpr int BIG_KEYS = 3000;
    auto bigKey = [](int i) { return "page filler " + std::to_string(i); };
    auto bigValue = [](const char* tag, int i) { return tag + std::to_string(i) + std::string(1000, '.'); };
    // Covers a crash at the very start, one just after it, and one deep in the write, with part of
    // the child's more than 3000 keys still to go.
    for (int crashAfter : {0, 1, 2500}) {
        SCOPED_TRACE(crashAfter);
        fs::path file = File("crash " + std::to_string(crashAfter) + ".db");
        {
            // The inner block ends this store's life before the child is forked, so the child
            // starts with the file alone and inherits no open store.
            Preferences prefs;
            ASSERT_TRUE(prefs.Open(file));
            for (const Entry& e : typed) Set(prefs, e.key, e.value);
            for (int i = 0; i < BIG_KEYS; ++i) prefs.SetString(bigKey(i), bigValue("old ", i));
            ASSERT_TRUE(prefs.Save());
        }
        // The block runs in a child process, so its changes to memory vanish with it and only the
        // file carries over. Exit code 3 proves that the save was cut short: had it returned, the
        // block would have ended normally and the check would fail.
        EXPECT_EXIT(
            {
                Preferences prefs;
                prefs.Open(file);
                prefs.SetInt("gold", 999999);
                prefs.DeleteKey("name");
                prefs.SetString("added", "new");
                for (int i = 0; i < BIG_KEYS; ++i) prefs.SetString(bigKey(i), bigValue("new ", i));
                prefs.SetCrashAfterRowsForTesting(crashAfter);
                prefs.Save();
            },
            ::testing::ExitedWithCode(3), "");

        // SQLite keeps one of these files beside the database during a write, depending on its
        // journal mode. This must be looked at before the file is opened again, because recovery
        // may remove it.
        fs::path journal = file, wal = file;
        journal += "-journal";
        wal += "-wal";
        EXPECT_TRUE(fs::exists(journal) || fs::exists(wal)) << "the write was cut off mid-way";

        LogCapture capture;
        Preferences reopened;
        ASSERT_TRUE(reopened.Open(file));
        for (const Entry& e : typed) ExpectHolds(reopened, e.key, e.value);
        int unchanged = 0;
        // Each match adds 1, so damage to many keys shows up as one wrong total instead of
        // thousands of separate failures.
        for (int i = 0; i < BIG_KEYS; ++i) unchanged += reopened.GetString(bigKey(i)) == bigValue("old ", i);
        EXPECT_EQ(unchanged, BIG_KEYS);
        EXPECT_FALSE(reopened.HasKey("added"));
        // Rolling back the unfinished write is normal recovery and must not be reported as a
        // damaged file.
        EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    }
}

}  // namespace
