/*
 * Checks how KITProfile turns the sprite and animation entries of a plist into frames, animations
 * and derived attributes. The fixture points the shared FileUtils at the test data and empties the
 * frame and texture caches around each test. Most tests load a fixture profile, which also fills
 * the frame cache, and then compare the profile's frames with the cached ones by pointer; expected
 * frames must therefore be looked up after the load and before any purge. The content error tests
 * instead load one sheet by hand, feed a small plist fragment to a loading step and compare the
 * message of the exception it stops with.
 */
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/PointValue.h"
#include "engine/base/Value.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "kit/KITProfile.h"
#include "kit/KITSupport.h"
#include "support/TestSupport.h"

using rp::Animation;
using rp::SpriteFrame;

namespace {

// The profiles and sheets of tests/data/kit (written by its make_fixtures.py), with the frame
// cache empty at both ends.
class ProfileSprites : public ::testing::Test {
 protected:
  // The directories are saved before they are changed, since FileUtils is one object for the whole
  // process and other tests rely on its settings.
  void SetUp() override {
    savedRoot_ = rp::FileUtils::shared().getRootDirectory();
    savedResources_ = rp::FileUtils::shared().getResourceDirectory();
    rp::FileUtils::shared().setRootDirectory(rptest::testData().string());
    rp::FileUtils::shared().setResourceDirectory("kit");
    clearCaches();
  }

  // The autorelease pool is drained before the caches are emptied, so objects waiting in it do not
  // outlive this test and reach the next one.
  void TearDown() override {
    rp::AutoreleasePool::shared().drain();
    clearCaches();
    rp::FileUtils::shared().setRootDirectory(savedRoot_);
    rp::FileUtils::shared().setResourceDirectory(savedResources_);
  }

  // Purging KITProfile empties the sprite frame cache as well; the textures have a cache of their
  // own and are removed separately.
  static void clearCaches() {
    KITProfile::purge();
    rp::TextureCache::shared().removeAllTextures();
  }

  // A profile of its own, outside the registry, so that every test loads its file afresh.
  static rp::RefPtr<KITProfile> load(const std::string& name) {
    auto profile = rp::makeRef<KITProfile>();
    // This expectation does not end the test, so the profile is returned even when loading fails.
    // The caller must hold the returned reference for as long as it uses raw frame or animation
    // pointers taken from the profile.
    EXPECT_TRUE(profile->loadProfile(name)) << name;
    return profile;
  }

  static const SpriteFrame* cached(const std::string& frameName) {
    const SpriteFrame* frame = rp::SpriteFrameCache::shared().spriteFrameByName(frameName);
    // Without this check a misspelt frame name would give null, and comparing it with a null from
    // the profile would pass.
    EXPECT_NE(frame, nullptr) << frameName << " is not in the fixture sheets";
    return frame;
  }

  static std::vector<const SpriteFrame*> cachedFrames(const std::vector<std::string>& frameNames) {
    std::vector<const SpriteFrame*> frames;
    for (const std::string& frameName : frameNames) frames.push_back(cached(frameName));
    return frames;
  }

  // Collects the sprite frame of each animation frame, in order. A null animation gives an empty
  // list, so a missing animation shows up as a failed comparison and not as a crash.
  static std::vector<const SpriteFrame*> picturesOf(const Animation* animation) {
    std::vector<const SpriteFrame*> frames;
    if (!animation) return frames;
    for (int i = 0; i < static_cast<int>(animation->getFrames()->count()); ++i) {
      // The helper takes a non-const animation, hence the cast; this code only reads from it.
      frames.push_back(spriteFrameFromAnimation(const_cast<Animation*>(animation), i));
    }
    return frames;
  }

  static std::vector<const SpriteFrame*> spriteFrames(const KITProfile& profile, const std::string& key) {
    std::vector<const SpriteFrame*> frames;
    // The loop ends at the first null, so it relies on spriteFrameForKey returning null past the
    // last frame. If that call gave the last entry again, as animationForKey does, the loop would
    // never end.
    for (int i = 0; const SpriteFrame* frame = profile.spriteFrameForKey(key, i); ++i) frames.push_back(frame);
    return frames;
  }

  // The message of the content error `load` stops with, or "" when it does not stop.
  template <class Load>
  static std::string contentError(Load load) {
    // The capture must start before `load` runs, because the assertion is logged before its
    // exception arrives here.
    rptest::LogCapture log;
    try {
      load();
    } catch (const KITContentError& error) {
      // A content error has to be reported twice with the same text: in the log behind the
      // assertion prefix, and in the exception. Other exception types are not caught and fail the
      // test through GoogleTest.
      EXPECT_TRUE(log.contains(std::string("*** Assertion failure: ") + error.what())) << log.joined();
      return error.what();
    }
    return "";
  }

 private:
  std::string savedRoot_;
  std::string savedResources_;
};

}  // namespace

TEST_F(ProfileSprites, AStringSpriteIsOneFrame) {
  auto profile = load("Sprites");
  EXPECT_EQ(profile->spriteFrameForKey("idle"), cached("hero_idle.png"));
  EXPECT_EQ(profile->spriteFrameForKey("idle", 0), cached("hero_idle.png"));
  // A single frame answers only to index 0, which is also the default. Indexes on either side give
  // null and are not clamped.
  EXPECT_EQ(profile->spriteFrameForKey("idle", 1), nullptr);
  EXPECT_EQ(profile->spriteFrameForKey("idle", -1), nullptr);
  EXPECT_EQ(profile->spriteFrameForKey("missing"), nullptr);
}

TEST_F(ProfileSprites, ADictionarySpriteIsASequenceWithAttributes) {
  auto profile = load("Sprites");
  EXPECT_EQ(spriteFrames(*profile, "coin"), cachedFrames({"coin00.png", "coin01.png"}));
  EXPECT_EQ(profile->spriteFrameForKey("ignored"), nullptr) << "an array is no sprite";
  // "marker" has no format: no frames, but its attributes still count.
  EXPECT_EQ(profile->spriteFrameForKey("marker"), nullptr);
  // The lookup above returns null for an empty entry too, so the dictionary is checked to show
  // that no entry was made at all.
  EXPECT_FALSE(profile->spriteFrames->objectForKey("marker"));
  // Derived attributes are stored under the entry's key with a suffix added: "marker" and "offset"
  // become "markeroffset".
  const auto* offset = rp::as<rp::PointValue>(profile->defaultAttributeForKey("markeroffset"));
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(offset->getPoint(), rp::Point(2.5f, 0));
  EXPECT_EQ(stringValue(profile->defaultAttributeForKey("markerloop")), "false");
}

namespace {

// One profile and its expected outcome: when `error` is filled in, loading must stop with exactly
// that message and `frames` is not looked at.
struct NumberingCase {
  const char* profile;
  std::vector<std::string> frames;
  std::string error;
};

void PrintTo(const NumberingCase& c, std::ostream* out) { *out << c.profile; }

class FrameNumbering : public ProfileSprites, public ::testing::WithParamInterface<NumberingCase> {};

}  // namespace

// 'run%d.png', three frames, against sheets holding run0 to run2, run1 to run3, and run0 and run2.
TEST_P(FrameNumbering, StartsAtZeroOrAtOneWhenFrameZeroIsMissing) {
  // Frame 0 decides where numbering starts. RunFrom1 has no run0, so its three frames are run1,
  // run2 and run3. RunGap does have run0, so counting starts there and stops at the missing run1,
  // although run2 exists.
  const NumberingCase& c = GetParam();
  if (!c.error.empty()) {
    EXPECT_EQ(contentError([&] { load(c.profile); }), c.error);
    return;
  }
  auto profile = load(c.profile);
  EXPECT_EQ(spriteFrames(*profile, "run"), cachedFrames(c.frames));
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, FrameNumbering,
    ::testing::Values(NumberingCase{"RunFrom0", {"run0.png", "run1.png", "run2.png"}, ""},
                      NumberingCase{"RunFrom1", {"run1.png", "run2.png", "run3.png"}, ""},
                      NumberingCase{"RunGap", {}, "Missing sprite frame 'run1.png' in resources or spritesheets"}),
    [](const auto& info) { return std::string(info.param.profile); });

namespace {

// A key of the "Sprites" profile and the delay its animation must end up with. An entry without a
// delay gets 0.05; 0.5 is cut to 0.33, 0.001 is raised to 0.01, and 0.1 lies between these bounds
// and stays.
struct DelayCase {
  const char* key;
  float delay;
};

void PrintTo(const DelayCase& c, std::ostream* out) { *out << c.key; }

class AnimationDelay : public ProfileSprites, public ::testing::WithParamInterface<DelayCase> {};

}  // namespace

TEST_P(AnimationDelay, IsTheDefaultOrClamped) {
  auto profile = load("Sprites");
  const Animation* animation = profile->animationForKey(GetParam().key, -1);
  ASSERT_NE(animation, nullptr);
  EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), GetParam().delay);
  // The four entries differ in their delay only, so the same three pictures are expected each
  // time.
  EXPECT_EQ(picturesOf(animation), cachedFrames({"walk0.png", "walk1.png", "walk2.png"}));
}

// No "delay", 0.5, 0.001 and 0.1.
INSTANTIATE_TEST_SUITE_P(Walks, AnimationDelay,
                         ::testing::Values(DelayCase{"walk", 0.05f}, DelayCase{"slow", 0.33f},
                                           DelayCase{"fast", 0.01f}, DelayCase{"steady", 0.1f}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(ProfileSprites, DirectionsGiveOneAnimationEachInFileOrder) {
  auto profile = load("Sprites");
  EXPECT_EQ(profile->animationForKeyCount("turn"), 2);
  EXPECT_EQ(picturesOf(profile->animationForKey("turn", 0)), cachedFrames({"left0.png", "left1.png"}));
  EXPECT_EQ(picturesOf(profile->animationForKey("turn", 1)), cachedFrames({"right0.png", "right1.png"}));
  // Without an index, hasAnimation asks for a single animation, and an entry with directions holds
  // a list. With an index it asks for that list position and does not clamp, so 2 is false here
  // although animationForKey would still return the last variant.
  EXPECT_FALSE(profile->hasAnimation("turn"));
  EXPECT_TRUE(profile->hasAnimation("turn", 0));
  EXPECT_TRUE(profile->hasAnimation("turn", 1));
  EXPECT_FALSE(profile->hasAnimation("turn", 2));
  EXPECT_FALSE(profile->hasAnimation("turn", -1));
}

// Covers both shapes an entry can have. In a list, an index past the end gives the last variant
// and a negative one gives null. A single animation is returned for each index tried, -1 included,
// so callers can pass a variant number without knowing the shape.
TEST_F(ProfileSprites, AnimationForKeyPicksAVariantOrTheSingleAnimation) {
  auto profile = load("Sprites");
  const Animation* first = profile->animationForKey("turn", 0);
  const Animation* second = profile->animationForKey("turn", 1);
  // The two variants must differ, or the check for the last entry below could not tell which one
  // came back.
  ASSERT_NE(first, second);
  EXPECT_EQ(profile->animationForKey("turn", 5), second) << "past the end gives the last entry";
  EXPECT_EQ(profile->animationForKey("turn", -1), nullptr);
  EXPECT_EQ(profile->animationForKey("turn", -2), nullptr);

  const Animation* walk = profile->animationForKey("walk", -1);
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(profile->animationForKey("walk", 0), walk);
  EXPECT_EQ(profile->animationForKey("walk", 7), walk);
  EXPECT_TRUE(profile->hasAnimation("walk"));
  // The reverse of "turn": a single animation is found without an index but is no list position,
  // even though animationForKey accepts 0 for it.
  EXPECT_FALSE(profile->hasAnimation("walk", 0));
  EXPECT_EQ(profile->animationForKeyCount("walk"), 1);

  for (const char* absent : {"none", "missing"}) {
    EXPECT_EQ(profile->animationForKey(absent, 0), nullptr) << absent;
    EXPECT_EQ(profile->animationForKeyCount(absent), 0) << absent;
    EXPECT_FALSE(profile->hasAnimation(absent)) << absent;
    EXPECT_FALSE(profile->hasAnimation(absent, 0)) << absent;
  }
}

TEST_F(ProfileSprites, AnArrayOfDescriptionsKeepsWhatEachOneMade) {
  auto profile = load("Sprites");
  // "wave": a description, a string that is skipped, and a list.
  EXPECT_EQ(profile->animationForKeyCount("wave"), 2);
  EXPECT_EQ(picturesOf(profile->animationForKey("wave", 0)), cachedFrames({"walk0.png"}));
  EXPECT_EQ(picturesOf(profile->animationForKey("wave", 1)), cachedFrames({"hero_idle.png", "walk1.png"}));

  // "mixed": a description with directions makes an array, which is no animation to hand out.
  EXPECT_EQ(profile->animationForKeyCount("mixed"), 2);
  const auto* variants = profile->animations->objectForKeyAs<rp::Array>("mixed");
  ASSERT_NE(variants, nullptr);
  // The nested array keeps its place and is counted. Index 0 therefore gives null while index 1
  // still gives the second description's animation, so callers must expect null even below the
  // count.
  EXPECT_TRUE(rp::is<rp::Array>(variants->objectAtIndex(0)));
  EXPECT_EQ(profile->animationForKey("mixed", 0), nullptr);
  EXPECT_EQ(picturesOf(profile->animationForKey("mixed", 1)), cachedFrames({"walk0.png", "walk1.png"}));
}

TEST_F(ProfileSprites, AListNamesTheFramesInOrderAndSkipsEntriesThatAreNoText) {
  auto profile = load("Sprites");
  EXPECT_EQ(picturesOf(profile->animationForKey("jump", -1)), cachedFrames({"hero_jump.png", "hero_idle.png"}));
  // A format without conversions names the same frame each time.
  EXPECT_EQ(picturesOf(profile->animationForKey("still", -1)), cachedFrames({"hero_idle.png", "hero_idle.png"}));
}

TEST_F(ProfileSprites, DescriptionsAddDerivedAttributes) {
  auto profile = load("Sprites");
  EXPECT_EQ(stringValue(profile->defaultAttributeForKey("title")), "Sprites") << "the file's attributes stay";

  const auto* jump = rp::as<rp::PointValue>(profile->defaultAttributeForKey("jumpoffset"));
  // The attribute is a point object and not text, so a failed cast gives null; the assertion stops
  // the test before it is used.
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(jump->getPoint(), rp::Point(3, -1));
  const auto* coin = rp::as<rp::PointValue>(profile->defaultAttributeForKey("coinoffset"));
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->getPoint(), rp::Point(0, 4));
  EXPECT_EQ(profile->defaultAttributeForKey("stilloffset"), nullptr) << "offsets of 0 and 0 add nothing";
  EXPECT_EQ(profile->defaultAttributeForKey("walkoffset"), nullptr);

  EXPECT_EQ(stringValue(profile->defaultAttributeForKey("stillloop")), "true");
  EXPECT_EQ(stringValue(profile->defaultAttributeForKey("jumprandom")), "yes");
  EXPECT_EQ(stringValue(profile->defaultAttributeForKey("coinscale")), "0.5");
  EXPECT_EQ(profile->defaultAttributeForKey("walkloop"), nullptr);
  // Starting from false shows that getAttribute really wrote the value, and that the text "yes" is
  // read as true.
  bool random = false;
  EXPECT_TRUE(profile->getAttribute("jumprandom", &random));
  EXPECT_TRUE(random);
}

TEST_F(ProfileSprites, WithoutAnAttributesSectionTheDerivedOnesGetADictionary) {
  auto profile = load("Bare");
  // The derived offset needs a dictionary to go into, so loading has to create one when the file
  // brings none.
  ASSERT_TRUE(profile->attributes);
  const auto* offset = rp::as<rp::PointValue>(profile->defaultAttributeForKey("walkoffset"));
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(offset->getPoint(), rp::Point(0, 4));
}

// Purging drops the cache's references only. The profile and its animations hold their own, so
// frames handed out earlier stay valid for as long as the profile lives, while a lookup by name no
// longer finds them.
TEST_F(ProfileSprites, PurgeEmptiesTheFrameCacheButTheProfileKeepsItsFrames) {
  auto profile = load("Sprites");
  // Taken before the purge, because the cache can no longer supply the frame to compare with
  // afterwards.
  const SpriteFrame* idle = cached("hero_idle.png");
  const Animation* walk = profile->animationForKey("walk", -1);
  const std::vector<const SpriteFrame*> walking = picturesOf(walk);

  KITProfile::purge();
  EXPECT_EQ(rp::SpriteFrameCache::shared().count(), 0u);
  EXPECT_EQ(rp::SpriteFrameCache::shared().spriteFrameByName("hero_idle.png"), nullptr);
  EXPECT_EQ(profile->spriteFrameForKey("idle"), idle);
  // Reading the rectangle uses the frame itself and not just its address, which an equal pointer
  // alone would not prove to be alive.
  EXPECT_EQ(profile->spriteFrameForKey("idle")->getRect(), rp::Rect(0, 0, 8, 8));
  EXPECT_EQ(picturesOf(walk), walking);
  EXPECT_EQ(walk->getFrames()->count(), 3u);
}

namespace {

// One faulty entry and the full message it must cause. Unlike the frame name table, the text has
// to match exactly.
struct ContentErrorCase {
  const char* name;
  // "sprites" or "animations": the section the entry K stands in.
  const char* section;
  // The plist XML of the entry's value alone; the test wraps it in a dictionary under the key K.
  std::string value;
  std::string message;
};

void PrintTo(const ContentErrorCase& c, std::ostream* out) { *out << c.name; }

// The rows also fix the order of the checks: an empty description is reported for its frameCount,
// so the count is tested before the format. Zero counts as missing, and a count written as text is
// read as a number, so "1001" is over the limit of 1000. The sheet has walk0 to walk2, so four
// frames of "walk%d.png" fail at walk3. With "gone%d.png" frame 0 is missing, numbering moves to
// 1, and the message names gone1.
const ContentErrorCase kContentErrors[] = {
    {"NoFormatFrameCountOrList", "animations", "<dict/>",
     "The number 'animations.K.frameCount' is required in the plist for: Inline"},
    {"ZeroFrames", "animations", "<dict><key>format</key><string>walk%d.png</string><key>frameCount</key>"
                                 "<integer>0</integer></dict>",
     "The number 'animations.K.frameCount' is required in the plist for: Inline"},
    // A format without a number names one frame again and again: the count alone must be bounded.
    {"TooManyFrames", "animations", "<dict><key>format</key><string>walk0.png</string><key>frameCount</key>"
                                    "<integer>10000000</integer></dict>",
     "The number 'animations.K.frameCount' = 10000000 is more than the 1000 frames allowed in the plist for: Inline"},
    {"TooManySpriteFrames", "sprites", "<dict><key>format</key><string>walk0.png</string><key>frameCount</key>"
                                       "<string>1001</string></dict>",
     "The number 'sprites.K.frameCount' = 1001 is more than the 1000 frames allowed in the plist for: Inline"},
    {"NoFormat", "animations", "<dict><key>frameCount</key><integer>2</integer></dict>",
     "The string 'animations.K.format' is required in the plist for: Inline"},
    {"MissingFrame", "animations", "<dict><key>format</key><string>walk%d.png</string><key>frameCount</key>"
                                   "<integer>4</integer></dict>",
     "Missing sprite frame 'walk3.png' in resources or spritesheets"},
    {"NoFrameAtAll", "animations", "<dict><key>format</key><string>gone%d.png</string><key>frameCount</key>"
                                   "<integer>1</integer></dict>",
     "Missing sprite frame 'gone1.png' in resources or spritesheets"},
    {"MissingListedFrame", "animations", "<dict><key>list</key><array><string>walk0.png</string>"
                                         "<string>gone.png</string></array></dict>",
     "Missing sprite frame 'gone.png' in resources or spritesheets"},
    {"MissingDirectionFrame", "animations", "<dict><key>format</key><string>%s%d.png</string><key>frameCount</key>"
                                            "<integer>1</integer><key>directions</key><dict><key>a</key>"
                                            "<string>up</string></dict></dict>",
     "Missing sprite frame 'up1.png' in resources or spritesheets"},
    {"UnsupportedConversion", "animations", "<dict><key>format</key><string>walk%x.png</string><key>frameCount</key>"
                                            "<integer>1</integer></dict>",
     "The string 'animations.K.format' = 'walk%x.png' is not a usable frame-name format in the plist for: Inline "
     "('%x' is not a frame-name conversion (only %d, %i, %s and %%))"},
    {"DirectionFormatWithoutDirections", "animations", "<dict><key>format</key><string>%s%d.png</string>"
                                                       "<key>frameCount</key><integer>1</integer></dict>",
     "The string 'animations.K.format' = '%s%d.png' is not a usable frame-name format in the plist for: Inline "
     "('%s' where the frame number is expected)"},
    {"NumberBeforeDirection", "animations", "<dict><key>format</key><string>%d%s.png</string><key>frameCount</key>"
                                            "<integer>1</integer><key>directions</key><dict><key>a</key>"
                                            "<string>left</string></dict></dict>",
     "The string 'animations.K.format' = '%d%s.png' is not a usable frame-name format in the plist for: Inline "
     "('%d' where the direction is expected)"},
    {"SpriteWithoutFrames", "sprites", "<dict><key>format</key><string>walk%d.png</string><key>frameCount</key>"
                                       "<string>0</string></dict>",
     "The number 'sprites.K.frameCount' is required in the plist for: Inline"},
    {"SpriteWithEmptyFormat", "sprites", "<dict><key>format</key><string></string><key>frameCount</key>"
                                         "<integer>2</integer></dict>",
     "The string 'sprites.K.format' is required in the plist for: Inline"},
    {"EmptySpriteName", "sprites", "<string></string>",
     "The string 'sprites.K.format' is required in the plist for: Inline"},
    {"SpriteWritingBack", "sprites", "<string>walk%n.png</string>",
     "The string 'sprites.K.format' = 'walk%n.png' is not a usable frame-name format in the plist for: Inline "
     "('%n' is not a frame-name conversion (only %d, %i, %s and %%))"},
    {"MissingSpriteFrame", "sprites", "<string>gone.png</string>",
     "Missing sprite frame 'gone.png' in resources or spritesheets"},
};

class ProfileContentErrors : public ProfileSprites, public ::testing::WithParamInterface<ContentErrorCase> {};

}  // namespace

TEST_P(ProfileContentErrors, StopWithTheContentAssertion) {
  const ContentErrorCase& c = GetParam();
  // No profile file is loaded here, so the sheet has to be put into the frame cache by hand.
  // Without it the rows that expect a later frame to be missing would stop at an earlier one.
  ASSERT_TRUE(rp::SpriteFrameCache::shared().addSpriteFramesWithFile("sheets/heroes.plist"));
  // The parsed plist is a temporary. Storing the cast pointer in a RefPtr within the same
  // statement keeps the dictionary alive after that temporary is gone.
  rp::RefPtr<rp::Dictionary> section =
      rp::as<rp::Dictionary>(rp::Plist::parse("<dict><key>K</key>" + c.value + "</dict>", c.name).get());
  ASSERT_TRUE(section);
  auto profile = rp::makeRef<KITProfile>();
  // The messages end with the profile's name, which is normally known from loading; here it is set
  // by hand to match the table.
  profile->name = "Inline";
  // Both kinds of entry share most checks, but the message starts with the section's name, so each
  // row must go through the loader of its own section.
  const bool sprites = std::string(c.section) == "sprites";
  EXPECT_EQ(contentError([&] {
              if (sprites) {
                profile->loadSpriteFrames(section.get());
              } else {
                profile->loadAnimations(section.get());
              }
            }),
            c.message);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, ProfileContentErrors, ::testing::ValuesIn(kContentErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls the step that fills an array directly, without a plist entry around it. No key is known at
// this level, so the message names only the format and the profile. In "walk%d%d.png" the first
// conversion takes the frame number and nothing is left for the second.
TEST_F(ProfileSprites, ALoadingStepCalledWithAnUnusableFormatNamesTheProfileAndTheFormat) {
  ASSERT_TRUE(rp::SpriteFrameCache::shared().addSpriteFramesWithFile("sheets/heroes.plist"));
  auto profile = rp::makeRef<KITProfile>();
  profile->name = "Inline";
  auto frames = rp::makeRef<rp::Array>();
  EXPECT_EQ(contentError([&] { profile->initArrayWithSpriteFrames(frames.get(), "walk%d%d.png", nullptr, 2); }),
            "The frame-name format 'walk%d%d.png' is not usable in the plist for: Inline ('%d' has no value left to "
            "convert)");
  // A rejected format must not leave a partly filled array behind. The same array is used again
  // below, where a count of exactly 2 confirms it.
  EXPECT_TRUE(frames->empty());

  profile->initArrayWithSpriteFrames(frames.get(), "walk%d.png", nullptr, 2);
  ASSERT_EQ(frames->count(), 2u);
  EXPECT_EQ(frames->objectAtIndex(0), cached("walk0.png"));
  EXPECT_EQ(frames->objectAtIndex(1), cached("walk1.png"));
}

TEST_F(ProfileSprites, DirectionsThatAreNoTextAreSkipped) {
  ASSERT_TRUE(rp::SpriteFrameCache::shared().addSpriteFramesWithFile("sheets/heroes.plist"));
  // Key b holds an empty dictionary where a direction's text belongs, and it stands between two
  // usable directions to show whether skipping it disturbs the one that follows.
  rp::RefPtr<rp::Dictionary> description = rp::as<rp::Dictionary>(
      rp::Plist::parse("<dict><key>format</key><string>%s%d.png</string><key>frameCount</key><integer>2</integer>"
                       "<key>directions</key><dict><key>a</key><string>left</string><key>b</key><dict/>"
                       "<key>c</key><string>right</string></dict></dict>",
                       "directions")
          .get());
  ASSERT_TRUE(description);
  auto profile = rp::makeRef<KITProfile>();
  profile->loadAnimation("turn", description.get());
  // Only a and c produce an animation. The skipped b takes no position, so "right" is variant 1
  // and not 2.
  EXPECT_EQ(profile->animationForKeyCount("turn"), 2);
  EXPECT_EQ(picturesOf(profile->animationForKey("turn", 1)), cachedFrames({"right0.png", "right1.png"}));
}
