// The game's start on a phone, played here: the phone entry and its frame loop built for this machine
// on SDL's dummy video and sound drivers, driven from a real JVM by a Java class that stands in for
// the host activity and makes the lifecycle calls in the order Android makes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/trace.h"
#include "engine/stage/application.h"
#include "engine/storage/key_value_store.h"
#include "game/bridge/admob_helper.h"
#include "tests/jni/phone/sdl_glue_stand_in.h"
#include "tests/jni/test_jvm.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kActivity = "org/quillora/test/StandInActivity";
constexpr auto kPatience = std::chrono::seconds(60);

// Game time that moves one frame interval per frame, as many frames as the test allows: the test
// decides how far the game gets before each lifecycle call. Once opened, frames run freely, each four
// intervals long, as on a phone that draws only 15 frames a second.
class PacedClock : public eng::LoopClock {
  public:
    double now() override {
        std::lock_guard lock(mutex_);
        return time_;
    }
    void sleepUntil(double seconds) override {
        std::unique_lock lock(mutex_);
        allowed_.wait(lock, [this] { return budget_ > 0 || open_; });
        if (!open_) --budget_;
        time_ += (seconds - time_) * (open_ ? 4 : 1);
    }
    void grant(int frames) {
        std::lock_guard lock(mutex_);
        budget_ += frames;
        allowed_.notify_all();
    }
    void revoke() {
        std::lock_guard lock(mutex_);
        budget_ = 0;
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        allowed_.notify_all();
    }
    int budget() {
        std::lock_guard lock(mutex_);
        return budget_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable allowed_;
    double time_ = 0;
    int budget_ = 0;
    bool open_ = false;
};

// What SDL's thread shows: every loop turn and every trace event, in order.
class Watch {
  public:
    Watch() {
        listener_ = eng::Trace::shared().addListener([this](const eng::TraceEvent& e) {
            std::lock_guard lock(mutex_);
            events_.push_back(e);
            changed_.notify_all();
        });
    }
    ~Watch() { eng::Trace::shared().removeListener(listener_); }

    void turn(const eng::LoopTurn& t) {
        std::lock_guard lock(mutex_);
        turns_.push_back(t);
        changed_.notify_all();
    }
    // Waits until the condition holds of the turns and events seen so far; false when it never does.
    bool waitUntil(const std::function<bool(const std::vector<eng::LoopTurn>&,
                                            const std::vector<eng::TraceEvent>&)>& ok) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return ok(turns_, events_); });
    }
    std::size_t turnCount() {
        std::lock_guard lock(mutex_);
        return turns_.size();
    }
    std::vector<eng::TraceEvent> events(const std::string& kind) {
        std::lock_guard lock(mutex_);
        std::vector<eng::TraceEvent> out;
        for (const auto& e : events_)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    std::vector<eng::TraceEvent> all() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<eng::LoopTurn> turnsFrom(std::size_t first) {
        std::lock_guard lock(mutex_);
        return {turns_.begin() + std::ptrdiff_t(std::min(first, turns_.size())), turns_.end()};
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<eng::LoopTurn> turns_;
    std::vector<eng::TraceEvent> events_;
    int listener_ = 0;
};

bool hasText(const std::vector<eng::TraceEvent>& events, const std::string& kind, const std::string& text) {
    return std::any_of(events.begin(), events.end(),
                       [&](const eng::TraceEvent& e) { return e.kind == kind && e.text == text; });
}

std::uint64_t lastFrame(const std::vector<eng::LoopTurn>& turns) {
    return turns.empty() ? 0 : turns.back().frame;
}

// The threads of this process whose names SDL gave them, its own and the Java thread it runs on.
std::vector<std::string> sdlThreads() {
    std::vector<std::string> names;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDL", 0) == 0) names.push_back(name);
    }
    return names;
}

// The activity object and its calls, made from this thread as Android's UI thread makes them.
class Activity {
  public:
    explicit Activity(const std::string& filesDir) {
        JNIEnv* env = test::testEnv();
        cls_ = static_cast<jclass>(env->NewGlobalRef(env->FindClass(kActivity)));
        jstring dir = env->NewStringUTF(filesDir.c_str());
        jobject local = env->NewObject(cls_, env->GetMethodID(cls_, "<init>", "(Ljava/lang/String;)V"), dir);
        object_ = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
        env->DeleteLocalRef(dir);
    }
    ~Activity() {
        JNIEnv* env = test::testEnv();
        env->DeleteGlobalRef(object_);
        env->DeleteGlobalRef(cls_);
    }
    void call(const char* method) {
        JNIEnv* env = test::testEnv();
        env->CallVoidMethod(object_, env->GetMethodID(cls_, method, "()V"));
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            ADD_FAILURE() << method << " threw";
        }
    }
    bool sdlThreadAlive() {
        JNIEnv* env = test::testEnv();
        const bool alive = env->CallBooleanMethod(object_, env->GetMethodID(cls_, "isSdlThreadAlive", "()Z"));
        if (env->ExceptionCheck()) env->ExceptionClear();
        return alive;
    }
    // The host calls and lifecycle calls recorded since the last take, one per line.
    std::string takeCalls() {
        JNIEnv* env = test::testEnv();
        auto calls = static_cast<jstring>(env->CallStaticObjectMethod(
            cls_, env->GetStaticMethodID(cls_, "takeCalls", "()Ljava/lang/String;")));
        if (env->ExceptionCheck() || !calls) {
            env->ExceptionClear();
            ADD_FAILURE() << "takeCalls threw";
            return {};
        }
        const char* chars = env->GetStringUTFChars(calls, nullptr);
        std::string text = chars;
        env->ReleaseStringUTFChars(calls, chars);
        env->DeleteLocalRef(calls);
        return text;
    }

  private:
    jclass cls_ = nullptr;
    jobject object_ = nullptr;
};

bool hasLine(const std::string& lines, const std::string& line) {
    return ("\n" + lines + "\n").find("\n" + line + "\n") != std::string::npos;
}

// An empty internal storage folder of the test's own.
fs::path freshFilesDir(const std::string& name) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path dir = fs::temp_directory_path() / ("quillora-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(PhoneStart, LaunchesLivesThroughPauseAndBackAndEndsWithTheActivity) {
    const fs::path filesDir = freshFilesDir("phone");

    PacedClock clock;
    Watch watch;
    // The screen as the phone draws it, kept beside the test for a look (frame 20 of the loading screen).
    int lit = -1;
    const std::string screenshot = std::string(QUILLORA_TEST_OUTPUT) + "/phone-loading-screen.png";
    test::StandInPhone phone{QUILLORA_ASSET_DIR, &clock, [&](const eng::LoopTurn& t) {
                                 if (t.frame == 20 && lit < 0) lit = test::saveScreen(screenshot);
                                 watch.turn(t);
                             }};
    ASSERT_TRUE(test::registerSdlGlueStandIn(test::testEnv(), &phone));
    setAppActivityClassName(kActivity);
    Activity activity(filesDir.string());

    // create, resume: SDL's thread starts and the game launches into the loading screen.
    activity.call("onCreate");
    activity.call("onResume");
    ASSERT_TRUE(watch.waitUntil([](auto& turns, auto&) { return lastFrame(turns) >= 1; }));
    // In launch order: the start hook's line, the music, the first-run entries, the first screen.
    std::vector<std::string> launch;
    for (const eng::TraceEvent& e : watch.all())
        if (e.kind != "log") launch.push_back(e.kind + " " + e.text);
    const std::vector<std::string> expected{
        "syslog main: quillora_android_app_init: creating Game_Application",
        "sound playBackgroundMusic sorrelwind.mp3 loop=1", "store set temp2 1", "store set temp 1",
        "scene run Loading_Screen"};
    auto at = launch.begin();
    for (const std::string& step : expected) {
        at = std::find(at, launch.end(), step);
        EXPECT_NE(at, launch.end()) << step << " missing or out of order";
    }
    EXPECT_FALSE(sdlThreads().empty()) << "SDL's threads are not seen by their names";
    clock.grant(20);
    ASSERT_TRUE(watch.waitUntil([](auto& turns, auto&) { return lastFrame(turns) >= 21; }));
    // The loading screen fills the phone's screen: most of it is drawn.
    EXPECT_GT(lit, 1024 * 768 / 2) << screenshot;

    // pause: the frame loop stops, though the clock would allow a hundred frames.
    const std::size_t soundsBefore = watch.events("sound").size();
    const std::uint64_t pausedAt = lastFrame(watch.turnsFrom(0));
    const std::size_t turnAtPause = watch.turnCount();
    activity.call("onPause");
    clock.grant(100);
    ASSERT_TRUE(watch.waitUntil([&](auto& turns, auto&) {
        const auto idle = std::count_if(turns.begin() + std::ptrdiff_t(turnAtPause), turns.end(),
                                        [](const eng::LoopTurn& t) { return !t.animating; });
        return idle >= 3;
    }));
    // SDL's thread was waiting for its next frame when the pause came; it took that one wait from
    // the hundred and ran no frame after it.
    const std::uint64_t stoppedAt = lastFrame(watch.turnsFrom(0));
    EXPECT_EQ(stoppedAt, pausedAt);
    EXPECT_EQ(clock.budget(), 99);

    // resume: frames run again; neither going away nor coming back made a sound call.
    clock.revoke();
    activity.call("onResume");
    ASSERT_TRUE(watch.waitUntil([&](auto& turns, auto&) { return lastFrame(turns) > stoppedAt; }));
    EXPECT_EQ(watch.events("sound").size(), soundsBefore);

    // back key on the loading screen: the host's exit question, and the screen stays.
    activity.takeCalls();
    activity.call("pressBack");
    clock.grant(5);
    std::string calls;
    for (int i = 0; i < 600 && !hasLine(calls, "extiDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        calls += activity.takeCalls() + "\n";
    }
    EXPECT_TRUE(hasLine(calls, "extiDialog")) << calls;
    EXPECT_EQ(watch.events("scene").size(), 1u);

    // The loading screen hands over to the main menu once its ten seconds have run.
    clock.open();
    EXPECT_TRUE(
        watch.waitUntil([](auto&, auto& events) { return hasText(events, "scene", "replace HelloWorld"); }));

    // destroy: SDL's thread ends with the game, and no thread of SDL's is left.
    activity.call("onDestroy");
    EXPECT_FALSE(activity.sdlThreadAlive());
    // The Java thread is over once joined; the system thread under it may take a moment to leave.
    for (int i = 0; i < 100 && !sdlThreads().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(sdlThreads(), std::vector<std::string>{});

    // The first-run entries are in the saved game of the app's internal storage folder.
    auto store = eng::KeyValueStore::open((filesDir / "quillora.db").string());
    EXPECT_EQ(store->getInteger("temp"), 1);
    EXPECT_EQ(store->getInteger("temp2"), 1);
    EXPECT_EQ(test::jvmOutput().find("WARNING"), std::string::npos) << test::jvmOutput();
    store.reset();
    fs::remove_all(filesDir);
}

// Android may destroy the activity and make a new one in the same process: SDL runs the entry again,
// the start hook keeps the one application, and the second launch writes nothing to the saved game.
TEST(PhoneStart, ANewActivityInTheSameProcessLaunchesAgainWithoutRewritingTheStore) {
    const fs::path filesDir = freshFilesDir("phone-again");
    setAppActivityClassName(kActivity);
    const eng::Application* first = nullptr;
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life == 0 ? "first activity" : "second activity");
        PacedClock clock;
        Watch watch;
        test::StandInPhone phone{QUILLORA_ASSET_DIR, &clock,
                                 [&watch](const eng::LoopTurn& t) { watch.turn(t); }};
        ASSERT_TRUE(test::registerSdlGlueStandIn(test::testEnv(), &phone));
        Activity activity(filesDir.string());
        activity.call("onCreate");
        activity.call("onResume");
        ASSERT_TRUE(watch.waitUntil([](auto& turns, auto&) { return lastFrame(turns) >= 1; }));
        EXPECT_TRUE(hasText(watch.events("scene"), "scene", "run Loading_Screen"));
        EXPECT_EQ(watch.events("store").empty(), life == 1);
        if (life == 0) first = eng::Application::instance();
        EXPECT_EQ(eng::Application::instance(), first);
        clock.open();
        activity.call("onDestroy");
        EXPECT_FALSE(activity.sdlThreadAlive());
    }
    auto store = eng::KeyValueStore::open((filesDir / "quillora.db").string());
    EXPECT_EQ(store->getInteger("temp"), 1);
    EXPECT_EQ(store->getInteger("temp2"), 1);
    store.reset();
    fs::remove_all(filesDir);
}

}  // namespace
