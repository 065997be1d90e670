#pragma once
// A prepared SQLite statement that finalises itself. Values are only ever
// bound as parameters, never written into the SQL text.
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool IsValid() const { return stmt_ != nullptr; }
    sqlite3_stmt* Handle() const { return stmt_; }

    void BindText(int index, std::string_view text);
    void BindInt(int index, int value);
    void BindDouble(int index, double value);
    // Returns the SQLite result code of the step (SQLITE_ROW, SQLITE_DONE or an error).
    int Step();
    // Makes the statement ready for the next use and drops the bound values.
    void Reset();

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace engine
