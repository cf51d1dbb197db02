package com.quorix.ridgeplay;

/**
 * The JVM test's view of a settings store, through a second copy of the game in its own library.
 * Each call opens the store of dataDir, does its work, flushes and closes it again.
 */
final class StoreProbe {
    private StoreProbe() {}

    /** Records the levels as completed, under the names the game's catalogue in resourceRoot gives them. */
    static native void completeLevels(String resourceRoot, String dataDir, int[] levels);

    static native void putString(String dataDir, String key, String value);

    static native void putInt(String dataDir, String key, int value);

    /** The stored text under key, or null when nothing is stored. */
    static native String getString(String dataDir, String key);
}
