package com.quorix.ridgeplay;

import com.quorix.ridgeplay.engine.GameLib;
import com.quorix.ridgeplay.engine.GameRenderer;
import com.quorix.ridgeplay.ui.Menu;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Objects;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.stream.Stream;

/**
 * Drives libridgeplay.so the way the host's menu does.
 *
 * <p>Arguments: the path of libridgeplay.so, the path of the test's probe library, and a resource
 * root whose "art" holds an App profile with the levels run01, jump02, cycle03, fly04 and ski05.
 * Prints one line per failed check and a closing count; exits with 1 when any check failed.
 */
public final class MenuTest {
    private static final String[] LEVELS = {"run01", "jump02", "cycle03", "fly04", "ski05"};
    private static final int THREAD_ROUNDS = 300;
    // What entering level 1 of the fixture stops with.
    private static final String MISSING_BACKGROUND = missingBackground("run01");

    private final String resourceRoot;
    private final Path scratch;
    private int passed;
    private int failed;

    private MenuTest(String resourceRoot, Path scratch) {
        this.resourceRoot = resourceRoot;
        this.scratch = scratch;
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: MenuTest <libridgeplay.so> <probe library> <resource root>");
            System.exit(2);
        }
        System.load(args[0]);
        System.load(args[1]);
        Path scratch = Files.createTempDirectory("ridgeplay-jvm-");
        MenuTest test = new MenuTest(args[2], scratch);
        try {
            test.run();
        } finally {
            removeAll(scratch);
        }
        System.out.println(test.passed + " passed, " + test.failed + " failed");
        System.exit(test.failed == 0 ? 0 : 1);
    }

    private void run() throws Exception {
        contentErrorBecomesRuntimeException();
        freshStoreAndConcurrentMenuCalls();
        setCurrentLevelStoresTheClampedLevelName();
        maxLevelCountsCompletedLevelsUpToTheFirstGap();
        maxLevelMigratesTheOldFormat();
        scoresAndResultComeFromTheStore();
        textCrossesTheBridgeIntact();
        surfaceEntryReportsContentErrorsAndStaysEnterable();
    }

    // No App profile under this root: the game cannot start, and says why.
    private void contentErrorBecomesRuntimeException() throws IOException {
        String data = newDataDir("broken");
        GameLib.setPaths(scratch.toString(), data);
        check("a fresh store answers cancel without any profile", "cancel", Menu.getLastResult());
        String message = null;
        try {
            Menu.getMaxLevel();
        } catch (RuntimeException error) {
            message = error.getMessage();
        }
        check("a missing App profile reaches Java as a RuntimeException", "App profile is null!", message);
        check("the surface entry cannot launch without an App profile", "App profile is null!", initSurface());
    }

    // The App profile names no background pictures, so every level stops with a content error;
    // the game launched beside the menu threads, and each later surface enters again and reports
    // the same error.
    private void surfaceEntryReportsContentErrorsAndStaysEnterable() throws IOException {
        GameLib.setPaths(resourceRoot, newDataDir("game"));
        check("a later surface enters again and reports the error", MISSING_BACKGROUND, initSurface());
        check("and again for the surface after it", MISSING_BACKGROUND, initSurface());
        String failure = null;
        try {
            GameLib.nativeBack();
            GameLib.nativePause();
            GameLib.nativeResume();
            GameLib.nativeTilt(0.1f, 0.2f, 0.9f);
            GameLib.nativeTouches(GameLib.TOUCH_BEGAN, new int[] {0}, new float[] {10}, new float[] {20});
            GameLib.nativeTouches(GameLib.TOUCH_ENDED, new int[] {0}, new float[] {10}, new float[] {20});
        } catch (RuntimeException error) {
            failure = error.getMessage();
        }
        check("the input and lifecycle entries work without a level", null, failure);
        check("the menu still answers after the game's errors", 0, Menu.getMaxLevel());
    }

    // What entering a level of the fixture stops with: the map's path, then the assertion's text.
    private static String missingBackground(String level) {
        return "levels/" + level + ".tmx: ERROR! Background 'backgrounds/" + level + ".jpg' not found.";
    }

    // The message of the RuntimeException the surface entry raised, null for none.
    private static String initSurface() {
        try {
            new GameRenderer().nativeInit(480, 320);
        } catch (RuntimeException error) {
            return error.getMessage();
        }
        return null;
    }

    // The singleton is made by whichever thread comes first, a menu thread or the renderer thread
    // launching the game; all must see one consistent game.
    private void freshStoreAndConcurrentMenuCalls() throws Exception {
        String data = newDataDir("fresh");
        GameLib.setPaths(resourceRoot, data);
        CountDownLatch start = new CountDownLatch(1);
        AtomicInteger mismatches = new AtomicInteger();
        AtomicInteger errors = new AtomicInteger();
        List<Thread> threads = new ArrayList<>();
        String[] launch = new String[1];
        Thread renderer = new Thread(() -> {
            try {
                start.await();
                launch[0] = initSurface();
            } catch (InterruptedException error) {
                errors.incrementAndGet();
            }
        });
        threads.add(renderer);
        renderer.start();
        for (int t = 0; t < 2; t++) {
            final int player = t;
            Thread thread = new Thread(() -> {
                try {
                    start.await();
                    for (int i = 0; i < THREAD_ROUNDS; i++) {
                        if (Menu.getMaxLevel() != 0) mismatches.incrementAndGet();
                        Menu.setCurrentLevel(1 + (i + player) % LEVELS.length);
                        if (Menu.getMaxScore() != -1) mismatches.incrementAndGet();
                        if (Menu.getUserInfo(2) != -1) mismatches.incrementAndGet();
                        if (!"cancel".equals(Menu.getLastResult())) mismatches.incrementAndGet();
                        Menu.setPlayerSelected(player);
                    }
                } catch (InterruptedException | RuntimeException error) {
                    errors.incrementAndGet();
                }
            });
            threads.add(thread);
            thread.start();
        }
        start.countDown();
        for (Thread thread : threads) thread.join();
        check("the launch beside the menu threads reports the content error of a level they chose", true,
              launch[0] != null && launch[0].endsWith(".jpg' not found.") && List.of(LEVELS).stream().anyMatch(
                  level -> launch[0].startsWith("levels/" + level + ".tmx: ERROR! Background 'backgrounds/")));
        check("two menu threads raise no error", 0, errors.get());
        check("two menu threads always see the fresh store", 0, mismatches.get());
        check("a fresh store has no completed level", 0, Menu.getMaxLevel());
        check("a fresh store has no max score", -1, Menu.getMaxScore());
        check("a fresh store has no last score", -1, Menu.getLastScore());
        String current = StoreProbe.getString(data, "currentLevel");
        check("the current level is one the threads chose", true, current != null && List.of(LEVELS).contains(current));
    }

    private void setCurrentLevelStoresTheClampedLevelName() throws IOException {
        String data = newDataDir("current");
        GameLib.setPaths(resourceRoot, data);
        Menu.setCurrentLevel(3);
        check("setCurrentLevel(3) stores level 3's name", "cycle03", StoreProbe.getString(data, "currentLevel"));
        Menu.setCurrentLevel(40);
        check("a level past the catalogue stores the last level", "ski05", StoreProbe.getString(data, "currentLevel"));
        Menu.setCurrentLevel(0);
        check("level 0 stores level 1", "run01", StoreProbe.getString(data, "currentLevel"));
    }

    private void maxLevelCountsCompletedLevelsUpToTheFirstGap() throws IOException {
        String data = newDataDir("gaps");
        StoreProbe.completeLevels(resourceRoot, data, new int[] {1, 2, 4});
        GameLib.setPaths(resourceRoot, data);
        check("completed levels 1, 2 and 4 give 2", 2, Menu.getMaxLevel());

        String all = newDataDir("all");
        StoreProbe.completeLevels(resourceRoot, all, new int[] {1, 2, 3, 4, 5});
        GameLib.setPaths(resourceRoot, all);
        check("every level completed gives the last one", 5, Menu.getMaxLevel());
    }

    private void maxLevelMigratesTheOldFormat() throws IOException {
        String data = newDataDir("migrate");
        StoreProbe.putString(data, "maxLevel", "level03");
        GameLib.setPaths(resourceRoot, data);
        check("the old maxLevel 'level03' reaches cycle03", 3, Menu.getMaxLevel());
        check("the old maxLevel is cleared", "", StoreProbe.getString(data, "maxLevel"));
        for (int i = 0; i < LEVELS.length; i++) {
            String expected = i < 3 ? "complete" : null;
            check("after the migration " + LEVELS[i], expected, StoreProbe.getString(data, LEVELS[i]));
        }
        check("the migrated levels count as completed", 3, Menu.getMaxLevel());
    }

    private void scoresAndResultComeFromTheStore() throws IOException {
        String data = newDataDir("scores");
        StoreProbe.putInt(data, "maxScore", 300);
        StoreProbe.putInt(data, "lastScore", 120);
        StoreProbe.putInt(data, "treeCount", 7);
        StoreProbe.putString(data, "lastResult", "fail");
        GameLib.setPaths(resourceRoot, data);
        check("getMaxScore", 300, Menu.getMaxScore());
        check("getLastScore", 120, Menu.getLastScore());
        check("getUserInfo(0)", 300, Menu.getUserInfo(0));
        check("getUserInfo(2)", 7, Menu.getUserInfo(2));
        check("getUserInfo of an unknown index", -1, Menu.getUserInfo(9));
        check("getLastResult", "fail", Menu.getLastResult());
    }

    // The JVM's own "modified UTF-8" differs from UTF-8 outside the Basic Multilingual Plane.
    private void textCrossesTheBridgeIntact() throws IOException {
        String text = "\u00e9chec \u2713 \ud834\udd1e";
        String data = newDataDir("unicode");
        StoreProbe.putString(data, "lastResult", text);
        GameLib.setPaths(resourceRoot, data);
        check("non-ASCII text and a character beyond U+FFFF survive", text, Menu.getLastResult());

        String lone = newDataDir("surrogate");
        StoreProbe.putString(lone, "lastResult", "a\ud800b");
        GameLib.setPaths(resourceRoot, lone);
        check("an unpaired surrogate becomes U+FFFD", "a\ufffdb", Menu.getLastResult());
    }

    private String newDataDir(String name) throws IOException {
        return Files.createDirectory(scratch.resolve(name)).toString();
    }

    private void check(String what, Object expected, Object actual) {
        if (Objects.equals(expected, actual)) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what + ": expected " + expected + ", got " + actual);
        }
    }

    private static void removeAll(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path path : paths.sorted(Comparator.reverseOrder()).toList()) Files.delete(path);
        }
    }
}
