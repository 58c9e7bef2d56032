#pragma once

#include <functional>
#include <optional>
#include <string>

#include "desktop/parental_gate.h"

#include "engine/platform/host_calls.h"

namespace desktop {

// What the Android host activity does, done on a PC from a table of behaviours: the exit dialog asks
// whether to leave the game, rating, sharing and more games open a configured link (or only log when
// none is set) once a grown-up has answered the parental gate, adverts and game services log a line.
// Calls are traced as kind "host".
class DesktopHost : public eng::HostCalls {
  public:
    struct Hooks {
        std::function<bool()> askToLeave;                     // true: the player wants to leave
        std::function<void()> leave;                          // ends the game
        std::function<bool(const std::string& url)> openUrl;  // false: could not be opened
        // Shows the grown-ups' question; what was entered, or nothing when the question was closed.
        // Unset: no one can answer, and no link opens.
        std::function<std::optional<std::string>(const std::string& question)> askGrownUp;
        // The next question; unset: a random one.
        std::function<GateQuestion()> nextQuestion;
    };
    struct Links {
        std::string rate, share, moreGames;
    };
    DesktopHost(Hooks hooks, Links links) : hooks_(std::move(hooks)), links_(std::move(links)) {}

    // Asks in the background instead of askGrownUp (a web page's dialog cannot hold up the game):
    // answered gets what was entered, or nothing when the question was closed.
    using Answered = std::function<void(std::optional<std::string> entered)>;
    using AskLater = std::function<void(const std::string& question, Answered answered)>;
    void setAskGrownUpLater(AskLater ask) { askGrownUpLater_ = std::move(ask); }

    bool findStaticMethod(eng::HostMethod& method) override;
    void callStaticVoid(const eng::HostMethod& method) override;
    void callStaticVoid(const eng::HostMethod& method, std::int64_t argument) override;
    void releaseClass(eng::HostMethod& method) override;

  private:
    void perform(const eng::HostMethod& method);
    // Asks the parental gate and runs then only on the right answer (at once, or once answered).
    void whenGrownUpAgrees(const char* what, std::function<void()> then);
    Hooks hooks_;
    Links links_;
    AskLater askGrownUpLater_;
};

}  // namespace desktop
