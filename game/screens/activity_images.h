#pragma once

#include <string>
#include <vector>

// The images each activity shows as it opens. The hub names them as soon as a door is pressed, so a
// window decodes them in the second before the activity opens (Stage::prefetchImages).
const std::vector<std::string>& spaImages();
const std::vector<std::string>& makeupImages();
const std::vector<std::string>& dressupImages();
