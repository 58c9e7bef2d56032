package org.quillora.test;

import java.util.ArrayList;
import java.util.List;

// Stands in for the game's host activity on SDL's activity where no Android exists. Its lifecycle
// methods make the native calls SDL's activity makes, as SDL makes them: SDL's thread starts on the
// first resume (the surface is ready then) and runs the game's entry; later pauses and resumes reach
// the native side; a key goes down and up; destroy asks the native side to quit and waits for SDL's
// thread to end. Its static methods are the host's, each recording its call.
public final class StandInActivity {
    public static final int KEYCODE_BACK = 4;

    // Provided by the test's stand-in for SDL's native glue.
    private static native void nativeRunMain(StandInActivity activity);
    private static native void nativePause();
    private static native void nativeResume();
    private static native void onNativeKeyDown(int keycode);
    private static native void onNativeKeyUp(int keycode);
    private static native void nativeQuit();

    private static final List<String> calls = new ArrayList<>();
    private final String filesDir;
    private Thread sdlThread;

    public StandInActivity(String filesDir) { this.filesDir = filesDir; }

    // The app's internal storage folder, as Context.getFilesDir() gives it.
    public String getFilesDir() { return filesDir; }

    public void onCreate() { record("onCreate"); }

    public void onResume() {
        record("onResume");
        if (sdlThread == null) {
            sdlThread = new Thread(() -> nativeRunMain(this), "SDLThread");
            sdlThread.start();
        } else {
            nativeResume();
        }
    }

    public void onPause() {
        record("onPause");
        if (sdlThread != null) nativePause();
    }

    public void pressBack() {
        onNativeKeyDown(KEYCODE_BACK);
        onNativeKeyUp(KEYCODE_BACK);
    }

    public void onDestroy() throws InterruptedException {
        record("onDestroy");
        if (sdlThread == null) return;
        nativeQuit();
        sdlThread.join();
    }

    public boolean isSdlThreadAlive() { return sdlThread != null && sdlThread.isAlive(); }

    static synchronized void record(String call) { calls.add(call); }

    // The calls since the last take, one per line.
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static void hideAd() { record("hideAd"); }
    public static void showAd() { record("showAd"); }
    public static void showFullAd() { record("showFullAd"); }
    public static void Prealod_fullad() { record("Prealod_fullad"); }
    public static void shareApp() { record("shareApp"); }
    public static void rateUs() { record("rateUs"); }
    public static void moreGames() { record("moreGames"); }
    public static void game_desc() { record("game_desc"); }
    public static void playphone_showLederBoard() { record("playphone_showLederBoard"); }
    public static void playphone_submitscore() { record("playphone_submitscore"); }
    public static void extiDialog() { record("extiDialog"); }
    public static void showChartboost_FULLAD() { record("showChartboost_FULLAD"); }
    public static void showChartboost_MOREAPP() { record("showChartboost_MOREAPP"); }
    public static void showChartboost_VIDEOADD() { record("showChartboost_VIDEOADD"); }
    public static void Adcolony_V4V_Video() { record("Adcolony_V4V_Video"); }
    public static void APPNEXT_VIDEO_AD() { record("APPNEXT_VIDEO_AD"); }
    public static void AppLovin_FullAd() { record("AppLovin_FullAd"); }
    public static void viewBoard() { record("viewBoard"); }
    public static void displayVideoAds() { record("displayVideoAds"); }
    public static void showLeaderBoard() { record("showLeaderBoard"); }
    public static void shareTwitter() { record("shareTwitter"); }
    public static void shareFb() { record("shareFb"); }
    public static void isSignedIn() { record("isSignedIn"); }
    public static void gameServicesSignIn() { record("gameServicesSignIn"); }
    public static void gameServicesSignOut() { record("gameServicesSignOut"); }
    public static void unlockAchievement() { record("unlockAchievement"); }
    public static void incrementAchievement() { record("incrementAchievement"); }
    public static void showAchievements() { record("showAchievements"); }
    public static void showLeaderboard() { record("showLeaderboard"); }
    public static void Submit_Score(long score) { record("Submit_Score " + score); }
}
