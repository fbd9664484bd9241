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

// Whether the journal files -wal and -shm stay beside the record while it is open.
#ifdef __EMSCRIPTEN__
constexpr bool kWal = false;
#else
constexpr bool kWal = true;
#endif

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
// An flock on the folder itself, held for the life of the process: it stays when any
// file in the folder is removed. The lock file pomrin2.lock beside the record is held
// as well, so the folder shows who has it. Stores of one process on one folder share
// the lock (tests open a second store to read back what the game wrote); a process
// made by fork does not inherit its parent's right.

struct FolderLock {
  int fd = -1;     // the lock file, or -1
  int dirFd = -1;  // the folder
  pid_t pid = 0;
  int users = 0;
};

void closeLock(const FolderLock& l) {
  if (l.fd >= 0) ::close(l.fd);
  if (l.dirFd >= 0) ::close(l.dirFd);
}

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
    closeLock(it->second);  // the parent's, over fork: the lock stays the parent's
    locks.erase(it);
  }
  auto inUse = [&] {
    return FolderInUse("another copy of the game is using the save record in " + dir +
                       "; close it first");
  };
  FolderLock held{-1, -1, getpid(), 1};
  held.dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (held.dirFd >= 0 && flock(held.dirFd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    closeLock(held);
    if (err == EWOULDBLOCK) throw inUse();
    return "";
  }
  const std::string file = (fs::path(dir) / "pomrin2.lock").string();
  held.fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (held.fd < 0) held.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (held.fd >= 0 && flock(held.fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    closeLock(held);
    if (err == EWOULDBLOCK) throw inUse();
    return "";
  }
  if (held.dirFd < 0 && held.fd < 0) return "";
  locks[key] = held;
  return key;
}

void unlockFolder(const std::string& key) {
  if (key.empty()) return;
  std::lock_guard<std::mutex> guard(locksMutex());
  auto& locks = folderLocks();
  auto it = locks.find(key);
  if (it == locks.end() || it->second.pid != getpid()) return;
  if (--it->second.users > 0) return;
  closeLock(it->second);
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

// The identity of a file, or {0, 0} when there is none.
std::pair<uint64_t, uint64_t> identity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {0, 0};
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// The first of the record's files that exists and is not a regular file (a FIFO, a
// folder, a device), or "". Opening one could block or read what is not a record.
std::string irregularFile(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat st {};
    const std::string p = path + suffix;
    if (::stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return p;
  }
  return "";
}

// Copies the regular file `from` to `to`, a new file with the same permissions; false
// when it cannot (a partial copy is removed). Plain file calls: the C++ library's
// copy_file goes through its file streams, whose code the browser build leaves out.
bool copyFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  int out = -1;
  if (::fstat(in, &st) == 0 && S_ISREG(st.st_mode))
    out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  bool ok = out >= 0 && ::fchmod(out, st.st_mode & 07777) == 0;
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      ok = errno == EINTR;
      continue;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      if (w > 0) done += w;
      ok = w > 0 || (w < 0 && errno == EINTR);
    }
  }
  ::close(in);
  if (out >= 0 && ::close(out) != 0) ok = false;
  if (!ok && out >= 0) ::unlink(to.c_str());
  return ok;
}

// A private folder for a copy of the record, removed with the object.
struct ScratchCopy {
  std::string dir;
  ScratchCopy() {
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "pomrin2-read-XXXXXX").string();
    if (ec || !mkdtemp(tmpl.data())) return;
    dir = tmpl;
  }
  ~ScratchCopy() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

}  // namespace

// [SECTION] Opening

std::unique_ptr<SaveStore> SaveStore::open(const std::string& dataDir) {
  std::unique_ptr<SaveStore> s = beginOpen(dataDir);
  while (!s->openStep()) {
  }
  return s;
}

std::unique_ptr<SaveStore> SaveStore::beginOpen(const std::string& dataDir) {
  std::unique_ptr<SaveStore> s(new SaveStore());
  if (dataDir.empty()) return s;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  s->folderLock_ = lockFolder(dataDir);
  s->path_ = (fs::path(dataDir) / "save.sqlite3").string();
  if (const std::string odd = irregularFile(s->path_); !odd.empty()) {
    // Not a record, and not the game's to move or replace.
    s->mayWrite_ = false;
    s->failing_ = true;
    std::fprintf(stderr,
                 "pomrin2: %s is not a regular file, so it is not a save record; playing a fresh "
                 "record in memory, and leaving the file as it is\n",
                 odd.c_str());
    return s;
  }
  s->folder_ = dataDir;
  s->openPhase_ = 0;
  return s;
}

bool SaveStore::openStep() {
  if (openPhase_ < 0) return true;
  Opened r = Opened::Ok;
  if (!writerStep(openPhase_, true, r)) return false;
  openPhase_ = -1;
  settleOpen(r);
  return true;
}

void SaveStore::settleOpen(Opened r) {
  SaveStore* s = this;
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
  if (r == Opened::Ok) return;
  s->close();
  std::error_code ec;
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
                 "pomrin2: cannot write the save record in %s; %s, and trying the file again at "
                 "each save\n",
                 s->folder_.c_str(), read ? "playing its values in memory" : "playing in memory");
  }
  s->failing_ = true;  // said once here; said again only after a write reaches the file
}

SaveStore::Opened SaveStore::openWriter(bool load) {
  close();
  int phase = 0;
  Opened r = Opened::Ok;
  while (!writerStep(phase, load, r)) {
  }
  return r;
}

bool SaveStore::writerStep(int& phase, bool load, Opened& r) {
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
  // Ends the opening with `outcome`.
  auto done = [&](Opened outcome) {
    r = outcome;
    return true;
  };
  int rc = SQLITE_OK;
  switch (phase++) {
    case 0:
      rc =
          sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      if (rc != SQLITE_OK) return done(Opened::Unwritable);
      if (sqlite3_db_readonly(db_, "main") == 1) return done(Opened::Unwritable);
      sqlite3_busy_timeout(db_, kOpenWaitMs);
      return false;
    case 1:
      // The first statement reads the file's schema.
      rc = sqlite3_exec(db_, kJournalMode, nullptr, nullptr, nullptr);
      return rc == SQLITE_OK ? false : done(classify(rc));
    case 2:
      rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
      return rc == SQLITE_OK ? false : done(classify(rc));
    case 3:
      rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS record(key TEXT PRIMARY KEY, value)",
                        nullptr, nullptr, nullptr);
      return rc == SQLITE_OK ? false : done(classify(rc));
    case 4: {
      // A file that opens but is damaged inside fails its integrity check.
      sqlite3_stmt* check = nullptr;
      rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
      if (rc != SQLITE_OK) return done(classify(rc));
      rc = sqlite3_step(check);
      const auto* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
      const bool healthy = verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
      sqlite3_finalize(check);
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) return done(classify(rc));
      if (!healthy) return done(Opened::Damaged);
      return false;
    }
    default:
      break;
  }
  if (load) {
    std::map<std::string, StoredValue> rows;
    if (!readRows(db_, rows, rc)) return done(classify(rc));
    values_ = std::move(rows);
  }
  if (!sameFiles(true)) return done(Opened::Unwritable);
  sqlite3_busy_timeout(db_, kFlushWaitMs);
  return done(Opened::Ok);
}

bool SaveStore::sameFiles(bool remember) {
  const std::string names[3] = {path_, path_ + "-wal", path_ + "-shm"};
  for (int i = 0; i < (kWal ? 3 : 1); ++i) {
    const auto id = identity(names[i]);
    if (remember) {
      files_[i] = id;
      // The journal files exist while the connection is open (WAL mode).
      if (id.second == 0) return false;
    } else if (id != files_[i]) {
      return false;
    }
  }
  return true;
}

// Reads the values of a file that cannot be written. Read-only first; when even that
// needs a write (a WAL file without its -shm in a folder that cannot be written), a
// private copy of the file and its WAL is read, which holds every flushed value; as a
// last resort the file alone is read as unchanging, and if its WAL held anything the
// game says that its newest progress cannot be shown. A record read as unchanging is
// never written over. A file without a record table holds no progress: it reads empty.
bool SaveStore::readOnly(bool asUnchanging) {
  auto read = [&](const std::string& uri, int flags, std::map<std::string, StoredValue>& rows) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
    bool ok = rc == SQLITE_OK;
    if (ok) {
      sqlite3_busy_timeout(db, kOpenWaitMs);
      sqlite3_stmt* st = nullptr;
      ok = sqlite3_prepare_v2(db,
                              "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                              "name = 'record'",
                              -1, &st, nullptr) == SQLITE_OK &&
           sqlite3_step(st) == SQLITE_ROW;
      const bool hasTable = ok && sqlite3_column_int(st, 0) > 0;
      sqlite3_finalize(st);
      if (ok && hasTable) ok = readRows(db, rows, rc);
    }
    sqlite3_close_v2(db);
    return ok;
  };
  std::map<std::string, StoredValue> rows;
  const std::string uri = "file:" + uriPath(path_);
  if (read(uri + "?mode=ro", SQLITE_OPEN_READONLY, rows)) {
    values_ = std::move(rows);
    return true;
  }
  if (!asUnchanging) return false;
  std::error_code ec;
  const auto walSize = fs::file_size(path_ + "-wal", ec);
  const bool walHolds = !ec && walSize > 0;
  if (walHolds) {
    ScratchCopy scratch;
    const fs::path copy = fs::path(scratch.dir) / "save.sqlite3";
    bool copied = !scratch.dir.empty();
    copied = copied && copyFile(path_, copy.string());
    copied = copied && copyFile(path_ + "-wal", copy.string() + "-wal");
    rows.clear();
    if (copied && read("file:" + uriPath(copy.string()), SQLITE_OPEN_READWRITE, rows)) {
      values_ = std::move(rows);  // every flushed value: the file may be written later
      return true;
    }
  }
  rows.clear();
  if (!read(uri + "?immutable=1", SQLITE_OPEN_READONLY, rows)) return false;
  values_ = std::move(rows);
  // Without its WAL the record may be older than the file holds: when the file can be
  // written again, it is read again first, and only this run's own changes go over it.
  partial_ = walHolds;
  if (walHolds) {
    std::fprintf(stderr,
                 "pomrin2: the newest progress in %s-wal cannot be read now; showing the record "
                 "as it was before it until the file can be read again\n",
                 path_.c_str());
  }
  return true;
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
  // A write lands in the files the connection opened. When the record or one of its
  // journal files was removed or replaced (the connection would write to a file no
  // longer in the folder), the files are opened again and get every value; a change
  // seen only after the commit is written once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (db_ && !sameFiles(false)) {
      close();
      std::error_code ec;
      if (!fs::exists(path_, ec)) {
        // The journal files of the removed file belong to no file now.
        fs::remove(path_ + "-wal", ec);
        fs::remove(path_ + "-shm", ec);
      }
    }
    if (!db_) {
      const auto before = values_;
      if (openWriter(partial_) != Opened::Ok) {
        close();
        values_ = before;
        report("the file cannot be opened for writing");
        return false;
      }
      if (partial_) {
        for (const std::string& k : pending_) values_[k] = before.at(k);
        partial_ = false;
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
    if (sameFiles(false)) {
      writeAll_ = false;
      pending_.clear();
      if (failing_) {
        std::fprintf(stderr, "pomrin2: the save record is written again\n");
        failing_ = false;
      }
      if (onCommit_) onCommit_(path_);
      return true;
    }
  }
  report("its files keep being removed or replaced");
  return false;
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
