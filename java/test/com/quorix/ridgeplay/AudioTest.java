package com.quorix.ridgeplay;

import com.quorix.ridgeplay.engine.Audio;
import com.quorix.ridgeplay.engine.GameLib;
import com.quorix.ridgeplay.engine.GameRenderer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Objects;
import java.util.stream.Stream;

/**
 * Plays libridgeplay.so's audio into a recording Audio.Player, the way an Android host's player
 * would receive it.
 *
 * <p>Arguments: the path of libridgeplay.so and a resource root whose "art" has one level,
 * "breeze": a flying level whose map starts "intro.mp3", whose App profile sets "musicVolume" 5,
 * and whose Flier profile names three sounds. Prints one line per failed check and a closing
 * count; exits with 1 when any check failed.
 */
public final class AudioTest {
    private int passed;
    private int failed;

    /** Each request as one line, with the effect ids it handed out counting from 41. */
    private static class RecordingPlayer implements Audio.Player {
        final List<String> calls = new ArrayList<>();
        private int nextEffectId = 41;

        @Override public synchronized void playMusic(String path, boolean loop) {
            calls.add("playMusic " + path + " " + loop);
        }

        @Override public synchronized void stopMusic() { calls.add("stopMusic"); }
        @Override public synchronized void pauseMusic() { calls.add("pauseMusic"); }
        @Override public synchronized void resumeMusic() { calls.add("resumeMusic"); }
        @Override public synchronized void setMusicVolume(float volume) { calls.add("setMusicVolume " + volume); }
        @Override public synchronized void preloadEffect(String path) { calls.add("preloadEffect " + path); }

        @Override public synchronized int playEffect(String path, boolean loop) {
            calls.add("playEffect " + path + " " + loop);
            return nextEffectId++;
        }

        @Override public synchronized void stopEffect(int effectId) { calls.add("stopEffect " + effectId); }
        @Override public synchronized void stopAllEffects() { calls.add("stopAllEffects"); }
        @Override public synchronized void setEffectsVolume(float volume) { calls.add("setEffectsVolume " + volume); }
        @Override public synchronized void end() { calls.add("end"); }

        synchronized List<String> take() {
            List<String> taken = new ArrayList<>(calls);
            calls.clear();
            return taken;
        }
    }

    /** A player that fails every request, as a broken host's might. */
    private static final class FailingPlayer extends RecordingPlayer {
        @Override public synchronized void pauseMusic() { throw new IllegalStateException("no media player"); }
        @Override public synchronized void resumeMusic() { throw new IllegalStateException("no media player"); }
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: AudioTest <libridgeplay.so> <resource root>");
            System.exit(2);
        }
        System.load(args[0]);
        AudioTest test = new AudioTest();
        test.run(args[1]);
        System.out.println(test.passed + " passed, " + test.failed + " failed");
        System.exit(test.failed == 0 ? 0 : 1);
    }

    private void run(String resourceRoot) throws Exception {
        Path data = Files.createTempDirectory("ridgeplay-audio-");
        try {
            RecordingPlayer player = new RecordingPlayer();
            Audio.setPlayer(player);
            GameLib.setPaths(resourceRoot, data.toString());
            String art = Path.of(resourceRoot).toAbsolutePath().normalize().resolve("art") + "/";

            new GameRenderer().nativeInit(480, 320);
            check("entering the level", List.of(
                "playMusic " + art + "intro.mp3 false",
                "preloadEffect " + art + "sounds/jump.wav",
                "preloadEffect " + art + "sounds/land1.wav",
                "preloadEffect " + art + "sounds/land2.wav",
                "preloadEffect " + art + "checkpoint.wav",
                "setMusicVolume 0.5",
                "playMusic " + art + "daytime.mp3 true",
                "resumeMusic",
                "setEffectsVolume 0.0",
                "playEffect " + art + "sounds/jump.wav false",
                "playEffect " + art + "sounds/land1.wav false",
                "playEffect " + art + "sounds/land2.wav false",
                "stopAllEffects",
                "setEffectsVolume 1.0"), player.take());

            GameLib.nativePause();
            GameLib.nativeResume();
            check("hiding and showing the game screen", List.of("pauseMusic", "resumeMusic"), player.take());

            FailingPlayer failing = new FailingPlayer();
            Audio.setPlayer(failing);
            String error = null;
            try {
                GameLib.nativePause();
                GameLib.nativeResume();
            } catch (RuntimeException thrown) {
                error = thrown.getMessage();
            }
            check("a failing player's exception stays in the audio", null, error);
            Audio.setPlayer(player);

            GameLib.nativeBack();
            check("leaving the level", List.of("stopAllEffects", "pauseMusic"), player.take());

            Audio.setPlayer(null);
            GameLib.nativeResume();
            check("without a player nothing is heard and nothing fails", List.of(), player.take());
        } finally {
            try (Stream<Path> paths = Files.walk(data)) {
                for (Path path : paths.sorted(Comparator.reverseOrder()).toList()) Files.delete(path);
            }
        }
    }

    private void check(String what, Object expected, Object actual) {
        if (Objects.equals(expected, actual)) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what + ": expected " + expected + ", got " + actual);
        }
    }
}
