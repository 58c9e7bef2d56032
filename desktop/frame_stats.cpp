#include "desktop/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace desktop {

namespace {

constexpr double kBudget = 1.0 / 60;

// Taken while the program is loaded, before main: the start the first frame is measured from.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

struct Summary {
    double median = 0, p99 = 0, worst = 0;
    std::size_t worstAt = 0;
};

// Of the frames that have a value; empty when none has.
Summary summarise(const std::vector<double>& values, const std::vector<std::size_t>& at) {
    Summary s;
    if (values.empty()) return s;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = [&](double q) {
        return sorted[std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())))];
    };
    s.median = rank(0.5);
    s.p99 = rank(0.99);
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

}  // namespace

FrameStats::FrameStats() : start_(kProgramStart) {}

int FrameStats::screenIndex() {
    if (screens_.empty() || screens_.back() != screen_) screens_.push_back(screen_);
    return int(screens_.size()) - 1;
}

void FrameStats::frameUpdated(double seconds) {
    Frame f;
    f.update = std::max(0.0, seconds - answerPending_);
    answerPending_ = 0;
    f.uploads = uploadsPending_;
    uploadsPending_ = 0;
    f.screen = screenIndex();
    frames_.push_back(f);
}

void FrameStats::frameDrawn(double seconds, int drawCalls) {
    if (frames_.empty()) frameUpdated(0);
    frames_.back().draw = seconds;
    frames_.back().drawCalls = drawCalls;
    if (firstDrawn_ < 0)
        firstDrawn_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void FrameStats::frameWaiting(bool waiting) {
    const auto now = std::chrono::steady_clock::now();
    if (waiting && !waiting_ && !frames_.empty())
        waitStart_ = now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(frames_.back().update));
    else if (!waiting && waiting_)
        waits_.push_back({std::chrono::duration<double>(now - waitStart_).count(), screenIndex()});
    waiting_ = waiting && !frames_.empty();
}

void FrameStats::answerAwaited(double seconds) {
    answerPending_ += seconds;
    ++answers_;
    answerSeconds_ += seconds;
    longestAnswer_ = std::max(longestAnswer_, seconds);
}

void FrameStats::texturesUploaded(int count) {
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
    return "  " + what + ": median " + ms(s.median) + ", 99th percentile " + ms(s.p99) + ", worst " +
           ms(s.worst) + " (frame " + std::to_string(s.worstAt + 1) + ", " + screenOf(s.worstAt) + ")\n";
}

std::string FrameStats::frameTimes() const {
    std::vector<double> updates, draws, totals, calls, uploads;
    std::vector<std::size_t> all, drawn;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        updates.push_back(f.update);
        uploads.push_back(f.uploads);
        all.push_back(i);
        totals.push_back(totalOf(i));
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

std::string FrameStats::waitsFor() const {
    std::vector<double> waited;
    std::vector<std::size_t> waitAt;
    for (std::size_t i = 0; i < waits_.size(); ++i) {
        waited.push_back(waits_[i].seconds);
        waitAt.push_back(i);
    }
    const Summary w = summarise(waited, waitAt);
    std::string out = "  waits for images, the last picture up: " + std::to_string(waits_.size());
    if (!waits_.empty())
        out += ", median " + ms(w.median) + ", longest " + ms(w.worst) + " (" +
               screens_[std::size_t(waits_[w.worstAt].screen)] + ")";
    out += "\n";
    if (answers_ > 0)
        out += "  waits for a person's answer, counted in no frame: " + std::to_string(answers_) + ", " +
               ms(answerSeconds_) + " in all, the longest " + ms(longestAnswer_) + "\n";
    return out;
}

std::string FrameStats::report() const {
    char memory[64];
    std::snprintf(memory, sizeof memory, "  peak memory: %.1f MB\n", peakMemoryMiB());
    return frameTimes() + longestFrames() + framesOverBudget() + waitsFor() + memory +
           (firstDrawn_ >= 0 ? "  first frame drawn " + ms(firstDrawn_) + " after the start\n" : "");
}

double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

}  // namespace desktop
