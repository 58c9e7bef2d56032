#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/texture.h"

namespace eng {

// Reads at most `limit` bytes of an image file into out. False when there is nothing to read, with
// problem saying whether the file is missing or cannot be read (a folder, no permission, empty).
// `complete` tells whether the whole file fitted.
bool readImageFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out, bool& complete,
                   ImageProblem& problem);

}  // namespace eng
