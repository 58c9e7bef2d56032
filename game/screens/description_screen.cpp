/*
 * Shows a fixed page of text with a pulsing home button. init() stores the canvas first, since
 * images and labels are placed through it, and registers the touch listener last. A touch on the
 * button and the back key both replace the scene with the main menu, but only the touch plays a
 * sound.
 */
#include "game/screens/description_screen.h"

#include <string>

#include "engine/stage/stage.h"
#include "game/app/pulse.h"
#include "game/app/sound.h"
#include "game/bridge/admob_helper.h"
#include "game/screens/hello_world.h"

namespace {

struct TextLine {
    const char* text;
    float fontSize;
    float y;
};

// Must have exactly as many entries as text_lines, whose size drives the loop in addTextLines().
// The lines sit 70 canvas units apart, from 750 down to 190.
constexpr TextLine kTextLines[] = {
    {"Welcome to this frozen kingdom", 45, 750},
    {"The frozen ice queen looks very Preety", 45, 680},
    {"Everyone likes to dress,dressup,makeup", 45, 610},
    {"girl feels so proud of such a clean face", 45, 540},
    {"The Queen is very loving,", 45, 470},
    {"Apply makeup to her pretty face", 45, 400},
    {"Open the game,and click PLAY to start.", 44, 330},
    {"Boys and girls, are you ready?", 45, 260},
    {"This app is totally free download and play", 45, 190},
};

constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr float kTextX = 375.014f;

}  // namespace

Description_screen::~Description_screen() = default;

bool Description_screen::init() {
    if (!Screen::init()) return false;
    // The previous screen may have left the event dispatcher off, and this page would then get no
    // input.
    openTouchGate();
    setKeypadEnabled(true);
    storeCanvas();
    AdmobHelper::AppLovin_FullAd();

    background = addImage("background", "main_bg.png", {384, 512});

    addTextLines();

    home_button = addImage("home_button", "Home-Button.png", {75.506f, 940.274f});
    home_button->runAction(pulse(0.9f, 0.7f, 1.0f, 0.7f));

    registerTouchListener();
    return true;
}

void Description_screen::addTextLines() {
    for (std::size_t i = 0; i < text_lines.size(); ++i) {
        const TextLine& line = kTextLines[i];
        eng::Label* label = addChild(eng::Label::createWithTTF(line.text, kFont, line.fontSize));
        text_lines[i] = label;
        // A label that could not be made leaves its slot null and the other lines still appear.
        if (!label) continue;
        label->setName("text_line_" + std::to_string(i + 1));
        label->setTextColor({0, 0, 0});
        label->setPosition(canvas(kTextX, line.y));
    }
}

// Acts on touch-down, without waiting for the release. The location is converted to this layer's
// space, the one the button's bounding box is in.
bool Description_screen::onTouchBegan(const eng::Touch& touch) {
    if (home_button->boundingBox().containsPoint(convertToNodeSpace(touch.location))) {
        playSound("play_btn.mp3");
        eng::Stage::get().replaceScene(HelloWorld::createScene());
    }
    return true;
}

void Description_screen::onBackKey() {
    eng::Stage::get().replaceScene(HelloWorld::createScene());
}
