// The desktop's stand-in for the host activity: which methods exist, and what each kind does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "desktop/desktop_host.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace {

struct Calls {
    int asked = 0, left = 0;
    std::vector<std::string> opened;
    std::vector<std::string> log;
    std::vector<std::string> questions;          // the grown-ups' questions shown
    std::optional<std::string> grownUp = "741";  // what the grown-up enters; nothing: the box is closed
};

// The grown-ups' question is always the one for 741 here.
desktop::DesktopHost makeHost(Calls& calls, bool answerLeave, desktop::DesktopHost::Links links = {}) {
    return desktop::DesktopHost(
        {[&calls, answerLeave] { return ++calls.asked, answerLeave; }, [&calls] { ++calls.left; },
         [&calls](const std::string& url) { return calls.opened.push_back(url), true; },
         [&calls](const std::string& question) { return calls.questions.push_back(question), calls.grownUp; },
         [] { return desktop::gateQuestion(741); }},
        std::move(links));
}

// Looks the method up, calls it and releases it, the way the game's bridge does.
bool call(desktop::DesktopHost& host, const std::string& name, const std::string& signature = "()V") {
    eng::HostMethod m{"org/quillora/game/AppActivity", name, signature, nullptr, nullptr};
    if (!host.findStaticMethod(m)) return false;
    host.callStaticVoid(m);
    host.releaseClass(m);
    EXPECT_EQ(m.classRef, nullptr);
    return true;
}

class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sink_ = eng::addLogSink([this](eng::LogLevel, const std::string& l) { calls_.log.push_back(l); });
    }
    void TearDown() override { eng::removeLogSink(sink_); }
    Calls calls_;
    int sink_ = 0;
};

TEST_F(DesktopHostTest, ExitDialogLeavesOnlyWhenThePlayerSaysSo) {
    for (bool leave : {false, true}) {
        Calls calls;
        auto host = makeHost(calls, leave);
        ASSERT_TRUE(call(host, "extiDialog"));
        EXPECT_EQ(calls.asked, 1);
        EXPECT_EQ(calls.left, leave ? 1 : 0);
    }
}

TEST_F(DesktopHostTest, LinksOpenWhenSetAndOnlyLogOtherwise) {
    auto host = makeHost(calls_, false, {"https://rate.example", "", "https://more.example"});
    for (const char* m : {"rateUs", "shareApp", "moreGames"}) ASSERT_TRUE(call(host, m)) << m;
    EXPECT_EQ(calls_.opened, (std::vector<std::string>{"https://rate.example", "https://more.example"}));
    EXPECT_EQ(std::count(calls_.log.begin(), calls_.log.end(), "host: sharing (no link set)"), 1);
}

// Rating, sharing and more games leave the game: only the grown-up's right answer opens the link.
TEST_F(DesktopHostTest, ALinkOpensOnlyOnTheRightAnswerToTheGrownUpsQuestion) {
    struct Case {
        std::optional<std::string> entered;
        bool opens;
    };
    for (const Case& c :
         {Case{"741", true}, Case{"147", false}, Case{"74", false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.entered.value_or("(closed)"));
        Calls calls;
        calls.grownUp = c.entered;
        auto host =
            makeHost(calls, false, {"https://rate.example", "https://share.example", "https://more.example"});
        for (const char* m : {"rateUs", "shareApp", "moreGames"}) ASSERT_TRUE(call(host, m));
        EXPECT_EQ(calls.questions, std::vector<std::string>(3, desktop::gateQuestion(741).text));
        EXPECT_EQ(calls.opened.size(), c.opens ? 3u : 0u);
    }
}

// A web page asks in a dialog of its own and the game plays on: the link opens when, and only if, the
// right answer comes; a question left open is never taken for an answer.
TEST_F(DesktopHostTest, AQuestionAnsweredLaterOpensTheLinkOnlyOnTheRightAnswer) {
    auto host = makeHost(calls_, false, {"https://rate.example", "", ""});
    std::vector<std::string> asked;
    std::vector<desktop::DesktopHost::Answered> pending;
    host.setAskGrownUpLater([&](const std::string& q, desktop::DesktopHost::Answered answered) {
        asked.push_back(q);
        pending.push_back(std::move(answered));
    });
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(call(host, "rateUs"));
    EXPECT_EQ(asked, std::vector<std::string>(3, desktop::gateQuestion(741).text));
    EXPECT_TRUE(calls_.questions.empty()) << "the blocking question was asked too";
    EXPECT_TRUE(calls_.opened.empty()) << "a link opened before the answer";
    pending[0]("147");
    pending[1](std::nullopt);
    EXPECT_TRUE(calls_.opened.empty());
    pending[2]("741");
    EXPECT_EQ(calls_.opened, std::vector<std::string>{"https://rate.example"});
    EXPECT_EQ(std::count(calls_.log.begin(), calls_.log.end(),
                         "host: wrong answer to the grown-ups' question; rating page not opened"),
              1);
    EXPECT_EQ(std::count(calls_.log.begin(), calls_.log.end(),
                         "host: the grown-ups' question was closed; rating page not opened"),
              1);
}

// The question spells its digits as words, so a child who matches shapes cannot copy it, and its
// thousand answers make a guess right once in a thousand.
TEST(ParentalGate, SpellsThreeDigitsAndHasAThousandAnswers) {
    EXPECT_EQ(desktop::gateQuestion(741).text,
              "For grown-ups: to go on, enter the numbers seven, four, one.");
    EXPECT_EQ(desktop::gateQuestion(7).answer, "007");
    EXPECT_EQ(desktop::gateQuestion(1741).answer, "741");
    std::set<std::string> answers;
    for (std::uint32_t n = 0; n < 1000; ++n) {
        const desktop::GateQuestion q = desktop::gateQuestion(n);
        answers.insert(q.answer);
        EXPECT_EQ(q.text.find_first_of("0123456789"), std::string::npos) << q.text;
    }
    EXPECT_EQ(answers.size(), 1000u);
}

TEST_F(DesktopHostTest, EveryBridgeMethodExistsWithItsSignatureAndNothingElse) {
    auto host = makeHost(calls_, false);
    struct Case {
        const char* name;
        const char* signature;
        bool found;
    };
    const std::array cases{
        Case{"showFullAd", "()V", true},      Case{"showChartboost_FULLAD", "()V", true},
        Case{"AppLovin_FullAd", "()V", true}, Case{"displayVideoAds", "()V", true},
        Case{"Prealod_fullad", "()V", true},  Case{"playphone_showLederBoard", "()V", true},
        Case{"Submit_Score", "(J)V", true},   Case{"Submit_Score", "()V", false},
        Case{"exitDialog", "()V", false},     Case{"rateUs", "(J)V", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call(host, c.name, c.signature), c.found) << c.name << " " << c.signature;
    EXPECT_EQ(calls_.asked, 0);
    EXPECT_TRUE(calls_.opened.empty());
}

}  // namespace
