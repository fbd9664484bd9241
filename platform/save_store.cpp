#include "platform/save_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace pomrin {

namespace fs = std::filesystem;

namespace {

std::string stamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves a damaged file (and its journal files) aside under a name that keeps it.
std::string moveAside(const std::string& path) {
  std::string base = path + ".damaged-" + stamp();
  std::string target = base;
  for (int i = 2; fs::exists(target); ++i) target = base + "-" + std::to_string(i);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) return "";
  for (const char* suffix : {"-wal", "-shm"}) {
    if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

}  // namespace

std::unique_ptr<SaveStore> SaveStore::open(const std::string& dataDir) {
  std::unique_ptr<SaveStore> s(new SaveStore());
  if (!dataDir.empty()) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const std::string path = (fs::path(dataDir) / "save.sqlite3").string();
    if (s->openAt(path)) return s;
    // A file that exists but cannot be used as a record is kept aside.
    if (fs::exists(path)) {
      s->close();
      s->movedAside_ = moveAside(path);
      if (!s->movedAside_.empty()) {
        std::fprintf(stderr,
                     "pomrin2: the save record was damaged; kept as %s, starting a fresh one\n",
                     s->movedAside_.c_str());
        if (s->openAt(path)) return s;
      }
    }
    s->close();
    std::fprintf(
        stderr, "pomrin2: cannot write the save record in %s; progress lasts until the game ends\n",
        dataDir.c_str());
  }
  s->inMemory_ = true;
  s->openAt(":memory:");
  return s;
}

bool SaveStore::openAt(const std::string& path) {
  close();
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) return false;
  sqlite3_busy_timeout(db_, 2000);
  auto ok = [&](const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  };
  if (!ok("PRAGMA journal_mode=WAL") || !ok("PRAGMA synchronous=FULL") ||
      !ok("CREATE TABLE IF NOT EXISTS record(key TEXT PRIMARY KEY, value)")) {
    return false;
  }
  // A file that opens but is damaged inside fails its integrity check.
  sqlite3_stmt* check = nullptr;
  bool healthy = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                 sqlite3_step(check) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!healthy) return false;
  if (sqlite3_prepare_v2(db_, "SELECT value FROM record WHERE key = ?1", -1, &getStmt_, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v2(db_,
                         "INSERT INTO record(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &setStmt_, nullptr) != SQLITE_OK) {
    return false;
  }
  if (!ok("BEGIN")) return false;
  return true;
}

void SaveStore::close() {
  sqlite3_finalize(getStmt_);
  sqlite3_finalize(setStmt_);
  getStmt_ = setStmt_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

SaveStore::~SaveStore() {
  // Unflushed writes are rolled back, exactly as if the app had been killed.
  close();
}

void SaveStore::exec(const char* sql) {
  if (db_) sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

std::optional<StoredValue> SaveStore::get(const std::string& key) const {
  if (!getStmt_) return std::nullopt;
  sqlite3_reset(getStmt_);
  sqlite3_bind_text(getStmt_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<StoredValue> out;
  if (sqlite3_step(getStmt_) == SQLITE_ROW) {
    switch (sqlite3_column_type(getStmt_, 0)) {
      case SQLITE_INTEGER:
        out = static_cast<int64_t>(sqlite3_column_int64(getStmt_, 0));
        break;
      case SQLITE_FLOAT:
        out = sqlite3_column_double(getStmt_, 0);
        break;
      default:
        break;  // NULL, text or blob: not a value of the game; read as absent
    }
  }
  sqlite3_reset(getStmt_);
  return out;
}

void SaveStore::set(const std::string& key, StoredValue value) {
  if (!setStmt_) return;
  sqlite3_reset(setStmt_);
  sqlite3_bind_text(setStmt_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (auto* i = std::get_if<int64_t>(&value)) {
    sqlite3_bind_int64(setStmt_, 2, *i);
  } else {
    sqlite3_bind_double(setStmt_, 2, std::get<double>(value));
  }
  sqlite3_step(setStmt_);
  sqlite3_reset(setStmt_);
}

void SaveStore::flush() {
  exec("COMMIT");
  exec("BEGIN");
}

std::map<std::string, StoredValue> SaveStore::all() const {
  std::map<std::string, StoredValue> out;
  if (!db_) return out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM record ORDER BY key", -1, &st, nullptr) !=
      SQLITE_OK)
    return out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    int type = sqlite3_column_type(st, 1);
    if (type == SQLITE_INTEGER) out[key] = static_cast<int64_t>(sqlite3_column_int64(st, 1));
    if (type == SQLITE_FLOAT) out[key] = sqlite3_column_double(st, 1);
  }
  sqlite3_finalize(st);
  return out;
}

}  // namespace pomrin
