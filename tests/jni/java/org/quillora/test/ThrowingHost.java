package org.quillora.test;

// A faulty host whose share method throws.
public final class ThrowingHost {
    public static void shareApp() { throw new IllegalStateException("share sheet unavailable"); }
    public static void rateUs() { FullHost.record("throwing rateUs"); }
}
