/*
 * Maps each bridge operation to the host method that carries it out. A HostOp value, cast to its
 * number, indexes kHostOperations, and the row found there supplies the lookup name, the signature
 * and the log text. Enum and table therefore form one unit: an entry added, removed or moved in
 * one needs the same change at the same position in the other.
 */
#pragma once

#include <array>
#include <cstddef>

// One row per bridge operation: the host activity's static method, its JNI signature and the debug
// line written after the call (null: none). The names are the host's contract, typos included.
struct HostOperation {
    // Matched exactly, case included: "showLeaderBoard" and "showLeaderboard" are two different
    // methods. The name can differ from the enumerator, as with showAdFullScreen and "showFullAd".
    const char* method;
    // "()V" takes nothing and returns nothing; "(J)V" takes one 64-bit integer.
    const char* signature;
    const char* logLine;
};

enum class HostOp : std::size_t {
    hideAd,
    showAd,
    showAdFullScreen,
    Prealod_fullad,
    shareApp,
    rateUs,
    moreGames,
    game_desc,
    playphone_showLederBoard,
    playphone_submitscore,
    exitDialog,
    SHOW_CHARTBOOST_FULLSCREEN,
    SHOW_SHARTBOOST_MOREAPP,
    SHOW_SHARTBOOST_VIDEO_ADD,
    SHOW_SHARTBOOST_REWARDED_VIDEO,
    SHOW_ADCOLONY_REWARDED_VIDEO,
    APPNEXT_VIDEO_AD,
    AppLovin_FullAd,
    LeaderBoard,
    showVideo,
    viewBoard,
    shareTwitter,
    ShareFb,
    isSignedIn,
    signIn,
    signOut,
    submitScore,
    unlockAchievement,
    incrementAchievement,
    showAchievements,
    showLeaderboards,
    showLeaderboard,
    // Must stay last: its value, 32, is the number of operations and sizes the table.
    count
};

// Too many rows fail to compile, but a missing row does not: the rows after the gap shift and the
// last one is left with null pointers. For example, submitScore has the value 26 and must find
// "Submit_Score" at index 26.
inline constexpr std::array<HostOperation, static_cast<std::size_t>(HostOp::count)> kHostOperations{{
    {"hideAd", "()V", nullptr},
    {"showAd", "()V", nullptr},
    {"showFullAd", "()V", "Android full screen called"},
    {"Prealod_fullad", "()V", nullptr},
    {"shareApp", "()V", nullptr},
    {"rateUs", "()V", nullptr},
    {"moreGames", "()V", nullptr},
    {"game_desc", "()V", nullptr},
    {"playphone_showLederBoard", "()V", nullptr},
    {"playphone_submitscore", "()V", nullptr},
    {"extiDialog", "()V", nullptr},
    {"showChartboost_FULLAD", "()V", "CHARTBOOST FULLAD CALLED"},
    {"showChartboost_MOREAPP", "()V", "CHARTBOOST MOREAPP CALLED"},
    {"showChartboost_MOREAPP", "()V", "CHARTBOOST VIDEO_ADD CALLED"},
    {"showChartboost_VIDEOADD", "()V", "CHARTBOOST REWARDED_VIDEO CALLED"},
    {"Adcolony_V4V_Video", "()V", "ADCOLONY REWARDED_VIDEO CALLED"},
    {"APPNEXT_VIDEO_AD", "()V", "APPNEXT_VIDEO_AD CALLED"},
    {"AppLovin_FullAd", "()V", "AppLovin_FullAd CALLED"},
    {"viewBoard", "()V", "LeaderBoard CALLED"},
    {"displayVideoAds", "()V", "showVideo"},
    {"showLeaderBoard", "()V", "showLeaderBoard"},
    {"shareTwitter", "()V", "shareTwitter"},
    {"shareFb", "()V", "ShareFb"},
    {"isSignedIn", "()V", "isSignedIn"},
    {"gameServicesSignIn", "()V", "signIn leaderboard"},
    {"gameServicesSignOut", "()V", "gameServicesSignOut leaderboard"},
    {"Submit_Score", "(J)V", "Submit_Score leaderboard"},
    {"unlockAchievement", "()V", "unlockAchievement leaderboard"},
    {"incrementAchievement", "()V", "incrementAchievement leaderboard"},
    {"showAchievements", "()V", "showAchievements leaderboard"},
    {"showLeaderBoard", "()V", "showLeaderBoard leaderboard"},
    {"showLeaderboard", "()V", "showLeaderboard leaderboard"},
}};
