/*
 * Loads a one-table SQLite file into a typed map and writes the map back as a whole. Open checks
 * the file in stages, sorts its rows into values_ and unreadable_, and sends each refusal through
 * Fail, which empties the store and records in moveAside_ whether the next Save must rename the
 * file first. Getters and setters work on the map alone. Save acts on moveAside_, then has Write
 * rebuild the table from both collections. Open and Write each use a connection of their own that
 * closes on return, so no lock or handle outlives a call.
 */
#include "engine/preferences.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "engine/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The kind column of the table; numbers are part of the file format.
constexpr int KIND_STRING = 1;
constexpr int KIND_INT = 2;
constexpr int KIND_FLOAT = 3;

// The value column has no declared type, so SQLite keeps integers, reals, text and blobs in the
// form they were bound. Open relies on that when it compares the stored type with the kind. The
// primary key means a second row under one key is an error.
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "value NOT NULL)";

// How long a call waits on another connection's lock before it gives up with SQLITE_BUSY. Calls
// block the calling thread meanwhile.
constexpr int BUSY_TIMEOUT_MS = 2000;

// Closes the connection on every return path. sqlite3_open_v2 can hand back a handle even when it
// fails, and that one must be closed too; closing null does nothing.
struct Database {
    sqlite3* db = nullptr;
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { sqlite3_close_v2(db); }
};

// Declare it after the Database it belongs to, so that it is finalized before the connection
// closes. Finalizing null is harmless, which covers a failed prepare.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Damage SQLite found in the file itself, as opposed to a busy or missing file.
bool IsDamage(int rc) {
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779,
    // and 779 & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Takes the connection's latest error, so call it before anything else runs on that connection.
// Without a connection only the general text for the code is left.
std::string Message(sqlite3* db, int rc) {
    if (db == nullptr) return sqlite3_errstr(rc);
    std::string message = sqlite3_errmsg(db);
    // SQLite's own text for failed file access is vague; the system's reason says what to fix.
    if (int error = sqlite3_system_errno(db); error != 0 && (rc & 0xff) == SQLITE_CANTOPEN) {
        message += " (" + std::generic_category().message(error) + ")";
    }
    return message;
}

std::string Text(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its length because the fetch may convert the value, and the byte
    // count then refers to the converted form. Using the count keeps any zero bytes inside the
    // text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// Keeps the damaged file (and any journal beside it) for a look later, out of the way of a fresh one.
bool MoveAside(const fs::path& file, std::string& reason) {
    fs::path aside = file;
    aside += ".corrupt";
    std::error_code ec;
    // Only the newest damaged file is kept. A failure here is not checked by itself, since the
    // rename overwrites ec and reports whether the move worked. A file that no longer exists
    // counts as moved.
    fs::remove_all(aside, ec);
    fs::rename(file, aside, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        reason = "the damaged file could not be moved aside: " + ec.message();
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path from = file;
        from += suffix;
        fs::path to = aside;
        to += suffix;
        // Removed even when there is no new journal to move, so that one from an earlier damaged
        // file does not end up beside this one.
        fs::remove(to, ec);
        fs::rename(from, to, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            // A stale journal must not be played back into the fresh file.
            fs::remove(from, ec);
        }
    }
    return true;
}

}  // namespace

// Copies a column out in its own storage type without judging it, so that BindCell can write the
// same thing back.
Preferences::Cell Preferences::ReadCell(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, column);
        case SQLITE_TEXT:
            return Text(stmt, column);
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
            // SQLite returns a null pointer for a blob of length zero, and a string must not be
            // built from that.
            return Blob{bytes == nullptr ? std::string() : std::string(bytes, size)};
        }
        default:
            return std::monostate{};
    }
}

// Text and blobs are bound without a copy, so the cell must stay alive and unchanged until the
// statement has been stepped. An empty string or blob still has a non-null data pointer and so is
// bound as empty, not as NULL.
int Preferences::BindCell(sqlite3_stmt* stmt, int index, const Preferences::Cell& cell) {
    if (const auto* i = std::get_if<std::int64_t>(&cell)) return sqlite3_bind_int64(stmt, index, *i);
    if (const auto* d = std::get_if<double>(&cell)) return sqlite3_bind_double(stmt, index, *d);
    if (const auto* s = std::get_if<std::string>(&cell)) {
        return sqlite3_bind_text64(stmt, index, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (const auto* b = std::get_if<Blob>(&cell)) {
        return sqlite3_bind_blob64(stmt, index, b->bytes.data(), b->bytes.size(), SQLITE_STATIC);
    }
    return sqlite3_bind_null(stmt, index);
}

// Rows may already be loaded when a later step fails, so both collections are dropped and a
// half-read file never shows. file_ stays set, so Save still goes there. Returns false so that
// Open can return the call directly.
bool Preferences::Fail(const std::string& reason, bool moveAside) {
    values_.clear();
    unreadable_.clear();
    moveAside_ = moveAside;
    Log::Warning("Could not read preferences {}: {}; starting with empty preferences", file_.string(),
                 reason);
    return false;
}

bool Preferences::Open(const fs::path& file) {
    values_.clear();
    unreadable_.clear();
    // Set before any check, because Fail names it in the warning and Save needs it even when Open
    // fails. An empty path leaves the store in memory only.
    file_ = file;
    moveAside_ = false;
    if (file.empty()) return Fail("no file name given", false);

    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    // A missing file may also set ec, but it is the normal first run and not an error.
    if (ec && status.type() != fs::file_type::not_found) return Fail(ec.message(), false);
    if (status.type() == fs::file_type::directory) return Fail("it is a directory", true);
    bool exists = status.type() != fs::file_type::not_found;
    // SQLite would block on a pipe and cannot use a device.
    if (exists && status.type() != fs::file_type::regular) return Fail("it is not a regular file", true);
    if (exists) {
        auto size = fs::file_size(file, ec);
        if (ec) return Fail(ec.message(), false);
        // SQLite accepts a zero-length file as an empty database, so the next Save can fill it in
        // place and there is nothing to set aside.
        if (size == 0) return Fail("the file is empty", false);
    }

    Database db;
    // An existing file is opened without the create flag, so if it vanishes after the check the
    // open fails instead of quietly making a new one.
    int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(file.c_str(), &db.db, flags, nullptr);
    if (rc != SQLITE_OK) return Fail(Message(db.db, rc), exists);
    sqlite3_busy_timeout(db.db, BUSY_TIMEOUT_MS);

    if (!exists) {
        rc = sqlite3_exec(db.db, CREATE_TABLE, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail("could not create it: " + Message(db.db, rc), false);
        return true;
    }

    // Reading the table list is the first real read, so this is where a file that is not a database
    // shows. A database without tables is a fresh one; a database with other tables is not ours.
    bool hasTable = false;
    bool hasOthers = false;
    {
        Statement tables;
        rc = sqlite3_prepare_v2(db.db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1,
                                &tables.stmt, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(tables.stmt)) == SQLITE_ROW) {
                (Text(tables.stmt, 0) == "preferences" ? hasTable : hasOthers) = true;
            }
        }
        // One test covers both calls: rc holds either the prepare error or the last step's result,
        // and only SQLITE_DONE means the list was read to its end. A busy file fails here too, but
        // is not marked for moving.
        if (rc != SQLITE_DONE) return Fail(Message(db.db, rc), IsDamage(rc));
    }
    // Other tables matter only when ours is absent. With no tables at all the store starts empty,
    // and Write creates the table.
    if (!hasTable) {
        if (hasOthers) return Fail("it holds no preferences table", true);
        return true;
    }

    Statement rows;
    rc = sqlite3_prepare_v2(db.db, "SELECT key, kind, value FROM preferences", -1, &rows.stmt, nullptr);
    if (rc != SQLITE_OK) return Fail("the preferences table has another layout: " + Message(db.db, rc), true);

    // Whether the row is a value of this build; stores it when it is.
    auto read = [this](sqlite3_stmt* row) {
        // Types are checked before values are fetched, because SQLite converts silently: the text
        // abc read as an integer would come back as 0.
        int valueType = sqlite3_column_type(row, 2);
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
            return false;
        }
        std::string key = Text(row, 0);
        sqlite3_int64 kind = sqlite3_column_int64(row, 1);
        if (kind == KIND_STRING && valueType == SQLITE_TEXT) {
            values_.insert_or_assign(std::move(key), Text(row, 2));
            return true;
        }
        if (kind == KIND_INT && valueType == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(row, 2);
            // SQLite integers have 64 bits. With a 32-bit int, 2147483648 is one too large, so the
            // row is kept as unreadable rather than cut down.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            values_.insert_or_assign(std::move(key), static_cast<int>(v));
            return true;
        }
        // A whole number is accepted as well, so a stored 3 reads as 3.0f. A finite 1e39 is beyond
        // FLT_MAX and is refused.
        if (kind == KIND_FLOAT && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            double v = sqlite3_column_double(row, 2);
            // Out of float range would be undefined to convert; infinity came from a float and goes back.
            if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > FLT_MAX)) return false;
            values_.insert_or_assign(std::move(key), static_cast<float>(v));
            return true;
        }
        return false;
    };
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
        if (!read(rows.stmt)) {
            // The cells are copies, since the statement's own data is gone after the next step.
            unreadable_.push_back({ReadCell(rows.stmt, 0), ReadCell(rows.stmt, 1), ReadCell(rows.stmt, 2)});
        }
    }
    if (rc != SQLITE_DONE) return Fail(Message(db.db, rc), IsDamage(rc));
    // Unreadable rows do not make Open fail; the values that could be read are in use.
    if (!unreadable_.empty()) {
        Log::Warning(
            "Skipped {} unreadable value(s) in preferences {}; they are kept in the file as they are",
            unreadable_.size(), file_.string());
    }
    return true;
}

std::string Preferences::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : def;
}

// Replaces the type along with the value: a key that held an int is a string afterwards, and
// GetInt then returns its default.
void Preferences::SetString(const std::string& key, const std::string& value) {
    values_.insert_or_assign(key, value);
}

int Preferences::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<int>(&it->second);
    return v != nullptr ? *v : def;
}

void Preferences::SetInt(const std::string& key, int value) {
    values_.insert_or_assign(key, value);
}

// Nothing is converted between types: after SetInt with 2, GetFloat on that key returns def, not
// 2.0f.
float Preferences::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : def;
}

// A refused NaN leaves any earlier value under the key in place. Infinity is accepted, and Open
// reads it back.
void Preferences::SetFloat(const std::string& key, float value) {
    // SQLite stores NaN as NULL, which would make the whole save fail.
    if (std::isnan(value)) {
        Log::Warning("Preference '{}' was not set: the value is not a number", key);
        return;
    }
    values_.insert_or_assign(key, value);
}

// Looks at readable values only, so a key whose row Open could not read gives false here;
// UnreadableValue finds it.
bool Preferences::HasKey(const std::string& key) const {
    return values_.find(key) != values_.end();
}

// Rows whose key is not text never match. A row whose value is NULL gives an empty string, which
// differs from the nullopt for no row.
std::optional<std::string> Preferences::UnreadableValue(const std::string& key) const {
    for (const UnreadableRow& row : unreadable_) {
        const auto* rowKey = std::get_if<std::string>(&row.key);
        if (rowKey == nullptr || *rowKey != key) continue;
        if (const auto* s = std::get_if<std::string>(&row.value)) return *s;
        if (const auto* b = std::get_if<Blob>(&row.value)) return b->bytes;
        if (const auto* i = std::get_if<std::int64_t>(&row.value)) return std::to_string(*i);
        if (const auto* d = std::get_if<double>(&row.value)) return fmt::format("{}", *d);
        return std::string();
    }
    return std::nullopt;
}

// The row leaves the file at the next Save, because Write clears the table and inserts only what
// is still held.
void Preferences::DeleteKey(const std::string& key) {
    values_.erase(key);
}

void Preferences::DeleteAll() {
    values_.clear();
}

bool Preferences::Save() {
    if (!file_.empty()) {
        std::string reason;
        bool ok = true;
        bool movedAside = false;
        if (moveAside_) {
            ok = MoveAside(file_, reason);
            movedAside = ok;
            // Cleared once the move worked, so that later saves do not move the fresh file away.
            // After a failed move it stays set and the next Save tries again.
            moveAside_ = !ok;
        }
        if (ok) {
            // Write is repeated at most once, and only when it reports damage and this save has
            // not already moved a file. If the move fails, its reason is the one logged.
            bool damaged = false;
            ok = Write(reason, damaged);
            // Damage that only shows when writing: keep the file aside and write a fresh one.
            if (!ok && damaged && !movedAside && MoveAside(file_, reason)) ok = Write(reason, damaged);
        }
        if (!ok) {
            Log::Warning("Could not save preferences {}: {}", file_.string(), reason);
            return false;
        }
    }
    // Counted before the callback, so OnSaved already sees the new SaveCount. A store without a
    // file gets here directly; a failed save does not get here at all.
    ++saveCount_;
    if (OnSaved) OnSaved();
    return true;
}

// One transaction: SQLite's rollback journal restores the previous contents if the process dies before
// the commit, so a save either happens entirely or not at all.
bool Preferences::Write(std::string& reason, bool& damaged) {
    Database db;
    auto failed = [&](int code, const char* doing) {
        reason = std::string(doing) + ": " + Message(db.db, code);
        damaged = IsDamage(code);
        return false;
    };
    // The create flag is needed because the file may just have been moved aside.
    int rc = sqlite3_open_v2(file_.c_str(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "opening");
    sqlite3_busy_timeout(db.db, BUSY_TIMEOUT_MS);

    auto exec = [&](const char* sql) { return sqlite3_exec(db.db, sql, nullptr, nullptr, nullptr); };
    // WAL mode is remembered in the database file, so a file left in it is switched back to the
    // rollback journal. This and the synchronous setting have to come before BEGIN, as neither can
    // be changed inside a transaction.
    if ((rc = exec("PRAGMA journal_mode = DELETE")) != SQLITE_OK) return failed(rc, "setting up");
    if ((rc = exec("PRAGMA synchronous = FULL")) != SQLITE_OK) return failed(rc, "setting up");
    if ((rc = exec(CREATE_TABLE)) != SQLITE_OK) return failed(rc, "creating the table");
    // Takes the write lock at once, so another writer is noticed here, before any row has been
    // deleted.
    if ((rc = exec("BEGIN IMMEDIATE")) != SQLITE_OK) return failed(rc, "starting the write");

    auto rollback = [&](int code, const char* doing) {
        // The message is taken first, because the ROLLBACK would replace the connection's last
        // error.
        failed(code, doing);
        exec("ROLLBACK");
        return false;
    };
    int written = 0;
    auto crashPoint = [&] {
        // _Exit runs no destructors, so the transaction is neither rolled back nor closed
        // properly. With 0 the process ends after the old rows are deleted and before the first
        // insert; with 2 it ends after the second insert.
        if (crashAfterRows_ >= 0 && written >= crashAfterRows_) std::_Exit(3);
    };

    if ((rc = exec("DELETE FROM preferences")) != SQLITE_OK) return rollback(rc, "clearing old values");
    crashPoint();

    Statement insert;
    rc = sqlite3_prepare_v2(db.db, "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                            &insert.stmt, nullptr);
    if (rc != SQLITE_OK) return rollback(rc, "preparing the write");
    for (const auto& [key, value] : values_) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(insert.stmt);
        // A failed bind would leave the previous row's value in place, so every result is checked.
        rc = sqlite3_bind_text64(insert.stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const auto* s = std::get_if<std::string>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(insert.stmt, 2, KIND_STRING);
            if (rc == SQLITE_OK) {
                rc = sqlite3_bind_text64(insert.stmt, 3, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        } else if (const auto* i = std::get_if<int>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(insert.stmt, 2, KIND_INT);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(insert.stmt, 3, *i);
        } else {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(insert.stmt, 2, KIND_FLOAT);
            if (rc == SQLITE_OK) {
                // Each float fits a double exactly, so the narrowing in Open gives back the same
                // value.
                rc = sqlite3_bind_double(insert.stmt, 3, static_cast<double>(std::get<float>(value)));
            }
        }
        if (rc != SQLITE_OK) return rollback(rc, "writing a value");
        rc = sqlite3_step(insert.stmt);
        if (rc != SQLITE_DONE) return rollback(rc, "writing a value");
        ++written;
        crashPoint();
    }
    for (const UnreadableRow& row : unreadable_) {
        // A value set since under the same key replaces the row.
        const auto* key = std::get_if<std::string>(&row.key);
        // Writing both would also break the primary key and fail the whole save.
        if (key != nullptr && values_.find(*key) != values_.end()) continue;
        sqlite3_reset(insert.stmt);
        rc = BindCell(insert.stmt, 1, row.key);
        // The kind goes back unchanged: a row of kind 7, unknown here, is still kind 7 after the
        // save.
        if (rc == SQLITE_OK) rc = BindCell(insert.stmt, 2, row.kind);
        if (rc == SQLITE_OK) rc = BindCell(insert.stmt, 3, row.value);
        if (rc != SQLITE_OK) return rollback(rc, "keeping an unreadable value");
        rc = sqlite3_step(insert.stmt);
        if (rc != SQLITE_DONE) return rollback(rc, "keeping an unreadable value");
        ++written;
        crashPoint();
    }

    // A commit can fail with the transaction still open, for instance while another connection is
    // reading, so it is rolled back like any other failed step.
    if ((rc = exec("COMMIT")) != SQLITE_OK) return rollback(rc, "committing");
    return true;
}

}  // namespace engine
