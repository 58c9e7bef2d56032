// The tests run in a home of their own (tests/CMakeLists.txt): a run given no --data-dir keeps its saved
// game there, never in the tester's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "run_program.h"

namespace fs = std::filesystem;

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

TEST(TestHome, ARunGivenNoDataFolderSavesInTheTestsHome) {
    const fs::path home = QUILLORA_TEST_HOME;
    ASSERT_EQ(variable("HOME"), home.string())
        << "run the tests through CTest (ctest --preset asan), which gives them a home of their own";
    EXPECT_EQ(variable("XDG_DATA_HOME"), (home / "data").string());
    EXPECT_EQ(variable("XDG_CONFIG_HOME"), (home / "config").string());
    EXPECT_EQ(variable("XDG_CACHE_HOME"), (home / "cache").string());

    // SDL's data folder of the game, under XDG_DATA_HOME.
    const fs::path store = home / "data" / "Quillora" / "quillora" / "quillora.db";
    std::error_code ec;
    fs::remove(store, ec);
    desktoptest::TempDir dir;
    dir.write("s.txt", "wait 0.1\n");
    const auto r =
        desktoptest::runQuillora({"--headless", "--engine-demo", "--script", (dir / "s.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(store)) << r.err;
}

}  // namespace
