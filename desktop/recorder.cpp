/*
 * Turns a stage's input and frame callbacks into script lines, flushing after each one. open()
 * writes the start lines, attach() hooks the recorder to the stage, and finish() ends the script
 * and unhooks it. The callbacks hold this object's address, so it must stay alive until finish().
 */
#include "desktop/recorder.h"

#include <cerrno>
#include <cstring>

#include "desktop/script.h"
#include "engine/stage/stage.h"

namespace desktop {

std::unique_ptr<Recorder> Recorder::open(const std::string& file, const RunStart& start, std::string& why) {
    // Cleared so that failed() does not report an error left by an earlier call; EIO stands in
    // when the stream sets none.
    errno = 0;
    std::ofstream out(file, std::ios::trunc);
    const auto failed = [&] {
        why = std::strerror(errno != 0 ? errno : EIO);
        return nullptr;
    };
    if (!out) return failed();
    out << "# A quillora session: quillora --headless --script FILE plays it back.\n";
    out << "seed " << start.seed << "\n";
    if (!start.language.empty()) out << "language " << start.language << "\n";
    if (!start.screen.empty()) out << "screen " << start.screen << "\n";
    for (const auto& [key, value] : start.entries) out << "store " << key << " " << value << "\n";
    // Flushed before the check, so a start that cannot be written fails here and not in
    // mid-session.
    out.flush();
    if (!out) return failed();
    return std::unique_ptr<Recorder>(new Recorder(std::move(out)));
}

void Recorder::flush() {
    out_.flush();
    // The first error is kept: the stream stays failed, and later calls would otherwise overwrite
    // the cause.
    if (!out_ && error_ == 0) error_ = errno != 0 ? errno : EIO;
}

std::string Recorder::failure() const {
    return error_ == 0 ? std::string() : std::strerror(error_);
}

void Recorder::attach(eng::Stage& stage) {
    stage_ = &stage;
    // An event handed over between frames reaches the game in the next one.
    stage.setInputObserver([this](const eng::InputEvent& e) { input(stage_->frameCount() + 1, e); });
    stage.setFrameObserver([this](std::uint64_t f, float dt) { frame(f, dt); });
}

void Recorder::input(std::uint64_t frame, const eng::InputEvent& e) {
    using eng::TouchPhase;
    const std::string at = "at " + std::to_string(frame) + " ";
    if (e.type == eng::InputEvent::Type::KeyRelease && e.key == eng::KeyCode::Back) {
        out_ << at << "key back\n";
    } else if (e.type == eng::InputEvent::Type::Touch && e.phase != TouchPhase::Cancel) {
        const char* phase = e.phase == TouchPhase::Down   ? "down"
                            : e.phase == TouchPhase::Move ? "move"
                                                          : "up";
        out_ << at << phase << " " << exactText(e.location.x) << " " << exactText(e.location.y) << "\n";
    } else {
        // Scripts have no words for other keys or a cancelled touch; the game ignores both today.
        out_ << "# " << at << "(input the script cannot play back)\n";
    }
    flush();
}

void Recorder::frame(std::uint64_t frame, float dt) {
    // Only a change of step is written. From the initial 1/60, steps of 1/60, 0.02, 0.02, 1/60
    // give lines for frames 2 and 4 alone.
    if (dt == dt_) return;
    dt_ = dt;
    out_ << "dt " << frame << " " << exactText(dt) << "\n";
    flush();
}

void Recorder::finish() {
    // Makes a second call, or one without attach(), do nothing.
    if (!stage_) return;
    if (stage_->frameCount() > 0) out_ << "until " << stage_->frameCount() << "\n";
    flush();
    stage_->setInputObserver({});
    stage_->setFrameObserver({});
    stage_ = nullptr;
}

}  // namespace desktop
