/*
 * Checks how the layer turns the "levels" list of a small content folder into level names, map
 * paths, asset files and stored progress. The fixture points the file utilities at that folder and
 * gives the test an empty settings store, so a test first writes the keys it needs, then calls the
 * layer, whose first use loads the app profile and creates the singleton. Progress lives in the
 * store under the level names themselves, and the tests close and reopen the store to prove that a
 * value was really saved. Later tests cover calls made from menu threads and content without a
 * level list.
 */
#include <latch>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Game/LevelLayer.h"
#include "LevelLayerFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "support/TestSupport.h"

namespace {

// The catalogue of tests/data/game/catalogue:
//   1 forest                                    a plain name
//   2 [canyon, [sky, hills], grass]             two backgrounds and a terrain
//   3 [cycle03, sunset]                         one background, no terrain
//   4 [alps/glacier, [ice], [snow, slush]]      a map in a folder, two terrains
//   5 a dictionary                              no usable entry
//   6 cycle06
class LevelLayerCatalogueTest : public LevelLayerFixture {
 protected:
  std::filesystem::path root() const override { return rptest::testData("game/catalogue"); }

  static rp::SettingsStore& store() { return rp::SettingsStore::shared(); }

  // What a later run of the game would read: the store closed and opened again.
  static std::string storedAfterReopen(const std::string& key) {
    // Closing first drops whatever is held in memory, so the read shows only what was saved. The
    // default "(none)" differs from an empty string, which lets a test tell a key that was never
    // written from one that was stored empty.
    store().close();
    return store().getStringForKey(key, "(none)");
  }

  // Progress is one key per level, named after the level, with no number in it. The flush puts the
  // marks in the saved store before the layer reads them.
  static void complete(const std::vector<std::string>& names) {
    for (const std::string& name : names) store().setStringForKey(name, "complete");
    store().flush();
  }
};

// Turns a null result into visible text, so tables can expect "(null)" and a wrong null shows up
// as a failed comparison instead of a crash.
std::string text(const rp::String* value) { return value ? value->getText() : "(null)"; }

TEST_F(LevelLayerCatalogueTest, LastLevelIsTheNumberOfEntriesMinusOne) {
  // Called only for its effect: the last level is a static that holds 18 until loading replaces it
  // with the size of the list.
  LevelLayer::Instance();
  EXPECT_EQ(LevelLayer::getLastLevel(), 6);
}

// The number passed in, the number the caller's variable must hold afterwards, and the first name
// found in that level's entry.
struct ClampCase {
  const char* name;
  int level;
  int clamped;
  const char* info;
};

// GoogleTest finds this overload through argument-dependent lookup and uses it to print the
// parameter; without it a failure would show the struct as raw bytes.
void PrintTo(const ClampCase& c, std::ostream* out) { *out << c.name; }

class LevelLayerClampTest : public LevelLayerCatalogueTest, public testing::WithParamInterface<ClampCase> {};

// getLevelInfo changes the caller's variable, so the call needs an int of its own that is checked
// after the lookup. With 9 the layer answers from entry 6 and leaves 6 in the variable.
TEST_P(LevelLayerClampTest, ClampsTheLevelInPlace) {
  const ClampCase& c = GetParam();
  int level = c.level;
  EXPECT_EQ(text(LevelLayer::Instance()->getLevelInfo(level, 0, 0)), c.info);
  EXPECT_EQ(level, c.clamped);
}

// Numbers below 1 become 1 and numbers above 6 become 6. The lambda turns the case name into the
// test's name, so names must be unique within the table and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, LevelLayerClampTest,
                         testing::Values(ClampCase{"Zero", 0, 1, "forest"}, ClampCase{"Negative", -5, 1, "forest"},
                                         ClampCase{"Inside", 2, 2, "canyon"},
                                         ClampCase{"PastTheEnd", 9, 6, "cycle06"}),
                         [](const testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

struct LevelCase {
  const char* name;
  int level;
  const char* levelName;
  const char* path;
};

void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

class LevelLayerLevelNameTest : public LevelLayerCatalogueTest, public testing::WithParamInterface<LevelCase> {};

// The C string getters and the std::string getters must agree. The former hand out text held by
// the autorelease pool, the latter give the caller a string of its own.
TEST_P(LevelLayerLevelNameTest, NamesAndPathsTheLevel) {
  const LevelCase& c = GetParam();
  LevelLayer* layer = LevelLayer::Instance();
  EXPECT_STREQ(layer->getLevelName(c.level), c.levelName);
  EXPECT_STREQ(layer->getLevelPath(c.level), c.path);
  EXPECT_EQ(layer->getLevelNameString(c.level), c.levelName);
  EXPECT_EQ(layer->getLevelPathString(c.level), c.path);
}

// The name drops the folder while the path keeps it: "alps/glacier" is level "glacier" at
// "levels/alps/glacier.tmx". An entry without a usable name gets one from its number, padded to
// two digits, so 5 gives "level05". Numbers outside the catalogue are clamped here as well, 0 to
// level 1 and 30 to level 6.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, LevelLayerLevelNameTest,
    testing::Values(LevelCase{"PlainName", 1, "forest", "levels/forest.tmx"},
                    LevelCase{"ArrayEntry", 2, "canyon", "levels/canyon.tmx"},
                    LevelCase{"MapInAFolder", 4, "glacier", "levels/alps/glacier.tmx"},
                    LevelCase{"EntryNotUsable", 5, "level05", "levels/level05.tmx"},
                    LevelCase{"ZeroIsLevelOne", 0, "forest", "levels/forest.tmx"},
                    LevelCase{"PastTheEndIsTheLastLevel", 30, "cycle06", "levels/cycle06.tmx"}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// Each of the two calls adds one object to the pool, and the name must still be readable after the
// path was asked for. The pointers stay good until the pool is drained, so a caller that needs the
// text longer has to copy it.
TEST_F(LevelLayerCatalogueTest, LevelNamesAreHeldUntilTheEndOfTheFrame) {
  LevelLayer* layer = LevelLayer::Instance();
  const std::size_t before = rp::AutoreleasePool::shared().size();
  const char* name = layer->getLevelName(2);
  const char* path = layer->getLevelPath(2);
  EXPECT_EQ(rp::AutoreleasePool::shared().size(), before + 2);
  EXPECT_STREQ(name, "canyon");
  EXPECT_STREQ(path, "levels/canyon.tmx");
}

struct AssetCase {
  const char* name;
  const char* mapPath;
  // Kind 1 picks from the backgrounds and kind 2 from the terrains; index counts from 0 within
  // that kind.
  int kind;
  int index;
  const char* asset;
};

void PrintTo(const AssetCase& c, std::ostream* out) { *out << c.name; }

class LevelLayerAssetNameTest : public LevelLayerCatalogueTest, public testing::WithParamInterface<AssetCase> {};

// The level is found by its map, given either as a full path or as the bare level name, and the
// entry then supplies the file name.
TEST_P(LevelLayerAssetNameTest, NamesTheAssetFile) {
  const AssetCase& c = GetParam();
  EXPECT_EQ(text(LevelLayer::Instance()->getAssetName(c.mapPath, c.kind, c.index)), c.asset);
}

// A plain string entry serves both kinds and ignores the index, so index 1 of "forest" is still
// forest.jpg. In an array entry the index must exist: canyon has two backgrounds, so 1 gives
// hills.jpg, but its single terrain has nothing at 1 and gives null. A map that isn't in the
// catalogue borrows the assets of level 1, whereas level 5 is in it with an unusable entry and
// gives null.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, LevelLayerAssetNameTest,
    testing::Values(
        AssetCase{"StringFirstBackground", "levels/forest.tmx", 1, 0, "backgrounds/forest.jpg"},
        AssetCase{"StringSecondBackground", "levels/forest.tmx", 1, 1, "backgrounds/forest.jpg"},
        AssetCase{"StringTerrain", "levels/forest.tmx", 2, 0, "terrain/forest.jpg"},
        AssetCase{"FirstOfTwoBackgrounds", "levels/canyon.tmx", 1, 0, "backgrounds/sky.jpg"},
        AssetCase{"SecondOfTwoBackgrounds", "levels/canyon.tmx", 1, 1, "backgrounds/hills.jpg"},
        AssetCase{"SingleTerrain", "levels/canyon.tmx", 2, 0, "terrain/grass.jpg"},
        AssetCase{"SingleTerrainHasNoSecond", "levels/canyon.tmx", 2, 1, "(null)"},
        AssetCase{"SingleBackground", "cycle03", 1, 0, "backgrounds/sunset.jpg"},
        AssetCase{"SingleBackgroundHasNoSecond", "cycle03", 1, 1, "(null)"},
        AssetCase{"NoTerrain", "cycle03", 2, 0, "(null)"},
        AssetCase{"MapInAFolder", "levels/alps/glacier.tmx", 2, 1, "terrain/slush.jpg"},
        AssetCase{"ListOfOneHasNoSecond", "levels/alps/glacier.tmx", 1, 1, "(null)"},
        AssetCase{"EntryNotUsable", "levels/level05.tmx", 1, 0, "(null)"},
        AssetCase{"MapOutsideTheCatalogueGetsLevelOnes", "levels/elsewhere.tmx", 1, 0, "backgrounds/forest.jpg"},
        AssetCase{"UnknownKind", "levels/forest.tmx", 3, 0, "(null)"},
        AssetCase{"NullMap", nullptr, 2, 0, "terrain/forest.jpg"}),
    [](const testing::TestParamInfo<AssetCase>& info) { return std::string(info.param.name); });

// The result belongs to the pool, so the caller must not release it and must retain it to keep it
// past the next drain.
TEST_F(LevelLayerCatalogueTest, AssetNamesAreAutoreleased) {
  LevelLayer* layer = LevelLayer::Instance();
  const std::size_t before = rp::AutoreleasePool::shared().size();
  ASSERT_NE(layer->getAssetName("canyon", 1, 0), nullptr);
  EXPECT_EQ(rp::AutoreleasePool::shared().size(), before + 1);
}

// Zero means that no level has the name, which works because levels count from 1. The comparison
// respects case and uses the name without its folder, so "alps/glacier" finds nothing while
// "glacier" finds level 4. An empty name is no match either, unlike a null pointer, which asks for
// the current level.
TEST_F(LevelLayerCatalogueTest, LevelNumberMatchesNamesExactly) {
  LevelLayer* layer = LevelLayer::Instance();
  EXPECT_EQ(layer->getLevelNumber("canyon"), 2);
  EXPECT_EQ(layer->getLevelNumber("glacier"), 4);
  EXPECT_EQ(layer->getLevelNumber("level05"), 5);
  EXPECT_EQ(layer->getLevelNumber("Canyon"), 0);
  EXPECT_EQ(layer->getLevelNumber("alps/glacier"), 0);
  EXPECT_EQ(layer->getLevelNumber("ignored"), 0);
  EXPECT_EQ(layer->getLevelNumber(""), 0);
}

// With nothing stored the current level is level 1, and a null name makes getLevelNumber look up
// whichever level is current. The test never flushes, so finding "cycle03" after the reopen shows
// that setCurrentLevel saves by itself.
TEST_F(LevelLayerCatalogueTest, CurrentLevelDefaultsToLevelOneAndFollowsSetCurrentLevel) {
  LevelLayer* layer = LevelLayer::Instance();
  EXPECT_EQ(layer->getCurrentLevel(), "forest");
  EXPECT_EQ(layer->getLevelNumber(nullptr), 1);

  LevelLayer::setCurrentLevel(3);
  EXPECT_EQ(layer->getCurrentLevel(), "cycle03");
  EXPECT_EQ(layer->getLevelNumber(nullptr), 3);
  EXPECT_EQ(storedAfterReopen("currentLevel"), "cycle03");
}

// The store keeps a level's name, so the number has to be brought into 1 to 6 before it is turned
// into one: 40 is saved as "cycle06" and -2 as "forest".
TEST_F(LevelLayerCatalogueTest, SetCurrentLevelClampsIntoTheCatalogue) {
  LevelLayer::setCurrentLevel(40);
  EXPECT_EQ(storedAfterReopen("currentLevel"), "cycle06");
  LevelLayer::setCurrentLevel(-2);
  EXPECT_EQ(storedAfterReopen("currentLevel"), "forest");
}

// The call is static and may come first in a run, yet it needs the catalogue to find a name. The
// first check makes sure that no earlier test left a layer behind.
TEST_F(LevelLayerCatalogueTest, SetCurrentLevelCreatesTheSingleton) {
  ASSERT_EQ(LevelLayer::instance.load(), nullptr);
  LevelLayer::setCurrentLevel(2);
  EXPECT_NE(LevelLayer::instance.load(), nullptr);
}

// An empty value has to be treated like an absent key, otherwise the layer would look for a level
// with an empty name.
TEST_F(LevelLayerCatalogueTest, StoredEmptyCurrentLevelMeansLevelOne) {
  store().setStringForKey("currentLevel", "");
  EXPECT_EQ(LevelLayer::Instance()->getCurrentLevel(), "forest");
}

// The keys to mark as completed, in no required order, and the highest level reached without a
// gap.
struct MaxLevelCase {
  const char* name;
  std::vector<std::string> completed;
  int maxLevel;
};

void PrintTo(const MaxLevelCase& c, std::ostream* out) { *out << c.name; }

class LevelLayerMaxLevelTest : public LevelLayerCatalogueTest, public testing::WithParamInterface<MaxLevelCase> {};

TEST_P(LevelLayerMaxLevelTest, CountsTheUnbrokenRunFromLevelOne) {
  const MaxLevelCase& c = GetParam();
  complete(c.completed);
  EXPECT_EQ(LevelLayer::getMaxLevel(), c.maxLevel);
}

// Counting starts at level 1 and stops at the first level without a mark. With forest, canyon and
// glacier done, level 3 is open, so the answer is 2 and glacier adds nothing; without forest it is
// 0 whatever else is done. Level 5 has no usable entry but takes part under its generated name
// "level05".
INSTANTIATE_TEST_SUITE_P(
    Progress, LevelLayerMaxLevelTest,
    testing::Values(MaxLevelCase{"Nothing", {}, 0}, MaxLevelCase{"FirstOnly", {"forest"}, 1},
                    MaxLevelCase{"GapAfterTwo", {"forest", "canyon", "glacier"}, 2},
                    MaxLevelCase{"LevelOneMissing", {"canyon", "cycle03"}, 0},
                    MaxLevelCase{"UnusableEntryCountsByItsName",
                                 {"forest", "canyon", "cycle03", "glacier", "level05"}, 5},
                    MaxLevelCase{"All", {"forest", "canyon", "cycle03", "glacier", "level05", "cycle06"}, 6}),
    [](const testing::TestParamInfo<MaxLevelCase>& info) { return std::string(info.param.name); });

// The count looks for a non-empty value and doesn't compare it with "complete". The integer 0
// stored for canyon therefore counts, while the empty string for cycle03 ends the run at 2.
TEST_F(LevelLayerCatalogueTest, AnyNonEmptyValueCountsAsCompleted) {
  store().setStringForKey("forest", "yes");
  store().setIntegerForKey("canyon", 0);
  store().setStringForKey("cycle03", "");
  EXPECT_EQ(LevelLayer::getMaxLevel(), 2);
}

// The menu can ask for progress before anything else has loaded the layer. Zero is the answer for
// an empty store and must not be mistaken for a layer that was not created.
TEST_F(LevelLayerCatalogueTest, GetMaxLevelCreatesTheSingleton) {
  ASSERT_EQ(LevelLayer::instance.load(), nullptr);
  EXPECT_EQ(LevelLayer::getMaxLevel(), 0);
  EXPECT_NE(LevelLayer::instance.load(), nullptr);
}

// The value found under the old "maxLevel" key and the number of levels that must be marked
// complete because of it.
struct MigrationCase {
  const char* name;
  const char* oldMaxLevel;
  int maxLevel;
};

void PrintTo(const MigrationCase& c, std::ostream* out) { *out << c.name; }

class LevelLayerMigrationTest : public LevelLayerCatalogueTest, public testing::WithParamInterface<MigrationCase> {};

// Reading the progress converts the old single key into one mark per level. With "level03" the
// first call answers 3, marks forest, canyon and cycle03, and empties the old key.
TEST_P(LevelLayerMigrationTest, TurnsTheOldMaxLevelIntoCompletedLevels) {
  const MigrationCase& c = GetParam();
  store().setStringForKey("maxLevel", c.oldMaxLevel);
  store().flush();

  EXPECT_EQ(LevelLayer::getMaxLevel(), c.maxLevel);
  // The old key is left as an empty string rather than removed, hence "" and not "(none)". It is
  // emptied even when its value named no level.
  EXPECT_EQ(storedAfterReopen("maxLevel"), "");
  const char* names[] = {"forest", "canyon", "cycle03", "glacier", "level05", "cycle06"};
  for (int i = 0; i < 6; ++i) {
    // The array counts from 0 and levels from 1: for a result of 3, indexes 0 to 2 are complete
    // and glacier at index 3 must stay untouched.
    EXPECT_EQ(storedAfterReopen(names[i]), i < c.maxLevel ? "complete" : "(none)") << names[i];
  }
  // By now the old key is empty, so this answer comes from the marks alone. It would differ if the
  // conversion had skipped a level.
  EXPECT_EQ(LevelLayer::getMaxLevel(), c.maxLevel) << "the completed levels give the same answer";
}

// A leading "level" is read as "cycle", so "level06" finds cycle06 and gives 6, while "level99"
// leads to no level and gives 0. The word is replaced only at the start, which leaves "xlevel03"
// without a match. A name that is already in the catalogue, such as glacier, is taken as it
// stands.
INSTANTIATE_TEST_SUITE_P(
    Progress, LevelLayerMigrationTest,
    testing::Values(MigrationCase{"OldLevelNameBecomesCycle", "level03", 3},
                    MigrationCase{"NameOfTodayIsKept", "glacier", 4},
                    MigrationCase{"LastLevel", "level06", 6},
                    MigrationCase{"NoSuchLevel", "level99", 0},
                    MigrationCase{"OnlyTheLeadingWordIsReplaced", "xlevel03", 0}),
    [](const testing::TestParamInfo<MigrationCase>& info) { return std::string(info.param.name); });

// The optionals separate a key that is never written from one that is written empty, as the two
// give different numbers for the last result.
struct UserInfoCase {
  const char* name;
  std::optional<int> maxScore;
  std::optional<std::string> lastResult;
  int index;
  int number;
  const char* result;
};

void PrintTo(const UserInfoCase& c, std::ostream* out) { *out << c.name; }

class LevelLayerUserInfoTest : public LevelLayerCatalogueTest, public testing::WithParamInterface<UserInfoCase> {};

TEST_P(LevelLayerUserInfoTest, ReadsTheStore) {
  const UserInfoCase& c = GetParam();
  // Only the values that are present are written, so the Fresh cases run against a store with
  // neither key.
  if (c.maxScore) store().setIntegerForKey("maxScore", *c.maxScore);
  if (c.lastResult) store().setStringForKey("lastResult", *c.lastResult);
  EXPECT_EQ(LevelLayer::getUserInfoInt(c.index), c.number);
  EXPECT_EQ(LevelLayer::getUserInfoString(c.index), c.result);
  EXPECT_EQ(LevelLayer::instance.load(), nullptr) << "the store alone answers";
}

// Index 0 reads "maxScore" and index 3 reads "lastResult". An absent key gives -1 as a number, but
// a stored text that is no number gives 0, so "fail" reads as 0. As text, the last result falls
// back to "cancel" when it is absent or empty, and the other indexes shown give "unknown", even
// index 0 with 300 stored. Indexes outside the keys give -1 and "unknown" whatever the store
// holds.
INSTANTIATE_TEST_SUITE_P(
    Progress, LevelLayerUserInfoTest,
    testing::Values(UserInfoCase{"FreshMaxScore", {}, {}, 0, -1, "unknown"},
                    UserInfoCase{"FreshLastScore", {}, {}, 1, -1, "unknown"},
                    UserInfoCase{"FreshTreeCount", {}, {}, 2, -1, "unknown"},
                    UserInfoCase{"FreshLastResult", {}, {}, 3, -1, "cancel"},
                    UserInfoCase{"StoredMaxScore", 300, {}, 0, 300, "unknown"},
                    UserInfoCase{"StoredFail", {}, "fail", 3, 0, "fail"},
                    UserInfoCase{"StoredEmptyResult", {}, "", 3, 0, "cancel"},
                    UserInfoCase{"IndexPastTheKeys", 300, "fail", 4, -1, "unknown"},
                    UserInfoCase{"NegativeIndex", 300, "fail", -1, -1, "unknown"}),
    [](const testing::TestParamInfo<UserInfoCase>& info) { return std::string(info.param.name); });

TEST_F(LevelLayerCatalogueTest, SetPlayerSelected) {
  LevelLayer::setPlayerSelected(4);
  EXPECT_EQ(LevelLayer::kPlayerSelected.load(), 4);
}

// The menu thread has no frame to drain the pool, so its calls must leave nothing in it.
TEST_F(LevelLayerCatalogueTest, MenuCallsPutNothingInTheAutoreleasePool) {
  // With the old key set, the first getMaxLevel below takes the conversion path and the second one
  // the plain count, so both are measured. The pool size is taken before the layer exists, which
  // puts the loading of the profile and catalogue under the same rule.
  store().setStringForKey("maxLevel", "level03");
  const std::size_t before = rp::AutoreleasePool::shared().size();
  EXPECT_EQ(LevelLayer::getMaxLevel(), 3);
  EXPECT_EQ(LevelLayer::getMaxLevel(), 3);
  LevelLayer::setCurrentLevel(3);
  LevelLayer::getUserInfoInt(0);
  LevelLayer::getUserInfoString(3);
  LevelLayer::setPlayerSelected(1);
  LevelLayer::Instance()->getLevelNumber(nullptr);
  EXPECT_EQ(rp::AutoreleasePool::shared().size(), before);
}

// Several threads make the first call to the singleton together, then read progress, names and
// results while others write the selected player. Wrong answers are counted inside the threads and
// checked by the main thread after the join.
TEST_F(LevelLayerCatalogueTest, MenuThreadsCreateOneLayerAndAgreeOnTheProgress) {
  complete({"forest", "canyon"});
  constexpr int kThreads = 4;
  // Releases the threads together, so that their first Instance() calls overlap. The count must
  // equal the number of threads started, or they would wait forever.
  std::latch start(kThreads);
  std::vector<LevelLayer*> layers(kThreads);
  // A thread writes only its own element here and in the list of layers, and the main thread reads
  // them after the join, so neither needs a lock.
  std::vector<int> wrongAnswers(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop variable moves on while the thread runs; the
    // rest is shared by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      layers[t] = LevelLayer::Instance();
      for (int round = 0; round < 50; ++round) {
        if (LevelLayer::getMaxLevel() != 2) ++wrongAnswers[t];
        if (layers[t]->getLevelNameString(4) != "glacier") ++wrongAnswers[t];
        if (LevelLayer::getUserInfoString(3) != "cancel") ++wrongAnswers[t];
        LevelLayer::setPlayerSelected(t);
      }
      // The threads choose levels 1 to 4 at about the same time, so which one is saved last is
      // open. The check below accepts any of the four but no damaged or absent name.
      LevelLayer::setCurrentLevel(t + 1);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(layers[t], layers[0]) << "thread " << t;
    EXPECT_EQ(wrongAnswers[t], 0) << "thread " << t;
  }
  const std::set<std::string> chosen{"forest", "canyon", "cycle03", "glacier"};
  EXPECT_TRUE(chosen.count(storedAfterReopen("currentLevel")));
}

// Without a catalogue every level keeps a name of its own, so progress still works.
TEST_F(LevelLayerCatalogueTest, WithoutCatalogueLevelsAreNamedByNumber) {
  rptest::TempDir root;
  root.write("art/profiles/App profile.plist",
             "<plist version=\"1.0\"><dict><key>attributes</key><dict><key>version</key><integer>1</integer>"
             "</dict></dict></plist>");
  // Replaces the root that SetUp chose, and must come before the first Instance(), which reads the
  // profile from it. The fixture restores the original root after the test.
  rp::FileUtils::shared().setRootDirectory(root.path().string());
  LevelLayer* layer = LevelLayer::Instance();
  // With no "levels" key in the profile the last level stays at its start value of 18, and that is
  // also the upper limit when 40 is clamped below.
  EXPECT_EQ(LevelLayer::getLastLevel(), 18);
  EXPECT_EQ(layer->getLevelNameString(3), "level03");
  EXPECT_EQ(layer->getLevelPathString(3), "levels/level03.tmx");
  EXPECT_EQ(layer->getLevelPathString(40), "levels/level18.tmx");
  EXPECT_EQ(layer->getAssetName("levels/level03.tmx", 1, 0), nullptr);
  EXPECT_EQ(layer->getLevelNumber("level02"), 2);
  complete({"level01"});
  EXPECT_EQ(LevelLayer::getMaxLevel(), 1);
}

}  // namespace
