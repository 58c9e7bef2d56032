#include "desktop/monkey.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "desktop/heap_in_use.h"
#include "desktop/monkey_answer.h"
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
enum class Act { TapTarget, Drag, Wander, TapAnywhere, Wait, Back, Burst };
constexpr std::pair<Act, int> kActs[] = {{Act::TapTarget, 40},   {Act::Drag, 15}, {Act::Wander, 10},
                                         {Act::TapAnywhere, 10}, {Act::Wait, 15}, {Act::Back, 5},
                                         {Act::Burst, 5}};

// The events of a burst, by weight: back keys with presses, downs without ups, ups without downs.
enum class BurstEvent { Back, DownOnTarget, UpOnTarget, Move, UpAnywhere };
constexpr std::pair<BurstEvent, int> kBurstEvents[] = {{BurstEvent::Back, 2},
                                                       {BurstEvent::DownOnTarget, 3},
                                                       {BurstEvent::UpOnTarget, 2},
                                                       {BurstEvent::Move, 1},
                                                       {BurstEvent::UpAnywhere, 1}};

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
          lastFrame_(std::uint64_t(session.options().monkeySeconds * kFramesPerSecond)),
          answers_(stage_, [this](const Command& c) { run(c); }) {}

    // False when the game stopped answering after a burst (said on stderr).
    bool play() {
        observe();
        while (!done()) {
            act(pick(kActs, Act::Wait));
            if (!frozen_.empty()) return false;
            // A child rarely presses twice in one frame; bursts are what happens when one does.
            waitFrames(int(uniform(0, 20)));
        }
        return true;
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
            "back presses, %llu waits, %llu bursts of %llu events in one frame or two); after %llu "
            "bursts the game answered a back key and a tap within 2 s (%llu probes)\n",
            static_cast<unsigned long long>(session_.seed()), double(stage_.frameCount()) / kFramesPerSecond,
            static_cast<unsigned long long>(stage_.frameCount()), seen, screens.size(), visited.c_str(),
            ull(events_), ull(count(Act::TapTarget) + count(Act::TapAnywhere)), ull(count(Act::Drag)),
            ull(count(Act::Wander)), ull(count(Act::Back)), ull(count(Act::Wait)), ull(count(Act::Burst)),
            ull(burstEvents_), ull(answered_), ull(answers_.probes()));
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
                "%.2f MiB first; besides the images and sounds kept, at most %.3f MiB in the first half "
                "of the run and %.3f MiB in the second\n",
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

    // One choice of a table by its weight, `otherwise` should the roll fall past the last.
    template <typename Choice, std::size_t N>
    Choice pick(const std::pair<Choice, int> (&table)[N], Choice otherwise) {
        int total = 0;
        for (const auto& [choice, weight] : table) total += weight;
        int roll = int(uniform(0, float(total)));
        for (const auto& [choice, weight] : table) {
            if (roll < weight) return choice;
            roll -= weight;
        }
        return otherwise;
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
            case Act::Burst:
                burst();
                break;
        }
    }

    // Two to six events delivered in one frame, or split over two frames in a row; then the game must
    // still answer.
    void burst() {
        const int n = int(uniform(2, 7));
        const int inFirstFrame = uniform(0, 1) < 0.3f ? int(uniform(1, float(n))) : n;
        std::uint64_t frame = stage_.frameCount() + 1;
        const std::uint64_t first = frame;
        std::string events;
        for (int i = 0; i < n && !done(); ++i) {
            if (i == inFirstFrame) {
                waitFrames(1);
                frame = stage_.frameCount() + 1;
            }
            Command c;
            c.frame = frame;
            const BurstEvent event = pick(kBurstEvents, BurstEvent::Back);
            using enum BurstEvent;
            c.kind = event == Back           ? Command::Kind::KeyBack
                     : event == DownOnTarget ? Command::Kind::Down
                     : event == Move         ? Command::Kind::Move
                                             : Command::Kind::Up;
            if (event != Back) {
                const eng::Vec2 p = somewhere(event != UpAnywhere);
                c.x = p.x;
                c.y = p.y;
            }
            events += (events.empty() ? "" : ", ") + describe(c);
            run(c);
            ++events_;
            ++burstEvents_;
        }
        waitFrames(1);
        if (done()) return;
        const std::string failed = answers_.check();
        if (stage_.hasEnded()) return;
        if (failed.empty()) {
            ++answered_;
            return;
        }
        frozen_ = failed;
        std::fprintf(
            stderr,
            "quillora: the random player (seed %llu) found the game frozen: %s, on screen %s at frame "
            "%llu, after a burst from frame %llu: %s\n",
            static_cast<unsigned long long>(session_.seed()), failed.c_str(), screenNow().c_str(),
            ull(stage_.frameCount()), ull(first), events.c_str());
    }

    static std::string describe(const Command& c) {
        char text[64];
        switch (c.kind) {
            case Command::Kind::KeyBack:
                std::snprintf(text, sizeof text, "at %llu key back", ull(c.frame));
                break;
            default:
                std::snprintf(text, sizeof text, "at %llu %s %.0f %.0f", ull(c.frame),
                              c.kind == Command::Kind::Down ? "down"
                              : c.kind == Command::Kind::Up ? "up"
                                                            : "move",
                              double(c.x), double(c.y));
        }
        return text;
    }

    std::string screenNow() const {
        eng::Scene* scene = stage_.runningScene();
        if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) scene = transition->incoming();
        if (!scene || scene->children().empty()) return "(none)";
        return scene->children().front()->className();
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
    AnswerCheck answers_;
    std::uint64_t burstEvents_ = 0, answered_ = 0;
    std::string frozen_;  // what did not answer, when the game froze
};

// A run that found the game frozen ends as any other (its dump, trace and recording written) but
// fails.
constexpr int kExitFrozen = 3;

}  // namespace

int runMonkey(Session& session) {
    Monkey monkey(session);
    const bool answered = monkey.play();
    monkey.report();
    const int code = endRun(session);
    return answered || code != kExitOk ? code : kExitFrozen;
}

}  // namespace desktop
