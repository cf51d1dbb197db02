/*
 * Drives rp::SettingsStore through its public calls against real files in a temporary directory,
 * while plain SQLite connections inspect, lock or spoil those files from outside. The tests follow
 * the store's cycle: setDataDirectory picks the place, sets are readable at once, flush reports
 * whether they reached the file, and close saves what is left and lets the next get open the file
 * again. Child processes that exit or are killed show what survives without an orderly end, and
 * threads show one store being shared. Parameterised fixtures repeat the same checks over tables
 * of values, kinds of damage and environment settings.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/io/SettingsStore.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// What SQLite itself says about a file, read past the store under test.
std::string integrityOf(const fs::path& file) {
  sqlite3* database = nullptr;
  std::string verdict = "cannot open";
  // Without SQLITE_OPEN_CREATE a missing file fails to open and the verdict stays "cannot open";
  // otherwise SQLite would make an empty database and call it sound. Write access lets SQLite
  // recover a journal that a killed process left behind.
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      // The text belongs to the statement and goes away with sqlite3_finalize, so it is copied
      // into the string first. A sound file gives the single row "ok".
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
      verdict = sqlite3_errmsg(database);
    }
    // Finalizing is a no-op on the null statement that a failed prepare leaves.
    sqlite3_finalize(statement);
  }
  // SQLite usually hands back a connection even when opening fails, so the close stands outside
  // the check.
  sqlite3_close_v2(database);
  return verdict;
}

// Runs one or more statements separated by semicolons on a connection of its own. sqlite3_open
// creates a missing file, which the damage cases use to build a database from nothing. A failed
// ASSERT here leaves this helper but does not end the calling test.
void runSql(const fs::path& file, const char* sql) {
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
  sqlite3_close_v2(database);
}

// Runs `body` in a child process that ends with _exit, so nothing of it is closed or flushed on the
// way out; returns the child's exit status. The child must not share a connection with the parent,
// which is why every store here is made inside the body.
int inChild(const std::function<void()>& body) {
  pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Exit codes run from 0 to 255, so -1 cannot be mistaken for one; it means that the child was
  // ended by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives a test its own directory and makes stores over it. Stores made in one test share the same
// file but not their unsaved changes, so a second store shows what has really been saved.
class SettingsStoreTest : public ::testing::Test {
 protected:
  // The directory is set before the store is handed out, so the caller's first get or set already
  // goes to the temporary directory and not to the user's own settings.
  std::unique_ptr<rp::SettingsStore> openStore() const {
    auto store = std::make_unique<rp::SettingsStore>();
    store->setDataDirectory(dir.path().string());
    return store;
  }
  fs::path file() const { return dir.file(rp::SettingsStore::kFileName); }

  rptest::TempDir dir;
};

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefaults) {
  auto store = openStore();
  EXPECT_FALSE(store->hasKey("maxScore"));
  EXPECT_EQ(store->getIntegerForKey("maxScore"), 0);
  EXPECT_EQ(store->getIntegerForKey("maxScore", -1), -1);
  EXPECT_EQ(store->getStringForKey("lastResult"), "");
  EXPECT_EQ(store->getStringForKey("lastResult", "cancel"), "cancel");

  // The set is taken back before it was ever flushed, so the removal has to cancel a pending
  // value, not just a saved one. Removing a key that was never set must not spoil the flush that
  // follows.
  store->setStringForKey("lastResult", "fail");
  store->removeKey("lastResult");
  store->removeKey("never-set");
  EXPECT_FALSE(store->hasKey("lastResult"));
  EXPECT_EQ(store->getStringForKey("lastResult", "cancel"), "cancel");
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(store->getFilePath(), file().string());
  // No key is left to save at this point, yet a successful flush still has to leave a file behind.
  EXPECT_TRUE(fs::is_regular_file(file()));
}

// A value to store and what both getters must make of it. The alternative held in the variant
// decides which setter is used.
struct TypeCase {
  const char* title;
  std::variant<int, std::string> stored;
  int asInteger;
  std::string asString;
};

// GoogleTest finds this by argument-dependent lookup and names the case by its title; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.title; }

class SettingsStoreTypeTest : public SettingsStoreTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SettingsStoreTypeTest, ValuesKeepTheirTypeAndConvertOnRead) {
  const TypeCase& c = GetParam();
  // Runs twice: first on values still waiting for a flush, then on values read back from the file.
  // Both must convert alike, or a setting would change its meaning after a restart.
  auto check = [&](rp::SettingsStore& store, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(store.hasKey("key"));
    // Defaults that no case expects prove that a stored value, even "", is not taken as missing.
    EXPECT_EQ(store.getIntegerForKey("key", 4242), c.asInteger);
    EXPECT_EQ(store.getStringForKey("key", "default"), c.asString);
  };
  auto store = openStore();
  // get_if gives null when the variant holds text, so the integer 42 and a text of digits go
  // through different setters.
  if (const int* number = std::get_if<int>(&c.stored)) {
    store->setIntegerForKey("key", *number);
  } else {
    store->setStringForKey("key", std::get<std::string>(c.stored));
  }
  check(*store, "before flush");
  ASSERT_TRUE(store->flush());
  // Closing does not end the store's use: the next get opens the file again, so the second check
  // sees values that have been through SQLite.
  store->close();
  check(*store, "after reopening");
}

// Text read as an integer skips leading blanks, takes a sign and stops at the first character that
// is no digit: "12abc" gives 12, "  -3" gives -3 and "2.7" gives 2. Without digits the result is
// 0, and values out of range stop at the limits, so "99999999999" gives INT_MAX. Reading as text
// returns the stored characters unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreTypeTest,
    ::testing::Values(TypeCase{"Int", 42, 42, "42"}, TypeCase{"NegativeInt", -7, -7, "-7"},
                      TypeCase{"Zero", 0, 0, "0"}, TypeCase{"IntMax", INT_MAX, INT_MAX, "2147483647"},
                      TypeCase{"IntMin", INT_MIN, INT_MIN, "-2147483648"},
                      TypeCase{"DigitsThenText", std::string("12abc"), 12, "12abc"},
                      TypeCase{"BlanksAndSign", std::string("  -3"), -3, "  -3"},
                      TypeCase{"Fraction", std::string("2.7"), 2, "2.7"},
                      TypeCase{"Word", std::string("complete"), 0, "complete"},
                      TypeCase{"EmptyText", std::string(), 0, ""},
                      TypeCase{"TooLarge", std::string("99999999999"), INT_MAX, "99999999999"},
                      TypeCase{"TooSmall", std::string("-99999999999"), INT_MIN, "-99999999999"}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(SettingsStoreTest, KeysAndValuesFromContentAreStoredVerbatim) {
  // The explicit length 10 covers "nul", the zero byte and "inside"; without it the string would
  // end at the zero. The UTF-8 literal is split before "de" because d and e are hex digits and
  // would be taken into the \xb6 escape.
  const std::vector<std::string> texts = {
      "'; DROP TABLE settings; --", "", std::string("nul\0inside", 10), "\xc3\xbcnic\xc3\xb6" "de \xe2\x9c\x93",
      "%s%n%x", "?1 ?2 :name", std::string(100 * 1024, 'v'),
  };
  auto store = openStore();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Pairs the texts in a ring, so each serves once as a key and once as a value: the empty text
    // is the value of the first key and itself the key of the text with the zero byte. The modulo
    // gives the last key the first text.
    store->setStringForKey(texts[i], texts[(i + 1) % texts.size()]);
  }
  ASSERT_TRUE(store->flush());
  // The first store is destroyed before the second is made, so the values below can come from
  // nowhere but the file.
  store.reset();
  store = openStore();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(store->getStringForKey(texts[i], "missing"), texts[(i + 1) % texts.size()]);
  }
  // A key cut off at its zero byte would have been stored as "nul".
  EXPECT_FALSE(store->hasKey("nul"));
  EXPECT_EQ(integrityOf(file()), "ok");
}

TEST_F(SettingsStoreTest, LaterSetsReplaceTypeAndRemovalsPersist) {
  auto store = openStore();
  // The type changes twice, once before a flush and once after: text, then integer, then text
  // again. The last set must win in both value and type.
  store->setStringForKey("changing", "abc");
  store->setIntegerForKey("changing", 5);
  store->setIntegerForKey("gone", 1);
  ASSERT_TRUE(store->flush());
  // "gone" is already in the file, so this removal has to delete a saved row and not merely drop a
  // pending set.
  store->removeKey("gone");
  store->setStringForKey("changing", "7 lives");
  ASSERT_TRUE(store->flush());
  store->close();
  EXPECT_FALSE(store->hasKey("gone"));
  EXPECT_EQ(store->getStringForKey("changing"), "7 lives");
  EXPECT_EQ(store->getIntegerForKey("changing"), 7);
}

TEST_F(SettingsStoreTest, FlushIsWhatAnotherConnectionSeesAndCloseSavesTheRest) {
  auto writer = openStore();
  writer->setIntegerForKey("flushed", 1);
  ASSERT_TRUE(writer->flush());
  // Left unflushed on purpose: the writer knows this value, but another connection must not see it
  // until the writer closes.
  writer->setIntegerForKey("pending", 2);

  auto reader = openStore();
  EXPECT_EQ(reader->getIntegerForKey("flushed", -1), 1);
  EXPECT_FALSE(reader->hasKey("pending"));
  // The reader lets go of the file here, so its last get opens it again after the writer has
  // saved.
  reader->close();

  // No flush comes before this, so it is close itself that has to save "pending".
  writer->close();
  EXPECT_EQ(reader->getIntegerForKey("pending", -1), 2);
}

TEST_F(SettingsStoreTest, ProcessThatDiesBetweenFlushesKeepsOnlyWhatItFlushed) {
  int status = inChild([&] {
    auto store = openStore();
    store->setIntegerForKey("maxScore", 120);
    store->setStringForKey("lastResult", "success");
    store->setStringForKey("forest", "complete");
    // Assertions that fail in a child are not counted by the parent, so a failed flush travels
    // back as exit status 2.
    if (!store->flush()) _exit(2);
    // A changed value, a new key and a removal all wait for a flush that never comes. _exit runs
    // no destructors, so the store gets no chance to save them, and the parent must find 120, no
    // "lastScore" and "forest" still in place.
    store->setIntegerForKey("maxScore", 999);
    store->setIntegerForKey("lastScore", 5);
    store->removeKey("forest");
    _exit(0);
  });
  ASSERT_EQ(status, 0);

  EXPECT_EQ(integrityOf(file()), "ok");
  auto store = openStore();
  EXPECT_EQ(store->getIntegerForKey("maxScore"), 120);
  EXPECT_EQ(store->getStringForKey("lastResult"), "success");
  EXPECT_EQ(store->getStringForKey("forest"), "complete");
  EXPECT_FALSE(store->hasKey("lastScore"));
}

// A child flushes a counter and its matching text in a loop and reports each flush that returned;
// it is killed at a random moment. Whatever it was doing, the file must be sound, hold one flush's
// pair, and hold at least the last flush it reported (at most the one after it).
TEST_F(SettingsStoreTest, ProcessKilledWhileFlushingLeavesTheLastFlushIntact) {
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
  int previous = 0;
  // The rounds share one file, so each later round also opens what the previous kill left behind
  // and goes on counting from there.
  for (int round = 0; round < 12; ++round) {
    int delay = delayMicroseconds(random);
    SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(delay) + " us after the first flush");
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    pid_t child = fork();
    if (child == 0) {
      // With its own read end closed, the child's write breaks if the parent goes away, and the
      // endless loop ends with it.
      close(reports[0]);
      rp::SettingsStore store;
      store.setDataDirectory(dir.path().string());
      for (int i = store.getIntegerForKey("counter") + 1;; ++i) {
        // The number and its text belong to one flush. If they were saved separately, a kill
        // between them would leave a text that does not match the counter.
        store.setIntegerForKey("counter", i);
        store.setStringForKey("text", "value " + std::to_string(i));
        if (!store.flush()) _exit(2);
        // The report follows the flush, so the file can be one step ahead of the reports but must
        // not fall behind them. A write this small goes into the pipe whole, so no report is torn.
        if (write(reports[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
      }
    }
    // The parent must drop its own write end, or the pipe would never reach its end after the
    // child's death and the last read loop would wait forever.
    close(reports[1]);

    std::string received;
    // Returns false on a timeout, on an error and at the end of the pipe, so the loops below can
    // use it as their condition.
    auto readAvailable = [&](int timeoutMs) {
      pollfd ready{reports[0], POLLIN, 0};
      if (poll(&ready, 1, timeoutMs) <= 0) return false;
      char buffer[4096];
      ssize_t count = read(reports[0], buffer, sizeof buffer);
      if (count > 0) received.append(buffer, static_cast<std::size_t>(count));
      return count > 0;
    };
    // Allows ten seconds for the first report. The random delay starts after it, so slow start-up
    // does not use up the delay and there is a saved pair to compare.
    while (received.empty() && readAvailable(10000)) {
    }
    ASSERT_FALSE(received.empty()) << "the child never completed a flush";
    // Reading goes on during the delay; a full pipe would block the child in write and the kill
    // would no longer fall into the midst of flushing.
    auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(delay);
    while (std::chrono::steady_clock::now() < killAt) readAvailable(1);
    kill(child, SIGKILL);
    int status = 0;
    // Once the child has been reaped its write end is closed, so the loop below takes the
    // remaining reports and then meets the end of the pipe, even with an unlimited timeout.
    waitpid(child, &status, 0);
    while (readAvailable(-1)) {
    }
    close(reports[0]);
    // Exit status 2 or 3 would mean that a flush or a report failed before the kill arrived.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;

    int lastReported = 0;
    ASSERT_GE(received.size(), sizeof lastReported);
    // Picks the last whole integer received. With 4-byte integers and 12 bytes the index is 12 / 4
    // - 1 = 2, so the copy starts at byte 8. memcpy is used because the buffer holds plain bytes,
    // not int objects.
    std::memcpy(&lastReported, received.data() + (received.size() / sizeof lastReported - 1) * sizeof lastReported,
                sizeof lastReported);
    ASSERT_EQ(integrityOf(file()), "ok");
    auto store = openStore();
    int counter = store->getIntegerForKey("counter");
    EXPECT_GT(counter, previous);
    // If 41 was the last report and the kill came after the next flush but before its report, the
    // file holds 42, which is still allowed.
    EXPECT_GE(counter, lastReported);
    EXPECT_LE(counter, lastReported + 1);
    EXPECT_EQ(store->getStringForKey("text"), "value " + std::to_string(counter));
    previous = counter;
  }
}

TEST_F(SettingsStoreTest, ProcessesMakingTheSameNewStoreAtOnceAllKeepTheirSets) {
  constexpr int kChildren = 8;
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kChildren; ++i) {
    pid_t child = fork();
    if (child == 0) {
      // An inherited write end left open in a child would keep the gate from closing, and the
      // waiting reads would never return.
      close(gate[1]);
      char ignored;
      // All children wait here until the parent closes the gate, then race to make the file.
      while (read(gate[0], &ignored, 1) > 0) {
      }
      rp::SettingsStore store;
      store.setDataDirectory(dir.path().string());
      // Each child has a key of its own, so a lost set shows which process lost it.
      store.setIntegerForKey("child" + std::to_string(i), i);
      _exit(store.flush() ? 0 : 1);
    }
    children.push_back(child);
  }
  close(gate[0]);
  // Nothing is ever written to the pipe; closing the last write end makes the waiting reads return
  // 0 together.
  close(gate[1]);
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::unique_ptr<rp::SettingsStore> store = openStore();
  for (int i = 0; i < kChildren; ++i) EXPECT_EQ(store->getIntegerForKey("child" + std::to_string(i), -1), i) << i;
  // A file that another process is still setting up must not be taken for damaged and moved aside,
  // since the sets in it would go too.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
  }
}

TEST_F(SettingsStoreTest, TwoThreadsSettingDistinctKeysLoseNothing) {
  constexpr int kKeysPerThread = 300;
  auto store = openStore();
  std::atomic<int> misreads{0};
  std::atomic<int> failedFlushes{0};
  // Both threads run this on the same store, with prefixes that keep their keys apart. Each thread
  // must read back its own sets at once, even while the other is setting or flushing.
  auto work = [&](const std::string& prefix) {
    for (int i = 0; i < kKeysPerThread; ++i) {
      std::string key = prefix + std::to_string(i);
      store->setIntegerForKey(key, i);
      store->setStringForKey(key + "-text", key);
      if (store->getIntegerForKey(key, -1) != i || store->getStringForKey(key + "-text") != key) ++misreads;
      // Flushes at 0, 25 and so on up to 275, which makes 12 per thread, mixed in with the other
      // thread's sets.
      if (i % 25 == 0 && !store->flush()) ++failedFlushes;
    }
  };
  std::thread menu(work, "menu-");
  std::thread renderer(work, "renderer-");
  menu.join();
  renderer.join();
  EXPECT_EQ(misreads, 0);
  EXPECT_EQ(failedFlushes, 0);
  // The last flush in the loop comes at 275, so this one is needed for the sets up to 299.
  ASSERT_TRUE(store->flush());
  store->close();

  for (const std::string prefix : {"menu-", "renderer-"}) {
    for (int i = 0; i < kKeysPerThread; ++i) {
      std::string key = prefix + std::to_string(i);
      ASSERT_EQ(store->getIntegerForKey(key, -1), i) << key;
      ASSERT_EQ(store->getStringForKey(key + "-text"), key);
    }
  }
}

// One way of making the file unusable. The damage is a plain function pointer, so a lambda here
// cannot capture and works from the directory it is given. A null companion skips that check.
struct DamageCase {
  const char* title;
  // Spoils the store in `dir` where it will be opened.
  void (*damage)(const rptest::TempDir& dir);
  // A file that must have gone aside with it.
  const char* movedCompanion;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.title; }

// Does not begin with the header that SQLite expects, so it is refused as not being a database.
const char* const kGarbage = "this is not a database, just text where settings should be\n";

class SettingsStoreDamageTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SettingsStoreDamageTest, UnusableFileIsMovedAsideAndTheStoreStartsAfresh) {
  const DamageCase& c = GetParam();
  {
    // The inner scope destroys this store before the damage is done, so no open connection can
    // write over it or hold the old file.
    auto before = openStore();
    before->setStringForKey("old", "lost");
    ASSERT_TRUE(before->flush());
  }
  c.damage(dir);
  fs::path aside = dir.file(std::string(rp::SettingsStore::kFileName) + ".corrupt-1");

  // Capturing starts after the damage, because one case opens a store of its own while doing it
  // and just the report of the move should be counted.
  rptest::LogCapture log;
  auto store = openStore();
  EXPECT_FALSE(store->hasKey("old"));
  ASSERT_EQ(log.lines().size(), 1u) << log.joined();
  EXPECT_NE(log.lines()[0].find(aside.string()), std::string::npos) << log.lines()[0];
  EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos) << log.lines()[0];
  EXPECT_TRUE(fs::exists(aside));
  // The companion keeps its suffix after the new name, for example
  // "settings.sqlite.corrupt-1-wal".
  if (c.movedCompanion) {
    EXPECT_TRUE(fs::exists(aside.string() + c.movedCompanion));
  }

  store->setIntegerForKey("fresh", 3);
  ASSERT_TRUE(store->flush());
  store->close();
  EXPECT_EQ(store->getIntegerForKey("fresh"), 3);
  EXPECT_EQ(integrityOf(file()), "ok");
  EXPECT_EQ(log.lines().size(), 1u) << log.joined();
}

void replaceWithGarbage(const rptest::TempDir& dir) {
  fs::remove(dir.file("settings.sqlite"));
  dir.write("settings.sqlite", kGarbage);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreDamageTest,
    ::testing::Values(
        DamageCase{"NotADatabase", replaceWithGarbage, nullptr},
        DamageCase{"DirectoryInItsPlace",
                   [](const rptest::TempDir& dir) {
                     fs::remove(dir.file("settings.sqlite"));
                     fs::create_directory(dir.file("settings.sqlite"));
                   },
                   nullptr},
        // SQLite never gets to look at a journal beside a file it cannot open, so it stays for the
        // store to take away; left there, the fresh file would replay it.
        DamageCase{"DirectoryInItsPlaceWithAJournal",
                   [](const rptest::TempDir& dir) {
                     fs::remove(dir.file("settings.sqlite"));
                     fs::create_directory(dir.file("settings.sqlite"));
                     dir.write("settings.sqlite-wal", kGarbage);
                   },
                   "-wal"},
        DamageCase{"DamagedPages",
                   [](const rptest::TempDir& dir) {
                     {
                       rp::SettingsStore store;
                       store.setDataDirectory(dir.path().string());
                       // 300 values of 100 characters come to 30000 bytes, well over the three
                       // pages of 4096 that the size check asks for. There is no flush, so the end
                       // of the scope has to save them.
                       for (int i = 0; i < 300; ++i) store.setStringForKey("key" + std::to_string(i), std::string(100, 'x'));
                     }
                     auto size = fs::file_size(dir.file("settings.sqlite"));
                     ASSERT_GT(size, 4096u * 3);
                     std::string contents = rptest::readText(dir.file("settings.sqlite"));
                     // The first 4096 bytes, header included, stay as they were, so the file still
                     // looks like a database at first sight and the damage lies in what follows.
                     for (std::size_t i = 4096; i < contents.size(); ++i) contents[i] = static_cast<char>(i * 7);
                     dir.write("settings.sqlite", contents);
                   },
                   nullptr},
        DamageCase{"ForeignDatabase",
                   [](const rptest::TempDir& dir) {
                     fs::remove(dir.file("settings.sqlite"));
                     // A sound database, but with someone else's table and the default
                     // user_version of 0, so being readable by SQLite is not enough.
                     runSql(dir.file("settings.sqlite"), "CREATE TABLE scores(name TEXT, points INTEGER);");
                   },
                   nullptr},
        DamageCase{"OurVersionWithoutTheTable",
                   [](const rptest::TempDir& dir) {
                     fs::remove(dir.file("settings.sqlite"));
                     // Version 1 is what the store accepts elsewhere in these tests; here the
                     // number matches and the missing table alone must make the file unusable.
                     runSql(dir.file("settings.sqlite"), "CREATE TABLE other(x); PRAGMA user_version = 1;");
                   },
                   nullptr}),
    [](const auto& info) { return std::string(info.param.title); });

// Going back to an older build must not hide the progress a newer one saved: its file stays where
// it is, unread and unchanged, and the older build keeps its settings in memory.
TEST_F(SettingsStoreTest, AStoreOfANewerVersionStaysWhereItIsUntouched) {
  {
    auto newer = openStore();
    newer->setStringForKey("run01", "complete");
    ASSERT_TRUE(newer->flush());
  }
  // Just the version number changes; the saved settings stay, so the missing "run01" below comes
  // from the refusal to read them.
  runSql(file(), "PRAGMA user_version = 2;");
  const std::string saved = rptest::readText(file());

  rptest::LogCapture log;
  auto store = openStore();
  EXPECT_FALSE(store->hasKey("run01"));
  store->setIntegerForKey("maxScore", 5);
  EXPECT_EQ(store->getIntegerForKey("maxScore"), 5);
  // Settings kept in memory count as unsaved, so flush must say false although the get above
  // succeeds.
  EXPECT_FALSE(store->flush());
  store->close();

  ASSERT_EQ(log.lines().size(), 1u) << log.joined();
  EXPECT_NE(log.lines()[0].find(file().string() + " was saved by a newer version of the game: store version 2"),
            std::string::npos)
      << log.lines()[0];
  EXPECT_NE(log.lines()[0].find("left as it is"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(rptest::readText(file()), saved);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
  }
  // With the number back at 1 this build accepts the file again, which shows that "run01" came
  // through.
  runSql(file(), "PRAGMA user_version = 1;");
  EXPECT_EQ(openStore()->getStringForKey("run01"), "complete") << "the newer build finds its progress";
}

TEST_F(SettingsStoreTest, EachDamagedFileGetsItsOwnPlaceAside) {
  for (int n = 1; n <= 2; ++n) {
    // The appended number makes the two files differ, so the reads at the end tell which went
    // where. The second round overwrites the healthy store from the first, and with "corrupt-1"
    // taken it must go to "corrupt-2".
    dir.write("settings.sqlite", kGarbage + std::to_string(n));
    rptest::LogCapture log;
    auto store = openStore();
    store->setIntegerForKey("fresh", n);
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(log.contains("settings.sqlite.corrupt-" + std::to_string(n))) << log.joined();
  }
  EXPECT_EQ(rptest::readText(dir.file("settings.sqlite.corrupt-1")), kGarbage + std::string("1"));
  EXPECT_EQ(rptest::readText(dir.file("settings.sqlite.corrupt-2")), kGarbage + std::string("2"));
}

TEST_F(SettingsStoreTest, UnusableLocationKeepsSettingsInMemoryAndRetriesAtFlush) {
  // A regular file in the middle of the path makes creating the directory fail whatever the user's
  // permissions are.
  dir.write("blocker", "a file where the data directory should be");
  rptest::LogCapture log;
  rp::SettingsStore store;
  store.setDataDirectory(dir.file("blocker/ridgeplay").string());
  store.setIntegerForKey("maxScore", 77);
  EXPECT_EQ(store.getIntegerForKey("maxScore"), 77);
  EXPECT_FALSE(store.flush());
  // The second failure must not add a line to the log, or regular flushes would fill it with the
  // same report.
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(log.lines().size(), 1u) << log.joined();

  fs::remove(dir.file("blocker"));
  // The retry makes the missing directories and writes the 77 that has been waiting in memory.
  EXPECT_TRUE(store.flush());
  store.close();
  EXPECT_EQ(store.getIntegerForKey("maxScore"), 77);
  EXPECT_TRUE(fs::is_regular_file(dir.file("blocker/ridgeplay/settings.sqlite")));
}

TEST_F(SettingsStoreTest, FlushBlockedByAnotherWriterKeepsItsChangesForTheNextFlush) {
  auto store = openStore();
  store->setIntegerForKey("maxScore", 1);
  ASSERT_TRUE(store->flush());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, so the store can still read but cannot commit
  // until the rollback.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  rptest::LogCapture log;
  store->setIntegerForKey("maxScore", 2);
  EXPECT_FALSE(store->flush());
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(store->getIntegerForKey("maxScore"), 2);
  EXPECT_EQ(log.lines().size(), 1u) << log.joined();

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(other);
  EXPECT_TRUE(store->flush());
  store->close();
  EXPECT_EQ(store->getIntegerForKey("maxScore"), 2);
  // A locked file is busy, not damaged, and must stay in place.
  EXPECT_FALSE(fs::exists(dir.file("settings.sqlite.corrupt-1")));
}

TEST_F(SettingsStoreTest, MovingTheStoreSavesPendingSetsAtTheOldPlaceAndMakesTheNewDirectory) {
  auto store = openStore();
  store->setStringForKey("currentLevel", "forest");
  fs::path elsewhere = dir.file("a/b/c");
  // No flush comes before the move, so this call has to save "forest" in the old directory. Values
  // do not follow to the new place, which starts empty.
  store->setDataDirectory(elsewhere.string());
  EXPECT_FALSE(store->hasKey("currentLevel"));
  store->setStringForKey("currentLevel", "desert");
  ASSERT_TRUE(store->flush());
  EXPECT_TRUE(fs::is_regular_file(elsewhere / "settings.sqlite"));

  EXPECT_EQ(openStore()->getStringForKey("currentLevel"), "forest");
}

struct LocationCase {
  const char* title;
  const char* dataHome;  // null: unset
  const char* home;
  const char* expected;
};

void PrintTo(const LocationCase& c, std::ostream* out) { *out << c.title; }

// Changes environment variables that belong to the whole process, so SetUp records them and
// TearDown puts them back for the tests that follow.
class SettingsStoreLocationTest : public ::testing::TestWithParam<LocationCase> {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // The value is copied because a later setenv may invalidate the pointer from getenv. nullopt
      // keeps an unset variable apart from one set to an empty text.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) restore(name, value ? value->c_str() : nullptr);
  }
  // Null removes the variable. The test also uses this to put a case's values in place.
  static void restore(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_P(SettingsStoreLocationTest, DefaultDirectoryFollowsTheDesktopConvention) {
  const LocationCase& c = GetParam();
  restore("XDG_DATA_HOME", c.dataHome);
  restore("HOME", c.home);
  rp::SettingsStore store;
  EXPECT_EQ(store.getFilePath(), c.expected);
  store.setDataDirectory("/var/game");
  // An empty directory must bring back the default and not keep "/var/game" or mean the current
  // directory.
  store.setDataDirectory("");
  EXPECT_EQ(store.getFilePath(), c.expected);
}

// A relative XDG_DATA_HOME such as "data" is passed over in favour of HOME, and with neither
// variable set the path is relative to the working directory.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreLocationTest,
    ::testing::Values(
        LocationCase{"DataHome", "/data", "/home/p", "/data/ridgeplay/settings.sqlite"},
        LocationCase{"NoDataHome", nullptr, "/home/p", "/home/p/.local/share/ridgeplay/settings.sqlite"},
        LocationCase{"RelativeDataHomeIgnored", "data", "/home/p", "/home/p/.local/share/ridgeplay/settings.sqlite"},
        LocationCase{"Nothing", nullptr, nullptr, "ridgeplay/settings.sqlite"}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(SettingsStoreTest, SharedStoreIsOneForTheProcess) {
  rp::SettingsStore& shared = rp::SettingsStore::shared();
  ASSERT_EQ(&shared, &rp::SettingsStore::shared());
  shared.setDataDirectory(dir.path().string());
  shared.setIntegerForKey("treeCount", 9);
  EXPECT_EQ(rp::SettingsStore::shared().getIntegerForKey("treeCount"), 9);
  ASSERT_TRUE(rp::SettingsStore::shared().flush());
  EXPECT_EQ(openStore()->getIntegerForKey("treeCount"), 9);
  // The shared store outlives this test, so it lets go of its file before the temporary directory
  // is removed.
  shared.close();
}

}  // namespace
