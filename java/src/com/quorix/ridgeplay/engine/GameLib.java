package com.quorix.ridgeplay.engine;

/** Set-up of libridgeplay.so for hosts that keep the game's files on disk. */
public final class GameLib {
    private GameLib() {}

    /**
     * Where the game's files are: resourceRoot is the directory that holds "art", dataDir the
     * directory of the saved progress. A null argument leaves that place as it is. Call it before the
     * game first reads anything: the game's data is read once, and a game screen that is running
     * goes on reading from where it started.
     */
    public static native void setPaths(String resourceRoot, String dataDir);
}
