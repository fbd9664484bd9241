#pragma once
// The local persistent key-value store behind the save record: an SQLite file
// save.sqlite3 in the data folder, one table record(key TEXT PRIMARY KEY, value).
// Writes go into an open transaction; flush() commits it durably (WAL journal,
// synchronous FULL) and opens the next one, so writes not flushed are lost if the
// process dies, and flushed ones never are.
//
// Opening never fails from the game's point of view: a file that is not a database or
// is damaged is moved aside under a name that keeps it, and a fresh record starts; a
// folder that cannot be written leaves the game on an in-memory record. Either case
// prints one line on stderr.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace pomrin {

// A stored value: INTEGER or REAL.
using StoredValue = std::variant<int64_t, double>;

class SaveStore {
 public:
  // Opens (or creates) dataDir/save.sqlite3; an empty dataDir gives an in-memory store.
  static std::unique_ptr<SaveStore> open(const std::string& dataDir);
  ~SaveStore();

  std::optional<StoredValue> get(const std::string& key) const;
  void set(const std::string& key, StoredValue value);
  // Makes every write so far durable. Failures are not reported (the game goes on
  // with its values in memory).
  void flush();
  // Every stored key (flushed or not) with its value.
  std::map<std::string, StoredValue> all() const;
  // True when the store lives in memory only (its folder could not be written).
  bool inMemory() const { return inMemory_; }
  // The file moved aside at opening, or "".
  const std::string& movedAside() const { return movedAside_; }

 private:
  SaveStore() = default;
  bool openAt(const std::string& path);
  void close();
  void exec(const char* sql);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* getStmt_ = nullptr;
  sqlite3_stmt* setStmt_ = nullptr;
  bool inMemory_ = false;
  std::string movedAside_;
};

}  // namespace pomrin
