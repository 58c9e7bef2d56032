#pragma once

#include <cstddef>
#include <string>

#include "engine/gfx/texture.h"

namespace eng {

// Reads a whole file through SDL's file access. On Android a relative path names a file inside the
// application package (SDL opens the package's assets), so the game's images and description files
// are read where the phone keeps them; elsewhere it is the plain file system.
Assets::Read sdlReadFile(const std::string& path, std::size_t maxBytes, std::string& out);

// Why sdlReadFile gave no bytes, in words for a log line; empty for Ok.
std::string readProblem(Assets::Read read, std::size_t maxBytes);

// Makes the engine read its description files through sdlReadFile.
void useSdlFileReading();

}  // namespace eng
