/*
 * Collects timings frame by frame while the program runs and turns them into a text report at the
 * end. A frame passes through frameStarting, frameUpdated and, if it is drawn, frameDrawn;
 * frameUpdated appends the record that the later calls fill in through frames_.back(). Uploads and
 * answer times told beforehand are held as pending and go to the next updated frame. The report
 * works from the stored frames and waits, ranks them, and puts each frame over the budget down to
 * one cause.
 */
#include "desktop/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace desktop {

namespace {

// In seconds, like the other times kept here; they become milliseconds only when printed.
constexpr double kBudget = 1.0 / 60;
// Waits longer than this are listed one by one.
constexpr double kLongWait = 0.020;

// Taken while the program is loaded, before main: the start the first frame is measured from.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// worstAt is the caller's own index for the worst value (a frame or a wait), not its place among
// the values.
struct Summary {
    double median = 0, p99 = 0, worst = 0;
    std::size_t worstAt = 0;
};

// Of the frames that have a value; empty when none has.
Summary summarise(const std::vector<double>& values, const std::vector<std::size_t>& at) {
    // The two vectors run in parallel: at[k] tells where values[k] came from, so they must have
    // the same length.
    Summary s;
    if (values.empty()) return s;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // Takes an actual sample, without interpolating: of 4 values the median is the one at index 2,
    // the upper of the middle two, and of 50 values the 99th percentile is at index 49, the
    // largest. The min keeps the index within the vector.
    const auto rank = [&](double q) {
        return sorted[std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())))];
    };
    s.median = rank(0.5);
    s.p99 = rank(0.99);
    // Searched in the unsorted values, since sorting loses the positions that match at. Of equal
    // worst values the first is named.
    const auto worst = std::max_element(values.begin(), values.end());
    s.worst = *worst;
    s.worstAt = at[std::size_t(worst - values.begin())];
    return s;
}

std::string ms(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1000);
    return text;
}

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// The CPU used between two readings of the clock, a being the later one, kind of thread by kind of
// thread.
ThreadCpu minus(const ThreadCpu& a, const ThreadCpu& b) {
    return {a.frame - b.frame, a.decoders - b.decoders, a.sound - b.sound, a.other - b.other};
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// Two starting points are kept: the time to the first drawn frame counts from the loading of the
// program, but the CPU by thread counts from this constructor. The clock is called at once, so cpu
// must hold a callable.
FrameStats::FrameStats(CpuClock cpu) : cpuClock_(std::move(cpu)), start_(kProgramStart) {
    runStart_ = cpuClock_();
}

// Must come before the frame's update: this reading is what closeFrameCpu subtracts, and a wait
// opened by this frame takes it over as its own start.
void FrameStats::frameStarting() {
    frameStart_ = cpuClock_();
    starting_ = true;
}

// Called after the update and again after the draw: a frame left undrawn keeps its update's CPU.
void FrameStats::closeFrameCpu() {
    // Both calls measure from the same frameStart_, so the second replaces the first and covers
    // update and draw together. Without frameStarting the frame stays untimed, and cause() skips
    // its tests of the threads.
    if (!starting_ || frames_.empty()) return;
    frames_.back().timed = true;
    frames_.back().cpu = minus(cpuClock_(), frameStart_);
}

// A name is added when it differs from the last one, not when it is new: the screens A, B, A get
// the indices 0, 1, 2. That lets cause() see a change of screen by comparing the indices of
// neighbouring frames. A screen replaced before a frame or a wait asked for its index leaves no
// entry.
int FrameStats::screenIndex() {
    if (screens_.empty() || screens_.back() != screen_) screens_.push_back(screen_);
    return int(screens_.size()) - 1;
}

void FrameStats::frameUpdated(double seconds) {
    Frame f;
    // Time spent on a person's answer is taken out: an update of 5.010 s with 5 s of it awaited
    // counts as 10 ms. The max keeps a small mismatch between the two measurements from giving a
    // negative time.
    f.update = std::max(0.0, seconds - answerPending_);
    answerPending_ = 0;
    f.uploads = uploadsPending_;
    uploadsPending_ = 0;
    f.screen = screenIndex();
    // The frame has to be stored before its CPU is closed, as closeFrameCpu writes to the last
    // stored frame.
    frames_.push_back(f);
    closeFrameCpu();
}

void FrameStats::frameDrawn(double seconds, int drawCalls, double presentSeconds) {
    // A draw with no update before it gets a frame with a zero update, so that back() below has
    // something to refer to.
    if (frames_.empty()) frameUpdated(0);
    frames_.back().draw = seconds;
    frames_.back().present = presentSeconds;
    frames_.back().drawCalls = drawCalls;
    closeFrameCpu();
    // Cleared after the CPU is closed, so that a later frame without a frameStarting of its own is
    // not measured from this one's start.
    starting_ = false;
    if (firstDrawn_ < 0)
        firstDrawn_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Expected right after frameUpdated, since it uses the last stored frame. A wait opens on the
// first true and closes on the first false after it; repeated calls with the same value neither
// restart nor end it.
void FrameStats::frameWaiting(bool waiting) {
    const auto now = std::chrono::steady_clock::now();
    if (waiting && !waiting_ && !frames_.empty()) {
        // The start is moved back by the update just finished: if that took 8 ms, the wait is
        // already 8 ms old when it opens.
        waitStart_ = now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(frames_.back().update));
        waitCpuStart_ = frameStart_;
        waitTimed_ = frames_.back().timed;
    } else if (!waiting && waiting_) {
        Wait w;
        w.seconds = std::chrono::duration<double>(now - waitStart_).count();
        // The screen is read at the close, so a wait during which the screen changed is counted
        // for the new one.
        w.screen = screenIndex();
        if (waitTimed_) {
            w.timed = true;
            w.cpu = minus(cpuClock_(), waitCpuStart_);
        }
        waits_.push_back(w);
    }
    // Without a stored frame no wait was opened above, so none may be marked as open: closing it
    // would measure from a start that was not set.
    waiting_ = waiting && !frames_.empty();
    // The update that closes a wait is marked false, so if it runs over the budget it is judged
    // like an ordinary frame.
    if (!frames_.empty()) frames_.back().waiting = waiting;
}

void FrameStats::answerAwaited(double seconds) {
    // Added up, because one update may wait for several answers; frameUpdated takes the sum off
    // and clears it. The totals below go on growing for the report.
    answerPending_ += seconds;
    ++answers_;
    answerSeconds_ += seconds;
    longestAnswer_ = std::max(longestAnswer_, seconds);
}

void FrameStats::spareTimeUploads(int count, double late) {
    spareUploads_ += count;
    ++spareCalls_;
    if (late > 0) ++spareLate_;
    // Starts at 0, so uploads that ended early, with a negative late, leave it there.
    spareWorstLate_ = std::max(spareWorstLate_, late);
}

void FrameStats::imagesAsked(int files, int prefetched) {
    imagesAsked_ += files;
    imagesPrefetched_ += prefetched;
}

void FrameStats::texturesUploaded(int count) {
    // Held until the next frameUpdated, which puts the count on its frame and starts again from 0.
    uploadsPending_ += count;
}

double FrameStats::totalOf(std::size_t frame) const {
    // A frame that was not drawn (headless runs draw only screenshots) took its update alone.
    return frames_[frame].update + std::max(0.0, frames_[frame].draw);
}

std::string FrameStats::screenOf(std::size_t frame) const {
    return screens_.empty() ? std::string("-") : screens_[std::size_t(frames_[frame].screen)];
}

std::string FrameStats::timeLine(const std::string& what, const std::vector<double>& values,
                                 const std::vector<std::size_t>& at) const {
    if (values.empty()) return "  " + what + ": none\n";
    const Summary s = summarise(values, at);
    // Frames are stored from 0 but printed from 1, here and in the other lines that name a frame.
    return "  " + what + ": median " + ms(s.median) + ", 99th percentile " + ms(s.p99) + ", worst " +
           ms(s.worst) + " (frame " + std::to_string(s.worstAt + 1) + ", " + screenOf(s.worstAt) + ")\n";
}

std::string FrameStats::frameTimes() const {
    std::vector<double> updates, draws, totals, calls, uploads;
    // Each list of values has a list of frame indices beside it. If only the third of three frames
    // was drawn, drawn holds the single index 2, and the worst draw is rightly reported as frame
    // 3.
    std::vector<std::size_t> all, drawn;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        updates.push_back(f.update);
        uploads.push_back(f.uploads);
        all.push_back(i);
        totals.push_back(totalOf(i));
        // The lists above take every frame, those below only the drawn ones, so undrawn frames do
        // not pull the draw times down.
        if (f.draw < 0) continue;
        draws.push_back(f.draw);
        calls.push_back(f.drawCalls);
        drawn.push_back(i);
    }
    std::string out = "quillora stats: " + std::to_string(frames_.size()) + " frames, " +
                      std::to_string(draws.size()) + " drawn\n";
    // Said whenever some frames were not drawn, as headless, where only screenshots are.
    const std::string everyFrame = frames_.size() == draws.size() ? "" : ", every frame";
    const std::size_t n = draws.size();
    out += timeLine("update" + everyFrame, updates, all);
    if (n == 0)
        out += "  draw: no frame was drawn\n";
    else
        out +=
            timeLine(everyFrame.empty() ? std::string("draw")
                                        : "draw, " + std::to_string(n) + " drawn frame" + (n == 1 ? "" : "s"),
                     draws, drawn);
    out += timeLine("update + draw" + everyFrame, totals, all);
    return out + perFrameCounts(calls, drawn, uploads, all);
}

std::string FrameStats::perFrameCounts(const std::vector<double>& calls,
                                       const std::vector<std::size_t>& drawn,
                                       const std::vector<double>& uploads,
                                       const std::vector<std::size_t>& all) const {
    std::string out;
    const Summary c = summarise(calls, drawn), u = summarise(uploads, all);
    char text[256];
    if (!calls.empty()) {
        std::snprintf(text, sizeof text, "  draw calls per drawn frame: median %.0f, worst %.0f\n", c.median,
                      c.worst);
        out += text;
    }
    // The frame is named only if some frame had uploads; otherwise the worst is 0 and would point
    // at an arbitrary one. The string built for it lives until the whole call ends, so its c_str()
    // stays valid while the text is written.
    std::snprintf(
        text, sizeof text, "  texture uploads per frame: median %.0f, worst %.0f%s\n", u.median, u.worst,
        uploads.empty() || u.worst == 0
            ? ""
            : (" (frame " + std::to_string(u.worstAt + 1) + ", " + screenOf(u.worstAt) + ")").c_str());
    return out + text;
}

// The five longest frames, to find where the time went.
std::string FrameStats::longestFrames() const {
    std::vector<std::size_t> order(frames_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::size_t shown = std::min<std::size_t>(5, order.size());
    // Indices are sorted rather than frames, which keeps the frame numbers at hand, and only the
    // first few places are put in order. With fewer than five frames all of them are shown.
    std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(shown), order.end(),
                      [&](std::size_t a, std::size_t b) { return totalOf(a) > totalOf(b); });
    std::string out = "  longest frames:";
    for (std::size_t k = 0; k < shown; ++k)
        out += std::string(k ? "," : "") + " " + ms(totalOf(order[k])) + " (frame " +
               std::to_string(order[k] + 1) + ", " + screenOf(order[k]) + ", " +
               std::to_string(frames_[order[k]].uploads) + " uploads)";
    return out + "\n";
}

// Frames over a 60 Hz frame's 16.7 ms, counted by screen in the order the screens came.
std::string FrameStats::framesOverBudget() const {
    // A vector searched by name, not a map, keeps the order of first appearance. Two visits to one
    // screen are added together here, although they have different indices in screens_.
    std::vector<std::pair<std::string, int>> over;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        if (totalOf(i) <= kBudget) continue;
        const std::string screen = screenOf(i);
        auto it = std::find_if(over.begin(), over.end(), [&](const auto& e) { return e.first == screen; });
        if (it == over.end())
            over.emplace_back(screen, 1);
        else
            ++it->second;
    }
    int overCount = 0;
    std::string byScreen;
    for (const auto& [screen, count] : over) {
        overCount += count;
        byScreen += (byScreen.empty() ? "" : ", ") + screen + " " + std::to_string(count);
    }
    return "  frames over 16.7 ms: " + std::to_string(overCount) +
           (byScreen.empty() ? "" : " (" + byScreen + ")") + "\n";
}

// What made a frame late: the first of these that alone took it over the budget, in the order a
// frame's work comes (its screen changing, then the threads beside it, then its own work).
std::string FrameStats::cause(std::size_t i) const {
    // The order of the tests decides, since several may hold for one frame. The returned texts
    // also serve as keys: causesOverBudget groups frames by comparing them, so each must be the
    // same for all frames of its kind.
    const Frame& f = frames_[i];
    const double total = totalOf(i);
    const std::string screen = screenOf(i);
    if (f.waiting)
        return "a call of a wait for images, the last picture up (the outgoing screen captured then)";
    if (i == 0 || frames_[i - 1].screen != f.screen)
        return startsWith(screen, "to ")
                   ? "a transition's first frame (the screen built, the one left pictured)"
                   : "a screen's first frame (arrived or built, the one before let go)";
    if (f.timed) {
        const std::pair<double, const char*> others[] = {
            {f.cpu.decoders, "the image decoders' CPU"},
            {f.cpu.sound, "the sound thread's CPU"},
            {f.cpu.other, "other threads' CPU (GL driver, SDL)"}};
        // Tests whether the frame would have fitted without the busiest of the other threads: 22
        // ms with 10 ms of decoding leaves 12 ms, so the decoders are named.
        const auto most = std::max_element(std::begin(others), std::end(others));
        if (total - most->first <= kBudget) return most->second;
        // Several threads may add up to what none did alone: 30 ms with 8, 2 and 6 ms beside it
        // leaves 22 ms without the largest, but 14 ms without all three.
        const double beside = f.cpu.decoders + f.cpu.sound + f.cpu.other;
        if (total - beside <= kBudget) return "other threads' CPU together";
        // What is left of the frame's time was spent off the core.
        if (f.cpu.frame + beside <= kBudget)
            return "off the core (another program, or waiting for the X server)";
    }
    // An update of 20 ms and a draw of 4 ms leave 4 ms, so the update is named. If the draw alone
    // is over the budget, the drawing is named below, however long the update was.
    if (total - f.update <= kBudget) return f.uploads ? "the update, with texture uploads" : "the update";
    // The present is named when it took at least half of the draw.
    if (f.draw >= 0 && f.present >= f.draw - f.present)
        return "drawing: the present (GL driver, llvmpipe, swap)";
    return "drawing: the scene's tree";
}

std::string FrameStats::causesOverBudget() const {
    // One line of the report: the frames that share a cause, the longest of them by index, and
    // their count by screen.
    struct Cause {
        std::string name;
        int count = 0;
        std::size_t worst = 0;
        std::vector<std::pair<std::string, int>> screens;
    };
    std::vector<Cause> causes;
    double update = 0, tree = 0, present = 0, offCore = 0;
    ThreadCpu beside;
    bool timed = false;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        if (totalOf(i) <= kBudget) continue;
        const Frame& f = frames_[i];
        update += f.update;
        present += f.present;
        // An undrawn frame has a draw of -1, which counts as 0 here; the present is part of the
        // draw, so it is taken out to leave the tree's share.
        tree += std::max(0.0, f.draw) - f.present;
        if (f.timed) {
            timed = true;
            beside.decoders += f.cpu.decoders;
            beside.sound += f.cpu.sound;
            beside.other += f.cpu.other;
            // Held at 0 because threads running side by side on several cores can use more CPU
            // than the time that passed.
            offCore += std::max(0.0, totalOf(i) - f.cpu.frame - f.cpu.decoders - f.cpu.sound - f.cpu.other);
        }
        const std::string name = cause(i), screen = screenOf(i);
        auto c = std::find_if(causes.begin(), causes.end(), [&](const Cause& e) { return e.name == name; });
        // insert returns the new element's position, which is needed because growing the vector
        // invalidates c. The new cause starts with this frame as its worst, so worst is a valid
        // index from the beginning.
        if (c == causes.end()) c = causes.insert(causes.end(), Cause{name, 0, i, {}});
        ++c->count;
        if (totalOf(i) > totalOf(c->worst)) c->worst = i;
        auto s = std::find_if(c->screens.begin(), c->screens.end(),
                              [&](const auto& e) { return e.first == screen; });
        if (s == c->screens.end())
            c->screens.emplace_back(screen, 1);
        else
            ++s->second;
    }
    if (causes.empty()) return "";
    // Most frequent cause first; the stable sort leaves causes with equal counts in the order they
    // first occurred.
    std::stable_sort(causes.begin(), causes.end(),
                     [](const Cause& a, const Cause& b) { return a.count > b.count; });
    std::string out = "  frames over 16.7 ms by cause:\n";
    for (const Cause& c : causes) {
        std::string screens;
        for (const auto& [screen, count] : c.screens)
            screens += (screens.empty() ? "" : ", ") + screen + " " + std::to_string(count);
        out += "    " + c.name + ": " + std::to_string(c.count) + ", worst " + ms(totalOf(c.worst)) +
               " (frame " + std::to_string(c.worst + 1) + ") (" + screens + ")\n";
    }
    out += "    their time: update " + secondsText(update) + ", the scene's tree " + secondsText(tree) +
           ", the present " + secondsText(present);
    if (timed)
        out += "; beside them, image decoders " + secondsText(beside.decoders) + ", sound " +
               secondsText(beside.sound) + ", other threads " + secondsText(beside.other) +
               ", off the core " + secondsText(offCore);
    return out + "\n";
}

// On one core a wait lasts as long as the work done in it: where that work was.
std::string FrameStats::longestWaitCpu(const Wait& w) {
    // Without a frameStarting before the wait there is no reading to subtract, so the CPU is left
    // out rather than shown as zeros.
    if (!w.timed) return "";
    return "; CPU in it: the frame loop's " + ms(w.cpu.frame) + ", image decoders " + ms(w.cpu.decoders) +
           ", sound " + ms(w.cpu.sound) + ", other " + ms(w.cpu.other);
}

std::string FrameStats::waitsFor() const {
    std::vector<double> waited;
    // Holds positions in waits_, not frame numbers, so worstAt below must be used to index waits_.
    std::vector<std::size_t> waitAt;
    for (std::size_t i = 0; i < waits_.size(); ++i) {
        waited.push_back(waits_[i].seconds);
        waitAt.push_back(i);
    }
    const Summary w = summarise(waited, waitAt);
    std::string out = "  waits for images, the last picture up: " + std::to_string(waits_.size());
    if (!waits_.empty())
        out += ", median " + ms(w.median) + ", longest " + ms(w.worst) + " (" +
               screens_[std::size_t(waits_[w.worstAt].screen)] + longestWaitCpu(waits_[w.worstAt]) + ")";
    out += "\n";
    // The long ones one by one, in the order they came: which screen's entry waited how long.
    std::string longOnes;
    for (const Wait& each : waits_)
        if (each.seconds > kLongWait)
            longOnes +=
                (longOnes.empty() ? "" : ", ") + screens_[std::size_t(each.screen)] + " " + ms(each.seconds);
    if (!longOnes.empty()) out += "    over " + ms(kLongWait) + ": " + longOnes + "\n";
    out += "  image files asked for: " + std::to_string(imagesAsked_) +
           ", of them decoded ahead: " + std::to_string(imagesPrefetched_) + "\n";
    // These two lines appear only if such uploads or answers were told, while the count of waits
    // and of image files is printed even at 0.
    if (spareCalls_ > 0)
        out += "  uploaded ahead between frames: " + std::to_string(spareUploads_) + " images in " +
               std::to_string(spareCalls_) + " gaps, " + std::to_string(spareLate_) +
               " of them past the next frame's start (the latest by " + ms(std::max(0.0, spareWorstLate_)) +
               ")\n";
    if (answers_ > 0)
        out += "  waits for a person's answer, counted in no frame: " + std::to_string(answers_) + ", " +
               ms(answerSeconds_) + " in all, the longest " + ms(longestAnswer_) + "\n";
    return out;
}

std::string FrameStats::report() const {
    char memory[64];
    std::snprintf(memory, sizeof memory, "  peak memory: %.1f MiB\n", peakMemoryMiB());
    // Read anew at each call, so the CPU covers everything from the constructor up to this moment.
    const ThreadCpu cpu = minus(cpuClock_(), runStart_);
    const std::string threads = "  CPU by thread: the frame loop's " + secondsText(cpu.frame) +
                                ", image decoders " + secondsText(cpu.decoders) + ", sound " +
                                secondsText(cpu.sound) + ", other " + secondsText(cpu.other) + "\n";
    // firstDrawn_ stays at -1 in a run that drew nothing, and its line is then left out.
    return frameTimes() + longestFrames() + framesOverBudget() + causesOverBudget() + waitsFor() + threads +
           memory + (firstDrawn_ >= 0 ? "  first frame drawn " + ms(firstDrawn_) + " after the start\n" : "");
}

double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

}  // namespace desktop
