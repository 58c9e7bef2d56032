#pragma once

#include <cstdint>

// Class path of the host activity whose static methods the bridge calls; fixed when the host is built
// (QUILLORA_HOST_ACTIVITY), overridable for tests and the desktop.
extern const char* AppActivityClassName;
void setAppActivityClassName(const char* path);

// The bridge to the host activity: each operation looks up one static method, calls it, releases the
// class reference and writes its log line whether or not the call was made.
class AdmobHelper {
  public:
    AdmobHelper() = delete;

    static bool isAdShowing;

    static void hideAd();
    static void showAd();
    static void showAdFullScreen();
    static void Prealod_fullad();
    static void shareApp();
    static void rateUs();
    static void moreGames();
    static void game_desc();
    static void playphone_showLederBoard();
    static void playphone_submitscore();
    static void exitDialog();
    static void SHOW_CHARTBOOST_FULLSCREEN();
    static void SHOW_SHARTBOOST_MOREAPP();
    static void SHOW_SHARTBOOST_VIDEO_ADD();
    static void SHOW_SHARTBOOST_REWARDED_VIDEO();
    static void SHOW_ADCOLONY_REWARDED_VIDEO();
    static void APPNEXT_VIDEO_AD();
    static void AppLovin_FullAd();
    static void LeaderBoard();
    static void showVideo();
    static void viewBoard();
    static void shareTwitter();
    static void ShareFb();
    static bool isSignedIn();
    static void signIn();
    static void signOut();
    static void submitScore(long score);
    static void unlockAchievement(const char* id);
    static void incrementAchievement(const char* id, int steps);
    static void showAchievements();
    static void showLeaderboards();
    static void showLeaderboard(const char* id);
};
