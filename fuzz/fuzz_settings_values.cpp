// Feeds arbitrary rows (and arbitrary files) to the settings store's loader.
// What it keeps of a row must be exactly what the row said, in the type the row
// names; anything else is left out; and the ranged reads game code uses give a
// value inside their range or their default. A file of any bytes leaves a store
// that can save.
//
// Input: the first byte picks the form. Even: rows, each
//   [type code][column kind: int64, double, text, blob, null][length][payload][key length][key]
// (a double's and an int64's payload are its 8 bytes, so every bit pattern occurs).
// Odd: the remaining bytes are prefs.db itself.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

struct Row {
    std::int64_t type = 0;
    int column = SQLITE_NULL;
    std::int64_t asInt = 0;
    double asDouble = 0;
    std::string asText;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Bytes(size_t n) {
        n = std::min(n, size_ - std::min(at_, size_));
        std::string out(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The folder lives in a buffer without a destructor, so the clean-up at exit can still read it.
char folderName[256];

void RemoveFolder() {
    std::error_code ignored;
    fs::remove_all(folderName, ignored);
}

fs::path Folder() {
    if (folderName[0] == '\0') {
        std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        std::snprintf(folderName, sizeof folderName, "%s/citydrive-fuzz-settings-XXXXXX",
                      base.c_str());
        if (!::mkdtemp(folderName)) __builtin_trap();
        std::atexit(RemoveFolder);
    }
    return folderName;
}

void ClearFolder() {
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
}

std::map<std::string, Row> WriteRows(Reader& in, const fs::path& file) {
    std::map<std::string, Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) __builtin_trap();
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                 "type INTEGER NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3)", -1, &insert,
                       nullptr);
    while (!in.empty()) {
        Row row;
        uint8_t type = in.Byte();
        // Mostly the three real codes, sometimes anything, 64 bits wide.
        row.type = type < 200 ? 1 + type % 3 : static_cast<std::int64_t>(type) << (type % 40);
        uint8_t kind = in.Byte() % 5;
        std::string payload = in.Bytes(in.Byte());
        std::string key = in.Bytes(in.Byte() % 24);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, row.type);
        payload.resize(std::max<size_t>(payload.size(), 8), '\0');
        switch (kind) {
            case 0:
                std::memcpy(&row.asInt, payload.data(), 8);
                row.column = SQLITE_INTEGER;
                sqlite3_bind_int64(insert, 3, row.asInt);
                break;
            case 1:
                std::memcpy(&row.asDouble, payload.data(), 8);
                row.column = std::isnan(row.asDouble) ? SQLITE_NULL : SQLITE_FLOAT;
                sqlite3_bind_double(insert, 3, row.asDouble);
                break;
            case 2:
                row.asText = payload;
                row.column = SQLITE_TEXT;
                sqlite3_bind_text(insert, 3, payload.data(), static_cast<int>(payload.size()),
                                  SQLITE_TRANSIENT);
                break;
            case 3:
                row.column = SQLITE_BLOB;
                sqlite3_bind_blob(insert, 3, payload.data(), static_cast<int>(payload.size()),
                                  SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(insert, 3);
        }
        if (sqlite3_step(insert) == SQLITE_DONE) rows[key] = row;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return rows;
}

// What the store must make of a row: nothing, or exactly this value.
std::optional<engine::PrefValue> Expected(const Row& row) {
    if (row.type == 1 && row.column == SQLITE_INTEGER && row.asInt >= INT_MIN &&
        row.asInt <= INT_MAX)
        return engine::PrefValue(static_cast<int>(row.asInt));
    if (row.type == 2 && row.column == SQLITE_INTEGER)
        return engine::PrefValue(static_cast<float>(static_cast<double>(row.asInt)));
    if (row.type == 2 && row.column == SQLITE_FLOAT && std::isfinite(row.asDouble) &&
        std::fabs(row.asDouble) <= FLT_MAX)
        return engine::PrefValue(static_cast<float>(row.asDouble));
    if (row.type == 3 && row.column == SQLITE_TEXT) return engine::PrefValue(row.asText);
    return std::nullopt;
}

void CheckRangedReads(engine::SettingsStore& store) {
    engine::PlayerPrefs::Use(&store);
    store.ForEach([](std::string_view key, const engine::PrefValue&) {
        int car = engine::PlayerPrefs::GetIntInRange(key, 0, 16, 0);
        if (car < 0 || car > 16) __builtin_trap();
        float fuel = engine::PlayerPrefs::GetFloatInRange(key, 0, 120, 120);
        if (!(fuel >= 0 && fuel <= 120)) __builtin_trap();
        engine::PlayerPrefs::GetPicture(key, 64, 64);
    });
    engine::PlayerPrefs::Use(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Debug::SetEcho(false), true);
    (void)quiet;
    ClearFolder();
    Reader in(data, size);
    const fs::path file = Folder() / engine::SettingsStore::kFileName;
    if (in.Byte() % 2 == 0) {
        std::map<std::string, Row> rows = WriteRows(in, file);
        engine::SettingsStore store(Folder().string());
        if (!store.IsPersistent()) __builtin_trap();
        for (const auto& [key, row] : rows) {
            std::optional<engine::PrefValue> expected = Expected(row);
            const engine::PrefValue* loaded = store.Value(key);
            if (expected.has_value() != (loaded != nullptr)) __builtin_trap();
            if (loaded && *loaded != *expected) {
                // A float compares unequal only to itself when both are NaN, which cannot load.
                __builtin_trap();
            }
        }
        CheckRangedReads(store);
    } else {
        std::string bytes = in.Bytes(size);
        std::ofstream(file, std::ios::binary) << bytes;
        engine::SettingsStore store(Folder().string());
        store.SetInt("probe", 1);
        if (!store.IsPersistent() || !store.Save()) __builtin_trap();
        CheckRangedReads(store);
    }
    return 0;
}
