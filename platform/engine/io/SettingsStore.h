#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace rp {

// The player's progress and preferences: ints and strings under text keys, in the SQLite file
// "settings.sqlite" of the data directory.
//
// Sets are seen by gets at once; they reach the disk together at the next `flush`, which commits
// them in one transaction (WAL journal, synchronous=FULL): a process killed at any moment keeps
// everything flushed before and loses only what was set since, and the file is never left half
// written. A damaged or foreign file is moved aside as "settings.sqlite.corrupt-<n>" and the store
// starts empty. A file saved by a newer version of the game is neither read nor changed: the store
// keeps working in memory and says so in the log once, as it does when no file can be used at all.
//
// Every call takes the store's lock: the host's menu thread and the renderer thread share it.
//
// A value keeps the type it was set with. Reading an int from a string converts it as atoi does
// ("12abc" gives 12, "abc" 0, out-of-range values saturate); reading a string from an int gives its
// decimal text. Only a missing key gives the default.
class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.sqlite";

  // Never destroyed, so that a late call from the menu thread during exit finds it alive; the host
  // calls `close` when it shuts down cleanly.
  static SettingsStore& shared();

  SettingsStore() = default;
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Where the file lives; the directory is made when the store opens. Until the host sets one, or
  // for an empty one, it is $XDG_DATA_HOME/ridgeplay, else ~/.local/share/ridgeplay. Moving an
  // open store saves its pending sets at the old place first.
  void setDataDirectory(const std::string& directory);
  std::string getFilePath();

  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  void setIntegerForKey(const std::string& key, int value);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
  void setStringForKey(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key);
  void removeKey(const std::string& key);

  // Commits every set and removal since the last flush. False, with a line in the log, when they
  // could not be saved; they stay pending and the next flush tries again.
  bool flush();
  // Flushes, closes the file and forgets the loaded values; the next call opens it again.
  void close();

 private:
  using Value = std::variant<int, std::string>;

  std::string filePathLocked() const;
  // Opens and loads the file on first use. After a failure only `retry` tries again, so a broken
  // location costs one attempt per flush rather than one per get.
  bool ensureOpenLocked(bool retry);
  bool flushLocked();
  void closeLocked();
  void closeDatabaseLocked();
  // Moves the unusable file aside, logging why; false when it cannot be moved.
  bool setAsideLocked(const std::string& reason);
  int writeChangesLocked(std::string& reason);
  // Logs the first of a run of failures only, so a broken location does not flood the log.
  void logFailureLocked(const std::string& message);
  const Value* findLocked(const std::string& key);

  std::mutex mutex_;
  std::string directory_;
  sqlite3* database_ = nullptr;
  bool openAttempted_ = false;
  bool failureLogged_ = false;
  std::map<std::string, Value> values_;
  // Keys set or removed since the last successful flush.
  std::set<std::string> pending_;
};

}  // namespace rp
