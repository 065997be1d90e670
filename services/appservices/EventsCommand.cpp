/*
 * Prints the stored events of one data folder as fixed-width rows, reading the SQLite file
 * directly rather than through an EventStore. The heading goes out first, so a failed read can
 * leave it, and even some rows, on `out` before the error reaches stderr. Rows are fetched one at
 * a time in id order and pass through the two helpers, which turn a time into text and make stored
 * text printable.
 */
#include "services/appservices/EventsCommand.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/SqliteStatement.h"
#include "services/appservices/EventStore.h"

namespace services {
namespace {

constexpr const char* kRowFormat = "%-23s  %-19s  %-40s  %s\n";

// Splits the milliseconds: 1700000000123 gives second 1700000000, shown in local time, and ".123".
// That makes 19 + 4 = 23 characters, the width of the first column.
std::string TimeText(sqlite3_int64 ms) {
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(ms % 1000));
    return text;
}

// Stored texts came from anywhere: escaped so they cannot move the cursor or rewrite the
// terminal.
std::string Column(sqlite3_stmt* row, int column) {
    // A NULL column gives a null pointer, printed as empty text. The text is asked for before its
    // byte count, so that the count belongs to the UTF-8 form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return engine::PrintableText(std::string_view(
        text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, column))));
}

}  // namespace

int RunEventsCommand(const std::string& dataDir, std::FILE* out) {
    std::filesystem::path file = std::filesystem::path(dataDir) / EventStore::kFileName;
    std::fprintf(out, kRowFormat, "time", "kind", "name", "parameters");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::fprintf(out, "(no events recorded in %s)\n", engine::PrintableText(dataDir).c_str());
        return 0;
    }
    sqlite3* db = nullptr;
    // Read-only, so this command neither creates nor changes the store.
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    int result = 0;
    if (code == SQLITE_OK) {
        engine::SqliteStatement rows(
            db, "SELECT time_ms, kind, name, parameters FROM events ORDER BY id");
        while (rows.IsValid() && (code = rows.Step()) == SQLITE_ROW) {
            sqlite3_stmt* row = rows.Handle();
            std::fprintf(out, kRowFormat, TimeText(sqlite3_column_int64(row, 0)).c_str(),
                         Column(row, 1).c_str(), Column(row, 2).c_str(), Column(row, 3).c_str());
        }
        // The loop also ends on an error; only SQLITE_DONE means that the last row was reached.
        if (!rows.IsValid() || code != SQLITE_DONE) result = 1;
    } else {
        result = 1;
    }
    if (result != 0)
        std::fprintf(stderr, "citydrive: cannot read %s: %s\n",
                     engine::PrintableText(file.string()).c_str(),
                     db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    sqlite3_close_v2(db);
    return result;
}

}  // namespace services
