/*
 * Checks, by text search alone, that the Android project's Java, Gradle, CMake, manifest and
 * shrinker files agree with the names and signatures compiled into the C++ bridge. The activity's
 * path comes from a build macro, and the class and package names sought in the other files are
 * derived from it. Nothing is compiled or run as Java, so the searches depend on the exact
 * spelling and spacing of those files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "game/bridge/host_operations.h"

namespace {

// An unreadable file gives an empty string, which then fails the caller's search instead of
// raising an error here.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The activity the bridge is built against: android/app/src/main/java/<class path>.java.
const std::string kActivitySource =
    std::string(QUILLORA_ANDROID_DIR) + "/app/src/main/java/" + QUILLORA_HOST_ACTIVITY_DEFAULT + ".java";

std::string dotted(std::string path) {
    for (char& c : path)
        if (c == '/') c = '.';
    return path;
}

// The Android host must offer every method the bridge looks up, with the bridge's signature; a name
// "corrected" on either side would leave the lookup failing quietly on the phone.
TEST(AndroidHost, TheActivityDeclaresEveryHostMethodWithTheBridgesSignature) {
    const std::string source = readFile(kActivitySource);
    ASSERT_FALSE(source.empty()) << kActivitySource;

    std::map<std::string, std::string> declared;  // name → parameter list
    const std::regex method(R"(public\s+static\s+void\s+(\w+)\s*\(([^)]*)\))");
    // Keeps the parameter's type and drops its name: "long handle" is stored as "long", and an
    // empty list stays empty.
    for (auto it = std::sregex_iterator(source.begin(), source.end(), method); it != std::sregex_iterator();
         ++it)
        declared[(*it)[1]] = std::regex_replace((*it)[2].str(), std::regex(R"(\s+\w+$)"), "");

    for (const HostOperation& op : kHostOperations) {
        SCOPED_TRACE(op.method);
        // Without the early continue, operator[] would insert an empty parameter list for a
        // missing method, and that would pass as a match for one without arguments.
        if (!declared.count(op.method)) {
            ADD_FAILURE() << "missing in " << kActivitySource;
            continue;
        }
        EXPECT_EQ(declared[op.method], std::string(op.signature) == "(J)V" ? "long" : "") << op.signature;
    }
}

TEST(AndroidHost, PackageKeepRuleAndBuildNameTheSameActivity) {
    const std::string path = QUILLORA_HOST_ACTIVITY_DEFAULT;
    const std::string className = dotted(path);
    // For a path such as "com/example/Main", className is "com.example.Main" and package is
    // "com.example".
    const std::string package = className.substr(0, className.rfind('.'));
    const std::string android = QUILLORA_ANDROID_DIR;

    EXPECT_NE(readFile(kActivitySource).find("package " + package + ";"), std::string::npos);
    EXPECT_NE(readFile(android + "/app/proguard-rules.pro").find("-keep public class " + className + " {"),
              std::string::npos);
    const std::string gradle = readFile(android + "/app/build.gradle");
    EXPECT_NE(gradle.find("def hostActivity = '" + className + "'"), std::string::npos);
    EXPECT_NE(gradle.find("namespace '" + package + "'"), std::string::npos);
    const std::string manifest = readFile(android + "/app/src/main/AndroidManifest.xml");
    // The manifest names the class relative to the package, so the substring skips the package and
    // its dot: "com.example.Main" is sought as ".Main".
    EXPECT_NE(manifest.find("android:name=\"." + className.substr(package.size() + 1) + "\""),
              std::string::npos);
}

// SDL's activity loads the libraries the host names and runs SDL_main of the last: that must be the
// game's library, built by the target Gradle asks for, and SDL's Java side must survive shrinking.
TEST(AndroidHost, RunsOnSdlsActivityWithTheGamesLibraryLast) {
    const std::string android = QUILLORA_ANDROID_DIR;
    const std::string activity = readFile(kActivitySource);
    EXPECT_NE(activity.find("import org.libsdl.app.SDLActivity;"), std::string::npos);
    EXPECT_TRUE(std::regex_search(activity, std::regex(R"(class\s+\w+\s+extends\s+SDLActivity\b)")));
    std::smatch libraries;
    ASSERT_TRUE(std::regex_search(
        activity, libraries, std::regex(R"(getLibraries\(\)\s*\{\s*return new String\[\]\s*\{([^}]*)\})")));
    // Whitespace is removed so that layout does not matter, while the order of the two names still
    // does.
    EXPECT_EQ(std::regex_replace(libraries[1].str(), std::regex(R"(\s)"), ""), R"("SDL2","quillora")");

    const std::string cmake = readFile(android + "/app/src/main/cpp/CMakeLists.txt");
    // Gradle asks for the CMake target quillora_native, but the activity loads the library by its
    // output name, quillora.
    EXPECT_NE(cmake.find("set_target_properties(quillora_native PROPERTIES OUTPUT_NAME quillora)"),
              std::string::npos);
    EXPECT_NE(cmake.find("sdl_main.cpp"), std::string::npos);
    const std::string gradle = readFile(android + "/app/build.gradle");
    EXPECT_NE(gradle.find("targets 'SDL2', 'quillora_native'"), std::string::npos);
    EXPECT_NE(gradle.find("/SDL2/android-project/app/src/main/java"), std::string::npos);

    const std::string keep = readFile(android + "/app/proguard-rules.pro");
    EXPECT_TRUE(std::regex_search(
        keep, std::regex(R"(-keep public class [\w.]+AppActivity \{\s*public static <methods>;\s*\})")));
    EXPECT_NE(keep.find("-keep class org.libsdl.app.** { *; }"), std::string::npos);
}

}  // namespace
