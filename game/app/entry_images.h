#pragma once

#include <string>
#include <vector>

// The images screens show as they open, named ahead by the screens that lead to them, so a window
// decodes them while those play (Stage::prefetchImages): the hub names an activity's as soon as its
// door is pressed, a second before it opens; the loading screen the main menu's; the main menu the
// hub's and its language popup's (the popup, open, only the menu's, which are in); an activity's menu button
// the hub's, half a second before the page turns back to it.
const std::vector<std::string>& spaImages();
const std::vector<std::string>& makeupImages();
const std::vector<std::string>& dressupImages();
const std::vector<std::string>& hubImages();
const std::vector<std::string>& languagePopupImages();
// The main menu's but its title, which depends on the language (HelloWorld::imagesOnEntry).
const std::vector<std::string>& menuImages();
