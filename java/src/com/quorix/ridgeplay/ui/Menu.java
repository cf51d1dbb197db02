package com.quorix.ridgeplay.ui;

/**
 * The game's progress as the host's menu sees it, and the menu's choices for the next game. The
 * host loads libridgeplay.so before the first call. The methods may be called from any thread, also
 * while the game is being played. A content error in the game's data reaches the caller as a
 * RuntimeException carrying its message; the call can be made again once the data is fixed.
 */
public final class Menu {
    private Menu() {}

    /** The last level of the unbroken run of completed levels from level 1; 0 for none. */
    public static native int getMaxLevel();

    /** "success" or "fail" for the last level played to its end, "cancel" otherwise. */
    public static native String getLastResult();

    /** The highest score stored, -1 before any. */
    public static native int getMaxScore();

    /** The score of the last completed level, -1 before any. */
    public static native int getLastScore();

    /** The stored number under index 0 (max score), 1 (last score) or 2 (tree count); -1 when none. */
    public static native int getUserInfo(int index);

    /** The level the next game starts with, from 1; numbers outside the catalogue are clamped into it. */
    public static native void setCurrentLevel(int level);

    /** The player the next game is played with, as an index into the game's list of players. */
    public static native void setPlayerSelected(int player);
}
