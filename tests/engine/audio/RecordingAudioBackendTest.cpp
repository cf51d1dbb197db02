/*
 * Checks an audio backend that keeps a record of the calls it receives, and then the shared access
 * point that passes calls to whichever backend is installed. The recording tests each make their
 * own backend, call it and compare its lists and counters, which hold requests as they were made,
 * in order and with repeats. The engine test changes state shared by the whole process, so it
 * keeps the backend it found and puts it back at the end.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"

using rp::AudioEngine;
using rp::RecordingAudioBackend;
using Kind = RecordingAudioBackend::MusicCallKind;

TEST(RecordingAudioBackend, NumbersEffectsFromOneAndRecordsThemInOrder) {
  RecordingAudioBackend audio;
  audio.preloadEffect("b.wav");
  audio.preloadEffect("a.wav");
  audio.preloadEffect("b.wav");
  // The second request for "b.wav" is listed again: the record is of requests, not of distinct
  // files.
  EXPECT_EQ(audio.preloadedEffects(), (std::vector<std::string>{"b.wav", "a.wav", "b.wav"}));

  EXPECT_EQ(audio.playEffect("a.wav", false), 1u);
  // Changed between the two plays, so each entry must hold the volume in force when its effect
  // started: 1.0 for the first, 0.25 for the second.
  audio.setEffectsVolume(0.25f);
  EXPECT_EQ(audio.playEffect("b.wav", true), 2u);
  audio.stopEffect(2);
  // No effect was given the id 7, yet the request is recorded like the one before it.
  audio.stopEffect(7);
  audio.stopAllEffects();

  const auto& played = audio.playedEffects();
  // Ends the test on a wrong size, before the indexing below could read past the end.
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].file, "a.wav");
  EXPECT_FALSE(played[0].loop);
  EXPECT_EQ(played[0].effectId, 1u);
  EXPECT_FLOAT_EQ(played[0].volume, 1.0f);
  EXPECT_EQ(played[1].file, "b.wav");
  EXPECT_TRUE(played[1].loop);
  EXPECT_EQ(played[1].effectId, 2u);
  EXPECT_FLOAT_EQ(played[1].volume, 0.25f);
  EXPECT_EQ(audio.stoppedEffects(), (std::vector<unsigned>{2, 7}));
  // Stopping all effects has its own counter and adds no ids to the list of stopped ones.
  EXPECT_EQ(audio.stopAllEffectsCount(), 1);
}

TEST(RecordingAudioBackend, RecordsMusicCallsInOrder) {
  RecordingAudioBackend audio;
  audio.playBackgroundMusic("theme.mp3", true);
  audio.pauseBackgroundMusic();
  audio.resumeBackgroundMusic();
  audio.stopBackgroundMusic();
  audio.playBackgroundMusic("win.mp3", false);

  const auto& calls = audio.musicCalls();
  ASSERT_EQ(calls.size(), 5u);
  std::vector<Kind> kinds;
  // Reduces the calls to their kinds so that one comparison covers the whole order.
  for (const auto& call : calls) kinds.push_back(call.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::kPlay, Kind::kPause, Kind::kResume, Kind::kStop, Kind::kPlay}));
  EXPECT_EQ(calls[0].file, "theme.mp3");
  EXPECT_TRUE(calls[0].loop);
  // A pause names no file, so the field stays empty.
  EXPECT_EQ(calls[1].file, "");
  EXPECT_EQ(calls[4].file, "win.mp3");
  EXPECT_FALSE(calls[4].loop);
}

TEST(RecordingAudioBackend, KeepsVolumesInRangeAndTheirHistoryAsAsked) {
  RecordingAudioBackend audio;
  EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
  EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);

  audio.setEffectsVolume(0);
  EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.0f);
  // The value in use is held within 0 to 1, so 1.5 reads back as 1.0.
  audio.setEffectsVolume(1.5f);
  EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
  audio.setBackgroundMusicVolume(-0.5f);
  EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
  audio.setBackgroundMusicVolume(0.4f);
  EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.4f);

  // The history keeps the arguments before limiting, so 1.5 and -0.5 appear as passed. The
  // starting volume of 1.0 is not an entry, as no call set it.
  EXPECT_EQ(audio.effectsVolumeChanges(), (std::vector<float>{0.0f, 1.5f}));
  EXPECT_EQ(audio.musicVolumeChanges(), (std::vector<float>{-0.5f, 0.4f}));
}

TEST(RecordingAudioBackend, ClearForgetsEverything) {
  RecordingAudioBackend audio;
  // The calls up to end() put something into each list and counter checked below, so none can pass
  // merely because it was empty from the start.
  audio.preloadEffect("a.wav");
  audio.playEffect("a.wav", true);
  audio.stopEffect(1);
  audio.stopAllEffects();
  audio.playBackgroundMusic("theme.mp3", true);
  audio.setEffectsVolume(0);
  audio.setBackgroundMusicVolume(0.5f);
  audio.end();
  EXPECT_EQ(audio.endCount(), 1);

  audio.clear();
  EXPECT_TRUE(audio.preloadedEffects().empty());
  EXPECT_TRUE(audio.playedEffects().empty());
  EXPECT_TRUE(audio.stoppedEffects().empty());
  EXPECT_EQ(audio.stopAllEffectsCount(), 0);
  EXPECT_TRUE(audio.musicCalls().empty());
  EXPECT_TRUE(audio.effectsVolumeChanges().empty());
  EXPECT_TRUE(audio.musicVolumeChanges().empty());
  EXPECT_EQ(audio.endCount(), 0);
  // The volumes themselves return to full, not just their histories.
  EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
  EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
  EXPECT_EQ(audio.playEffect("b.wav", false), 1u) << "ids start again from 1";
}

TEST(AudioEngine, ForwardsToTheInstalledBackend) {
  // Until a host installs its own backend, a recording one serves.
  auto* initial = dynamic_cast<RecordingAudioBackend*>(&AudioEngine::shared());
  // The cast gives null for any other type of backend, and the reads through this pointer further
  // down would then fail.
  ASSERT_NE(initial, nullptr);

  auto mine = std::make_unique<RecordingAudioBackend>();
  // Taken before the move, which leaves `mine` empty. It does not own the backend and is valid
  // only while the engine, or later `replaced`, holds it.
  RecordingAudioBackend* installed = mine.get();
  // The caller receives ownership of the old backend. Holding it in `previous` is what keeps
  // `initial` readable below.
  std::unique_ptr<rp::AudioBackend> previous = AudioEngine::setBackend(std::move(mine));
  EXPECT_EQ(previous.get(), initial);
  EXPECT_EQ(&AudioEngine::shared(), installed);
  AudioEngine::shared().playEffect("a.wav", false);
  ASSERT_EQ(installed->playedEffects().size(), 1u);
  EXPECT_TRUE(initial->playedEffects().empty());

  std::unique_ptr<rp::AudioBackend> replaced = AudioEngine::setBackend(nullptr);
  EXPECT_EQ(replaced.get(), installed);
  auto* fresh = dynamic_cast<RecordingAudioBackend*>(&AudioEngine::shared());
  ASSERT_NE(fresh, nullptr) << "null installs a fresh recording backend";
  // `replaced` still owns the earlier backend, so its address cannot have been reused and a
  // different pointer really means a new object.
  EXPECT_NE(fresh, installed);
  EXPECT_TRUE(fresh->playedEffects().empty());

  // Later tests in the process find the backend this one found. The returned owner of the fresh
  // backend is dropped here, which destroys it, so `fresh` must not be used afterwards.
  AudioEngine::setBackend(std::move(previous));
  EXPECT_EQ(&AudioEngine::shared(), initial);
}
