// The Android build's files, read as text (no Gradle or SDK runs here): what a developer's first build
// meets before any of the tested code runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kAndroid = QUILLORA_ANDROID_DIR;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Groovy block that starts at the first `opening` (which ends in or before its "{"), braces
// balanced.
std::string groovyBlock(const std::string& text, const std::string& opening) {
    const size_t start = text.find(opening);
    if (start == std::string::npos) return {};
    int depth = 0;
    for (size_t i = text.find('{', start); i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) return text.substr(start, i + 1 - start);
    }
    return {};
}

// The README's section under `heading`, up to the next heading of its level.
std::string section(const std::string& text, const std::string& heading) {
    const size_t start = text.find("\n" + heading + "\n");
    if (start == std::string::npos) return {};
    const size_t end = text.find("\n## ", start + heading.size() + 2);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(AndroidBuildFiles, NoStepOrMessageNamesAGradleWrapperTheRepositoryDoesNotHold) {
    ASSERT_FALSE(fs::exists(kAndroid / "gradlew"));
    std::vector<fs::path> files = {kAndroid / ".." / "README.md"};
    for (const auto& entry : fs::recursive_directory_iterator(kAndroid))
        if (entry.is_regular_file() && entry.path().string().find("/build/") == std::string::npos)
            files.push_back(entry.path());
    for (const fs::path& file : files) EXPECT_EQ(readFile(file).find("gradlew"), std::string::npos) << file;
}

// The asset package is the asset builder's own output, run without a shell or the desktop's CMake, and
// Gradle knows what it reads and writes, so an unchanged tree skips it.
TEST(AndroidBuildFiles, TheAssetBuilderRunsDirectlyWithItsInputsAndOutputsDeclared) {
    const std::string gradle = readFile(kAndroid / "app/build.gradle");
    const std::string task = groovyBlock(gradle, "tasks.register('gameAssets', Exec)");
    ASSERT_FALSE(task.empty());
    EXPECT_NE(task.find("args 'tools/build_assets.py', '--out', gameAssets\n"), std::string::npos) << task;
    EXPECT_NE(task.find("workingDir projectRoot\n"), std::string::npos) << task;
    EXPECT_NE(task.find("outputs.dir gameAssets\n"), std::string::npos) << task;
    EXPECT_NE(task.find("inputs.files(fileTree(new File(projectRoot, 'assets')))"), std::string::npos)
        << task;
    EXPECT_NE(
        task.find("inputs.files(fileTree(new File(projectRoot, 'tools')) { exclude '**/__pycache__/**' })"),
        std::string::npos)
        << task;
    for (const char* foreign : {"'sh'", "cmake", "commandLine"})
        EXPECT_EQ(task.find(foreign), std::string::npos) << foreign;
    EXPECT_TRUE(fs::exists(kAndroid / ".." / "tools/build_assets.py"));
    // What it writes is what the APK packs, and it is made before Gradle merges the assets.
    EXPECT_NE(gradle.find("assets.srcDirs = [gameAssets]"), std::string::npos);
    EXPECT_NE(
        gradle.find(
            "tasks.matching { it.name ==~ /merge\\w*Assets/ }.configureEach { dependsOn 'gameAssets' }"),
        std::string::npos);
    // The native tree is configured and built only after the fetch (Android Studio's first sync, which
    // configures before any task, is stopped by the tree itself: android_native_tree).
    EXPECT_NE(
        gradle.find("tasks.matching { it.name.startsWith('configureCMake') || "
                    "it.name.startsWith('buildCMake') }.configureEach {\n    dependsOn 'fetchNativeSources'"),
        std::string::npos);
}

// Phones are arm64 and 32-bit ARM; the emulator of a PC is x86_64.
TEST(AndroidBuildFiles, BuildsForPhonesAndForAPcsEmulator) {
    const std::string gradle = readFile(kAndroid / "app/build.gradle");
    std::smatch filters;
    ASSERT_TRUE(std::regex_search(gradle, filters, std::regex(R"(abiFilters\s+([^\n]*))")));
    std::set<std::string> abis;
    const std::string list = filters[1].str();
    const std::regex quoted(R"('([^']*)')");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), quoted); it != std::sregex_iterator(); ++it)
        abis.insert((*it)[1]);
    EXPECT_EQ(abis, (std::set<std::string>{"arm64-v8a", "armeabi-v7a", "x86_64"}));
}

// Every library is pinned to a release at an address that serves the file itself, in a form the fetch
// unpacks, with a pin that is blank (filled on the first build) or a SHA-256.
TEST(AndroidBuildFiles, EveryNativeLibraryNamesItsReleaseByItsDirectAddress) {
    const std::string text = readFile(kAndroid / "native-sources.properties");
    std::map<std::string, std::string> entries;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (auto eq = line.find('='); !line.empty() && line[0] != '#' && eq != std::string::npos)
            entries[line.substr(0, eq)] = line.substr(eq + 1);
    EXPECT_EQ(entries["libraries"], "SDL2,SDL2_image,SDL2_mixer,SDL2_ttf,freetype,sqlite,pugixml");
    for (const char* library :
         {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "freetype", "sqlite", "pugixml"}) {
        SCOPED_TRACE(library);
        const std::string lib = library;
        const std::string version = entries[lib + ".version"];
        ASSERT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+(\.\d+)?)"))) << version;
        // SQLite names its files by the version as one number: 3.46.1 is 3460100.
        std::string inName = version;
        if (lib == "sqlite") {
            int major = 0, minor = 0, patch = 0;
            std::sscanf(version.c_str(), "%d.%d.%d", &major, &minor, &patch);
            inName = std::to_string(major * 1000000 + minor * 10000 + patch * 100);
        }
        const std::string url = entries[lib + ".url"];
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(url, parts, std::regex(R"(https://([^/]+)/.*/([^/]+))"))) << url;
        EXPECT_NE(parts[2].str().find(inName), std::string::npos) << url;
        EXPECT_TRUE(std::regex_search(parts[2].str(), std::regex(R"(\.(tar\.gz|zip)$)"))) << url;
        // Mirror pickers answer with a page or a redirect to another protocol, never the file.
        for (const char* redirector : {"download.savannah.gnu.org", "download.savannah.nongnu.org",
                                       "downloads.sourceforge.net", "sourceforge.net"})
            EXPECT_NE(parts[1].str(), redirector) << url;
        const std::string pin = entries[lib + ".sha256"];
        EXPECT_TRUE(entries.count(lib + ".sha256"));
        EXPECT_TRUE(pin.empty() || std::regex_match(pin, std::regex("[0-9a-f]{64}"))) << pin;
    }
}

// The steps a developer follows on a machine that has never built the project: every tool the build
// uses, the licences the SDK asks for, the pins filled before the first build, and an emulator that
// runs the x86_64 library.
TEST(AndroidBuildFiles, TheReadmesStepsCoverAFirstBuild) {
    const std::string steps = section(readFile(kAndroid / "README.md"), "## Building and installing");
    ASSERT_FALSE(steps.empty());
    for (const char* needed : {"scripts/setup.sh play", "`ninja` on `PATH`", "sdkmanager --licenses",
                               "system-images;android-34;google_apis;x86_64", "emulator -avd quillora"})
        EXPECT_NE(steps.find(needed), std::string::npos) << needed;
    const size_t pin = steps.find("gradle :app:pinNativeSources");
    const size_t build = steps.find("gradle :app:assembleDebug");
    ASSERT_NE(pin, std::string::npos);
    EXPECT_LT(pin, build);
    EXPECT_NE(steps.find("On the first build"), std::string::npos);
}

}  // namespace
