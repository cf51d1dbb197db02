/*
 * Exercises the profile registry and single profiles while a recording audio backend takes the
 * sound calls, so that preloaded and played files can be read back as lists. The fixture replaces
 * shared state, namely the file utilities' two directories and the engine's backend, and puts it
 * back after each test. Registry tests write their plists into a temporary directory, while the
 * others read fixed ones from the test data. A profile got by name stays registered until it is
 * removed, so a later test in the same process may meet one that is already loaded.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/io/FileUtils.h"
#include "kit/KITProfile.h"
#include "kit/KITSupport.h"
#include "support/TestSupport.h"

using rp::RecordingAudioBackend;

namespace {

// The title goes into the XML unescaped, so it must not hold markup characters such as < or &.
std::string profileWithTitle(const std::string& title) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<plist version=\"1.0\"><dict><key>attributes</key><dict><key>title</key><string>" +
         title + "</string></dict></dict></plist>\n";
}

// stringValue turns a null attribute into an empty string, so a profile without a title fails the
// comparison instead of crashing the test.
std::string titleOf(const KITProfile* profile) { return stringValue(profile->defaultAttributeForKey("title")); }

// Points the file utilities at a resource directory and gives every test a fresh recording backend.
class ProfileTest : public ::testing::Test {
 protected:
  // Both directories are read before useResources overwrites them, since TearDown has no other
  // source for the old values.
  void SetUp() override {
    savedRoot_ = rp::FileUtils::shared().getRootDirectory();
    savedResources_ = rp::FileUtils::shared().getResourceDirectory();
    useResources(rptest::testData(), "kit");
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. From
    // then on the engine owns the backend and audio_ only borrows it.
    auto fresh = std::make_unique<RecordingAudioBackend>();
    audio_ = fresh.get();
    savedBackend_ = rp::AudioEngine::setBackend(std::move(fresh));
  }

  // Putting the old backend back hands out the recording one as an unused result, which destroys
  // it, so audio_ must not be read after that statement. The drain at the end releases what the
  // test left in the shared pool.
  void TearDown() override {
    rp::AudioEngine::setBackend(std::move(savedBackend_));
    useResources(savedRoot_, savedResources_);
    rp::AutoreleasePool::shared().drain();
  }

  static void useResources(const std::filesystem::path& root, const std::string& resources) {
    rp::FileUtils::shared().setRootDirectory(root.string());
    rp::FileUtils::shared().setResourceDirectory(resources);
  }

  RecordingAudioBackend* audio_ = nullptr;

 private:
  std::string savedRoot_;
  std::string savedResources_;
  std::unique_ptr<rp::AudioBackend> savedBackend_;
};

// Profiles written during the test, in a resource directory of their own.
class ProfileRegistryTest : public ProfileTest {
 protected:
  // The base SetUp has to run first: it saves the directories in force before the test. Calling
  // useResources earlier would make it save the temporary ones, and TearDown would then restore
  // those.
  void SetUp() override {
    ProfileTest::SetUp();
    useResources(dir_.path(), "art");
  }

  // Builds the path the registry looks up for a name: "Once" becomes art/profiles/Once
  // profile.plist, where "art" is the resource directory chosen in SetUp. The suffix and its space
  // belong to the file name.
  std::filesystem::path writeProfile(const std::string& name, const std::string& contents) const {
    return dir_.write("art/profiles/" + name + " profile.plist", contents);
  }

  // A member of the fixture, so it outlives TearDown, which has pointed the file utilities
  // elsewhere by the time it is destroyed.
  rptest::TempDir dir_;
};

}  // namespace

TEST_F(ProfileRegistryTest, SharesOneProfilePerNameAndReadsItsFileOnce) {
  auto file = writeProfile("Once", profileWithTitle("first"));
  KITProfile* first = KITProfile::profileWithName("Once");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "Once");
  EXPECT_EQ(titleOf(first), "first");

  // The file now differs from the cached profile, so the same pointer with the old title shows
  // that the lookup ended at the registry.
  writeProfile("Once", profileWithTitle("second"));
  KITProfile* again = KITProfile::profileWithName("Once");
  EXPECT_EQ(again, first);
  EXPECT_EQ(titleOf(again), "first") << "the changed file must not be read again";

  std::filesystem::remove(file);
  EXPECT_EQ(KITProfile::profileWithName("Once"), first) << "a cached profile needs no file";

  // The extra reference keeps the object alive through the removal so that its count can still be
  // read. The count goes from 2 to 1; a result of 1 also shows that no autoreleased reference is
  // pending.
  first->retain();
  KITProfile::removeProfile(first);
  EXPECT_EQ(first->retainCount(), 1u) << "removing drops the registry's reference";
  first->release();
  rptest::LogCapture quiet;
  EXPECT_EQ(KITProfile::profileWithName("Once"), nullptr) << "after removal the file is read again";
}

TEST_F(ProfileRegistryTest, CachesNothingForAMissingFile) {
  rptest::LogCapture log;
  // Asked twice before the file exists: if the first miss were remembered as null, the file
  // written below would never be found.
  EXPECT_EQ(KITProfile::profileWithName("Later"), nullptr);
  EXPECT_EQ(KITProfile::profileWithName("Later"), nullptr);
  EXPECT_TRUE(log.lines().empty()) << "a missing profile is normal: " << log.joined();

  writeProfile("Later", profileWithTitle("arrived"));
  KITProfile* profile = KITProfile::profileWithName("Later");
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(titleOf(profile), "arrived");
  // The registry outlives this test, so the profile is taken out by hand.
  KITProfile::removeProfile(profile);
}

// This profile was made directly and never registered. Its count stays at the 1 that makeRef gave
// it, so removal must check that the registry holds the object before it releases anything.
TEST_F(ProfileRegistryTest, IgnoresRemovalOfAProfileItDoesNotHold) {
  auto loose = rp::makeRef<KITProfile>();
  KITProfile::removeProfile(loose.get());
  KITProfile::removeProfile(nullptr);
  EXPECT_EQ(loose->retainCount(), 1u);
}

TEST_F(ProfileTest, PurgeLeavesTheRegistryAlone) {
  KITProfile* hero = KITProfile::profileWithName("Hero");
  ASSERT_NE(hero, nullptr);
  // If the purge dropped the registry's reference, hero would dangle and the next lookup would
  // have to load the file again.
  KITProfile::purge();
  EXPECT_EQ(KITProfile::profileWithName("Hero"), hero);
  EXPECT_EQ(titleOf(hero), "Hero");
}

class UnusableProfile : public ProfileTest, public ::testing::WithParamInterface<const char*> {};

// Tries each bad file both through the registry and on a profile of its own. The name is still
// empty after the failed load, so it may be set only once loading has succeeded.
TEST_P(UnusableProfile, GivesNull) {
  rptest::LogCapture quiet;
  EXPECT_EQ(KITProfile::profileWithName(GetParam()), nullptr);
  auto profile = rp::makeRef<KITProfile>();
  EXPECT_FALSE(profile->loadProfile(GetParam()));
  EXPECT_EQ(profile->name, "");
}

// A root that is an empty dictionary, a root that is an array, a file that is no plist, no file.
INSTANTIATE_TEST_SUITE_P(Files, UnusableProfile, ::testing::Values("Empty", "List", "Broken", "Nowhere"));

// The log entry tells a damaged file from a missing one, which gives the same null but logs
// nothing.
TEST_F(ProfileTest, ABrokenProfileFileIsLogged) {
  rptest::LogCapture log;
  EXPECT_EQ(KITProfile::profileWithName("Broken"), nullptr);
  EXPECT_TRUE(log.contains("Broken profile.plist")) << log.joined();
}

TEST_F(ProfileTest, LoadsItsSectionsAndPreloadsEveryNamedSound) {
  // Loads into a profile of its own rather than asking the registry. A "Hero" cached by an earlier
  // test would not be loaded again, and this test's new backend would then have recorded no
  // preloads.
  auto hero = rp::makeRef<KITProfile>();
  ASSERT_TRUE(hero->loadProfile("Hero"));
  EXPECT_EQ(hero->name, "Hero");
  ASSERT_TRUE(hero->attributes);
  ASSERT_TRUE(hero->sounds);
  ASSERT_TRUE(hero->spriteFrames);
  ASSERT_TRUE(hero->animations);
  // Sections that are present but empty still give a container, unlike the missing sections of
  // "Mute".
  EXPECT_TRUE(hero->spriteFrames->empty());
  EXPECT_TRUE(hero->animations->empty());

  // Sound lists are flattened in place: "hit" contributes its two files between those of "jump"
  // and "step". Loading only preloads, so nothing has been played.
  EXPECT_EQ(audio_->preloadedEffects(), (std::vector<std::string>{"jump.wav", "hit1.wav", "hit2.wav", "step.wav"}));
  EXPECT_TRUE(audio_->playedEffects().empty());

  rp::Array* keys = hero->allDefaultAttributeKeys();
  ASSERT_NE(keys, nullptr);
  std::vector<std::string> names;
  for (const auto& key : *keys) names.push_back(stringValue(key.get()));
  // The comparison is ordered, so the keys must come out in one fixed sequence, which here is not
  // the alphabetical one.
  EXPECT_EQ(names, (std::vector<std::string>{"runSpeed", "lives", "title", "blank", "god", "shy", "colours", "limits"}));
  EXPECT_TRUE(rp::is<rp::Dictionary>(hero->defaultAttributeForKey("limits")));
  EXPECT_EQ(hero->defaultAttributeForKey("missing"), nullptr);
}

TEST_F(ProfileTest, SectionsOfTheWrongTypeCountAsAbsent) {
  auto mute = rp::makeRef<KITProfile>();
  ASSERT_TRUE(mute->loadProfile("Mute"));
  EXPECT_FALSE(mute->attributes);
  EXPECT_FALSE(mute->sounds);
  EXPECT_EQ(mute->allDefaultAttributeKeys(), nullptr);
  EXPECT_EQ(mute->defaultAttributeForKey("title"), nullptr);
  const char* text = "unchanged";
  EXPECT_FALSE(mute->getAttribute("title", &text));

  // Without a sounds section each call has a quiet answer: null for the file, -1 for the effect
  // id, and no playing at all.
  EXPECT_EQ(mute->getSoundForKey("jump"), nullptr);
  EXPECT_EQ(mute->playSoundEffect("jump", false), -1);
  mute->playSounds();
  EXPECT_TRUE(audio_->playedEffects().empty());
  EXPECT_TRUE(audio_->preloadedEffects().empty());
}

namespace {

// One row holds what the three getAttribute overloads should give for one key. A stored zero
// counts as not found for the number getter, so "lives" with the text "0" has number 0 here,
// although the text and bool getters do find it.
struct AttributeCase {
  const char* key;
  const char* text;  // null: the text getter finds nothing
  float number;      // 0: the number getter finds nothing
  bool isText;       // whether the bool getter finds it
  // Compared only when isText is true; otherwise the output must keep its starting value.
  bool flag;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// AttributeCase. Failures then show the key.
void PrintTo(const AttributeCase& c, std::ostream* out) { *out << c.key; }

class AttributeGetters : public ProfileTest, public ::testing::WithParamInterface<AttributeCase> {};

}  // namespace

TEST_P(AttributeGetters, ReportWhatTheyFindAndLeaveTheOutputAloneOtherwise) {
  const AttributeCase& c = GetParam();
  KITProfile* hero = KITProfile::profileWithName("Hero");
  ASSERT_NE(hero, nullptr);

  const char* sentinelText = "sentinel";
  const char* text = sentinelText;
  EXPECT_EQ(hero->getAttribute(c.key, &text), c.text != nullptr);
  if (c.text) {
    EXPECT_STREQ(text, c.text);
    // Compares addresses, not letters: the caller gets a pointer into the profile's own string and
    // must not free it.
    EXPECT_EQ(text, rp::as<rp::String>(hero->defaultAttributeForKey(c.key))->getCString())
        << "the text must be the profile's own, not a copy";
  } else {
    EXPECT_EQ(text, sentinelText);
  }

  float number = -123.0f;
  EXPECT_EQ(hero->getAttribute(c.key, &number), c.number != 0.0f);
  EXPECT_FLOAT_EQ(number, c.number != 0.0f ? c.number : -123.0f);

  // Both starting values are tried because one alone could hide a write. For "limits" the flag
  // must stay false and then stay true, while for "god" it must end up true both times.
  for (bool sentinel : {false, true}) {
    bool flag = sentinel;
    EXPECT_EQ(hero->getAttribute(c.key, &flag), c.isText);
    EXPECT_EQ(flag, c.isText ? c.flag : sentinel);
  }
}

// The bool getter accepts every string here: "0", "false" and the blank one give false, the other
// texts give true, even "Hero". The dictionary "limits" is no string and is not found. The keys
// also become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Hero, AttributeGetters,
                         ::testing::Values(AttributeCase{"runSpeed", "5.5", 5.5f, true, true},
                                           AttributeCase{"lives", "0", 0, true, false},
                                           AttributeCase{"title", "Hero", 0, true, true},
                                           AttributeCase{"blank", nullptr, 0, true, false},
                                           AttributeCase{"god", "true", 0, true, true},
                                           AttributeCase{"shy", "false", 0, true, false},
                                           AttributeCase{"colours", nullptr, 0, false, false},
                                           AttributeCase{"limits", nullptr, 0, false, false},
                                           AttributeCase{"missing", nullptr, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(ProfileTest, PlaysANamedSoundAndReturnsItsEffectId) {
  KITProfile* hero = KITProfile::profileWithName("Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_STREQ(hero->getSoundForKey("jump"), "jump.wav");

  // Each test starts with a new backend, so the ids count from 1. That keeps them apart from the
  // -1 that means nothing was played.
  EXPECT_EQ(hero->playSoundEffect("jump", true), 1);
  EXPECT_EQ(hero->playSoundEffect("jump", false), 2);
  ASSERT_EQ(audio_->playedEffects().size(), 2u);
  EXPECT_EQ(audio_->playedEffects()[0].file, "jump.wav");
  EXPECT_TRUE(audio_->playedEffects()[0].loop);
  EXPECT_FALSE(audio_->playedEffects()[1].loop);
}

TEST_F(ProfileTest, AMissingSoundPlaysNothing) {
  KITProfile* hero = KITProfile::profileWithName("Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->getSoundForKey("missing"), nullptr);
  EXPECT_EQ(hero->playSoundEffect("missing", false), -1);

  // A profile that never loaded anything must take the same calls as one whose sounds merely lack
  // the key.
  auto soundless = rp::makeRef<KITProfile>();
  EXPECT_EQ(soundless->playSoundEffect("jump", false), -1);
  soundless->playSounds();
  EXPECT_TRUE(audio_->playedEffects().empty());
}

TEST_F(ProfileTest, ASoundListPicksEachFileAtRandom) {
  KITProfile* hero = KITProfile::profileWithName("Hero");
  ASSERT_NE(hero, nullptr);
  // The fixed seed makes the draws repeatable. With two equally likely entries, 100 draws leave
  // practically no chance of missing one.
  srand48(42);
  std::set<std::string> picked;
  std::set<std::string> played;
  std::set<std::string> steps;
  for (int i = 0; i < 100; ++i) {
    picked.insert(hero->getSoundForKey("hit"));
    // This call draws again, so it may play the other file than the one just picked. That is why
    // only the sets are compared after the loop, not the single rounds.
    EXPECT_GT(hero->playSoundEffect("hit", false), 0);
    played.insert(audio_->playedEffects().back().file);
    // "step" lists a dictionary beside its file: picking the dictionary gives no sound.
    const char* step = hero->getSoundForKey("step");
    steps.insert(step ? step : "(none)");
  }
  EXPECT_EQ(picked, (std::set<std::string>{"hit1.wav", "hit2.wav"}));
  EXPECT_EQ(played, picked);
  EXPECT_EQ(steps, (std::set<std::string>{"step.wav", "(none)"}));
}

TEST_F(ProfileTest, PlaySoundsPlaysEveryFileOnceAtTheCurrentVolume) {
  KITProfile* hero = KITProfile::profileWithName("Hero");
  ASSERT_NE(hero, nullptr);
  // A volume of zero must not suppress the calls: each effect is still recorded, with volume 0.
  rp::AudioEngine::shared().setEffectsVolume(0);
  hero->playSounds();

  std::vector<std::string> files;
  for (const auto& effect : audio_->playedEffects()) {
    files.push_back(effect.file);
    EXPECT_FALSE(effect.loop) << effect.file;
    EXPECT_EQ(effect.volume, 0.0f) << effect.file;
  }
  // Unlike playSoundEffect, which picks one file from a list, this plays both "hit" files, in the
  // order of preloading.
  EXPECT_EQ(files, (std::vector<std::string>{"jump.wav", "hit1.wav", "hit2.wav", "step.wav"}));
}

TEST_F(ProfileTest, ASoundOfTheWrongTypeStopsLoading) {
  const std::string message = "What's this sound 'jump'? Expecting a string or array.";
  rptest::LogCapture log;
  // The second attempt would return a half-loaded profile instead of throwing if the first had
  // registered it before its sounds were checked.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      KITProfile::profileWithName("BadSound");
      FAIL() << "loading returned";
    } catch (const KITContentError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
  EXPECT_TRUE(log.contains("*** Assertion failure: " + message));
  // The entry before the bad one was preloaded on each attempt: nothing was cached in between.
  EXPECT_EQ(audio_->preloadedEffects(), (std::vector<std::string>{"land.wav", "land.wav"}));
}

TEST_F(ProfileTest, NullSoundsAreIgnored) {
  auto profile = rp::makeRef<KITProfile>();
  // The two null calls leave no trace, so the only entry recorded comes from the single string
  // passed last.
  profile->loadSounds(nullptr);
  profile->loadSound(nullptr);
  auto file = rp::makeRef<rp::String>("x.wav");
  profile->loadSound(file.get());
  EXPECT_EQ(audio_->preloadedEffects(), (std::vector<std::string>{"x.wav"}));
}
