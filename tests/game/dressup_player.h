#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/activities/dressup/dressup_playarea.h"
#include "tests/support/harness.h"

// Playing the dress-up activity as a child would: the way in through the hub, and the taps on its
// buttons, arrows and thumbnails, each followed by the wait a child would leave before the next.
namespace test {

inline constexpr int kItemsOnAPage = 5;

// From a fresh hub: the locked dress-up entry, the rate button of the popup, the unlocked entry, and
// the transition's second. Ends with the dress-up scene running.
void enterDressupThroughTheHub(Harness& h);
// The same from the hub that runs now (locked or not).
void enterDressupFromTheHub(Harness& h);
// The running dress-up screen, or null.
Dressup_playarea* dressup(Harness& h);

// The dress-up tests' start: a fresh game, the activity entered through the hub.
class DressupVisit : public ::testing::Test {
  protected:
    DressupVisit();
    Harness h;
    Dressup_playarea* screen = nullptr;
};

std::string nodeName(Outfit c, const char* part);
std::string thumbName(Outfit c, int n);

// Taps a category's button and waits until the panel has settled (gate and slides).
void openCategory(Harness& h, Outfit c);
// Taps the panel's next or back arrow and waits until the page has settled.
void nextPage(Harness& h);
void previousPage(Harness& h);
// Taps the thumbnail of item n, turning to its page first, and waits out the celebration's gate.
void applyItem(Harness& h, Outfit c, int n);

}  // namespace test
