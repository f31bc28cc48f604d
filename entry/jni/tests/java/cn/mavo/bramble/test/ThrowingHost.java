package cn.mavo.bramble.test;

/** A host whose methods throw: the bridges must clear the exception and go on. */
public class ThrowingHost {
    public static int calls;

    public static void exitGame() {
        calls++;
        throw new IllegalStateException("exit refused");
    }

    public static void goToAppMarket() {
        calls++;
        throw new IllegalStateException("no market");
    }
}
