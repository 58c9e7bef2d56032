#pragma once

#include <filesystem>

namespace test {

// Writes a real (small, grey) PNG of the given size.
void writePng(const std::filesystem::path& file, int width, int height);

}  // namespace test
