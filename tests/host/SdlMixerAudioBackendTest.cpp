/*
 * Tests the SDL_mixer audio backend with generated sound files and SDL's dummy driver. A small WAV
 * writer builds a valid 0.1 second tone, and the fixture stores it next to an undecodable file in
 * a temporary directory, points the shared FileUtils there and only then builds the backend. The
 * tests drive the backend's public calls and check the outcome through its queries, SDL_mixer's
 * own state or the captured log. FileUtils is shared by the whole process, so its two directories
 * are saved first and put back after each test.
 */
#include "host/SdlMixerAudioBackend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"

namespace {

// Appends the lowest `bytes` bytes of `value`, least significant first, whatever the byte order of
// the host: 22050 is 0x5622, so 4 bytes give 22 56 00 00. `bytes` must not exceed 4, since
// shifting a 32-bit value by 32 or more is undefined.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV of a 440 Hz sine lasting `seconds`.
std::string sineWav(double seconds) {
  const std::uint32_t rate = 22050;
  const std::uint32_t samples = static_cast<std::uint32_t>(rate * seconds);
  std::string data;
  for (std::uint32_t i = 0; i < samples; ++i) {
    // The amplitude of 12000 stays inside the 16-bit range, so the cast below cannot overflow.
    double value = std::sin(2 * 3.14159265358979 * 440.0 * i / rate) * 12000;
    // A negative sample is sign-extended to 32 bits here; writing only the low two bytes gives its
    // 16-bit form back.
    putLittleEndian(data, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)), 2);
  }
  std::string wav = "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the fmt chunk and 8
  // of the data header make 36. For 0.1 seconds there are 2205 samples, or 4410 bytes, so the
  // field holds 4446.
  putLittleEndian(wav, 36 + static_cast<std::uint32_t>(data.size()), 4);
  wav += "WAVEfmt ";
  putLittleEndian(wav, 16, 4);
  putLittleEndian(wav, 1, 2);         // PCM
  putLittleEndian(wav, 1, 2);         // mono
  putLittleEndian(wav, rate, 4);
  putLittleEndian(wav, rate * 2, 4);  // bytes a second
  putLittleEndian(wav, 2, 2);         // bytes a frame
  putLittleEndian(wav, 16, 2);        // bits a sample
  wav += "data";
  putLittleEndian(wav, static_cast<std::uint32_t>(data.size()), 4);
  return wav + data;
}

class SdlMixerAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy driver plays into nothing, so the tests need no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    directory_.write("art/sounds/beep.wav", sineWav(0.1));
    directory_.write("art/sounds/broken.wav", "RIFF but not really");
    previousRoot_ = rp::FileUtils::shared().getRootDirectory();
    previousResources_ = rp::FileUtils::shared().getResourceDirectory();
    rp::FileUtils::shared().setRootDirectory(directory_.path().string());
    rp::FileUtils::shared().setResourceDirectory("art");
    audio_ = std::make_unique<rp::SdlMixerAudioBackend>();
  }
  void TearDown() override {
    // The backend goes first, while the directories it was built with are still set.
    audio_.reset();
    rp::FileUtils::shared().setRootDirectory(previousRoot_);
    rp::FileUtils::shared().setResourceDirectory(previousResources_);
  }

  rptest::TempDir directory_;
  std::string previousRoot_;
  std::string previousResources_;
  std::unique_ptr<rp::SdlMixerAudioBackend> audio_;
};

TEST_F(SdlMixerAudioBackendTest, EffectIdsAreDistinctAndNameTheirOwnPlaying) {
  std::set<unsigned> ids;
  for (int i = 0; i < 5; ++i) {
    unsigned id = audio_->playEffect("sounds/beep.wav", true);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(audio_->isEffectPlaying(id));
    ids.insert(id);
  }
  // A set drops duplicates, so a repeated id would leave fewer than five.
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_EQ(audio_->cachedEffectCount(), 1u) << "the file is decoded once";
}

TEST_F(SdlMixerAudioBackendTest, StopEffectStopsOnlyThatEffect) {
  unsigned first = audio_->playEffect("sounds/beep.wav", true);
  unsigned second = audio_->playEffect("sounds/beep.wav", true);
  audio_->stopEffect(first);
  EXPECT_FALSE(audio_->isEffectPlaying(first));
  EXPECT_TRUE(audio_->isEffectPlaying(second));
}

TEST_F(SdlMixerAudioBackendTest, AStaleIdDoesNotStopTheEffectThatTookItsChannel) {
  unsigned old = audio_->playEffect("sounds/beep.wav", true);
  audio_->stopEffect(old);
  // The freed channel is the first free one, so the next effect plays on it.
  unsigned current = audio_->playEffect("sounds/beep.wav", true);
  ASSERT_NE(current, old);
  audio_->stopEffect(old);
  EXPECT_TRUE(audio_->isEffectPlaying(current));
  EXPECT_FALSE(audio_->isEffectPlaying(old));
  // 0 is what a failed play returns, so stopping it must leave running effects alone.
  audio_->stopEffect(0);
  EXPECT_TRUE(audio_->isEffectPlaying(current));
}

TEST_F(SdlMixerAudioBackendTest, StopAllEffectsStopsEveryChannel) {
  unsigned first = audio_->playEffect("sounds/beep.wav", true);
  unsigned second = audio_->playEffect("sounds/beep.wav", false);
  audio_->stopAllEffects();
  EXPECT_FALSE(audio_->isEffectPlaying(first));
  EXPECT_FALSE(audio_->isEffectPlaying(second));
  // Channel -1 makes SDL_mixer count all its playing channels, so this also catches a sound that
  // no id leads to.
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerAudioBackendTest, VolumesAreClampedAndReachTheMixer) {
  struct Case {
    float asked;
    float kept;
    int mixer;
  };
  // Full volume in SDL_mixer is 128, so 0.5 becomes 64. 1.7 is kept as 1.0 and reaches the mixer
  // as 128; -0.2 is kept as 0.
  const Case cases[] = {{0.5f, 0.5f, 64}, {1.0f, 1.0f, 128}, {0.0f, 0.0f, 0}, {1.7f, 1.0f, 128}, {-0.2f, 0.0f, 0}};
  for (const Case& c : cases) {
    audio_->setEffectsVolume(c.asked);
    EXPECT_FLOAT_EQ(audio_->getEffectsVolume(), c.kept) << c.asked;
    // A volume of -1 only queries, so the check does not change what it measures.
    EXPECT_EQ(Mix_Volume(-1, -1), c.mixer) << c.asked;
    audio_->setBackgroundMusicVolume(c.asked);
    EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), c.kept) << c.asked;
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.asked;
  }
}

TEST_F(SdlMixerAudioBackendTest, MusicPlaysPausesResumesAndStops) {
  audio_->playBackgroundMusic("sounds/beep.wav", true);
  EXPECT_TRUE(audio_->isMusicPlaying());
  audio_->pauseBackgroundMusic();
  EXPECT_TRUE(audio_->isMusicPaused());
  EXPECT_FALSE(audio_->isMusicPlaying());
  audio_->resumeBackgroundMusic();
  EXPECT_TRUE(audio_->isMusicPlaying());
  audio_->stopBackgroundMusic();
  EXPECT_FALSE(audio_->isMusicPlaying());
  EXPECT_FALSE(audio_->isMusicPaused());
}

TEST_F(SdlMixerAudioBackendTest, UnreadableFilesAreLoggedAndPlayNothing) {
  rptest::LogCapture log;
  EXPECT_EQ(audio_->playEffect("sounds/missing.wav", false), 0u);
  EXPECT_EQ(audio_->playEffect("sounds/broken.wav", false), 0u);
  audio_->preloadEffect("sounds/missing.wav");
  // No other call uses this name, so its log entry can only come from the music path.
  audio_->playBackgroundMusic("sounds/missing.ogg", true);
  EXPECT_FALSE(audio_->isMusicPlaying());
  EXPECT_EQ(audio_->cachedEffectCount(), 0u);
  EXPECT_TRUE(log.contains("sounds/missing.wav")) << log.joined();
  EXPECT_TRUE(log.contains("sounds/broken.wav")) << log.joined();
  EXPECT_TRUE(log.contains("sounds/missing.ogg")) << log.joined();
}

TEST_F(SdlMixerAudioBackendTest, EndStopsEverythingAndFreesTheEffects) {
  audio_->preloadEffect("sounds/beep.wav");
  EXPECT_EQ(audio_->cachedEffectCount(), 1u);
  unsigned id = audio_->playEffect("sounds/beep.wav", true);
  audio_->playBackgroundMusic("sounds/beep.wav", true);
  audio_->end();
  EXPECT_EQ(audio_->cachedEffectCount(), 0u);
  EXPECT_FALSE(audio_->isEffectPlaying(id));
  EXPECT_FALSE(audio_->isMusicPlaying());
  // Still usable afterwards: the next level plays its sounds again.
  EXPECT_NE(audio_->playEffect("sounds/beep.wav", false), 0u);
}

}  // namespace
