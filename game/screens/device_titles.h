#pragma once

// The device languages (two-letter codes) the main menu has a title of its own for, with the title's
// number; any other device language shows the English title. Titles 6 and 7 have no device language:
// only a choice in the popup shows them.
struct DeviceTitle {
    const char* language;
    int title;
};

inline constexpr DeviceTitle kDeviceTitles[] = {
    {"ar", 1}, {"zh", 2}, {"en", 3}, {"fr", 4}, {"de", 5}, {"ja", 8}, {"ko", 9}, {"ru", 10}, {"es", 11},
};
inline constexpr int kDefaultDeviceTitle = 3;
