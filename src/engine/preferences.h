#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3_stmt;

namespace engine {

// Stored preferences: strings, ints and floats by key. Values live in memory; reads never touch the
// disk, and only Save writes, all keys in one SQLite transaction, so a crash during a save leaves the
// file as it was before. A key holds one type at a time; reading it as another type gives the default.
// Bad files never stop the game: they are reported once, the store starts empty, and the next Save
// moves a damaged file aside and writes a fresh one. Rows Open cannot read are kept as they are and
// written back by every Save, until a value is set under the same key. Main thread only.
class Preferences {
public:
    // In memory, no file; Save then only counts and notifies.
    Preferences() = default;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Replaces the values in memory with those in the file, creating the file if it is missing. Returns
    // false, with one warning and an empty store, when the file could not be read. Save writes to this
    // file either way.
    bool Open(const std::filesystem::path& file);

    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int def = 0) const;
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float def = 0) const;
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    // The bytes of a row under this key that Open could not read (numbers as decimal text), so that its
    // owner can keep them before setting a new value; nullopt when there is no such row.
    std::optional<std::string> UnreadableValue(const std::string& key) const;
    // Deleting touches only readable values; a row Open could not read stays in the file.
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every value to the file. On failure logs one warning and returns false; the values in
    // memory stay and the file keeps its previous contents.
    bool Save();
    const std::filesystem::path& File() const { return file_; }

    // Runs after each successful Save.
    std::function<void()> OnSaved;
    int SaveCount() const { return saveCount_; }

    // Test only: ends the process with code 3 once this many rows of a save were written, as a crash
    // in the middle of the write would. Negative turns it off.
    void SetCrashAfterRowsForTesting(int rows) { crashAfterRows_ = rows; }

private:
    using Value = std::variant<std::string, int, float>;
    // One column of a row as SQLite held it: NULL, integer, real, text or blob.
    struct Blob {
        std::string bytes;
    };
    using Cell = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;
    // A row that is not a value of this build: a later build, or a person, may still make sense of it,
    // so it is not ours to drop.
    struct UnreadableRow {
        Cell key;
        Cell kind;
        Cell value;
    };

    static Cell ReadCell(sqlite3_stmt* stmt, int column);
    static int BindCell(sqlite3_stmt* stmt, int index, const Cell& cell);
    bool Fail(const std::string& reason, bool moveAside);
    // On failure fills reason, and damaged when the file itself is broken.
    bool Write(std::string& reason, bool& damaged);

    std::map<std::string, Value, std::less<>> values_;
    std::vector<UnreadableRow> unreadable_;
    std::filesystem::path file_;
    // The file at file_ is damaged: the next Save keeps it as file_ + ".corrupt" and starts afresh.
    bool moveAside_ = false;
    int saveCount_ = 0;
    int crashAfterRows_ = -1;
};

}  // namespace engine
