package cn.mavo.bramble;

/** Stands in for the host activity: counts the calls the native bridges make. */
public class Quillet {
    public static int exitCalls;
    public static int marketCalls;

    public static void exitGame() {
        exitCalls++;
    }

    public static void goToAppMarket() {
        marketCalls++;
    }
}
