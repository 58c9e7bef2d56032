/*
 * Answers the game's calls to static host methods from a constant table instead of a Java class.
 * findStaticMethod stores the matching table entry in the caller's method object; callStaticVoid
 * traces the call and passes it to perform, which reads the entry back and acts on its behaviour.
 * A lookup therefore has to come before a call, and releaseClass undoes it. Links take one more
 * step: they open after the gate question is answered correctly, which may be long after the call
 * has returned.
 */
#include "desktop/desktop_host.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace desktop {

namespace {

enum class Behaviour { AskToLeave, RateLink, ShareLink, MoreGamesLink, Advert, GameService };

struct HostEntry {
    const char* name;
    const char* signature;
    Behaviour behaviour;
};

// Every static method the game's host activity offers.
constexpr std::array kHostMethods{
    HostEntry{"extiDialog", "()V", Behaviour::AskToLeave},
    HostEntry{"rateUs", "()V", Behaviour::RateLink},
    HostEntry{"shareApp", "()V", Behaviour::ShareLink},
    HostEntry{"shareTwitter", "()V", Behaviour::ShareLink},
    HostEntry{"shareFb", "()V", Behaviour::ShareLink},
    HostEntry{"moreGames", "()V", Behaviour::MoreGamesLink},
    HostEntry{"hideAd", "()V", Behaviour::Advert},
    HostEntry{"showAd", "()V", Behaviour::Advert},
    HostEntry{"showFullAd", "()V", Behaviour::Advert},
    HostEntry{"Prealod_fullad", "()V", Behaviour::Advert},
    HostEntry{"showChartboost_FULLAD", "()V", Behaviour::Advert},
    HostEntry{"showChartboost_MOREAPP", "()V", Behaviour::Advert},
    HostEntry{"showChartboost_VIDEOADD", "()V", Behaviour::Advert},
    HostEntry{"Adcolony_V4V_Video", "()V", Behaviour::Advert},
    HostEntry{"APPNEXT_VIDEO_AD", "()V", Behaviour::Advert},
    HostEntry{"AppLovin_FullAd", "()V", Behaviour::Advert},
    HostEntry{"displayVideoAds", "()V", Behaviour::Advert},
    HostEntry{"game_desc", "()V", Behaviour::GameService},
    HostEntry{"playphone_showLederBoard", "()V", Behaviour::GameService},
    HostEntry{"playphone_submitscore", "()V", Behaviour::GameService},
    HostEntry{"viewBoard", "()V", Behaviour::GameService},
    HostEntry{"showLeaderBoard", "()V", Behaviour::GameService},
    HostEntry{"showLeaderboard", "()V", Behaviour::GameService},
    HostEntry{"isSignedIn", "()V", Behaviour::GameService},
    HostEntry{"gameServicesSignIn", "()V", Behaviour::GameService},
    HostEntry{"gameServicesSignOut", "()V", Behaviour::GameService},
    HostEntry{"Submit_Score", "(J)V", Behaviour::GameService},
    HostEntry{"unlockAchievement", "()V", Behaviour::GameService},
    HostEntry{"incrementAchievement", "()V", Behaviour::GameService},
    HostEntry{"showAchievements", "()V", Behaviour::GameService},
};

// Name and signature must both match exactly, case included: Submit_Score is found with (J)V but
// not with ()V. The class path plays no part.
const HostEntry* entryFor(const eng::HostMethod& m) {
    for (const HostEntry& e : kHostMethods)
        if (m.name == e.name && m.signature == e.signature) return &e;
    return nullptr;
}

// The method id the lookup hands out is the table entry itself.
const HostEntry* entryOf(const eng::HostMethod& m) {
    return static_cast<const HostEntry*>(m.methodId);
}

}  // namespace

bool DesktopHost::findStaticMethod(eng::HostMethod& method) {
    const HostEntry* entry = entryFor(method);
    if (!entry) {
        eng::logWarning("host: no static method %s %s in %s", method.name.c_str(), method.signature.c_str(),
                        method.classPath.c_str());
        return false;
    }
    // The entry lives in a constexpr table, so the pointer stays valid for the whole run and needs
    // no freeing. The cast only fits the field's type; nothing may write through it.
    method.methodId = const_cast<HostEntry*>(entry);
    method.classRef = std::make_shared<std::string>(method.classPath);
    return true;
}

void DesktopHost::callStaticVoid(const eng::HostMethod& method) {
    eng::Trace::shared().emit("host", method.name + " " + method.signature);
    perform(method);
}

// The argument goes into the trace and no further: Submit_Score with 250 is traced as
// "Submit_Score (J)V 250", then handled like a call without one.
void DesktopHost::callStaticVoid(const eng::HostMethod& method, std::int64_t argument) {
    eng::Trace::shared().emit("host", method.name + " " + method.signature + " " + std::to_string(argument));
    perform(method);
}

// Clearing methodId turns a later call with this method into a traced no-op, since perform returns
// on a null entry.
void DesktopHost::releaseClass(eng::HostMethod& method) {
    method.classRef.reset();
    method.methodId = nullptr;
}

void DesktopHost::whenGrownUpAgrees(const char* what, std::function<void()> then) {
    const GateQuestion question = hooks_.nextQuestion ? hooks_.nextQuestion() : randomGateQuestion();
    // The expected answer and then are copied in, because the reply may arrive after this function
    // has returned. what is kept as a bare pointer, so callers must pass text that lives on, such
    // as a literal.
    auto answered = [what, expected = question.answer, then](std::optional<std::string> entered) {
        if (!entered)
            eng::log("host: the grown-ups' question was closed; %s not opened", what);
        else if (*entered != expected)
            eng::log("host: wrong answer to the grown-ups' question; %s not opened", what);
        else
            then();
    };
    // The background asker wins when both are set. With neither, the answer is nullopt, which
    // counts as a closed question, so then is not run.
    if (askGrownUpLater_)
        askGrownUpLater_(question.text, std::move(answered));
    else
        answered(hooks_.askGrownUp ? hooks_.askGrownUp(question.text) : std::nullopt);
}

void DesktopHost::perform(const eng::HostMethod& method) {
    const HostEntry* entry = entryOf(method);
    if (!entry) return;
    const auto link = [&](const std::string& url, const char* what) {
        if (url.empty()) {
            eng::log("host: %s (no link set)", what);
        } else {
            // url is captured by value to outlast this call, but this is a plain pointer: the host
            // must still exist when a delayed answer comes in.
            whenGrownUpAgrees(what, [this, url, what] {
                if (!hooks_.openUrl(url)) eng::logWarning("host: cannot open %s for %s", url.c_str(), what);
            });
        }
    };
    switch (entry->behaviour) {
        case Behaviour::AskToLeave:
            // Both hooks are called without a check, so they must be set: an empty std::function
            // throws. In contrast to the links, leaving asks no gate question.
            if (hooks_.askToLeave()) {
                eng::log("host: the player leaves the game");
                hooks_.leave();
            } else {
                eng::log("host: the player stays");
            }
            break;
        case Behaviour::RateLink:
            link(links_.rate, "rating page");
            break;
        case Behaviour::ShareLink:
            link(links_.share, "sharing");
            break;
        case Behaviour::MoreGamesLink:
            link(links_.moreGames, "more games");
            break;
        case Behaviour::Advert:
            eng::log("host: %s: no adverts on the desktop", entry->name);
            break;
        case Behaviour::GameService:
            eng::log("host: %s: no game services on the desktop", entry->name);
            break;
    }
}

}  // namespace desktop
