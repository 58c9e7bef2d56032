#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "game/bridge/host_operations.h"

namespace {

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
    for (auto it = std::sregex_iterator(source.begin(), source.end(), method); it != std::sregex_iterator();
         ++it)
        declared[(*it)[1]] = std::regex_replace((*it)[2].str(), std::regex(R"(\s+\w+$)"), "");

    for (const HostOperation& op : kHostOperations) {
        SCOPED_TRACE(op.method);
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
    const std::string package = className.substr(0, className.rfind('.'));
    const std::string android = QUILLORA_ANDROID_DIR;

    EXPECT_NE(readFile(kActivitySource).find("package " + package + ";"), std::string::npos);
    EXPECT_NE(readFile(android + "/app/proguard-rules.pro").find("-keep public class " + className + " {"),
              std::string::npos);
    const std::string gradle = readFile(android + "/app/build.gradle");
    EXPECT_NE(gradle.find("def hostActivity = '" + className + "'"), std::string::npos);
    EXPECT_NE(gradle.find("namespace '" + package + "'"), std::string::npos);
}

}  // namespace
