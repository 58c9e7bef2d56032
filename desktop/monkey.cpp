#include "desktop/monkey.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "desktop/heap_in_use.h"
#include "desktop/monkey_targets.h"
#include "desktop/run_loops.h"
#include "desktop/screens.h"
#include "desktop/script_runner.h"
#include "desktop/session.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/stage/stage.h"
#include "engine/stage/transitions.h"

namespace desktop {

namespace {

constexpr double kFramesPerSecond = 60;
constexpr float kCanvasW = 768, kCanvasH = 1024;

// What the player does next, by weight out of 100.
enum class Act { TapTarget, Drag, Wander, TapAnywhere, Wait, Back };
constexpr std::pair<Act, int> kActs[] = {{Act::TapTarget, 45},   {Act::Drag, 15}, {Act::Wander, 10},
                                         {Act::TapAnywhere, 10}, {Act::Wait, 15}, {Act::Back, 5}};

// What one entry of a screen found alive, once the screen was up (its transition over).
struct Entry {
    std::uint64_t frame;
    std::size_t nodes, heap, kept;
};

class Monkey {
  public:
    explicit Monkey(Session& session)
        : session_(session),
          stage_(session.stage()),
          runner_(stage_, {[](const std::string&) { return true; }, [](const std::string&) { return true; }}),
          random_(session.seed() ^ 0x6d6f6e6b6579ULL),
          lastFrame_(std::uint64_t(session.options().monkeySeconds * kFramesPerSecond)) {}

    void play() {
        observe();
        while (!done()) {
            act(pick());
            // A child rarely presses twice in one frame.
            waitFrames(int(uniform(0, 20)));
        }
    }

    void report() const {
        std::string visited;
        int seen = 0;
        const std::vector<std::string> screens = playedScreenClasses();
        for (const std::string& s : screens) {
            if (!figures_.count(s)) continue;
            ++seen;
            visited += (visited.empty() ? "" : ", ") + s;
        }
        std::printf(
            "quillora: the random player (seed %llu) played %.1f s of game time in %llu frames: %d of %zu "
            "screens visited (%s), %llu events sent (%llu taps, %llu drags, %llu wandering touches, %llu "
            "back presses, %llu waits)\n",
            static_cast<unsigned long long>(session_.seed()), double(stage_.frameCount()) / kFramesPerSecond,
            static_cast<unsigned long long>(stage_.frameCount()), seen, screens.size(), visited.c_str(),
            ull(events_), ull(count(Act::TapTarget) + count(Act::TapAnywhere)), ull(count(Act::Drag)),
            ull(count(Act::Wander)), ull(count(Act::Back)), ull(count(Act::Wait)));
        // Images and sounds are kept for reuse (the images only up to a budget); the rest of the heap,
        // once every screen has been seen, must not grow from the first half of the run to the second.
        for (const auto& [screen, entries] : figures_) {
            std::size_t nodesMin = entries.front().nodes, nodesMax = nodesMin, firstHalf = 0, secondHalf = 0;
            for (const Entry& e : entries) {
                nodesMin = std::min(nodesMin, e.nodes);
                nodesMax = std::max(nodesMax, e.nodes);
                std::size_t& half = e.frame * 2 < lastFrame_ ? firstHalf : secondHalf;
                half = std::max(half, e.heap - std::min(e.heap, e.kept));
            }
            std::printf(
                "quillora: screen %s: %zu visits; nodes alive at entry %zu first, %zu to %zu; heap at entry "
                "%.2f MiB first; besides the images and sounds kept, at most %.3f MiB in the first half of "
                "the "
                "run and %.3f MiB in the second\n",
                screen.c_str(), entries.size(), entries.front().nodes, nodesMin, nodesMax,
                mib(entries.front().heap), mib(firstHalf), mib(secondHalf));
        }
        std::fflush(stdout);
    }

  private:
    static unsigned long long ull(std::uint64_t n) { return n; }
    static double mib(std::size_t bytes) { return double(bytes) / (1024.0 * 1024.0); }
    std::uint64_t count(Act a) const {
        const auto found = acts_.find(a);
        return found == acts_.end() ? 0 : found->second;
    }
    bool done() const { return stage_.hasEnded() || stage_.frameCount() >= lastFrame_; }
    float uniform(float from, float to) { return std::uniform_real_distribution<float>(from, to)(random_); }

    Act pick() {
        int roll = int(uniform(0, 100));
        for (const auto& [act, weight] : kActs) {
            if (roll < weight) return act;
            roll -= weight;
        }
        return Act::Wait;
    }

    // A point inside a target of the running screen (chosen by weight), or anywhere when it offers none.
    eng::Vec2 somewhere(bool onTarget) {
        eng::Node* scene = stage_.runningScene();
        if (onTarget && scene) {
            const std::vector<MonkeyTarget> targets = findMonkeyTargets(*scene);
            int total = 0;
            for (const MonkeyTarget& t : targets) total += t.weight;
            int roll = total > 0 ? int(uniform(0, float(total))) : 0;
            for (const MonkeyTarget& t : targets) {
                if (roll < t.weight) {
                    // Near the middle: the edges of an image are often transparent or shared.
                    return {t.box.midX() + t.box.size.width * uniform(-0.3f, 0.3f),
                            t.box.midY() + t.box.size.height * uniform(-0.3f, 0.3f)};
                }
                roll -= t.weight;
            }
        }
        return {uniform(0, kCanvasW), uniform(0, kCanvasH)};
    }

    void act(Act a) {
        ++acts_[a];
        switch (a) {
            case Act::TapTarget:
            case Act::TapAnywhere: {
                const eng::Vec2 p = somewhere(a == Act::TapTarget);
                touch(Command::Kind::Down, p);
                touch(Command::Kind::Up, p);
                break;
            }
            case Act::Drag: {
                // From a tool or thumbnail onto another target (a face, a slot) or anywhere.
                const eng::Vec2 from = somewhere(true), to = somewhere(uniform(0, 1) < 0.7f);
                const int steps = int(uniform(4, 40));
                touch(Command::Kind::Down, from);
                for (int i = 1; i <= steps; ++i) {
                    const float t = float(i) / float(steps);
                    touch(Command::Kind::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
                }
                touch(Command::Kind::Up, to);
                break;
            }
            case Act::Wander: {
                // A finger that goes down, rubs about, rests and lifts: cream, showers, towels.
                eng::Vec2 p = somewhere(true);
                touch(Command::Kind::Down, p);
                for (int i = int(uniform(2, 30)); i > 0; --i) {
                    p = {std::clamp(p.x + uniform(-40, 40), 0.0f, kCanvasW),
                         std::clamp(p.y + uniform(-40, 40), 0.0f, kCanvasH)};
                    touch(Command::Kind::Move, p);
                    waitFrames(int(uniform(0, 8)));
                }
                touch(Command::Kind::Up, p);
                break;
            }
            case Act::Wait:
                waitFrames(int(uniform(1, 240)));
                break;
            case Act::Back: {
                Command c;
                c.kind = Command::Kind::KeyBack;
                run(c);
                ++events_;
                break;
            }
        }
    }

    void touch(Command::Kind kind, eng::Vec2 p) {
        if (done()) return;
        Command c;
        c.kind = kind;
        c.x = p.x;
        c.y = p.y;
        run(c);
        ++events_;
    }

    // Frame by frame, so every entry of a screen is seen in the frame it happens.
    void waitFrames(int frames) {
        Command c;
        c.kind = Command::Kind::Wait;
        c.seconds = 1 / kFramesPerSecond;
        for (int i = 0; i < frames && !done(); ++i) run(c);
    }

    void run(const Command& c) {
        std::string error;
        runner_.run(c, error);
        observe();
    }

    void observe() {
        eng::Scene* scene = stage_.runningScene();
        if (!scene || dynamic_cast<eng::TransitionScene*>(scene) || scene->children().empty()) return;
        const std::string screen = scene->children().front()->className();
        if (screen == current_) return;
        current_ = screen;
        figures_[screen].push_back(
            {stage_.frameCount(), eng::Node::liveCount(), heapInUse(), session_.keptAssetBytes()});
    }

    Session& session_;
    eng::Stage& stage_;
    ScriptRunner runner_;
    std::mt19937_64 random_;
    std::uint64_t lastFrame_;
    std::uint64_t events_ = 0;
    std::map<Act, std::uint64_t> acts_;
    std::string current_;
    std::map<std::string, std::vector<Entry>> figures_;
};

}  // namespace

int runMonkey(Session& session) {
    Monkey monkey(session);
    monkey.play();
    monkey.report();
    return endRun(session);
}

}  // namespace desktop
