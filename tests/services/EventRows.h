/*
 * Opens an SQLite event store read-only and copies its events table into plain structs in id
 * order, so a test can compare rows after the database is closed. A second function narrows such a
 * list to one kind, keeping that order.
 */
#pragma once
// Reads back the rows of an event store file, for tests.
#include <sqlite3.h>

#include <string>
#include <vector>

namespace testing_support {

struct EventRow {
    std::string kind;
    std::string name;
    std::string parameters;
};

inline std::vector<EventRow> ReadEventRows(const std::string& file) {
    std::vector<EventRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        // If the prepare fails, select stays null, so the loop below is skipped and the result is
        // empty, as for an unopenable file.
        sqlite3_prepare_v2(db, "SELECT kind, name, parameters FROM events ORDER BY id", -1, &select,
                           nullptr);
        auto text = [&](int column) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
            // A NULL column becomes an empty string.
            return std::string(t ? t : "", sqlite3_column_bytes(select, column));
        };
        while (select && sqlite3_step(select) == SQLITE_ROW)
            rows.push_back({text(0), text(1), text(2)});
        sqlite3_finalize(select);
    }
    sqlite3_close_v2(db);
    return rows;
}

inline std::vector<EventRow> RowsOfKind(const std::vector<EventRow>& rows,
                                        const std::string& kind) {
    std::vector<EventRow> out;
    for (const auto& row : rows)
        if (row.kind == kind) out.push_back(row);
    return out;
}

}  // namespace testing_support
