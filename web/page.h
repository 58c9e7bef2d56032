#pragma once

#include <string>

namespace web {

// What the page (web/shell.html) tells the game and does for it.

// A page setting: the query parameter of this name in the page's address, else the value the page
// gives in its QUILLORA_SETTINGS object; empty when neither has it.
std::string pageSetting(const std::string& name);
// Whether the browser let the page keep its saved game (the IndexedDB folder was read at the start).
bool pageStorageAllowed();
// Writes the saved-game folder back to the browser's storage, in the background.
void pageSaveStorage();
// Shows the grown-ups' question as a small dialog; the answer comes to quillora_gate_answered.
void pageAskGrownUp(const std::string& question);
// Opens a link in a new tab (from the click that answered the grown-ups' question).
bool pageOpenLink(const std::string& url);
// The page has drawn the game's first frame: the loading bar goes.
void pageFirstFrame();

}  // namespace web
