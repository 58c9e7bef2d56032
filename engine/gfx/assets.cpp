#include "engine/gfx/texture.h"

namespace eng {

namespace {

std::string& rootDir() {
    static std::string dir;
    return dir;
}

}  // namespace

void Assets::setRoot(std::string dir) {
    rootDir() = std::move(dir);
}

const std::string& Assets::root() {
    return rootDir();
}

std::string Assets::path(const std::string& name) {
    if (rootDir().empty() || (!name.empty() && name.front() == '/')) return name;
    return rootDir() + "/" + name;
}

}  // namespace eng
