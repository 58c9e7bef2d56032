package org.quillora.test;

import java.util.ArrayList;
import java.util.List;

// Every static method the bridge can call on the host activity, each recording its call by name, for
// the stand-in hosts to inherit: the bridge finds a host's static methods in its superclasses too.
// One list serves every host class; it is synchronized because SDL's thread calls the host while
// the test's thread takes the calls.
public abstract class RecordingHost {
    private static final List<String> calls = new ArrayList<>();

    public static synchronized void record(String call) { calls.add(call); }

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
