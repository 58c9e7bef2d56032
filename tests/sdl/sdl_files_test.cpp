// Files read through SDL's file access, as the phone reads its package's assets: whole, refused above
// the cap, missing named as missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/sdl/sdl_files.h"

namespace {

TEST(SdlFiles, ReadsWholeFilesUpToTheCap) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("quillora-sdl-files-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "fountain.plist").string();
    const std::string text(3000, 'x');
    std::ofstream(file, std::ios::binary) << text;

    std::string out;
    EXPECT_EQ(eng::sdlReadFile(file, 3000, out), eng::Assets::Read::Ok);
    EXPECT_EQ(out, text);
    EXPECT_EQ(eng::sdlReadFile(file, 2999, out), eng::Assets::Read::TooLarge);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(eng::sdlReadFile((dir / "none.plist").string(), 3000, out), eng::Assets::Read::Missing);

    // Installed as the engine's reader, it serves the engine's reads.
    eng::useSdlFileReading();
    EXPECT_EQ(eng::Assets::readFile(file, 3000, out), eng::Assets::Read::Ok);
    EXPECT_EQ(out.size(), 3000u);
    eng::Assets::setFileReader(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
