/*
 * Reads an image file up to a byte limit and reports a missing, an unreadable and an empty file as
 * different problems.
 */
#include "engine/gfx/image_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace eng {

bool readImageFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out, bool& complete,
                   ImageProblem& problem) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, which may be set for a missing path too and would turn it into "not
    // readable".
    if (status.type() == fs::file_type::not_found) {
        problem = {"not found", ""};
        return false;
    }
    if (ec) {
        problem = {"not readable", ec.message()};
        return false;
    }
    if (!fs::is_regular_file(status)) {
        problem = {"not readable", "it is not a file"};
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = {"not readable", std::strerror(errno)};
        return false;
    }
    // Sized by the file, so a header read or a small image never allocates the whole limit.
    const std::uintmax_t size = fs::file_size(path, ec);
    // Asks for one byte beyond the limit to notice a longer file: with limit 100, a 250-byte file
    // reads 101 bytes, complete becomes false and out is cut to 100.
    out.resize(std::size_t(std::min<std::uintmax_t>(ec ? limit + 1 : size, limit + 1)));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size()));
    out.resize(std::size_t(in.gcount()));
    complete = out.size() <= limit;
    if (!complete) out.resize(limit);
    if (out.empty()) {
        problem = {"broken", "the file is empty"};
        return false;
    }
    return true;
}

}  // namespace eng
