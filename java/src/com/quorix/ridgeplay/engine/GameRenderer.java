package com.quorix.ridgeplay.engine;

/**
 * The host's renderer. Its surface callback calls nativeInit on the renderer thread every time the
 * drawing surface is created: the first time the game starts and enters the current level; later
 * the game rebuilds its graphics for the new surface and enters again, keeping a level that is
 * still loaded. A content error reaches the caller as a RuntimeException carrying its message; the
 * call can be made again.
 */
public class GameRenderer {
    /** width and height of the new surface in pixels. */
    public native void nativeInit(int width, int height);
}
