package cn.mavo.bramble.test;

import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import javax.imageio.ImageIO;
import qe.host.EngineNative;

/**
 * Plays the game the way the phone's host does: the library loaded with System.load, the
 * surface reported, frames, taps in surface pixels, keys, pause and resume. It looks at the
 * page through the node dump and writes frames as PNG files. Each play returns what went
 * wrong, one line each; empty when all went well.
 */
public final class PhonePlay {
    /** A phone surface; the game's 640 x 1136 design fits it at 0.5625 pixels a point. */
    static final int WIDTH = 360;
    static final int HEIGHT = 640;
    static final float DESIGN_WIDTH = 640;
    static final float DESIGN_HEIGHT = 1136;
    static final float FRAME = 1f / 60;

    private final StringBuilder failures = new StringBuilder();

    private PhonePlay() {}

    /** From the first surface to a four-letter game and back to the menu; see the steps. */
    public static String play(String library, String gamePng, String menuPng) {
        PhonePlay p = new PhonePlay();
        try {
            p.playThrough(library, gamePng, menuPng);
        } catch (Throwable t) {
            p.fail("threw " + t);
        }
        return p.failures.toString();
    }

    /** Loads the library and launches the game on a surface of the phone's size. */
    public static void launch(String library) {
        System.load(library);
        EngineNative.nativeSurfaceReady(WIDTH, HEIGHT);
    }

    /** Runs `count` frames on a thread of its own (the engine must refuse them). */
    public static void framesFromAnotherThread(int count) throws InterruptedException {
        Thread other = new Thread(() -> {
            for (int i = 0; i < count; i++) EngineNative.nativeFrame(FRAME);
        }, "not-the-drawing-thread");
        other.start();
        other.join();
    }

    private void playThrough(String library, String gamePng, String menuPng) throws Exception {
        launch(library);
        check(EngineNative.nativeSurfaceWidth() == WIDTH && EngineNative.nativeSurfaceHeight() == HEIGHT,
              "the surface size is " + EngineNative.nativeSurfaceWidth() + " x " + EngineNative.nativeSurfaceHeight());

        // The splash page pushes the menu at once; a second lets its buttons settle.
        if (!framesUntil(() -> shown("gameClass", "SpellMenuPage") && !find("picture", "c/menu/menu_4l_en.png").isEmpty(), 300)) {
            fail("the menu never showed");
            return;
        }
        frames(60);

        // The app leaves and comes back with the music switch on.
        check(!find("picture", "c/menu/menu_btn_bgm_on.png").isEmpty(), "the music switch is not on at launch");
        pauseAndResume();
        check(shown("gameClass", "SpellMenuPage"), "the menu is gone after pause and resume");

        // The four-letter game, through the fade.
        tap(first("picture", "c/menu/menu_4l_en.png"));
        int fadeFrames = framesUntilCount(() -> tiles() == 4 && !shown("gameClass", "SpellMenuPage"), 120);
        check(fadeFrames > 0, "no game page with four tiles after the fade; tiles: " + tiles());
        check(fadeFrames >= 15, "the game page came without the fade, after " + fadeFrames + " frames");
        frames(30);

        // The surface is lost and comes back: the same game goes on.
        EngineNative.nativeSurfaceReady(WIDTH, HEIGHT);
        frames(2);
        check(shown("gameClass", "SpellGamePage") && tiles() == 4, "the game page did not survive a second surface");
        frames(40);  // the last tile lands
        writeFrame(gamePng);

        // Back to the menu with the back key: it pauses the game, and again leaves it.
        EngineNative.nativeKeyBack();
        frames(2);
        check(shown("gameClass", "SpellGamePage"), "the back key left a running game without its pause");
        EngineNative.nativeKeyBack();
        check(framesUntil(() -> shown("gameClass", "SpellMenuPage") && !shown("gameClass", "SpellGamePage"), 120),
              "the back key did not bring the menu back");
        frames(30);

        // The music switch off, and away and back again.
        tap(first("picture", "c/menu/menu_btn_bgm_on.png"));
        check(!find("picture", "c/menu/menu_btn_bgm_off.png").isEmpty(), "the music switch did not turn off");
        pauseAndResume();
        check(shown("gameClass", "SpellMenuPage"), "the menu is gone after pause and resume with the music off");
        // And on again, for the next run of the game in this data directory.
        tap(first("picture", "c/menu/menu_btn_bgm_off.png"));
        check(!find("picture", "c/menu/menu_btn_bgm_on.png").isEmpty(), "the music switch did not turn on again");

        // Frames from another thread are refused; the game goes on here.
        framesFromAnotherThread(3);
        frames(2);
        check(shown("gameClass", "SpellMenuPage"), "the menu is gone after the refused calls");
        writeFrame(menuPng);
    }

    private void pauseAndResume() {
        EngineNative.nativePause();
        frames(10);  // a paused engine runs none of these
        EngineNative.nativeResume();
        frames(5);
    }

    // ---- The page, through the dump ------------------------------------------------------

    @SuppressWarnings("unchecked")
    private static Map<String, Object> page() {
        byte[] dump = EngineNative.nativeDumpPage();
        if (dump == null) return null;
        return (Map<String, Object>) MiniJson.parse(new String(dump, StandardCharsets.UTF_8));
    }

    /** Shown nodes whose `key` is `value`. */
    private static List<Map<String, Object>> find(String key, String value) {
        List<Map<String, Object>> out = new ArrayList<>();
        Map<String, Object> root = page();
        if (root != null) collect(root, key, value, out);
        return out;
    }

    @SuppressWarnings("unchecked")
    private static void collect(Map<String, Object> node, String key, String value, List<Map<String, Object>> out) {
        if (Boolean.FALSE.equals(node.get("visible"))) return;
        if (value.equals(node.get(key))) out.add(node);
        Object children = node.get("children");
        if (children instanceof List)
            for (Object child : (List<Object>) children) collect((Map<String, Object>) child, key, value, out);
    }

    private static boolean shown(String key, String value) {
        return !find(key, value).isEmpty();
    }

    private static int tiles() {
        return find("gameClass", "SpellLetterButton").size();
    }

    private Map<String, Object> first(String key, String value) {
        List<Map<String, Object>> found = find(key, value);
        if (found.isEmpty()) throw new IllegalStateException("nothing on the page has " + key + " " + value);
        return found.get(0);
    }

    // ---- Input and frames -----------------------------------------------------------------

    /** A finger down and up on the middle of the part of `node` in view, in surface pixels. */
    @SuppressWarnings("unchecked")
    private static void tap(Map<String, Object> node) {
        Map<String, Object> b = (Map<String, Object>) node.get("bounds");
        double x0 = Math.max(0, (Double) b.get("x"));
        double y0 = Math.max(0, (Double) b.get("y"));
        double x1 = Math.min(DESIGN_WIDTH, (Double) b.get("x") + (Double) b.get("width"));
        double y1 = Math.min(DESIGN_HEIGHT, (Double) b.get("y") + (Double) b.get("height"));
        float worldX = (float) ((x0 + x1) / 2);
        float worldY = (float) ((y0 + y1) / 2);
        float scale = Math.min(WIDTH / DESIGN_WIDTH, HEIGHT / DESIGN_HEIGHT);
        float left = (WIDTH - DESIGN_WIDTH * scale) / 2;
        float top = (HEIGHT - DESIGN_HEIGHT * scale) / 2;
        float x = left + worldX * scale;
        float y = top + (DESIGN_HEIGHT - worldY) * scale;
        EngineNative.nativeTouchDown(7, x, y);
        frames(2);
        EngineNative.nativeTouchUp(7, x, y);
        frames(2);
    }

    private static void frames(int count) {
        for (int i = 0; i < count; i++) EngineNative.nativeFrame(FRAME);
    }

    private static boolean framesUntil(java.util.function.BooleanSupplier done, int limit) {
        return framesUntilCount(done, limit) > 0;
    }

    /** Frames until `done`; how many it took (at least 1), or 0 when `limit` ran out. */
    private static int framesUntilCount(java.util.function.BooleanSupplier done, int limit) {
        for (int i = 1; i <= limit; i++) {
            EngineNative.nativeFrame(FRAME);
            if (done.getAsBoolean()) return i;
        }
        return 0;
    }

    private void writeFrame(String path) throws Exception {
        int width = EngineNative.nativeSurfaceWidth();
        int height = EngineNative.nativeSurfaceHeight();
        int[] argb = new int[width * height];
        if (!EngineNative.nativeReadPixels(argb)) {
            fail("the last frame could not be read");
            return;
        }
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, width, height, argb, 0, width);
        if (!ImageIO.write(image, "png", new File(path))) fail("no PNG writer");
    }

    private void check(boolean ok, String what) {
        if (!ok) fail(what);
    }

    private void fail(String what) {
        failures.append(what).append('\n');
    }
}
