package qe.host;

/**
 * The engine's native methods for the Java side of the phone host. The host loads the game's
 * library (whose JNI_OnLoad takes the VM) and then calls these on its drawing thread, the
 * engine's main thread: the first nativeSurfaceReady makes that thread the main thread, and
 * every call from another thread is refused by the library with a log line.
 */
public final class EngineNative {
    private EngineNative() {}

    /**
     * The drawing surface exists, width x height pixels. The first call launches the game;
     * a later one means the surface was lost and made again: pictures are read again,
     * "event_come_to_foreground" is posted, and every page, store and setting stays.
     */
    public static native void nativeSurfaceReady(int width, int height);

    /** One frame: seconds since the last one (input, actions, ticks, then drawing). */
    public static native void nativeFrame(float seconds);

    /** A pointer went down at (x, y), surface pixels with y down from the top. */
    public static native void nativeTouchDown(int id, float x, float y);

    /** The pointers that moved, each id with its point. */
    public static native void nativeTouchMove(int[] ids, float[] xs, float[] ys);

    /** A pointer went up. */
    public static native void nativeTouchUp(int id, float x, float y);

    /** The system took the pointers over (a gesture of its own, a dialog). */
    public static native void nativeTouchCancel(int[] ids, float[] xs, float[] ys);

    /** The back key and the menu key. */
    public static native void nativeKeyBack();

    public static native void nativeKeyMenu();

    /** The app goes to the background: no frames and no ticks until nativeResume. */
    public static native void nativePause();

    public static native void nativeResume();

    /** The surface's size in pixels (0 before the first nativeSurfaceReady). */
    public static native int nativeSurfaceWidth();

    public static native int nativeSurfaceHeight();

    /**
     * Copies the last frame drawn into argb (width x height, rows from the top, 0xAARRGGBB);
     * false when the array has another size.
     */
    public static native boolean nativeReadPixels(int[] argb);

    /** The running page as the JSON node dump, in UTF-8; null when refused. */
    public static native byte[] nativeDumpPage();
}
