/*
 * Runs the static ad, sharing and score operations of AdmobHelper through real JNI against Java
 * host classes in a test JVM, and checks what reaches Java, what gets logged and what state is
 * left behind. The fixture builds a stage on a JNI host, picks the host class by name and catches
 * log lines; a table of operations with their expected host record and log line drives the broad
 * tests. The class name, the ad flag and the record of host calls outlive a single test, so the
 * fixture resets them. Reading the host record also empties it, so each check sees just the calls
 * since the last read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/jni/jni_host_calls.h"
#include "engine/stage/stage.h"
#include "game/bridge/admob_helper.h"
#include "tests/jni/test_jvm.h"

namespace {

constexpr const char* kFullHost = "org/quillora/test/FullHost";
// Has hideAd but neither showAd nor Submit_Score, so some calls succeed and others fail on the
// same class.
constexpr const char* kPartialHost = "org/quillora/test/PartialHost";
// Its shareApp throws while its rateUs returns normally, which lets one test check a call made
// after an exception.
constexpr const char* kThrowingHost = "org/quillora/test/ThrowingHost";
// No class has this name, so the lookup fails before any method is looked for.
constexpr const char* kAbsentHost = "org/quillora/test/NoSuchHost";

constexpr const char* kAppOnlyHost = "org/quillora/app/AppOnlyHost";

// A class loader over the app-only hosts, like the app's own loader on Android. Null when the VM
// refuses; no exception is left pending.
jobject appClassLoader(JNIEnv* env) {
    jobject loader = nullptr;
    jclass fileClass = env->FindClass("java/io/File");
    jclass uriClass = env->FindClass("java/net/URI");
    jclass urlClass = env->FindClass("java/net/URL");
    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    jstring path = env->NewStringUTF(QUILLORA_JNI_APP_CLASSPATH);
    jobject file =
        env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"), path);
    jobject uri = env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    // JNI forbids most calls while an exception is pending, so a failed toURI skips this step
    // instead of calling on with it.
    jobject url = env->ExceptionCheck()
                      ? nullptr
                      : env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    if (!env->ExceptionCheck() && url) {
        // The third argument is the initial value of every slot, so the one-element array needs no
        // separate store.
        jobjectArray urls = env->NewObjectArray(1, urlClass, url);
        jmethodID newInstance =
            env->GetStaticMethodID(loaderClass, "newInstance", "([Ljava/net/URL;)Ljava/net/URLClassLoader;");
        loader = env->CallStaticObjectMethod(loaderClass, newInstance, urls);
        env->DeleteLocalRef(urls);
    }
    // Covers a throw in any step above; the loader is then still null, which is what the caller
    // tests for.
    env->ExceptionClear();
    // A step that failed or was skipped leaves a null here. References left behind would count
    // toward the frame capacity that -Xcheck:jni watches; the loader alone stays, for the caller
    // to delete.
    for (jobject ref : {static_cast<jobject>(path), file, uri, url, static_cast<jobject>(fileClass),
                        static_cast<jobject>(uriClass), static_cast<jobject>(urlClass)})
        if (ref) env->DeleteLocalRef(ref);
    env->DeleteLocalRef(loaderClass);
    return loader;
}

// The bridge on a stage whose host calls go through real JNI to the test JVM.
class BridgeOverJni : public ::testing::Test {
  protected:
    // The stage is given a pointer to host_, so host_ must be declared before stage_: it is then
    // built first and destroyed last.
    BridgeOverJni() : host_(test::testVm()), stage_(services(&host_)) {
        // Sorts by level: Debug lines go to lines_, everything else to warnings_. A test can thus
        // demand an exact operation line and, separately, that nothing went wrong.
        sink_ = eng::addLogSink([this](eng::LogLevel level, const std::string& line) {
            (level == eng::LogLevel::Debug ? lines_ : warnings_).push_back(line);
        });
        setAppActivityClassName(kFullHost);
        // Static state that an earlier test may have changed; hideAd and showAd both write it.
        AdmobHelper::isAdShowing = true;
        // Throws away calls recorded before this test, which would otherwise show up in its first
        // comparison.
        test::takeHostCalls();
        // The JVM's output only grows, so its length now marks where this test's own part begins.
        outputBefore_ = test::jvmOutput().size();
    }
    ~BridgeOverJni() override {
        // The sink captures this fixture, so it has to go before lines_ and warnings_ are
        // destroyed.
        eng::removeLogSink(sink_);
        setAppActivityClassName(QUILLORA_HOST_ACTIVITY_DEFAULT);
    }

    static eng::Services services(eng::HostCalls* host) {
        eng::Services s;
        s.host = host;
        return s;
    }
    // What -Xcheck:jni reported during this test: local references beyond the frame's capacity and
    // calls made with an exception pending or unchecked.
    std::string jniComplaints() const { return test::jvmOutput().substr(outputBefore_); }
    bool exceptionPending() { return test::testEnv()->ExceptionCheck() == JNI_TRUE; }
    void clearLog() {
        lines_.clear();
        warnings_.clear();
    }

    eng::JniHostCalls host_;
    eng::Stage stage_;
    int sink_ = 0;
    std::size_t outputBefore_ = 0;
    std::vector<std::string> lines_;
    std::vector<std::string> warnings_;
};

// One row of the table: the bridge call, with arguments already bound where it takes any, and the
// two traces it should leave.
struct Operation {
    const char* name;
    std::function<void()> call;
    const char* hostCall;  // as the Java host records it
    const char* logLine;   // empty: none
};

// Built once, on first use, and shared by the tests. Both strings are compared whole, so a changed
// spelling on either side fails; a recorded argument is part of the text, as in submitScore(123)
// giving "Submit_Score 123".
const std::vector<Operation>& allOperations() {
    static const std::vector<Operation> ops = {
        {"hideAd", AdmobHelper::hideAd, "hideAd", ""},
        {"showAd", AdmobHelper::showAd, "showAd", ""},
        {"showAdFullScreen", AdmobHelper::showAdFullScreen, "showFullAd", "Android full screen called"},
        {"Prealod_fullad", AdmobHelper::Prealod_fullad, "Prealod_fullad", ""},
        {"shareApp", AdmobHelper::shareApp, "shareApp", ""},
        {"rateUs", AdmobHelper::rateUs, "rateUs", ""},
        {"moreGames", AdmobHelper::moreGames, "moreGames", ""},
        {"game_desc", AdmobHelper::game_desc, "game_desc", ""},
        {"playphone_showLederBoard", AdmobHelper::playphone_showLederBoard, "playphone_showLederBoard", ""},
        {"playphone_submitscore", AdmobHelper::playphone_submitscore, "playphone_submitscore", ""},
        {"exitDialog", AdmobHelper::exitDialog, "extiDialog", ""},
        {"SHOW_CHARTBOOST_FULLSCREEN", AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN, "showChartboost_FULLAD",
         "CHARTBOOST FULLAD CALLED"},
        {"SHOW_SHARTBOOST_MOREAPP", AdmobHelper::SHOW_SHARTBOOST_MOREAPP, "showChartboost_MOREAPP",
         "CHARTBOOST MOREAPP CALLED"},
        {"SHOW_SHARTBOOST_VIDEO_ADD", AdmobHelper::SHOW_SHARTBOOST_VIDEO_ADD, "showChartboost_MOREAPP",
         "CHARTBOOST VIDEO_ADD CALLED"},
        {"SHOW_SHARTBOOST_REWARDED_VIDEO", AdmobHelper::SHOW_SHARTBOOST_REWARDED_VIDEO,
         "showChartboost_VIDEOADD", "CHARTBOOST REWARDED_VIDEO CALLED"},
        {"SHOW_ADCOLONY_REWARDED_VIDEO", AdmobHelper::SHOW_ADCOLONY_REWARDED_VIDEO, "Adcolony_V4V_Video",
         "ADCOLONY REWARDED_VIDEO CALLED"},
        {"APPNEXT_VIDEO_AD", AdmobHelper::APPNEXT_VIDEO_AD, "APPNEXT_VIDEO_AD", "APPNEXT_VIDEO_AD CALLED"},
        {"AppLovin_FullAd", AdmobHelper::AppLovin_FullAd, "AppLovin_FullAd", "AppLovin_FullAd CALLED"},
        {"LeaderBoard", AdmobHelper::LeaderBoard, "viewBoard", "LeaderBoard CALLED"},
        {"showVideo", AdmobHelper::showVideo, "displayVideoAds", "showVideo"},
        {"viewBoard", AdmobHelper::viewBoard, "showLeaderBoard", "showLeaderBoard"},
        {"shareTwitter", AdmobHelper::shareTwitter, "shareTwitter", "shareTwitter"},
        {"ShareFb", AdmobHelper::ShareFb, "shareFb", "ShareFb"},
        {"isSignedIn", [] { AdmobHelper::isSignedIn(); }, "isSignedIn", "isSignedIn"},
        {"signIn", AdmobHelper::signIn, "gameServicesSignIn", "signIn leaderboard"},
        {"signOut", AdmobHelper::signOut, "gameServicesSignOut", "gameServicesSignOut leaderboard"},
        {"submitScore", [] { AdmobHelper::submitScore(123); }, "Submit_Score 123",
         "Submit_Score leaderboard"},
        {"unlockAchievement", [] { AdmobHelper::unlockAchievement("first_spa"); }, "unlockAchievement",
         "unlockAchievement leaderboard"},
        {"incrementAchievement", [] { AdmobHelper::incrementAchievement("spa_steps", 3); },
         "incrementAchievement", "incrementAchievement leaderboard"},
        {"showAchievements", AdmobHelper::showAchievements, "showAchievements",
         "showAchievements leaderboard"},
        {"showLeaderboards", AdmobHelper::showLeaderboards, "showLeaderBoard", "showLeaderBoard leaderboard"},
        {"showLeaderboard", [] { AdmobHelper::showLeaderboard("weekly"); }, "showLeaderboard",
         "showLeaderboard leaderboard"},
    };
    return ops;
}

TEST_F(BridgeOverJni, EveryOperationReachesItsHostMethodAndWritesItsLine) {
    for (const Operation& op : allOperations()) {
        SCOPED_TRACE(op.name);
        clearLog();
        op.call();
        // Records are joined by newlines, so equality also proves that the operation made one host
        // call and no second one.
        EXPECT_EQ(test::takeHostCalls(), op.hostCall);
        EXPECT_FALSE(exceptionPending());
        EXPECT_TRUE(warnings_.empty());
        // An empty logLine expects no Debug lines at all, not one empty line.
        EXPECT_EQ(lines_, *op.logLine ? std::vector<std::string>{op.logLine} : std::vector<std::string>{});
    }
    EXPECT_EQ(jniComplaints(), "");
}

TEST_F(BridgeOverJni, MissingHostMethodsAndClassesAreSkippedWithoutLeaks) {
    for (const char* path : {kPartialHost, kAbsentHost}) {
        SCOPED_TRACE(path);
        setAppActivityClassName(path);
        for (const Operation& op : allOperations()) {
            clearLog();
            op.call();
            // Stops at once, because the next operation would otherwise enter JNI with the
            // exception still pending and blur which one left it.
            ASSERT_FALSE(exceptionPending()) << op.name;
            // The operation's own line is expected even though its host method or class may be
            // missing: it reports the request, not its success.
            if (*op.logLine) {
                EXPECT_EQ(lines_, std::vector<std::string>{op.logLine}) << op.name;
            }
        }
        // Empties the record so that the count after the long session covers that session alone.
        test::takeHostCalls();
    }

    // A long session against the older host: every lookup, found or not, cleans up after itself.
    setAppActivityClassName(kPartialHost);
    const std::vector<std::function<void()>> session = {AdmobHelper::exitDialog, AdmobHelper::rateUs,
                                                        AdmobHelper::showVideo,
                                                        [] { AdmobHelper::submitScore(7); }};
    clearLog();
    // Four operations take turns, so 100000 calls run each one 25000 times. A single reference
    // leaked per call would pile up far beyond a frame's capacity and appear in the JVM's output.
    for (int i = 0; i < 100000; ++i) {
        session[i % session.size()]();
        if (exceptionPending()) FAIL() << "exception left pending at call " << i;
    }
    EXPECT_EQ(std::count(lines_.begin(), lines_.end(), "showVideo"), 25000);
    EXPECT_EQ(std::count(lines_.begin(), lines_.end(), "Submit_Score leaderboard"), 25000);
    const std::string calls = test::takeHostCalls();
    // Newlines separate the records and none follows the last, hence the plus one. 25000 records
    // out of 100000 calls means one call in four found its method.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n') + 1, 25000);
    EXPECT_EQ(calls.find("Submit_Score"), std::string::npos);
    EXPECT_EQ(jniComplaints(), "");
}

TEST_F(BridgeOverJni, IsSignedInIsFalseEvenWhenTheHostAnswers) {
    EXPECT_FALSE(AdmobHelper::isSignedIn());
    // The record shows that the host was really asked, so the false above does not come from a
    // failed lookup.
    EXPECT_EQ(test::takeHostCalls(), "isSignedIn");
}

TEST_F(BridgeOverJni, AdShowingFollowsOnlySuccessfulCalls) {
    // Each row starts with the flag true. On the full host it goes false, then true; on the
    // partial host hideAd clears it and the missing showAd leaves it false; on the absent class
    // neither call touches it.
    struct Case {
        const char* hideOn;
        const char* showOn;
        bool showingAfterHide;
        bool showingAfterShow;
    } cases[] = {
        {kFullHost, kFullHost, false, true},
        {kPartialHost, kPartialHost, false, false},  // the older host has no showAd
        {kAbsentHost, kAbsentHost, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hideOn);
        AdmobHelper::isAdShowing = true;
        setAppActivityClassName(c.hideOn);
        AdmobHelper::hideAd();
        EXPECT_EQ(AdmobHelper::isAdShowing, c.showingAfterHide);
        setAppActivityClassName(c.showOn);
        AdmobHelper::showAd();
        EXPECT_EQ(AdmobHelper::isAdShowing, c.showingAfterShow);
    }
}

TEST_F(BridgeOverJni, AHostMethodThatThrowsIsLoggedAndCleared) {
    setAppActivityClassName(kThrowingHost);
    AdmobHelper::shareApp();
    EXPECT_FALSE(exceptionPending());
    // An assertion that ends the test, since the next lines index the first warning.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("shareApp"), std::string::npos);
    EXPECT_NE(warnings_[0].find("share sheet unavailable"), std::string::npos);

    // A second call on the same class shows that the exception does not block later ones. The
    // record holds this call alone, so the throwing shareApp left none.
    AdmobHelper::rateUs();
    EXPECT_EQ(test::takeHostCalls(), "throwing rateUs");
    EXPECT_EQ(jniComplaints(), "");
}

TEST_F(BridgeOverJni, ThreadsTheVmDidNotStartFindAnAppOnlyHostThroughTheCachedLoader) {
    setAppActivityClassName(kAppOnlyHost);
    // Each run starts a fresh native thread and joins it before returning, so the log vectors and
    // the host record are read only after the thread has finished writing.
    const auto onGameThread = [] {
        std::thread gameThread([] {
            AdmobHelper::rateUs();
            // 2 to the 40th does not fit in 32 bits; cut down to an int it would arrive as 0
            // instead of 1099511627776.
            AdmobHelper::submitScore(1LL << 40);
        });
        gameThread.join();
    };

    // Through FindClass a new thread sees only the VM's class path: both lookups fail and are logged.
    onGameThread();
    EXPECT_EQ(test::takeHostCalls(), "");
    EXPECT_EQ(warnings_.size(), 2u);
    EXPECT_FALSE(exceptionPending());

    JNIEnv* env = test::testEnv();
    jobject loader = appClassLoader(env);
    ASSERT_NE(loader, nullptr);
    host_.useClassLoader(env, loader);
    // Deleted before the game thread runs, so the host must hold a reference of its own. A local
    // reference would not do anyway, as it is valid only in the thread that created it.
    env->DeleteLocalRef(loader);
    // Drops the two warnings from the failed lookups, so the check for none below speaks of the
    // second run only.
    clearLog();
    onGameThread();
    EXPECT_EQ(test::takeHostCalls(), "app rateUs\napp Submit_Score 1099511627776");
    EXPECT_TRUE(warnings_.empty());
    host_.useClassLoader(env, nullptr);
    EXPECT_EQ(jniComplaints(), "");
}

}  // namespace
