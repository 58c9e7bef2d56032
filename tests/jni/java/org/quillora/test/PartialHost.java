package org.quillora.test;

// An older host that lacks most methods, among them showAd and extiDialog.
public final class PartialHost {
    public static void hideAd() { FullHost.record("partial hideAd"); }
    public static void rateUs() { FullHost.record("partial rateUs"); }
    // Same name as the bridge's method, wrong signature: the lookup must fail.
    public static void Submit_Score(int score) { FullHost.record("partial Submit_Score " + score); }
}
