package com.quorix.ridgeplay.engine;

/**
 * Where libridgeplay.so sends its music and sound effects. The library calls these static methods
 * on the thread that runs the game (the renderer thread), and each hands the request to the
 * {@link Player} the host installed, which plays it with the platform's media APIs. Until a player
 * is installed nothing is heard. Files are full paths under the resource root given to
 * {@link GameLib#setPaths}. The library keeps the volumes itself and passes them within 0 to 1.
 */
public final class Audio {
    /** What a host implements to make the game heard. */
    public interface Player {
        /** Starts path as the background music, replacing any, once or looped. */
        void playMusic(String path, boolean loop);

        void stopMusic();

        void pauseMusic();

        void resumeMusic();

        void setMusicVolume(float volume);

        /** Decodes path now, so that its first play does not wait for it. */
        void preloadEffect(String path);

        /** Starts the effect and returns an id that stopEffect takes. */
        int playEffect(String path, boolean loop);

        void stopEffect(int effectId);

        void stopAllEffects();

        void setEffectsVolume(float volume);

        /** Stops everything and frees what the player holds; the game plays nothing after it. */
        void end();
    }

    private static volatile Player player;

    private Audio() {}

    /** Installs the host's player; null silences the game again. */
    public static void setPlayer(Player newPlayer) {
        player = newPlayer;
    }

    public static void playMusic(String path, boolean loop) {
        Player current = player;
        if (current != null) current.playMusic(path, loop);
    }

    public static void stopMusic() {
        Player current = player;
        if (current != null) current.stopMusic();
    }

    public static void pauseMusic() {
        Player current = player;
        if (current != null) current.pauseMusic();
    }

    public static void resumeMusic() {
        Player current = player;
        if (current != null) current.resumeMusic();
    }

    public static void setMusicVolume(float volume) {
        Player current = player;
        if (current != null) current.setMusicVolume(volume);
    }

    public static void preloadEffect(String path) {
        Player current = player;
        if (current != null) current.preloadEffect(path);
    }

    /** The player's id for the effect, 0 when no player is installed. */
    public static int playEffect(String path, boolean loop) {
        Player current = player;
        return current != null ? current.playEffect(path, loop) : 0;
    }

    public static void stopEffect(int effectId) {
        Player current = player;
        if (current != null) current.stopEffect(effectId);
    }

    public static void stopAllEffects() {
        Player current = player;
        if (current != null) current.stopAllEffects();
    }

    public static void setEffectsVolume(float volume) {
        Player current = player;
        if (current != null) current.setEffectsVolume(volume);
    }

    public static void end() {
        Player current = player;
        if (current != null) current.end();
    }
}
