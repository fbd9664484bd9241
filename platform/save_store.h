#pragma once
// The local persistent key-value store behind the save record: an SQLite file
// save.sqlite3 in the data folder, one table record(key TEXT PRIMARY KEY, value).
//
// The values live in memory: they are read from the file when the store opens, every
// read is answered from memory and every write changes memory at once. flush() writes
// the changes since the last flush that reached the file in one durable transaction
// (synchronous FULL), so writes not flushed are lost if the process dies, and flushed
// ones never are. flush() says whether the changes reached the file: when they did not
// (a read-only file, a full disk, another program holding the file's lock, the file
// removed), the game goes on with its values in memory, one line on stderr says so, and
// the next flush tries the file again (a removed file, or a record whose journal files
// were removed or replaced, is opened anew and gets every value).
//
// The journal mode is the back end's: WAL on the desktop (a commit is one append to the
// log; the -wal and -shm files stay beside the record while the game runs); the
// rollback journal (DELETE) in the browser, whose SQLite has no WAL and whose
// file lives in memory until the page copies it to the browser's own storage. With the
// rollback journal a commit ends with every page in the main file and no journal, so the
// file is a whole committed record right after each commit, which is when the commit
// hook (onCommit) lets the page copy it.
//
// Opening never fails from the game's point of view, with one exception: a data folder
// that another copy of the game is using is refused (FolderInUse), so that two copies
// never answer writes that only one of them can store. The game holds an flock on the
// folder itself (and on pomrin2.lock in it), so removing files does not free it.
// - A file that is not a database, or is damaged, is moved aside under a name that
//   keeps it, and a fresh record starts.
// - A file that another program holds locked is not damaged: after a short wait the
//   game goes on in memory with the values it could read (or a fresh record if none
//   could be read, which is then never written over the file).
// - A file or folder that cannot be written: its values are read and played in memory,
//   those still in the WAL included (read from a private copy when the folder does not
//   let the WAL be opened); when even that fails, stderr says the newest progress
//   cannot be shown.
// - A record (or journal file) that is not a regular file, such as a FIFO or a folder,
//   is never opened: a fresh record is played in memory and the file left as it is.
// Each of these prints one line on stderr.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

struct sqlite3;

namespace pomrin {

// A stored value: INTEGER or REAL.
using StoredValue = std::variant<int64_t, double>;

// Another copy of the game holds the data folder.
class FolderInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SaveStore {
 public:
  // Opens (or creates) dataDir/save.sqlite3; an empty dataDir gives an in-memory store.
  // Throws FolderInUse when another process of the game has the folder.
  static std::unique_ptr<SaveStore> open(const std::string& dataDir);
  // The same opening in steps, for a host whose thread must not be held for long:
  // beginOpen() takes the folder (and throws as open() does), then each openStep() runs
  // the next part (the file, its journal mode, its durability, its table, its check, its
  // values); true once the store is as open() leaves it. Until then nothing but
  // openStep() may be called.
  static std::unique_ptr<SaveStore> beginOpen(const std::string& dataDir);
  bool openStep();
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  std::optional<StoredValue> get(const std::string& key) const;
  void set(const std::string& key, StoredValue value);
  // Makes every write so far durable; true when they reached the file (always true for
  // a store that has no file). On false the writes stay in memory and the next flush
  // writes them again.
  bool flush();
  // Called after every flush whose transaction reached the file, with the file's path
  // (the browser's back end copies the file to durable storage from here; nothing
  // watches the file between commits). One hook; a later call replaces it.
  void onCommit(std::function<void(const std::string& path)> hook) { onCommit_ = std::move(hook); }
  // Every stored key (flushed or not) with its value.
  std::map<std::string, StoredValue> all() const { return values_; }
  // True when the store has no file it can write now (its folder or file cannot be
  // written, or it was asked for no file).
  bool inMemory() const { return !db_; }
  // The file moved aside at opening, or "".
  const std::string& movedAside() const { return movedAside_; }

 private:
  SaveStore() = default;
  enum class Opened { Ok, Damaged, Locked, Unwritable };
  // Opens the file for writing; `load` reads its values into memory.
  Opened openWriter(bool load);
  // One part of openWriter: `phase` 0 the connection, 1 the journal mode, 2 the
  // durability, 3 the table, 4 the check, 5 the values; true when it is done (or failed),
  // with the outcome in `r`.
  bool writerStep(int& phase, bool load, Opened& r);
  // What the opening does once the writer's outcome is known: a damaged file is moved
  // aside, a file that cannot be written is read.
  void settleOpen(Opened r);
  // Reads the values of a file that cannot be written; `asUnchanging` allows reading it
  // without its journal when nothing else works.
  bool readOnly(bool asUnchanging);
  void close();
  // With `remember`, notes the identity of the file and its journal files (false when
  // one is missing); without, whether they are still the ones noted.
  bool sameFiles(bool remember);
  bool writeChanges(bool everything);
  void report(const std::string& what);

  std::string path_;  // "" for a store without file
  sqlite3* db_ = nullptr;
  std::map<std::string, StoredValue> values_;
  std::set<std::string> pending_;  // changed since the last write that reached the file
  bool writeAll_ = false;          // the file (re)opened: it gets every value
  bool mayWrite_ = true;           // false when the file's values could not be read
  bool partial_ = false;  // read without its WAL: the file is read again before it is written
  bool failing_ = false;  // the last flush did not reach the file
  std::pair<uint64_t, uint64_t> files_[3]{};  // device and inode: file, -wal, -shm
  std::string movedAside_;
  std::string lastError_;  // of the last write that did not reach the file
  int lastCode_ = 0;
  std::string folderLock_;
  std::string folder_;  // the data folder as given, for the messages
  int openPhase_ = -1;  // the next part of an opening in steps; -1 when it is open
  std::function<void(const std::string&)> onCommit_;
};

}  // namespace pomrin
