package cn.mavo.bramble.test;

/** A class with methods of the right names but other signatures: the bridges must not find them. */
public class WithoutHostMethods {
    public static int calls;

    public static void exitGame(int code) {
        calls++;
    }

    public void goToAppMarket() {
        calls++;
    }
}
