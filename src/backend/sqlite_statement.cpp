/*
 * Wraps SQLite's C calls so that a failure becomes a StorageError and a statement is freed with
 * its object. A caller prepares, binds, steps, and then reads the columns of the current row,
 * which stay readable until the next step.
 */
#include "backend/sqlite_statement.h"

#include <string>

#include "backend/storage.h"

namespace backend {
namespace {

[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw StorageError(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    // The destructor does not run when this throws, but SQLite leaves the pointer null on failure,
    // so nothing leaks.
    if (sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) != SQLITE_OK) Fail(db_, "prepare");
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary may be bound; the explicit
    // length means no terminator is needed.
    if (sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK)
        Fail(db_, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) Fail(db_, "bind");
    return *this;
}

bool SqliteStatement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Fail(db_, "step");
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // An SQL NULL reads as an empty string.
    if (text == nullptr) return {};
    // The byte count is asked after the text, since the conversion to text can change it.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

void ExecuteSql(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before SQLite's buffer is freed.
        std::string message = error != nullptr ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw StorageError("exec: " + message);
    }
}

}  // namespace backend
