#pragma once

namespace eng {

// Key codes delivered to layers. The desktop maps Escape, Backspace and Android's back button to Back.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Menu = 15,
    Enter = 35,
    Space = 59,
    Other = 1000,
};

}  // namespace eng
