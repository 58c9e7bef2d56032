package org.quillora.app;

import org.quillora.test.FullHost;

// A host activity that only the app's own class loader can see, as on Android, where a thread the game
// starts finds nothing but the system classes through FindClass.
public final class AppOnlyHost {
    public static void rateUs() { FullHost.record("app rateUs"); }
    public static void Submit_Score(long score) { FullHost.record("app Submit_Score " + score); }
}
