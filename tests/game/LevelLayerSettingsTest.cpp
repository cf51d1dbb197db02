/*
 * Checks how loading the app profile sets the layer's settings, message texts and fonts, and how
 * its attributes are looked up afterwards. A test writes a property list into its own temporary
 * root and then asks for the singleton, which reads the file on creation; the order matters
 * because an existing layer keeps what it has read. Many settings are statics that outlive the
 * layer, so the fixture resets them between tests. The tables pair a fragment of the profile with
 * the expected result, including values of the wrong type, out of range or absent.
 */
#include <climits>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Game/LevelLayer.h"
#include "LevelLayerFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "kit/KITContentError.h"
#include "kit/KITProfile.h"
#include "support/TestSupport.h"

namespace {

// Each test writes its own app profile into a fresh resource root and gets a fresh singleton.
class LevelLayerSettingsTest : public LevelLayerFixture {
 protected:
  // SetUp calls this after the whole object has been constructed, so root_ already exists although
  // it belongs to the derived class.
  std::filesystem::path root() const override { return root_.path(); }

  // Takes only the inside of the "attributes" dictionary and wraps it in a complete property list,
  // at the path where the layer looks for its app profile. The text goes in unescaped, so it must
  // be valid property list markup.
  void writeProfile(const std::string& attributes) const {
    root_.write("art/profiles/App profile.plist",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>attributes</key><dict>" +
                    attributes + "</dict></dict></plist>\n");
  }

  // The file has to be in place before Instance() runs. If a layer already exists it is returned
  // with its old settings, so a test that loads twice must call resetForTesting() in between,
  // unless the first attempt failed.
  LevelLayer* load(const std::string& attributes) const {
    writeProfile(attributes);
    return LevelLayer::Instance();
  }

  rptest::TempDir root_;
};

// Copies the text into a std::string, which makes comparisons go by content rather than by address
// and lets a null pointer be reported as "(null)".
std::string text(const char* value) { return value ? value : "(null)"; }

// The second call must return the same pointer, since callers may hold on to it. After loading,
// the resource directory is "art"; this is process-wide state, which the fixture puts back in
// TearDown.
TEST_F(LevelLayerSettingsTest, InstanceLoadsTheAppProfileOnceAndReturnsTheSameLayer) {
  LevelLayer* layer = load("<key>version</key><integer>3</integer>");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(LevelLayer::Instance(), layer);
  EXPECT_EQ(LevelLayer::instance.load(), layer);
  ASSERT_NE(layer->getAppProfile(), nullptr);
  EXPECT_EQ(layer->getAppProfile()->name, "App");
  EXPECT_EQ(layer->getAppVersion(), 3);
  EXPECT_EQ(rp::FileUtils::shared().getResourceDirectory(), "art");
}

// An "attributes" dictionary with nothing in it is a valid profile and leaves the defaults in
// place. A joystick touch id of -1 means that no touch holds it, since 0 can be a real id.
TEST_F(LevelLayerSettingsTest, FieldsStartAsDocumented) {
  LevelLayer* layer = load("");
  EXPECT_EQ(layer->getLevel(), nullptr);
  EXPECT_EQ(layer->getAppVersion(), 0);
  EXPECT_EQ(layer->getExitOnFailCount(), -1);
  EXPECT_EQ(layer->getCompleteCount(), 0);
  EXPECT_FALSE(layer->getIsExit());
  EXPECT_FALSE(layer->getUseHud());
  EXPECT_EQ(layer->getFadeAction(), nullptr);
  EXPECT_EQ(layer->getJoystickTouchId(), -1);
  EXPECT_EQ(layer->getJoystickStart(), rp::Point());
  EXPECT_EQ(layer->getJoystickPosition(), rp::Point());
  EXPECT_EQ(LevelLayer::kTouchRadius, 32);
}

// A failed load must not leave a half-built singleton behind: instance stays null, so the next
// call tries again and succeeds once the file is there.
TEST_F(LevelLayerSettingsTest, MissingAppProfileStopsAndALaterCallLoadsItOnceItExists) {
  rptest::LogCapture log;
  try {
    LevelLayer::Instance();
    // Reached only if nothing was thrown. An exception of another type isn't caught here and fails
    // the test too.
    FAIL() << "a missing App profile must stop with the content assertion";
  } catch (const KITContentError& error) {
    EXPECT_STREQ(error.what(), "App profile is null!");
  }
  EXPECT_TRUE(log.contains("*** Assertion failure: App profile is null!"));
  EXPECT_EQ(LevelLayer::instance.load(), nullptr);

  LevelLayer* layer = load("<key>version</key><integer>2</integer>");
  EXPECT_EQ(layer->getAppVersion(), 2);
}

// The file exists and parses, but its top dictionary is empty, which is treated like no file. The
// line is drawn at that level, because an empty "attributes" dictionary inside it is accepted.
TEST_F(LevelLayerSettingsTest, AppProfileWithoutAnyEntryCountsAsMissing) {
  root_.write("art/profiles/App profile.plist", "<plist version=\"1.0\"><dict/></plist>");
  EXPECT_THROW(LevelLayer::Instance(), KITContentError);
}

// The app settings that loading derives from the profile, with their start values as defaults.
struct Settings {
  int appVersion = 0;
  // Stays at 18 when the profile has no list of levels; with a list it is the number of entries
  // minus one.
  int lastLevel = 18;
  bool useHud = false;
  float zoom = 0.7f;
  // A value of -1 means that no count is set; a 0 in the profile leaves it at that.
  int exitOnFailCount = -1;
  bool god = false;
  bool joystick = false;
  // Nothing is selected at -1. A usable player list changes it to 0, the first entry, unless a
  // choice was made earlier.
  int playerSelected = -1;
  bool upsize = false;
  bool doubleSize = false;
  // Depends on doubleSize rather than on a key of its own, so a case that sets one must expect the
  // other.
  std::string defaultFont = "fonts/Haet48.fnt";
};

// A case names only the settings that differ from the defaults, so {} expects the profile fragment
// to change nothing.
struct SettingsCase {
  const char* name;
  const char* attributes;
  Settings expected;
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class LevelLayerSettingsTableTest : public LevelLayerSettingsTest, public testing::WithParamInterface<SettingsCase> {};

// Compares the whole set of settings in every case, so a key that changes a setting other than its
// own is noticed as well.
TEST_P(LevelLayerSettingsTableTest, ReadsTheAttribute) {
  const SettingsCase& c = GetParam();
  LevelLayer* layer = load(c.attributes);
  EXPECT_EQ(layer->getAppVersion(), c.expected.appVersion);
  EXPECT_EQ(LevelLayer::getLastLevel(), c.expected.lastLevel);
  EXPECT_EQ(layer->getUseHud(), c.expected.useHud);
  EXPECT_FLOAT_EQ(LevelLayer::getZoom(), c.expected.zoom);
  EXPECT_EQ(layer->getExitOnFailCount(), c.expected.exitOnFailCount);
  EXPECT_EQ(LevelLayer::kIsGod, c.expected.god);
  EXPECT_EQ(LevelLayer::kDoJoystick, c.expected.joystick);
  EXPECT_EQ(LevelLayer::kPlayerSelected.load(), c.expected.playerSelected);
  EXPECT_EQ(LevelLayer::kDoUpsize, c.expected.upsize);
  EXPECT_EQ(LevelLayer::kIsDoubleSize, c.expected.doubleSize);
  EXPECT_EQ(LevelLayer::kDefaultFont, c.expected.defaultFont);
  EXPECT_EQ(LevelLayer::getDefaultFont(), c.expected.defaultFont);
}

// Unusable values fall back to the default: a zoom of 0 or nan stays at 0.7. A version too large
// for an int is held at INT_MAX instead of wrapping. Three level entries give a last level of 2.
// The mere presence of "hud" switches it on, even as an empty dictionary, while "god" goes by its
// value, so false leaves it off and "1" turns it on. A player list counts only if its first entry
// is text; with a dictionary in front the selection stays at -1.
INSTANTIATE_TEST_SUITE_P(
    Keys, LevelLayerSettingsTableTest,
    testing::Values(
        SettingsCase{"Nothing", "", {}},
        SettingsCase{"Version", "<key>version</key><integer>12</integer>", {.appVersion = 12}},
        SettingsCase{"VersionBeyondInt", "<key>version</key><integer>99999999999</integer>", {.appVersion = INT_MAX}},
        SettingsCase{"VersionNotText", "<key>version</key><array/>", {}},
        SettingsCase{"Levels", "<key>levels</key><array><string>a</string><string>b</string><string>c</string></array>",
                     {.lastLevel = 2}},
        SettingsCase{"LevelsNotArray", "<key>levels</key><string>a</string>", {}},
        SettingsCase{"HudByPresence", "<key>hud</key><dict/>", {.useHud = true}},
        SettingsCase{"Zoom", "<key>zoom</key><real>1.25</real>", {.zoom = 1.25f}},
        SettingsCase{"ZoomZero", "<key>zoom</key><string>0</string>", {}},
        SettingsCase{"ZoomNotANumber", "<key>zoom</key><real>nan</real>", {}},
        SettingsCase{"ExitOnFailCount", "<key>exitOnFailCount</key><integer>3</integer>", {.exitOnFailCount = 3}},
        SettingsCase{"ExitOnFailCountZero", "<key>exitOnFailCount</key><string>0</string>", {}},
        SettingsCase{"GodFalse", "<key>god</key><false/>", {}},
        SettingsCase{"GodOne", "<key>god</key><string>1</string>", {.god = true}},
        SettingsCase{"GodNotText", "<key>god</key><dict/>", {}},
        SettingsCase{"JoystickControl", "<key>joystickControl</key><true/>", {.joystick = true}},
        SettingsCase{"PlayerList", "<key>player</key><array><string>Runner</string></array>", {.playerSelected = 0}},
        SettingsCase{"PlayerListOfDictionaries", "<key>player</key><array><dict/><string>Runner</string></array>", {}},
        SettingsCase{"PlayerNotArray", "<key>player</key><string>Runner</string>", {}},
        SettingsCase{"Upsize", "<key>upsize</key><true/>", {.upsize = true}},
        SettingsCase{"DoubleSize", "<key>doubleSize</key><true/>",
                     {.doubleSize = true, .defaultFont = "fonts/Haet96.fnt"}}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// The list alone would select 0, as the PlayerList case shows. Loading must leave a selection that
// is no longer -1 alone, because the menu can run before the layer exists.
TEST_F(LevelLayerSettingsTest, PlayerChosenByTheMenuBeforeLoadingIsKept) {
  LevelLayer::setPlayerSelected(2);
  load("<key>player</key><array><string>Runner</string><string>Flier</string></array>");
  EXPECT_EQ(LevelLayer::kPlayerSelected.load(), 2);
}

// The count says how many of the three success slots are in use; messages lists the contents of
// all three, including those beyond the count.
struct MessagesCase {
  const char* name;
  const char* attributes;
  int count;
  const char* messages[3];
};

void PrintTo(const MessagesCase& c, std::ostream* out) { *out << c.name; }

class LevelLayerSuccessMessagesTest : public LevelLayerSettingsTest,
                                      public testing::WithParamInterface<MessagesCase> {};

// Slots beyond the count keep their built-in text, so code that picks a success message has to
// stay below getSuccessMessageCount().
TEST_P(LevelLayerSuccessMessagesTest, FillsTheSuccessMessages) {
  const MessagesCase& c = GetParam();
  load(c.attributes);
  EXPECT_EQ(LevelLayer::getSuccessMessageCount(), c.count);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(text(LevelLayer::getMessage(i)), c.messages[i]) << "message " << i;
}

// Two entries fill slots 0 and 1, the count drops to 2 and slot 2 still says "Excellent!". A
// fourth entry is dropped because there are three slots, and equal texts take a slot each. An
// entry that isn't text uses up no slot, so "Later" lands in slot 0 with a count of 1. An empty
// array acts like an absent key and keeps the built-in three.
INSTANTIATE_TEST_SUITE_P(
    Localization, LevelLayerSuccessMessagesTest,
    testing::Values(
        MessagesCase{"Absent", "", 3, {"Made it!", "Good job!", "Excellent!"}},
        MessagesCase{"String", "<key>successMessage</key><string>Yes!</string>", 1, {"Yes!", "Good job!", "Excellent!"}},
        MessagesCase{"TwoEntries", "<key>successMessage</key><array><string>A</string><string>B</string></array>", 2,
                     {"A", "B", "Excellent!"}},
        MessagesCase{"FourEntries",
                     "<key>successMessage</key><array><string>A</string><string>B</string><string>C</string>"
                     "<string>D</string></array>",
                     3,
                     {"A", "B", "C"}},
        MessagesCase{"EqualTextInTwoEntries",
                     "<key>successMessage</key><array><string>Go</string><string>Go</string></array>", 2,
                     {"Go", "Go", "Excellent!"}},
        MessagesCase{"FirstEntryNotText", "<key>successMessage</key><array><dict/><string>Later</string></array>", 1,
                     {"Later", "Good job!", "Excellent!"}},
        MessagesCase{"EmptyArray", "<key>successMessage</key><array/>", 3, {"Made it!", "Good job!", "Excellent!"}}),
    [](const testing::TestParamInfo<MessagesCase>& info) { return std::string(info.param.name); });

// Indexes 0 to 2 are the success messages, 3 is the failure text, 4 and 5 are the instructions
// after a success and a failure, and 6 and 7 are the two fonts. Anything outside 0 to 7 gives
// null, which callers have to expect.
TEST_F(LevelLayerSettingsTest, BuiltInResultTextsAndFonts) {
  load("");
  EXPECT_EQ(text(LevelLayer::getMessage(3)), "Bummer!");
  EXPECT_EQ(text(LevelLayer::getMessage(4)), "Tap anywhere to continue");
  EXPECT_EQ(text(LevelLayer::getMessage(5)), "Tap anywhere to try again");
  EXPECT_EQ(text(LevelLayer::getMessage(6)), "fonts/Haet48.fnt");
  EXPECT_EQ(text(LevelLayer::getMessage(7)), "fonts/Haet96.fnt");
  EXPECT_EQ(LevelLayer::getMessage(8), nullptr);
  EXPECT_EQ(LevelLayer::getMessage(-1), nullptr);
}

TEST_F(LevelLayerSettingsTest, FailureTextAndInstructionsReplaceTheBuiltInOnes) {
  // Seeded before loading so that a random choice between the two lose instructions repeats from
  // run to run. The check still accepts either one, as the pick depends on how many random numbers
  // were drawn before it.
  srand48(7);
  load("<key>failMessage</key><string>Oops</string>"
       "<key>winInstruction</key><array><string>Tap on</string></array>"
       "<key>loseInstruction</key><array><string>Again</string><string>Retry</string></array>");
  EXPECT_EQ(text(LevelLayer::getMessage(3)), "Oops");
  EXPECT_EQ(text(LevelLayer::getMessage(4)), "Tap on");
  const std::set<std::string> lose{"Again", "Retry"};
  EXPECT_TRUE(lose.count(text(LevelLayer::getMessage(5)))) << text(LevelLayer::getMessage(5));
}

// Fills settings of several kinds with values other than the defaults, since a reset that forgot
// one of them would let it leak into the next test. The statics have to be reset explicitly
// because destroying the layer doesn't touch them.
TEST_F(LevelLayerSettingsTest, ResetForTestingPutsEverySettingBack) {
  load("<key>god</key><true/><key>doubleSize</key><true/><key>zoom</key><real>2</real>"
       "<key>successMessage</key><string>Yes!</string><key>levels</key><array><string>x</string></array>");
  LevelLayer::resetForTesting();
  EXPECT_EQ(LevelLayer::instance.load(), nullptr);
  EXPECT_FALSE(LevelLayer::kIsGod);
  EXPECT_FALSE(LevelLayer::kIsDoubleSize);
  EXPECT_STREQ(LevelLayer::kDefaultFont, "fonts/Haet48.fnt");
  EXPECT_FLOAT_EQ(LevelLayer::getZoom(), 0.7f);
  EXPECT_EQ(LevelLayer::getLastLevel(), 18);
  EXPECT_EQ(LevelLayer::getSuccessMessageCount(), 3);
  EXPECT_EQ(text(LevelLayer::getMessage(0)), "Made it!");

  // The registry forgot the old profile, so a changed file is read again.
  LevelLayer* layer = load("<key>version</key><integer>9</integer>");
  EXPECT_EQ(layer->getAppVersion(), 9);
  // The second profile says nothing about "god", so a true here could only come from the first
  // one.
  EXPECT_FALSE(LevelLayer::kIsGod);
}

// One attribute for each shape a query can meet: plain text, a list of texts, a list inside a
// list, an empty list and a dictionary.
const char* const kQueryAttributes =
    "<key>solo</key><string>one</string>"
    "<key>pair</key><array><string>first</string><string>second</string></array>"
    "<key>nested</key><array><string>a</string><array><string>x</string><string>y</string></array></array>"
    "<key>empty</key><array/>"
    "<key>table</key><dict><key>k</key><string>v</string></dict>";

struct QueryCase {
  const char* name;
  const char* key;
  // An index of -1 asks for a random entry.
  int index;
  // The complete set of texts the query may return, so a random pick lists more than one.
  std::set<std::string> answers;  // empty: null
};

void PrintTo(const QueryCase& c, std::ostream* out) { *out << c.name; }

class LevelLayerAttributeStringTest : public LevelLayerSettingsTest, public testing::WithParamInterface<QueryCase> {};

// Random picks use lrand48; with a fixed seed and enough calls every allowed answer shows up.
TEST_P(LevelLayerAttributeStringTest, AnswersWithAnEntryOrNull) {
  const QueryCase& c = GetParam();
  LevelLayer* layer = load(kQueryAttributes);
  // Seeded after loading, so the sequence of picks doesn't depend on random numbers that loading
  // may have used.
  srand48(11);
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    // Both getters are called with the same arguments, but each can make its own random pick. They
    // are therefore never compared with each other, and their answers only go into the common set.
    rp::String* value = layer->getAttributeString(c.key, c.index);
    const char* cText = layer->getAttribute(c.key, c.index);
    // Null must come back in all 64 rounds and from both getters, which is why the loop goes on
    // instead of stopping after the first.
    if (c.answers.empty()) {
      EXPECT_EQ(value, nullptr);
      EXPECT_EQ(cText, nullptr);
      continue;
    }
    ASSERT_NE(value, nullptr);
    ASSERT_NE(cText, nullptr);
    seen.insert(value->getText());
    seen.insert(cText);
  }
  // Equality works in both directions: an answer outside the set fails, and so does an allowed one
  // that never came up. With two possible texts, the 128 answers leave ample room for both to
  // appear.
  EXPECT_EQ(seen, c.answers);
}

// Plain text ignores the index. In a list, an index past the end gives the last entry, so 7 on
// "pair" is "second". When the chosen entry is itself a list, a random entry of that inner list is
// returned, so index 1 of "nested" gives x or y. Empty lists, dictionaries and absent keys give
// null, also for a random pick.
INSTANTIATE_TEST_SUITE_P(
    Queries, LevelLayerAttributeStringTest,
    testing::Values(QueryCase{"StringForAnyIndex", "solo", 5, {"one"}},
                    QueryCase{"StringForRandomIndex", "solo", -1, {"one"}},
                    QueryCase{"ArrayEntry", "pair", 0, {"first"}}, QueryCase{"ArrayIndexPastEnd", "pair", 7, {"second"}},
                    QueryCase{"ArrayRandomEntry", "pair", -1, {"first", "second"}},
                    QueryCase{"NestedArrayGivesRandomEntry", "nested", 1, {"x", "y"}},
                    QueryCase{"EmptyArray", "empty", 0, {}}, QueryCase{"EmptyArrayRandom", "empty", -1, {}},
                    QueryCase{"Dictionary", "table", 0, {}}, QueryCase{"Missing", "absent", 0, {}}),
    [](const testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// These lookups go two levels down, first the attribute and then a key inside its dictionary. The
// text form gives null if either step fails or the value isn't text: "bar" is there but is a
// dictionary, and "flat" is a string with no keys in it.
TEST_F(LevelLayerSettingsTest, DictionaryAttributes) {
  LevelLayer* layer = load(
      "<key>hud</key><dict><key>ll</key><string>hud/ll.png</string><key>bar</key><dict/></dict>"
      "<key>obstacles</key><dict><key>spacing</key><integer>120</integer><key>opening</key><array/></dict>"
      "<key>flat</key><string>x</string>");
  ASSERT_NE(layer->getDictionaryAttribute("hud", "ll"), nullptr);
  EXPECT_EQ(layer->getDictionaryAttribute("hud", "ll")->getText(), "hud/ll.png");
  EXPECT_EQ(layer->getDictionaryAttribute("hud", "bar"), nullptr);
  EXPECT_EQ(layer->getDictionaryAttribute("hud", "ur"), nullptr);
  EXPECT_EQ(layer->getDictionaryAttribute("flat", "ll"), nullptr);
  EXPECT_EQ(layer->getDictionaryAttribute("absent", "ll"), nullptr);

  // The number form tells two failures apart. A key that exists without being text gives 0, as the
  // array "opening" does, while an absent key, or an attribute that is absent or no dictionary,
  // gives -1. Callers can use -1 to fall back to a default of their own.
  EXPECT_EQ(layer->getDictionaryAttributeInt("obstacles", "spacing"), 120);
  EXPECT_EQ(layer->getDictionaryAttributeInt("obstacles", "opening"), 0);
  EXPECT_EQ(layer->getDictionaryAttributeInt("obstacles", "missing"), -1);
  EXPECT_EQ(layer->getDictionaryAttributeInt("flat", "spacing"), -1);
  EXPECT_EQ(layer->getDictionaryAttributeInt("absent", "spacing"), -1);
}

}  // namespace
