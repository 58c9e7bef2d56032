/*
 * Turns asset names into paths under one root folder and reads whole files through a replaceable
 * reader. Root and reader are shared by the whole process. readFile takes its path as given, so a
 * caller adds the root first with path().
 */
#include "engine/gfx/texture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

namespace {

std::string& rootDir() {
    static std::string dir;
    return dir;
}

Assets::Read readFromFileSystem(const std::string& path, std::size_t maxBytes, std::string& out) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return Assets::Read::Missing;
    if (!ec && !std::filesystem::is_regular_file(status)) return Assets::Read::NotAFile;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Assets::Read::Missing;
    // Refused by size before opening, so out is left as it was.
    if (size > maxBytes) return Assets::Read::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Assets::Read::Missing;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return Assets::Read::Ok;
}

Assets::FileReader& reader() {
    static Assets::FileReader r = readFromFileSystem;
    return r;
}

}  // namespace

void Assets::setFileReader(FileReader r) {
    // An empty reader brings back the file system one, so readFile has a function to call.
    reader() = r ? std::move(r) : FileReader(readFromFileSystem);
}

Assets::Read Assets::readFile(const std::string& path, std::size_t maxBytes, std::string& out) {
    return reader()(path, maxBytes, out);
}

void Assets::setRoot(std::string dir) {
    rootDir() = std::move(dir);
}

const std::string& Assets::root() {
    return rootDir();
}

std::string Assets::path(const std::string& name) {
    // With root "data", "a.png" becomes "data/a.png", while "/a.png" stays as it is.
    if (rootDir().empty() || (!name.empty() && name.front() == '/')) return name;
    return rootDir() + "/" + name;
}

}  // namespace eng
