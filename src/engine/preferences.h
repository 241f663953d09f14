#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

// Stored preferences: strings, ints and floats by key. Values live in memory; reads never touch the
// disk, and only Save writes, all keys in one SQLite transaction, so a crash during a save leaves the
// file as it was before. A key holds one type at a time; reading it as another type gives the default.
// Bad files never stop the game: they are reported once, the store starts empty, and the next Save
// moves a damaged file aside and writes a fresh one. Main thread only.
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

    bool Fail(const std::string& reason, bool moveAside);
    // On failure fills reason, and damaged when the file itself is broken.
    bool Write(std::string& reason, bool& damaged);

    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path file_;
    // The file at file_ is damaged: the next Save keeps it as file_ + ".corrupt" and starts afresh.
    bool moveAside_ = false;
    int saveCount_ = 0;
    int crashAfterRows_ = -1;
};

}  // namespace engine
