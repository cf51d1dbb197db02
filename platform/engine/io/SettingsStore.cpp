#include "engine/io/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/String.h"

namespace rp {
namespace {

namespace fs = std::filesystem;

// Bumped when the table changes shape. A file of a later version belongs to a newer build and is
// left alone; one of any other version is not ours.
constexpr int kSchemaVersion = 1;
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
// In the process every call holds the store's lock, so only another process can hold the file,
// and its flush takes well under a millisecond; the renderer thread must not wait long on it.
constexpr int kBusyTimeoutMs = 250;
constexpr int kBusyRetryMs = 5;
constexpr int kOpenRetryMs = 2000;

bool isBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

class Statement {
 public:
  Statement(sqlite3* database, const char* sql) { code_ = sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int code() const { return code_; }
  sqlite3_stmt* get() const { return statement_; }

 private:
  int code_ = SQLITE_OK;
  sqlite3_stmt* statement_ = nullptr;
};

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

int bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// SQLite's integrity report runs over many lines ("*** in database main ***", then one per
// problem); the log wants one line, and the first problem says enough.
std::string firstLine(const std::string& report) {
  std::string line;
  std::size_t begin = 0;
  while (begin < report.size()) {
    std::size_t end = std::min(report.find('\n', begin), report.size());
    line = report.substr(begin, end - begin);
    if (line.find("***") == std::string::npos) break;
    begin = end + 1;
  }
  return line;
}

bool present(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Whether an error says the file itself is bad, as opposed to the moment (locked, disk full, out of
// memory), which must never cost the player the file.
bool meansUnusable(int code, bool fileExists) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return true;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return fileExists;
    case SQLITE_IOERR:
      return fileExists && (code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ);
    default:
      return false;
  }
}

std::string defaultDirectory() {
  // XDG requires an absolute XDG_DATA_HOME and says to ignore any other.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return (fs::path(dataHome) / "ridgeplay").string();
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return (fs::path(home) / ".local/share/ridgeplay").string();
  return "ridgeplay";
}

struct Opened {
  sqlite3* database = nullptr;
  int code = SQLITE_OK;
  std::string reason;
  std::map<std::string, std::variant<int, std::string>> values;
  // The file is a store of a later version of the game: sound, and not ours to read or change.
  bool newer = false;
};

Opened failed(sqlite3* database, int code, std::string reason) {
  sqlite3_close_v2(database);
  return Opened{nullptr, code, std::move(reason), {}};
}

Opened failed(sqlite3* database, int code) { return failed(database, code, sqlite3_errmsg(database)); }

// Opens the file, checks that it is a sound settings store (making the table in a new file) and
// reads every value.
Opened openDatabase(const std::string& path) {
  sqlite3* database = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    std::string reason = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    return failed(database, code, reason);
  }
  sqlite3_extended_result_codes(database, 1);
  sqlite3_busy_timeout(database, kBusyTimeoutMs);
  // Before anything writes to the file: a player who goes back to an older build keeps the newer
  // build's store as it is, for when they return to it.
  {
    Statement query(database, "PRAGMA user_version");
    if (query.code() != SQLITE_OK) return failed(database, query.code());
    code = sqlite3_step(query.get());
    if (code != SQLITE_ROW) return failed(database, code);
    if (const int version = sqlite3_column_int(query.get(), 0); version > kSchemaVersion) {
      Opened refused = failed(database, SQLITE_OK,
                              "saved by a newer version of the game: store version " + std::to_string(version) +
                                  ", this build reads version " + std::to_string(kSchemaVersion));
      refused.newer = true;
      return refused;
    }
  }
  // WAL makes a commit one append and one fsync, cheap enough for the game's flush after every
  // score rise; FULL syncs at every commit, so a flushed change survives power loss too.
  code = sqlite3_exec(database, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return failed(database, code);

  {
    Statement check(database, "PRAGMA quick_check");
    if (check.code() != SQLITE_OK) return failed(database, check.code());
    code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) return failed(database, code);
    std::string verdict = columnText(check.get(), 0);
    if (verdict != "ok") return failed(database, SQLITE_CORRUPT, firstLine(verdict));
  }

  // Another process may be making the same new file: the look and the making are one write
  // transaction, so only one of them makes the table and the other then finds it.
  code = sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return failed(database, code);
  int version = -1;
  int tables = -1;
  {
    Statement query(database, "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)");
    if (query.code() != SQLITE_OK) return failed(database, query.code());
    code = sqlite3_step(query.get());
    if (code != SQLITE_ROW) return failed(database, code);
    version = sqlite3_column_int(query.get(), 0);
    tables = sqlite3_column_int(query.get(), 1);
  }
  if (version == 0 && tables == 0) {
    // The value column has no declared type, so SQLite keeps each value as the integer or text it
    // was bound as, and the column type tells them apart when reading.
    std::string schema =
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
    code = sqlite3_exec(database, schema.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return failed(database, code);
  } else if (version != kSchemaVersion) {
    return failed(database, SQLITE_FORMAT, "not a settings store of this game");
  }
  code = sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return failed(database, code);

  Opened opened;
  Statement rows(database, "SELECT key, value FROM settings");
  if (rows.code() != SQLITE_OK) {
    // A plain error here means the table is missing or has other columns: a file we did not make.
    return failed(database, rows.code() == SQLITE_ERROR ? SQLITE_FORMAT : rows.code(), sqlite3_errmsg(database));
  }
  while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
    std::string key = columnText(rows.get(), 0);
    switch (sqlite3_column_type(rows.get(), 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 value = sqlite3_column_int64(rows.get(), 1);
        opened.values[key] = static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
        break;
      }
      case SQLITE_TEXT:
        opened.values[key] = columnText(rows.get(), 1);
        break;
      default:
        // Only ints and strings are ever written; anything else is treated as absent.
        break;
    }
  }
  if (code != SQLITE_DONE) return failed(database, code);
  opened.database = database;
  return opened;
}

}  // namespace

SettingsStore& SettingsStore::shared() {
  static SettingsStore* store = new SettingsStore;
  return *store;
}

SettingsStore::~SettingsStore() { close(); }

void SettingsStore::setDataDirectory(const std::string& directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (directory == directory_) return;
  closeLocked();
  directory_ = directory;
}

std::string SettingsStore::getFilePath() {
  std::lock_guard<std::mutex> lock(mutex_);
  return filePathLocked();
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Value* value = findLocked(key);
  if (!value) return defaultValue;
  if (const int* number = std::get_if<int>(value)) return *number;
  return String(std::get<std::string>(*value)).intValue();
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  ensureOpenLocked(false);
  values_[key] = value;
  pending_.insert(key);
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Value* value = findLocked(key);
  if (!value) return defaultValue;
  if (const int* number = std::get_if<int>(value)) return std::to_string(*number);
  return std::get<std::string>(*value);
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  ensureOpenLocked(false);
  values_[key] = value;
  pending_.insert(key);
}

bool SettingsStore::hasKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  return findLocked(key) != nullptr;
}

void SettingsStore::removeKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  ensureOpenLocked(false);
  values_.erase(key);
  pending_.insert(key);
}

bool SettingsStore::flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  return flushLocked();
}

void SettingsStore::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  closeLocked();
}

std::string SettingsStore::filePathLocked() const {
  return (fs::path(directory_.empty() ? defaultDirectory() : directory_) / kFileName).string();
}

bool SettingsStore::ensureOpenLocked(bool retry) {
  if (database_) return true;
  if (openAttempted_ && !retry) return false;
  openAttempted_ = true;

  std::string path = filePathLocked();
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  if (error) {
    logFailureLocked("settings store: cannot make the directory of " + path + " (" + error.message() +
                     "); settings are kept in memory only");
    return false;
  }
  Opened opened = openDatabase(path);
  // Switching a new file to WAL takes the file for itself and does not wait for the busy handler,
  // so another process opening the same file at that moment is turned away; it tries again.
  const auto start = std::chrono::steady_clock::now();
  while (!opened.database && isBusy(opened.code) &&
         std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kOpenRetryMs)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusyRetryMs));
    opened = openDatabase(path);
  }
  if (opened.newer) {
    logFailureLocked("settings store: " + path + " was " + opened.reason +
                     "; it is left as it is and settings are kept in memory only");
    return false;
  }
  if (!opened.database && meansUnusable(opened.code, present(path))) {
    if (!setAsideLocked(opened.reason)) return false;
    opened = openDatabase(path);
  }
  if (!opened.database) {
    logFailureLocked("settings store: cannot open " + path + " (" + opened.reason +
                     "); settings are kept in memory only");
    return false;
  }
  database_ = opened.database;
  failureLogged_ = false;
  // Sets made while the file could not be opened are newer than what it holds.
  for (auto& [key, value] : opened.values) {
    if (!pending_.contains(key)) values_[key] = std::move(value);
  }
  return true;
}

bool SettingsStore::flushLocked() {
  if (pending_.empty()) return true;
  if (!ensureOpenLocked(true)) return false;
  std::string reason;
  if (writeChangesLocked(reason) != SQLITE_OK) {
    logFailureLocked("settings store: cannot save to " + filePathLocked() + " (" + reason +
                     "); changes are kept until the next flush");
    return false;
  }
  pending_.clear();
  failureLogged_ = false;
  return true;
}

void SettingsStore::closeLocked() {
  flushLocked();
  closeDatabaseLocked();
  values_.clear();
  pending_.clear();
  openAttempted_ = false;
  failureLogged_ = false;
}

void SettingsStore::closeDatabaseLocked() {
  sqlite3_close_v2(database_);
  database_ = nullptr;
}

bool SettingsStore::setAsideLocked(const std::string& reason) {
  std::string path = filePathLocked();
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path + ".corrupt-" + std::to_string(n);
    bool taken = present(aside);
    for (const char* suffix : kCompanionSuffixes) taken = taken || present(aside + suffix);
    if (!taken) break;
  }
  std::error_code error;
  if (present(path)) fs::rename(path, aside, error);
  // A journal left beside a fresh file would be replayed into it, so a companion that cannot go
  // with the file is deleted.
  for (const char* suffix : kCompanionSuffixes) {
    if (error) break;
    if (!present(path + suffix)) continue;
    std::error_code moveError;
    fs::rename(path + suffix, aside + suffix, moveError);
    if (moveError) fs::remove(path + suffix, error);
  }
  if (error) {
    logFailureLocked("settings store: " + path + " is unusable (" + reason + ") and cannot be moved aside (" +
                     error.message() + "); settings are kept in memory only");
    return false;
  }
  log("settings store: %s is unusable (%s); moved it to %s and started afresh", path.c_str(), reason.c_str(),
      aside.c_str());
  return true;
}

int SettingsStore::writeChangesLocked(std::string& reason) {
  auto fail = [&](int code) {
    reason = sqlite3_errmsg(database_);
    if (!sqlite3_get_autocommit(database_)) sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
    return code;
  };
  int code = sqlite3_exec(database_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail(code);
  {
    Statement upsert(database_,
                     "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement erase(database_, "DELETE FROM settings WHERE key = ?1");
    if (upsert.code() != SQLITE_OK) return fail(upsert.code());
    if (erase.code() != SQLITE_OK) return fail(erase.code());
    for (const std::string& key : pending_) {
      auto found = values_.find(key);
      sqlite3_stmt* statement = found == values_.end() ? erase.get() : upsert.get();
      sqlite3_reset(statement);
      code = bindText(statement, 1, key);
      if (code == SQLITE_OK && found != values_.end()) {
        if (const int* number = std::get_if<int>(&found->second)) {
          code = sqlite3_bind_int(statement, 2, *number);
        } else {
          code = bindText(statement, 2, std::get<std::string>(found->second));
        }
      }
      if (code == SQLITE_OK) code = sqlite3_step(statement);
      if (code != SQLITE_DONE) return fail(code);
    }
  }
  code = sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail(code);
  return SQLITE_OK;
}

void SettingsStore::logFailureLocked(const std::string& message) {
  if (failureLogged_) return;
  failureLogged_ = true;
  logMessage(message);
}

const SettingsStore::Value* SettingsStore::findLocked(const std::string& key) {
  ensureOpenLocked(false);
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

}  // namespace rp
