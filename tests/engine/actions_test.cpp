/*
 * Runs the engine's actions on nodes of a test scene and reads the nodes back after a counted
 * number of frames. A test hands an action to a node with runAction, then steps the harness, which
 * moves time on by a sixtieth of a second per frame, so a 0.5 s action is 30 frames. The checks
 * cover where single and overlapping actions end, how sequences and repeats carry time over, the
 * easing curves, image swaps and stopping. Where a frame count sits right beside an action's end,
 * changing a duration means recounting the frames around it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/actions.h"
#include "tests/engine/engine_fixture.h"

namespace {

using Actions = test::EngineTest;

TEST_F(Actions, StartInTheNextFrameAndEndOnTheExactTarget) {
    // The start values are those of a fresh sprite at {10, 20}: scale 1 and rotation 0. Since a
    // node takes ownership of its action, make builds a new one on demand instead of the table
    // holding it.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<eng::Action>()> make;
        std::function<float(const eng::Node&)> read;
        float start, end;
    } cases[] = {
        {"MoveTo x",
         [] {
             return eng::MoveTo::create(1.3f, {123.456f, 7.7f});
         },
         [](const eng::Node& n) { return n.position().x; }, 10, 123.456f},
        {"MoveBy y",
         [] {
             return eng::MoveBy::create(0.7f, {0, -33.3f});
         },
         [](const eng::Node& n) { return n.position().y; }, 20, 20 - 33.3f},
        {"ScaleTo", [] { return eng::ScaleTo::create(1.1f, 0.7f); },
         [](const eng::Node& n) { return n.scaleX(); }, 1, 0.7f},
        {"ScaleTo y", [] { return eng::ScaleTo::create(0.3f, 2.0f, 0.9f); },
         [](const eng::Node& n) { return n.scaleY(); }, 1, 0.9f},
        {"RotateTo", [] { return eng::RotateTo::create(1.0f, -5.0f); },
         [](const eng::Node& n) { return n.rotation(); }, 0, -5.0f},
        {"RotateBy", [] { return eng::RotateBy::create(0.5f, 180.0f); },
         [](const eng::Node& n) { return n.rotation(); }, 0, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Sprite* sprite = addSprite(*scene, "box.png", {10, 20});
        // The pointer serves only to read the duration on the next line, before any frame runs;
        // the action is gone from the node once it ends. The cast holds because everything in the
        // table has a finite duration.
        const auto* action = static_cast<const eng::FiniteTimeAction*>(sprite->runAction(c.make()));
        // Rounds up to whole frames; the 1e-4 keeps a product a hair above a whole number from
        // counting one frame too many. 1.3 s gives 78.
        const int frames = static_cast<int>(std::ceil(action->duration() * 60 - 1e-4));
        EXPECT_EQ(c.read(*sprite), c.start) << "no change in the frame it was started";
        h.frames(1);
        EXPECT_NE(c.read(*sprite), c.start) << "first step in the next frame";
        // With the frame before and the one after, this makes exactly the full count: 1 + 76 + 1 =
        // 78 for the 1.3 s move. Here the action is one frame short of its end and must still be
        // running.
        h.frames(frames - 2);
        EXPECT_NE(c.read(*sprite), c.end);
        EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
        h.frames(1);
        // Compared without tolerance: the last step has to land on the target itself, not on a sum
        // of rounded steps.
        EXPECT_EQ(c.read(*sprite), c.end);
        EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    }
}

TEST_F(Actions, MovesOnOneNodeAddUp) {
    eng::Sprite* sprite = addSprite(*scene, "box.png", {100, 100});
    sprite->runAction(eng::MoveBy::create(1.0f, {200, 0}));
    sprite->runAction(eng::MoveBy::create(0.5f, {0, -60}));
    sprite->runAction(eng::MoveTo::create(1.0f, {150, 100}));  // its own change: +50 in x
    // Half a second in, the 0.5 s move is complete, and the MoveTo adds nothing in y because its
    // target y equals the starting 100.
    h.frames(30);
    EXPECT_NEAR(sprite->position().y, 40, 1e-3);
    h.frames(30);
    // 100 + 200 from the MoveBy + 50 from the MoveTo.
    EXPECT_NEAR(sprite->position().x, 350, 1e-3);
    EXPECT_NEAR(sprite->position().y, 40, 1e-3);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

// A second move started while the first still runs, eased (overshooting) or plain, at frames before,
// at and after the first one's end: the node ends exactly on the sum of both deltas, whichever ends
// first. A MoveTo's share is its target less the position at its start.
TEST_F(Actions, OverlappingMovesEndOnTheSumOfTheirDeltas) {
    using Make = std::function<std::unique_ptr<eng::ActionInterval>()>;
    const eng::Vec2 first{200, -30};
    const eng::Vec2 second{-170, 45};
    const std::pair<const char*, Make> firsts[] = {
        {"plain", [&] { return eng::MoveBy::create(1.0f, first); }},
        {"eased", [&] { return eng::EaseBackOut::create(eng::MoveBy::create(1.0f, first)); }},
        {"eased in-out", [&] { return eng::EaseBackInOut::create(eng::MoveBy::create(1.0f, first)); }},
    };
    const std::pair<const char*, Make> seconds[] = {
        {"plain by", [&] { return eng::MoveBy::create(0.7f, second); }},
        {"eased by", [&] { return eng::EaseBackOut::create(eng::MoveBy::create(1.3f, second)); }},
        {"eased to",
         [&] {
             return eng::EaseBackOut::create(eng::MoveTo::create(0.5f, {40, 80}));
         }},
    };
    // The first move lasts 60 frames, so these start the second with it, during it, one frame
    // before its end, on its end and one frame after.
    const int offsets[] = {0, 1, 15, 30, 45, 59, 60, 61};
    for (const auto& [firstName, makeFirst] : firsts) {
        for (const auto& [secondName, makeSecond] : seconds) {
            for (int offset : offsets) {
                SCOPED_TRACE(std::string(firstName) + " then " + secondName + " after " +
                             std::to_string(offset) + " frames");
                eng::Sprite* sprite = addSprite(*scene, "box.png", {100, 100});
                sprite->runAction(makeFirst());
                h.frames(offset);
                const eng::Vec2 atSecond = sprite->position();
                const bool to = std::string(secondName) == "eased to";
                // The MoveTo's share depends on where the first move has brought the sprite, so
                // the position is read before the second action starts. At offset 0 it is {40, 80}
                // - {100, 100} = {-60, -20}, and the sprite ends at {240, 50}.
                const eng::Vec2 own = to ? eng::Vec2{40, 80} - atSecond : second;
                sprite->runAction(makeSecond());
                // Brings the total to 140 frames whatever the offset. The tightest case is offset
                // 61, which leaves 79 frames for the longest second move, 1.3 s or 78 frames.
                h.frames(60 + 80 - offset);
                ASSERT_EQ(sprite->numberOfRunningActions(), 0u);
                EXPECT_NEAR(sprite->position().x, 100 + first.x + own.x, 1e-3);
                EXPECT_NEAR(sprite->position().y, 100 + first.y + own.y, 1e-3);
                sprite->removeFromParent();
            }
        }
    }
}

// A fold-out panel pressed again every 1.0 to 1.3 s sends each button back while it still overshoots:
// a hundred opens and closes later every button is back on its resting point.
TEST_F(Actions, AHundredOverlappingOpensAndClosesEndWhereTheyStarted) {
    // The fourth button's move lasts about 78 frames, so the three shorter pauses start its next
    // move before the last one is over.
    const int pauses[] = {60, 66, 72, 78};  // 1.0, 1.1, 1.2 and 1.3 s
    std::vector<eng::Sprite*> buttons;
    for (int i = 0; i < 4; ++i) buttons.push_back(addSprite(*scene, "box.png", {700, 200}));
    float sign = 1;
    // The count must be even: the sign flips at every press, so 100 steps up and 100 down cancel
    // out.
    for (int press = 0; press < 200; ++press) {
        for (int i = 0; i < 4; ++i) {
            const eng::Vec2 step{0, sign * 120.0f * static_cast<float>(i + 1)};
            buttons[i]->runAction(eng::EaseBackOut::create(eng::MoveBy::create(0.7f + 0.2f * i, step)));
        }
        sign = -sign;
        h.frames(pauses[press % 4]);
    }
    // Longer than the slowest move, so the last press has finished on every button.
    h.frames(120);
    for (eng::Sprite* button : buttons) {
        EXPECT_EQ(button->numberOfRunningActions(), 0u);
        EXPECT_NEAR(button->position().x, 700, 1e-3);
        // Wider than the x tolerance because rounding can build up in y over 200 moves, while the
        // steps have no x part.
        EXPECT_NEAR(button->position().y, 200, 0.01);
    }
}

TEST_F(Actions, SequenceCarriesLeftoverTimeIntoTheNextAction) {
    // Ten steps of 0.11 s are 66 frames when leftovers carry over, 70 when each step starts afresh.
    eng::Node* node = scene->addChild(eng::Node::create());
    int done = 0;
    std::vector<std::unique_ptr<eng::FiniteTimeAction>> steps;
    for (int i = 0; i < 10; ++i) steps.push_back(eng::DelayTime::create(0.11f));
    // As the last step it marks the frame in which the ten delays, 1.1 s in all, are used up.
    steps.push_back(eng::CallFunc::create([&] { ++done; }));
    node->runAction(eng::Sequence::create(std::move(steps)));
    h.frames(65);
    EXPECT_EQ(done, 0);
    h.frames(1);
    EXPECT_EQ(done, 1);

    // The part of a frame past the end of one move is already spent on the next.
    eng::Sprite* sprite = addSprite(*scene, "box.png", {0, 0});
    sprite->runAction(
        eng::sequence(eng::MoveBy::create(0.11f, {11, 0}), eng::MoveBy::create(0.11f, {0, 11})));
    h.frames(7);
    EXPECT_EQ(sprite->position().x, 11);
    // Seven frames are 0.1167 s, 0.0067 s past the first move's end, so the second has covered
    // about 0.67 of its 11 units.
    EXPECT_NEAR(sprite->position().y, 11 * (7 / 60.0 - 0.11) / 0.11, 1e-3);
}

TEST_F(Actions, RepeatForeverRestartsWithoutDriftOverTenThousandCycles) {
    eng::Sprite* sprite = addSprite(*scene, "box.png", {0, 0});
    int cycles = 0;
    sprite->runAction(eng::RepeatForever::create(eng::sequence(eng::MoveBy::create(0.055f, {10, 0}),
                                                               eng::MoveBy::create(0.055f, {-10, 0}),
                                                               eng::CallFunc::create([&] { ++cycles; }))));
    h.frames(66000);  // 10,000 × 0.11 s
    // A cycle is 6.6 frames. If the leftover were dropped at each restart, a cycle would take 7
    // frames and only 9428 would fit.
    EXPECT_EQ(cycles, 10000);
    // Room for a sliver of the next cycle: at 10 units in 0.055 s, 0.05 is under 0.3 ms of
    // movement.
    EXPECT_NEAR(sprite->position().x, 0, 0.05);
}

TEST_F(Actions, EaseBackFollowsPennersFormulas) {
    struct Case {
        // Both curves leave the range 0 to 1: out passes 1 and comes back, while inOut first dips
        // below 0 and mirrors that above 1, so its values at 0.25 and 0.75 add up to 1.
        float t, out, inOut;
    } cases[] = {{0, 0, 0},
                 {0.25f, 0.8174104f, -0.0996818f},
                 {0.5f, 1.0876975f, 0.5f},
                 {0.75f, 1.0641366f, 1.0996818f},
                 {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(eng::EaseBackOut::ease(c.t), c.out, 1e-5);
        EXPECT_NEAR(eng::EaseBackInOut::ease(c.t), c.inOut, 1e-5);
    }

    // Through running actions: a quarter of the way in a back-out has covered 81.7 %, half way it
    // overshoots its target by 8.8 %, and it comes to rest exactly on the target.
    struct Eased {
        const char* name;
        std::function<std::unique_ptr<eng::Action>()> make;
        std::function<float(const eng::Node&)> read;
        // Each is the start value plus the change times the eased share: the scale goes from 1 to
        // 2, so a quarter of the way it reads 1 + 0.81741, and the turn reads 90 × 0.81741 =
        // 73.567.
        float quarter, half, end;
    } eased[] = {
        {"move",
         [] {
             return eng::EaseBackOut::create(eng::MoveBy::create(1.0f, {100, 0}));
         },
         [](const eng::Node& n) { return n.position().x; }, 81.741f, 108.770f, 100},
        {"scale", [] { return eng::EaseBackOut::create(eng::ScaleTo::create(1.0f, 2.0f)); },
         [](const eng::Node& n) { return n.scaleX(); }, 1.81741f, 2.08770f, 2},
        {"turn", [] { return eng::EaseBackOut::create(eng::RotateBy::create(1.0f, 90.0f)); },
         [](const eng::Node& n) { return n.rotation(); }, 73.567f, 97.893f, 90},
    };
    for (const Eased& e : eased) {
        SCOPED_TRACE(e.name);
        eng::Sprite* sprite = addSprite(*scene, "box.png", {0, 0});
        sprite->runAction(e.make());
        h.frames(15);
        EXPECT_NEAR(e.read(*sprite), e.quarter, 1e-2);
        h.frames(15);
        EXPECT_NEAR(e.read(*sprite), e.half, 1e-2);
        h.frames(30);
        EXPECT_EQ(e.read(*sprite), e.end);
    }
}

TEST_F(Actions, AnimateSwapsImagesAndKeepsTheRectangle) {
    eng::Sprite* sprite = addSprite(*scene, "small.png", {50, 50});
    sprite->runAction(eng::RepeatForever::create(eng::Animate::create({"small.png", "large.png"}, 0.5f)));
    // Frame numbers counted from the start, in rising order, on both sides of the first swap at 30
    // and the wrap back at 60.
    const std::pair<int, const char*> expected[] = {{1, "small.png"},  {29, "small.png"}, {30, "large.png"},
                                                    {59, "large.png"}, {60, "small.png"}, {90, "large.png"}};
    int at = 0;
    for (const auto& [frame, file] : expected) {
        // Advances only by the difference from the previous entry, since the table holds absolute
        // frames.
        h.frames(frame - at);
        at = frame;
        SCOPED_TRACE(frame);
        EXPECT_EQ(sprite->file(), file);
        // The size stays that of the first image even while large.png is showing.
        EXPECT_EQ(sprite->contentSize(), (eng::Size{10, 10}));
    }
}

TEST_F(Actions, InstantActionsAndStopAllActions) {
    eng::Sprite* sprite = addSprite(*scene, "box.png", {0, 0});
    sprite->runAction(eng::sequence(eng::Hide::create(), eng::DelayTime::create(0.5f), eng::Show::create()));
    sprite->runAction(eng::MoveBy::create(1.0f, {60, 0}));
    h.frames(1);
    EXPECT_FALSE(sprite->isVisible());
    // Completes 30 frames, the 0.5 s delay, and Show has to run in that same frame.
    h.frames(29);
    EXPECT_TRUE(sprite->isVisible());
    sprite->stopAllActions();
    const eng::Vec2 stoppedAt = sprite->position();
    EXPECT_NEAR(stoppedAt.x, 30, 1e-3);
    // Long enough for the stopped move to have reached 60, so any remaining step would show.
    h.frames(30);
    EXPECT_EQ(sprite->position(), stoppedAt);

    // An action may stop every action of its node, itself included, while it runs.
    int after = 0;
    sprite->runAction(eng::sequence(eng::CallFunc::create([&] { sprite->stopAllActions(); }),
                                    eng::DelayTime::create(0.1f), eng::CallFunc::create([&] { ++after; })));
    // The 0.1 s delay would be over after 6 frames, so a sequence that went on after the stop
    // would have raised the counter by now.
    h.frames(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

}  // namespace
