package com.quorix.ridgeplay.engine;

/**
 * Set-up of libridgeplay.so for hosts that keep the game's files on disk, and the calls a host
 * drives the game with once GameRenderer.nativeInit has started it. Those run on the renderer
 * thread; an error in the game reaches the caller as a RuntimeException carrying its message.
 */
public final class GameLib {
    private GameLib() {}

    /**
     * Where the game's files are: resourceRoot is the directory that holds "art", dataDir the
     * directory of the saved progress. A null argument leaves that place as it is. Call it before the
     * game first reads anything: the game's data is read once, and a game screen that is running
     * goes on reading from where it started.
     */
    public static native void setPaths(String resourceRoot, String dataDir);

    /** Touch phases of nativeTouches. */
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    /**
     * One frame of dt seconds: the game updates and draws into the current surface. True when the
     * game asks for its screen to be closed (the player left it).
     */
    public static native boolean nativeFrame(float dt);

    /**
     * Touches that changed together in one phase: ids[i] is at (xs[i], ys[i]) in surface pixels,
     * origin at the top left.
     */
    public static native void nativeTouches(int phase, int[] ids, float[] xs, float[] ys);

    /** The device's tilt in g along its axes. */
    public static native void nativeTilt(float x, float y, float z);

    /** The back key. */
    public static native void nativeBack();

    /** The game screen was hidden: the game stops its frames and pauses its music. */
    public static native void nativePause();

    /** The game screen is shown again. */
    public static native void nativeResume();
}
