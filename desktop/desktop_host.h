#pragma once

#include <functional>
#include <string>

#include "engine/platform/host_calls.h"

namespace desktop {

// What the Android host activity does, done on a PC from a table of behaviours: the exit dialog asks
// whether to leave the game, rating, sharing and more games open a configured link (or only log when
// none is set), adverts and game services log a line. Calls are traced as kind "host".
class DesktopHost : public eng::HostCalls {
  public:
    struct Hooks {
        std::function<bool()> askToLeave;                     // true: the player wants to leave
        std::function<void()> leave;                          // ends the game
        std::function<bool(const std::string& url)> openUrl;  // false: could not be opened
    };
    struct Links {
        std::string rate, share, moreGames;
    };
    DesktopHost(Hooks hooks, Links links) : hooks_(std::move(hooks)), links_(std::move(links)) {}

    bool findStaticMethod(eng::HostMethod& method) override;
    void callStaticVoid(const eng::HostMethod& method) override;
    void callStaticVoid(const eng::HostMethod& method, std::int64_t argument) override;
    void releaseClass(eng::HostMethod& method) override;

  private:
    void perform(const eng::HostMethod& method);
    Hooks hooks_;
    Links links_;
};

}  // namespace desktop
