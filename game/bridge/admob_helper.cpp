/*
 * Turns each static bridge method into one call of a static method on the host activity. The
 * methods pass a HostOp to callHost(), which takes the matching row of kHostOperations, looks the
 * method up under the current class path, calls it if found and logs. The class path is shared by
 * all operations and can be replaced at run time. Only hideAd() and showAd() use the result, to
 * keep isAdShowing in step with the calls that were made.
 */
#include "game/bridge/admob_helper.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/host_calls.h"
#include "engine/stage/stage.h"
#include "game/bridge/host_operations.h"

#ifndef QUILLORA_HOST_ACTIVITY
#error "QUILLORA_HOST_ACTIVITY (the host activity's class path) is set by the build"
#endif

namespace {

// A function-local static is built on first use, so it is ready when the initializer of
// AppActivityClassName below asks for its characters.
std::string& activityPath() {
    static std::string path = QUILLORA_HOST_ACTIVITY;
    return path;
}

// Look up, call and release, then log whether or not the call was made. True when the host was called.
bool callHost(HostOp op, std::optional<std::int64_t> argument = std::nullopt) {
    // The operation's value is the row index, so HostOp::count must not be passed: it lies one
    // past the last row.
    const HostOperation& row = kHostOperations[static_cast<std::size_t>(op)];
    eng::HostCalls& host = eng::Stage::get().host();
    eng::HostMethod method{AppActivityClassName, row.method, row.signature, nullptr, nullptr};
    const bool found = host.findStaticMethod(method);
    if (found) {
        // The argument must agree with the row's signature: only "(J)V" takes one, a 64-bit
        // integer; "()V" rows are called without.
        if (argument)
            host.callStaticVoid(method, *argument);
        else
            host.callStaticVoid(method);
        // Released only after a successful lookup, which is when there is a class reference to
        // give back.
        host.releaseClass(method);
    }
    // The text goes through "%s", so a percent sign in a log line would not be read as a format.
    if (row.logLine) eng::log("%s", row.logLine);
    return found;
}

}  // namespace

const char* AppActivityClassName = activityPath().c_str();

void setAppActivityClassName(const char* path) {
    // Assigning can move the string's buffer, so the public pointer must be fetched again
    // afterwards. A copy of the old pointer must not be used after this call. Null becomes an
    // empty path.
    activityPath() = path ? path : "";
    AppActivityClassName = activityPath().c_str();
}

bool AdmobHelper::isAdShowing = true;

void AdmobHelper::hideAd() {
    // The flag changes only if the host method was found and called; a failed lookup leaves the
    // previous value.
    if (callHost(HostOp::hideAd)) isAdShowing = false;
}
void AdmobHelper::showAd() {
    if (callHost(HostOp::showAd)) isAdShowing = true;
}
void AdmobHelper::showAdFullScreen() {
    callHost(HostOp::showAdFullScreen);
}
void AdmobHelper::Prealod_fullad() {
    callHost(HostOp::Prealod_fullad);
}
void AdmobHelper::shareApp() {
    callHost(HostOp::shareApp);
}
void AdmobHelper::rateUs() {
    callHost(HostOp::rateUs);
}
void AdmobHelper::moreGames() {
    callHost(HostOp::moreGames);
}
void AdmobHelper::game_desc() {
    callHost(HostOp::game_desc);
}
void AdmobHelper::playphone_showLederBoard() {
    callHost(HostOp::playphone_showLederBoard);
}
void AdmobHelper::playphone_submitscore() {
    callHost(HostOp::playphone_submitscore);
}
void AdmobHelper::exitDialog() {
    callHost(HostOp::exitDialog);
}
void AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN() {
    callHost(HostOp::SHOW_CHARTBOOST_FULLSCREEN);
}
void AdmobHelper::SHOW_SHARTBOOST_MOREAPP() {
    callHost(HostOp::SHOW_SHARTBOOST_MOREAPP);
}
void AdmobHelper::SHOW_SHARTBOOST_VIDEO_ADD() {
    callHost(HostOp::SHOW_SHARTBOOST_VIDEO_ADD);
}
void AdmobHelper::SHOW_SHARTBOOST_REWARDED_VIDEO() {
    callHost(HostOp::SHOW_SHARTBOOST_REWARDED_VIDEO);
}
void AdmobHelper::SHOW_ADCOLONY_REWARDED_VIDEO() {
    callHost(HostOp::SHOW_ADCOLONY_REWARDED_VIDEO);
}
void AdmobHelper::APPNEXT_VIDEO_AD() {
    callHost(HostOp::APPNEXT_VIDEO_AD);
}
void AdmobHelper::AppLovin_FullAd() {
    callHost(HostOp::AppLovin_FullAd);
}
void AdmobHelper::LeaderBoard() {
    callHost(HostOp::LeaderBoard);
}
void AdmobHelper::showVideo() {
    callHost(HostOp::showVideo);
}
void AdmobHelper::viewBoard() {
    callHost(HostOp::viewBoard);
}
void AdmobHelper::shareTwitter() {
    callHost(HostOp::shareTwitter);
}
void AdmobHelper::ShareFb() {
    callHost(HostOp::ShareFb);
}
// The host's answer is not read back; the game is never signed in.
bool AdmobHelper::isSignedIn() {
    callHost(HostOp::isSignedIn);
    return false;
}
void AdmobHelper::signIn() {
    callHost(HostOp::signIn);
}
void AdmobHelper::signOut() {
    callHost(HostOp::signOut);
}
void AdmobHelper::submitScore(long score) {
    // Widened because long has 32 bits on some platforms while the host's J parameter has 64.
    callHost(HostOp::submitScore, static_cast<std::int64_t>(score));
}
// The achievement ids and steps are not passed on to the host.
void AdmobHelper::unlockAchievement(const char*) {
    callHost(HostOp::unlockAchievement);
}
void AdmobHelper::incrementAchievement(const char*, int) {
    callHost(HostOp::incrementAchievement);
}
void AdmobHelper::showAchievements() {
    callHost(HostOp::showAchievements);
}
void AdmobHelper::showLeaderboards() {
    callHost(HostOp::showLeaderboards);
}
void AdmobHelper::showLeaderboard(const char*) {
    callHost(HostOp::showLeaderboard);
}
