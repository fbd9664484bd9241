#include "platform/save_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace pomrin {

namespace fs = std::filesystem;

namespace {

// The journal mode of this back end (see save_store.h): the browser's SQLite is built
// without WAL, and its copy to durable storage needs a main file that holds every commit.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
#endif

// How long opening waits for another program's lock on the file, and how long a flush
// waits before it reports the write as not done and leaves it to the next flush.
constexpr int kOpenWaitMs = 1000;
constexpr int kFlushWaitMs = 100;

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

// [SECTION] One game per data folder
// A lock file in the folder, held with flock for the life of the process. Stores of
// one process on one folder share the lock (tests open a second store to read back
// what the game wrote); a process made by fork does not inherit its parent's right.

struct FolderLock {
  int fd = -1;
  pid_t pid = 0;
  int users = 0;
};

std::mutex& locksMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, FolderLock>& folderLocks() {
  static std::map<std::string, FolderLock> locks;
  return locks;
}

// The folder's key in the table of locks, or "" when the folder cannot hold a lock
// file (it cannot be written, and then no copy of the game can store anything in it).
std::string lockFolder(const std::string& dir) {
  std::error_code ec;
  std::string key = fs::weakly_canonical(dir, ec).string();
  if (ec || key.empty()) key = dir;
  std::lock_guard<std::mutex> guard(locksMutex());
  auto& locks = folderLocks();
  if (auto it = locks.find(key); it != locks.end()) {
    if (it->second.pid == getpid()) {
      ++it->second.users;
      return key;
    }
    ::close(it->second.fd);  // the parent's, over fork: the lock stays the parent's
    locks.erase(it);
  }
  const std::string file = (fs::path(dir) / "pomrin2.lock").string();
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      throw FolderInUse("another copy of the game is using the save record in " + dir +
                        "; close it first");
    }
    return "";
  }
  locks[key] = FolderLock{fd, getpid(), 1};
  return key;
}

void unlockFolder(const std::string& key) {
  if (key.empty()) return;
  std::lock_guard<std::mutex> guard(locksMutex());
  auto& locks = folderLocks();
  auto it = locks.find(key);
  if (it == locks.end() || it->second.pid != getpid()) return;
  if (--it->second.users > 0) return;
  ::close(it->second.fd);
  locks.erase(it);
}

// [SECTION] Reading rows

// Reads every row of the record; false when the table cannot be read. Rows whose key
// is not text or whose value is not a number are left out (read as absent).
bool readRows(sqlite3* db, std::map<std::string, StoredValue>& out, int& rc) {
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT key, value FROM record", -1, &st, nullptr);
  if (rc != SQLITE_OK) return false;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT) continue;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!text) continue;
    std::string key(text, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_INTEGER:
        out[key] = static_cast<int64_t>(sqlite3_column_int64(st, 1));
        break;
      case SQLITE_FLOAT:
        out[key] = sqlite3_column_double(st, 1);
        break;
      default:
        break;  // NULL, text or blob: not a value of the game
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return false;
  rc = SQLITE_OK;
  return true;
}

// A file name in an SQLite URI: the characters that the URI form gives a meaning to
// are escaped.
std::string uriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// [SECTION] Opening

std::unique_ptr<SaveStore> SaveStore::open(const std::string& dataDir) {
  std::unique_ptr<SaveStore> s(new SaveStore());
  if (dataDir.empty()) return s;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  s->folderLock_ = lockFolder(dataDir);
  s->path_ = (fs::path(dataDir) / "save.sqlite3").string();
  Opened r = s->openWriter(true);
  if (r == Opened::Damaged) {
    // A file that exists but cannot be used as a record is kept aside.
    s->close();
    s->values_.clear();
    s->movedAside_ = moveAside(s->path_);
    if (s->movedAside_.empty()) {
      r = Opened::Unwritable;
    } else {
      std::fprintf(stderr,
                   "pomrin2: the save record was damaged; kept as %s, starting a fresh one\n",
                   s->movedAside_.c_str());
      r = s->openWriter(true);
      if (r == Opened::Damaged) r = Opened::Unwritable;
    }
  }
  if (r == Opened::Ok) return s;
  s->close();
  const bool exists = fs::exists(s->path_, ec);
  // A locked file is read only through its locks: as an unchanging file it might be
  // read half written.
  const bool read = exists && s->readOnly(r != Opened::Locked);
  if (r == Opened::Locked) {
    // Not damaged: another program holds it. It is written when it is free, unless
    // nothing could be read from it, for then a fresh record must not replace it.
    if (!read) s->mayWrite_ = false;
    std::fprintf(stderr,
                 read ? "pomrin2: the save record %s is held by another program; playing on with "
                        "its values in memory, and saving when it is free\n"
                      : "pomrin2: the save record %s is held by another program; playing a fresh "
                        "record in memory, and leaving the file as it is\n",
                 s->path_.c_str());
  } else {
    if (exists && !read) s->mayWrite_ = false;
    std::fprintf(stderr,
                 "pomrin2: cannot write the save record in %s; %s, and progress lasts until the "
                 "game ends\n",
                 dataDir.c_str(), read ? "playing its values in memory" : "playing in memory");
  }
  s->failing_ = true;  // said once here; said again only after a write reaches the file
  return s;
}

SaveStore::Opened SaveStore::openWriter(bool load) {
  close();
  auto classify = [](int rc) {
    switch (rc & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        return Opened::Locked;
      case SQLITE_NOTADB:
      case SQLITE_CORRUPT:
      case SQLITE_ERROR:
      case SQLITE_FORMAT:
      case SQLITE_SCHEMA:
      case SQLITE_MISMATCH:
        return Opened::Damaged;
      default:
        return Opened::Unwritable;
    }
  };
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Opened::Unwritable;
  if (sqlite3_db_readonly(db_, "main") == 1) return Opened::Unwritable;
  sqlite3_busy_timeout(db_, kOpenWaitMs);
  for (const char* sql : {kJournalMode, "PRAGMA synchronous=FULL",
                          "CREATE TABLE IF NOT EXISTS record(key TEXT PRIMARY KEY, value)"}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return classify(rc);
  }
  // A file that opens but is damaged inside fails its integrity check.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return classify(rc);
  rc = sqlite3_step(check);
  const auto* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
  const bool healthy = verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return classify(rc);
  if (!healthy) return Opened::Damaged;
  if (load) {
    std::map<std::string, StoredValue> rows;
    if (!readRows(db_, rows, rc)) return classify(rc);
    values_ = std::move(rows);
  }
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return Opened::Unwritable;
  fileDev_ = static_cast<uint64_t>(st.st_dev);
  fileIno_ = static_cast<uint64_t>(st.st_ino);
  sqlite3_busy_timeout(db_, kFlushWaitMs);
  return Opened::Ok;
}

// Reads the values of a file that cannot be written: read-only first, then, when even
// that needs a write (a WAL file in a folder that cannot be written), as an unchanging
// file, whose journal is not read; a record read that way is never written over.
bool SaveStore::readOnly(bool asUnchanging) {
  const std::string uri = "file:" + uriPath(path_);
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    if (!asUnchanging && std::string(mode) == "?immutable=1") break;
    sqlite3* db = nullptr;
    std::map<std::string, StoredValue> rows;
    int rc =
        sqlite3_open_v2((uri + mode).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    bool ok = rc == SQLITE_OK;
    if (ok) {
      sqlite3_busy_timeout(db, kOpenWaitMs);
      ok = readRows(db, rows, rc);
    }
    sqlite3_close_v2(db);
    if (ok) {
      values_ = std::move(rows);
      if (std::string(mode) == "?immutable=1") mayWrite_ = false;
      return true;
    }
  }
  return false;
}

void SaveStore::close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

SaveStore::~SaveStore() {
  // Unflushed writes are dropped, exactly as if the app had been killed.
  close();
  unlockFolder(folderLock_);
}

// [SECTION] Values and flushes

std::optional<StoredValue> SaveStore::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void SaveStore::set(const std::string& key, StoredValue value) {
  values_[key] = value;
  pending_.insert(key);
}

bool SaveStore::flush() {
  if (path_.empty()) return true;
  if (!mayWrite_) {
    report("its file could not be read, so it is not written over");
    return false;
  }
  if (db_) {
    // The file removed or replaced since it was opened: it is made anew.
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0 || static_cast<uint64_t>(st.st_dev) != fileDev_ ||
        static_cast<uint64_t>(st.st_ino) != fileIno_) {
      close();
      std::error_code ec;
      if (!fs::exists(path_, ec)) {
        // The journal files of the removed file belong to no file now.
        fs::remove(path_ + "-wal", ec);
        fs::remove(path_ + "-shm", ec);
      }
    }
  }
  if (!db_) {
    if (openWriter(false) != Opened::Ok) {
      close();
      report("the file cannot be opened for writing");
      return false;
    }
    writeAll_ = true;
  }
  if (pending_.empty() && !writeAll_) return true;
  if (!writeChanges(writeAll_)) {
    const int rc = lastCode_ & 0xff;
    report(lastError_);
    // Anything but another program's lock may have broken the connection: the next
    // flush opens the file again and writes every value.
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) close();
    return false;
  }
  writeAll_ = false;
  pending_.clear();
  if (failing_) {
    std::fprintf(stderr, "pomrin2: the save record is written again\n");
    failing_ = false;
  }
  if (onCommit_) onCommit_(path_);
  return true;
}

bool SaveStore::writeChanges(bool everything) {
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    lastCode_ = sqlite3_errcode(db_);
    lastError_ = sqlite3_errmsg(db_);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db_,
                               "INSERT INTO record(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, &st, nullptr) == SQLITE_OK;
  auto write = [&](const std::string& key, const StoredValue& value) {
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int64_t>(&value)) {
      sqlite3_bind_int64(st, 2, *i);
    } else {
      sqlite3_bind_double(st, 2, std::get<double>(value));
    }
    return sqlite3_step(st) == SQLITE_DONE;
  };
  if (everything) {
    for (auto it = values_.begin(); ok && it != values_.end(); ++it)
      ok = write(it->first, it->second);
  } else {
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
      ok = write(*it, values_[*it]);
  }
  sqlite3_finalize(st);
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    // Keep the error of the failed step for the report; the rollback's own is not it.
    lastCode_ = sqlite3_errcode(db_);
    lastError_ = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return ok;
}

void SaveStore::report(const std::string& what) {
  if (failing_) return;
  failing_ = true;
  std::fprintf(stderr,
               "pomrin2: the save record could not be written (%s); playing on with the values in "
               "memory, and trying again at the next save\n",
               what.c_str());
}

}  // namespace pomrin
