/*
 * Checks the services around the engine: logging, recorded audio, recorded host calls, the shared
 * random source and the trace's JSON form. Most tests create their own harness, call a service as
 * a game would, and then read back what the recording side kept. The random source is shared by
 * the whole process, so its tests seed it before drawing.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "tests/support/harness.h"

namespace {

TEST(Services, LogLinesKeepTheirTextAndReachTraceAndSinks) {
    test::Harness h;
    std::vector<std::string> sunk;
    // The sink writes to a local vector by reference, so it has to be removed before that vector
    // goes away.
    const int sink = eng::addLogSink([&](eng::LogLevel, const std::string& line) { sunk.push_back(line); });
    eng::log("TOOL USING =%d", 4);
    eng::log("x= %f  y = %f", 1.5, 2.0);
    eng::logWarning("low on %s", "cream");
    eng::logError("broken");
    eng::systemLog("main", "started");
    eng::removeLogSink(sink);
    // Logged after the sink is gone: the line must reach the trace but not the sink.
    eng::log("after");

    std::vector<std::string> traced;
    for (const auto& e : h.trace()) traced.push_back(e.kind + ": " + e.text);
    EXPECT_EQ(traced, (std::vector<std::string>{"log: TOOL USING =4", "log: x= 1.500000  y = 2.000000",
                                                "warning: low on cream", "error: broken",
                                                "syslog: main: started", "log: after"}));
    // The sink gets the bare text without its kind. The system log line is missing here although
    // the sink was attached at the time; it goes to the trace alone.
    EXPECT_EQ(sunk, (std::vector<std::string>{"TOOL USING =4", "x= 1.500000  y = 2.000000", "low on cream",
                                              "broken"}));
    EXPECT_TRUE(h.logged("TOOL USING =4"));
    EXPECT_EQ(h.countLogged("after"), 1);
}

TEST(Services, RecordingAudioWritesEveryCall) {
    test::Harness h;
    eng::Audio& audio = h.stage().audio();
    audio.playBackgroundMusic("sorrelwind.mp3", true);
    audio.setBackgroundMusicVolume(0.35f);
    audio.playEffect("click.mp3");
    const unsigned id = audio.playEffect("shower.mp3", true, 1.5f, -0.25f, 0.5f);
    audio.stopEffect(id);
    audio.stopAllEffects();
    audio.setEffectsVolume(0);
    // Arguments left out appear with their defaults, so the plain click reads loop=0 pitch=1 pan=0
    // gain=1.
    EXPECT_EQ(h.audio().calls(),
              (std::vector<std::string>{
                  "playBackgroundMusic sorrelwind.mp3 loop=1", "setBackgroundMusicVolume 0.35",
                  "playEffect click.mp3 loop=0 pitch=1 pan=0 gain=1",
                  "playEffect shower.mp3 loop=1 pitch=1.5 pan=-0.25 gain=0.5",
                  "stopEffect " + std::to_string(id), "stopAllEffects", "setEffectsVolume 0"}));
    // Stopping an effect does not take it off this list, which holds what was started, in order.
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{"click.mp3", "shower.mp3"}));
    EXPECT_EQ(audio.effectsVolume(), 0);
    int sounds = 0;
    for (const auto& e : h.trace()) sounds += e.kind == "sound";
    // One sound event for each of the seven calls above, stops and volume changes included.
    EXPECT_EQ(sounds, 7);
}

TEST(Services, RecordingAudioKnowsWhichLoopsStillPlay) {
    test::Harness h;
    eng::Audio& audio = h.stage().audio();
    const unsigned cream = audio.playEffect("Cream_playing.mp3", true);
    audio.playEffect("click.mp3");
    audio.playEffect("shower.mp3", true);
    // The click was started without looping, so it is not listed even though nothing stopped it.
    EXPECT_EQ(h.audio().loopsPlaying(), (std::vector<std::string>{"Cream_playing.mp3", "shower.mp3"}));
    audio.stopEffect(cream);
    // Clearing drops the recorded calls but not the knowledge of what is still looping.
    h.audio().clear();
    EXPECT_EQ(h.audio().loopsPlaying(), std::vector<std::string>{"shower.mp3"});
    audio.stopAllEffects();
    EXPECT_TRUE(h.audio().loopsPlaying().empty());
}

TEST(Services, RecordingHostFindsCallsAndReleases) {
    test::Harness h;
    // Has to come before the lookup below, which is meant to fail for this name.
    h.host().setMissing("showAdd");
    eng::HostCalls& host = h.stage().host();
    auto method = [](const char* name, const char* signature) {
        eng::HostMethod m;
        m.classPath = "org/quillora/AppActivity";
        m.name = name;
        m.signature = signature;
        return m;
    };
    eng::HostMethod exit = method("extiDialog", "()V");
    eng::HostMethod score = method("Submit_Score", "(J)V");
    eng::HostMethod missing = method("showAdd", "()V");
    ASSERT_TRUE(host.findStaticMethod(exit));
    ASSERT_TRUE(host.findStaticMethod(score));
    EXPECT_FALSE(host.findStaticMethod(missing));
    host.callStaticVoid(exit);
    host.callStaticVoid(score, 123);
    // Each successful lookup holds a class reference until releaseClass(); the failed one holds
    // none, so two releases bring the count back to 0.
    EXPECT_EQ(h.host().openClassRefs(), 2);
    host.releaseClass(exit);
    host.releaseClass(score);
    EXPECT_EQ(h.host().openClassRefs(), 0);
    EXPECT_EQ(h.hostCalls(), (std::vector<std::string>{"extiDialog ()V", "Submit_Score (J)V 123"}));
    EXPECT_TRUE(h.logged("host method not found: org/quillora/AppActivity.showAdd()V"));
}

TEST(Services, ASeededRandomSourceRepeatsItsSequence) {
    auto draw = [](std::uint64_t seed) {
        eng::Random::shared().seed(seed);
        std::vector<std::uint32_t> v;
        for (int i = 0; i < 8; ++i) v.push_back(eng::Random::shared().next());
        return v;
    };
    // Each draw seeds the source anew, so the result does not depend on which argument is
    // evaluated first.
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
    // The three celebrations are picked by next() % 3; all of them come up.
    eng::Random::shared().seed(1);
    std::set<std::uint32_t> picks;
    for (int i = 0; i < 30; ++i) picks.insert(eng::Random::shared().next() % 3);
    EXPECT_EQ(picks.size(), 3u);
    // Every harness starts the source at the same point, so runs of a test repeat.
    auto firstDrawOfAHarness = [] {
        test::Harness h;
        return eng::Random::shared().next();
    };
    EXPECT_EQ(firstDrawOfAHarness(), firstDrawOfAHarness());
    // Leaves the shared source without a fixed seed, so whatever draws next in this process does
    // not continue this test's sequence.
    eng::Random::shared().seedFromOs();
}

TEST(Services, TraceEventsBecomeOneJsonLineEach) {
    const std::pair<eng::TraceEvent, std::string> cases[] = {
        {{12, "log", "x= 1.000000  y = 2.000000"},
         R"({"frame":12,"kind":"log","text":"x= 1.000000  y = 2.000000"})"},
        {{0, "host", "say \"hi\"\n\tnow"}, R"({"frame":0,"kind":"host","text":"say \"hi\"\n\tnow"})"},
        {{3, "error", std::string("bell\x07")}, R"({"frame":3,"kind":"error","text":"bell\u0007"})"},
    };
    for (const auto& [event, json] : cases) EXPECT_EQ(eng::Trace::toJson(event), json);
}

}  // namespace
