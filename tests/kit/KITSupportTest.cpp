/*
 * Checks the helper functions that the kit code shares: formatting, value coercion, random picks,
 * splitting, geometry, paths, content assertions, animation frames and touch positions. Most are
 * plain calls checked against tables of cases. The formatting helpers share one buffer per thread,
 * so a returned pointer shows new text after the next call and has to be copied to be kept. Failed
 * content assertions are followed along both of their ways out, the log and the exception. The
 * touch tests configure the shared director and reset it afterwards.
 */
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "engine/sprites/Animation.h"
#include "kit/KITSupport.h"
#include "support/TestSupport.h"

using rp::Array;
using rp::Dictionary;
using rp::String;

namespace {

// Declared apart from its definition because GCC does not accept the attribute on a function
// definition. The attribute lets the compiler check the arguments against the format.
const char* formatThroughList(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reaches the va_list overload of stringWithFormat. The returned pointer does not depend on the
// argument list, so it stays usable after va_end, until this thread formats again.
const char* formatThroughList(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = stringWithFormat(format, args);
  va_end(args);
  return text;
}

struct LengthCase {
  std::size_t inputLength;
  std::size_t expectedLength;
};

class FormatLimit : public ::testing::TestWithParam<LengthCase> {};

}  // namespace

TEST(StringWithFormat, FormatsWithTheCRulesIntoOneBuffer) {
  const char* first = stringWithFormat("%s-%03d-%.2f", "run", 7, 1.5);
  EXPECT_STREQ(first, "run-007-1.50");
  const char* second = formatThroughList("%d%%", 42);
  // Same address, new contents: first was "run-007-1.50" and now reads "42%".
  EXPECT_EQ(first, second) << "both overloads write the one shared buffer";
  EXPECT_STREQ(first, "42%") << "the next call overwrites the previous text";

  std::string kept;
  initStringWithFormat(&kept, "level %d of %s", 3, "ten");
  EXPECT_EQ(kept, "level 3 of ten");
  // second still points at the buffer, so initStringWithFormat must format there as well before it
  // fills the caller's string.
  EXPECT_STREQ(second, "level 3 of ten");
}

TEST_P(FormatLimit, CutsTextAt1022Characters) {
  const LengthCase& c = GetParam();
  std::string input(c.inputLength, 'x');
  // The last character differs so that a cut shows. An input of 1022 keeps its final y, while one
  // of 1023 loses it and ends in x.
  input.back() = 'y';

  // Each result goes into a std::string at once, since the next call writes over the buffer.
  std::string viaEllipsis = stringWithFormat("%s", input.c_str());
  std::string viaList = formatThroughList("%s", input.c_str());
  std::string viaInit;
  initStringWithFormat(&viaInit, "%s", input.c_str());

  std::string expected = input.substr(0, c.expectedLength);
  EXPECT_EQ(viaEllipsis, expected);
  EXPECT_EQ(viaList, expected);
  EXPECT_EQ(viaInit, expected);
}

// The lengths sit on both sides of the limit: 1022 is the longest text kept whole, and 1023 is the
// first to lose a character.
INSTANTIATE_TEST_SUITE_P(Lengths, FormatLimit,
                         ::testing::Values(LengthCase{1021, 1021}, LengthCase{1022, 1022}, LengthCase{1023, 1022},
                                           LengthCase{5000, 1022}));

TEST(StringWithFormat, EachThreadHasItsOwnBuffer) {
  const char* mine = stringWithFormat("renderer %d", 1);
  std::string theirs;
  const char* theirBuffer = nullptr;
  std::thread menu([&] {
    theirBuffer = stringWithFormat("menu %d", 2);
    // Copied inside the thread, because the buffer belongs to that thread and may be gone after
    // the join. Outside, theirBuffer is only compared as an address and never read.
    theirs = theirBuffer;
  });
  menu.join();
  EXPECT_EQ(theirs, "menu 2");
  EXPECT_NE(theirBuffer, mine);
  EXPECT_STREQ(mine, "renderer 1");
}

TEST(ValueCoercions, ReadTextAndGiveNeutralValuesForAnythingElse) {
  // The later checks go by index: 0 and 1 are numbers, 2 and 3 are strings without a number, 4 and
  // 5 are no strings at all.
  rp::RefPtr<rp::Ref> values[] = {rp::makeRef<String>("2.7"), rp::makeRef<String>("-4"), rp::makeRef<String>(""),
                              rp::makeRef<String>("abc"), rp::makeRef<Dictionary>(), rp::makeRef<Array>()};
  // intValue drops the fraction, so "2.7" gives 2 where floatValue gives 2.7.
  EXPECT_FLOAT_EQ(intValue(values[0].get()), 2.0f);
  EXPECT_FLOAT_EQ(floatValue(values[0].get()), 2.7f);
  EXPECT_EQ(stringValue(values[0].get()), "2.7");

  EXPECT_FLOAT_EQ(intValue(values[1].get()), -4.0f);
  EXPECT_FLOAT_EQ(floatValue(values[1].get()), -4.0f);

  // The cast gives the null the same type as the other elements; the list's type could not be
  // deduced otherwise.
  for (rp::Ref* neutral : {values[2].get(), values[3].get(), values[4].get(), values[5].get(),
                           static_cast<rp::Ref*>(nullptr)}) {
    EXPECT_EQ(intValue(neutral), 0.0f);
    EXPECT_EQ(floatValue(neutral), 0.0f);
  }
  // "abc" counts as 0 for the number coercions yet keeps its text; only values that are no strings
  // become empty.
  EXPECT_EQ(stringValue(values[3].get()), "abc");
  EXPECT_EQ(stringValue(values[4].get()), "");
  EXPECT_EQ(stringValue(nullptr), "");
}

TEST(RandomObject, PicksEveryElementOfAnArrayAndEveryValueOfADictionary) {
  srand48(1234);
  auto array = rp::makeRef<Array>();
  auto dictionary = rp::makeRef<Dictionary>();
  // Keys and values carry different prefixes, so a pick that returned a key would show up in the
  // set.
  for (const char* text : {"a", "b", "c"}) {
    array->addObject(String::create(text));
    dictionary->setObject(String::create(std::string("value-") + text), std::string("key-") + text);
  }
  // Drops the pool's references to the new strings. From here on only the containers keep them
  // alive.
  rp::AutoreleasePool::shared().drain();

  std::set<std::string> fromArray;
  std::set<std::string> fromDictionary;
  // With three equally likely entries, 300 draws leave practically no chance of missing one, and
  // the seed above makes the outcome repeatable.
  for (int i = 0; i < 300; ++i) {
    fromArray.insert(stringValue(randomObject(array.get())));
    fromDictionary.insert(stringValue(randomObject(dictionary.get())));
  }
  EXPECT_EQ(fromArray, (std::set<std::string>{"a", "b", "c"}));
  EXPECT_EQ(fromDictionary, (std::set<std::string>{"value-a", "value-b", "value-c"}));
}

// There is nothing to draw from an empty container, and a string is no container, so callers must
// be ready for null even when the argument is not null.
TEST(RandomObject, GivesNullForEmptyContainersAndOtherValues) {
  auto array = rp::makeRef<Array>();
  auto dictionary = rp::makeRef<Dictionary>();
  auto text = rp::makeRef<String>("a");
  EXPECT_EQ(randomObject(array.get()), nullptr);
  EXPECT_EQ(randomObject(dictionary.get()), nullptr);
  EXPECT_EQ(randomObject(text.get()), nullptr);
  EXPECT_EQ(randomObject(nullptr), nullptr);
}

namespace {

struct SplitCase {
  const char* text;
  char delimiter;
  std::vector<std::string> pieces;
};

// Lives in the same namespace as SplitCase so that googletest finds it and prints the text and
// delimiter on failure.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << "'" << c.text << "' split at '" << c.delimiter << "'"; }

class Split : public ::testing::TestWithParam<SplitCase> {};

}  // namespace

TEST_P(Split, AppendsThePiecesBetweenDelimiters) {
  const SplitCase& c = GetParam();
  // The entry already in the vector must survive: split appends and does not clear its output.
  std::vector<std::string> out{"kept"};
  split(c.text, c.delimiter, out);
  std::vector<std::string> expected{"kept"};
  expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
  EXPECT_EQ(out, expected) << "text '" << c.text << "'";
}

// A delimiter ends a piece rather than separating two, as with std::getline. "a,,b," therefore
// gives a, an empty piece and b, with nothing after the last comma; "," gives one empty piece, and
// an empty text gives none.
INSTANTIATE_TEST_SUITE_P(Texts, Split,
                         ::testing::Values(SplitCase{"a,,b,", ',', {"a", "", "b"}}, SplitCase{"a,b", ',', {"a", "b"}},
                                           SplitCase{"", ',', {}}, SplitCase{",a", ',', {"", "a"}},
                                           SplitCase{",", ',', {""}}, SplitCase{"one", ',', {"one"}},
                                           SplitCase{"1 2  3", ' ', {"1", "2", "", "3"}}));

namespace {

struct CircleCase {
  rp::Point centre;
  float radius;
  bool intersects;
};

void PrintTo(const CircleCase& c, std::ostream* out) {
  *out << "centre (" << c.centre.x << ", " << c.centre.y << ") radius " << c.radius;
}

class CircleRect : public ::testing::TestWithParam<CircleCase> {};

}  // namespace

TEST_P(CircleRect, OverlapIsStrict) {
  const CircleCase& c = GetParam();
  // The rectangle spans x from 10 to 40 and y from 20 to 60, with y growing upwards. The nearest
  // point to the circle's centre decides: for (43, 64) that is the corner (40, 60), 3 and 4 away
  // and so at distance 5.
  rp::Rect rect(10, 20, 30, 40);
  EXPECT_EQ(KITCircleIntersectsRect(c.centre, c.radius, rect), c.intersects)
      << "centre (" << c.centre.x << ", " << c.centre.y << ") radius " << c.radius;
}

// Overlap needs a distance smaller than the radius, so equality is a miss. That also explains the
// last row: the centre is inside at distance 0, but 0 is not smaller than a radius of 0.
INSTANTIATE_TEST_SUITE_P(
    Circles, CircleRect,
    ::testing::Values(CircleCase{{25, 40}, 1, true},      // centre inside
                      CircleCase{{5, 40}, 5, false},      // touches the left edge
                      CircleCase{{5, 40}, 5.01f, true},   // just over the left edge
                      CircleCase{{25, 65}, 5, false},     // touches the top edge
                      CircleCase{{25, 64}, 5, true},      // overlaps the top edge
                      CircleCase{{43, 64}, 5, false},     // 3-4-5 from the top right corner: touches
                      CircleCase{{43, 64}, 5.1f, true},   // and just over it
                      CircleCase{{43, 64}, 4.9f, false},  // and just short of it
                      CircleCase{{100, 100}, 10, false},  // far away
                      CircleCase{{25, 40}, 0, false}));   // no radius, nothing overlaps

namespace {

struct PathCase {
  const char* path;
  const char* filename;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << "'" << c.path << "'"; }

class FilenameFromPath : public ::testing::TestWithParam<PathCase> {};

}  // namespace

TEST_P(FilenameFromPath, KeepsTheLastComponentWithoutItsExtension) {
  EXPECT_EQ(KITFilenameFromPath(GetParam().path), GetParam().filename) << GetParam().path;
}

// The directory is removed before the extension is looked for, so the dot in "a.b/c" does not
// count. Only the last dot cuts: "x.tar.gz" keeps "x.tar", and "path." loses just its dot. A path
// ending in a slash has an empty name.
INSTANTIATE_TEST_SUITE_P(Paths, FilenameFromPath,
                         ::testing::Values(PathCase{"dir/name.tmx", "name"}, PathCase{"a.b/c", "c"},
                                           PathCase{"x.tar.gz", "x.tar"}, PathCase{"name", "name"},
                                           PathCase{"dir/", ""}, PathCase{"", ""},
                                           PathCase{"levels/world 1/level 3.tmx", "level 3"},
                                           PathCase{"/abs/path.", "path"}));

TEST(ContentAssert, PassesSilentlyWhenTheConditionHolds) {
  rptest::LogCapture log;
  EXPECT_NO_THROW(contentAssert(true, "never shown"));
  EXPECT_TRUE(log.lines().empty());
}

TEST(ContentAssert, LogsAndThrowsTheMessageAsItStands) {
  rptest::LogCapture log;
  // A message from content may hold conversions; they must reach the log untouched.
  const std::string message = "Missing sprite frame 'run%d %s %n.png' in resources or spritesheets";
  try {
    contentAssert(false, message);
    FAIL() << "contentAssert(false, ...) returned";
  } catch (const KITContentError& error) {
    EXPECT_EQ(std::string(error.what()), message);
  }
  // One failed assertion must give exactly one log line, with the prefix before the unchanged
  // message.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "*** Assertion failure: " + message);
}

TEST(ContentAssert, CopiesAMessageBuiltInTheSharedBuffer) {
  rptest::LogCapture log;
  try {
    contentAssert(false, stringWithFormat("What's this sound '%s'?", "jump"));
    FAIL() << "contentAssert(false, ...) returned";
  } catch (const std::runtime_error& error) {
    // Overwrites the shared buffer before what() is read. An error that kept only the pointer
    // would now show "overwritten". Catching std::runtime_error also shows that handlers for that
    // base receive the error.
    stringWithFormat("%s", "overwritten");
    EXPECT_STREQ(error.what(), "What's this sound 'jump'?");
  }
}

TEST(SpriteFrameFromAnimation, GivesThePictureOfAFrameOrNull) {
  auto texture = rp::makeRef<rp::Texture2D>(rp::Image(16, 8), "");
  // The 16 by 8 texture holds two 8 by 8 pictures side by side, which makes the two frames
  // distinct objects to compare.
  rp::RefPtr<rp::SpriteFrame> first = rp::SpriteFrame::create(texture.get(), rp::Rect(0, 0, 8, 8));
  rp::RefPtr<rp::SpriteFrame> second = rp::SpriteFrame::create(texture.get(), rp::Rect(8, 0, 8, 8));
  auto animation = rp::makeRef<rp::Animation>(0.05f);
  animation->addSpriteFrame(first.get());
  animation->addSpriteFrame(second.get());
  // Adds to the animation's own list, bypassing addSpriteFrame, to place an element of the wrong
  // type at index 2.
  animation->getFrames()->addObject(rp::makeRef<String>("not a frame").get());

  EXPECT_EQ(spriteFrameFromAnimation(animation.get(), 0), first.get());
  EXPECT_EQ(spriteFrameFromAnimation(animation.get(), 1), second.get());
  EXPECT_EQ(spriteFrameFromAnimation(animation.get(), 2), nullptr) << "an element that is no animation frame";
  EXPECT_EQ(spriteFrameFromAnimation(animation.get(), 3), nullptr) << "past the end";
  EXPECT_EQ(spriteFrameFromAnimation(animation.get(), -1), nullptr);
  EXPECT_EQ(spriteFrameFromAnimation(nullptr, 0), nullptr);
  rp::AutoreleasePool::shared().drain();
}

// An animation whose list is missing is treated as broken content and throws, whereas a null
// animation or an index out of range just gives null.
TEST(SpriteFrameFromAnimation, StopsOnAnAnimationWithoutAFrameList) {
  auto animation = rp::makeRef<rp::Animation>(0.05f);
  animation->setFrames(nullptr);
  rptest::LogCapture log;
  try {
    spriteFrameFromAnimation(animation.get(), 0);
    FAIL() << "returned";
  } catch (const KITContentError& error) {
    EXPECT_EQ(std::string(error.what()), "The animation has no valid frames");
  }
  EXPECT_TRUE(log.contains("*** Assertion failure: The animation has no valid frames")) << log.joined();
}

// The frame is the window size and inView a point in it measured from the top left; expected is in
// design units measured from the bottom left. The name becomes the test's name.
struct TouchLocationCase {
  const char* name;
  rp::Size frame;
  rp::Point inView;
  rp::Point expected;
};

void PrintTo(const TouchLocationCase& c, std::ostream* out) { *out << c.name; }

class LocationInGLFromTouch : public testing::TestWithParam<TouchLocationCase> {
 protected:
  // The director is shared by the whole process, so the frame and design sizes set here would
  // otherwise reach later tests.
  void TearDown() override { rp::Director::shared()->reset(); }
};

// The touch's own design location is deliberately wrong: the director's conversion decides.
TEST_P(LocationInGLFromTouch, ConvertsTheLocationInViewThroughTheDirector) {
  const TouchLocationCase& c = GetParam();
  rp::Director* director = rp::Director::shared();
  director->setFrameSize(c.frame.width, c.frame.height);
  director->setDesignResolutionSize(480, 320, rp::ResolutionPolicy::kShowAll);
  const rp::Touch touch(4, c.inView, rp::Point(1, 1));
  const rp::Point location = locationInGLFromTouch(&touch);
  EXPECT_FLOAT_EQ(location.x, c.expected.x);
  EXPECT_FLOAT_EQ(location.y, c.expected.y);
}

// The design is 480 by 320 and the smaller scale wins. For 1000 by 640 the scale is 2, the picture
// is 960 wide and each side bar takes 20, so x is (120 - 20) / 2 = 50 and y is 320 - 40 / 2 = 300.
// The top left corner of the view becomes y = 320.
INSTANTIATE_TEST_SUITE_P(
    Frames, LocationInGLFromTouch,
    testing::Values(TouchLocationCase{"designSize", {480, 320}, {100, 40}, {100, 280}},
                    TouchLocationCase{"doubled", {960, 640}, {100, 40}, {50, 300}},
                    TouchLocationCase{"letterboxedSideways", {1000, 640}, {120, 40}, {50, 300}},
                    TouchLocationCase{"topLeftCorner", {960, 640}, {0, 0}, {0, 320}}),
    [](const testing::TestParamInfo<TouchLocationCase>& info) { return std::string(info.param.name); });

TEST(LocationInGLFromTouchWithoutTouch, GivesTheOrigin) { EXPECT_EQ(locationInGLFromTouch(nullptr), rp::Point()); }
