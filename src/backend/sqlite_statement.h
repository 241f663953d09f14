#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace backend {

// One prepared statement, finalized when it goes. Values only ever reach SQL through the bind calls,
// never through the statement's text. Failures throw StorageError with SQLite's message (never the
// statement's text or its values).
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1, as in SQLite.
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, bool value) { return Bind(index, std::int64_t{value ? 1 : 0}); }
    SqliteStatement& Bind(int index, std::int32_t value) { return Bind(index, std::int64_t{value}); }

    // True while there is a row to read; false when done.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Runs statements without parameters, such as the schema and the pragmas.
void ExecuteSql(sqlite3* db, const char* sql);

}  // namespace backend
