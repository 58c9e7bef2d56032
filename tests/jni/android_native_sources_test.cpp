// The Android build's fetch and pinning of the native libraries' source releases (buildSrc's
// NativeSources, the code Gradle runs), on a real JVM against a local web server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/jni/test_jvm.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, since archives and properties files are compared
// exactly.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// JVM opens the file.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A static String method of NativeSourcesProbe, called with String arguments.
std::string probe(const char* method, std::initializer_list<std::string> args) {
    // Builds the method's signature from the number of arguments: two give
    // "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;". A missing class, a missing
    // method or a Java exception is recorded as a test failure and gives an empty string, so
    // callers can compare the result directly.
    JNIEnv* env = test::testEnv();
    jclass cls = env->FindClass("org/quillora/test/NativeSourcesProbe");
    if (!cls) {
        env->ExceptionClear();
        ADD_FAILURE() << "NativeSourcesProbe is not on the class path";
        return {};
    }
    std::string signature = "(";
    std::vector<jvalue> values;
    for (const std::string& arg : args) {
        signature += "Ljava/lang/String;";
        jvalue value;
        value.l = env->NewStringUTF(arg.c_str());
        values.push_back(value);
    }
    signature += ")Ljava/lang/String;";
    jmethodID id = env->GetStaticMethodID(cls, method, signature.c_str());
    // A failed method lookup leaves id null and an exception pending, so the call is skipped and
    // the check below reports it.
    auto result = id ? static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values.data())) : nullptr;
    std::string text;
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        // The exception must be cleared before the JNI calls that follow, and before the next test
        // uses the same environment.
        env->ExceptionClear();
        ADD_FAILURE() << method << " threw";
    } else if (result) {
        const char* chars = env->GetStringUTFChars(result, nullptr);
        // Copies the characters, because the pointer is no longer valid once they are released.
        text = chars;
        env->ReleaseStringUTFChars(result, chars);
        env->DeleteLocalRef(result);
    }
    // Native code that is not returning to Java has to drop its local references itself, or they
    // pile up over the calls.
    for (jvalue& value : values) env->DeleteLocalRef(value.l);
    env->DeleteLocalRef(cls);
    return text;
}

// The requests the probe's server has answered since it started.
int requests() {
    JNIEnv* env = test::testEnv();
    jclass cls = env->FindClass("org/quillora/test/NativeSourcesProbe");
    const int count = env->CallStaticIntMethod(cls, env->GetStaticMethodID(cls, "requests", "()I"));
    env->DeleteLocalRef(cls);
    return count;
}

void stopServing() {
    JNIEnv* env = test::testEnv();
    jclass cls = env->FindClass("org/quillora/test/NativeSourcesProbe");
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "stop", "()V"));
    env->DeleteLocalRef(cls);
}

// Release files served under /files/, a properties file, and the folder the fetch downloads into.
class NativeSourcesFetch : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears what an earlier process with the same id may have left, so each test starts with
        // empty folders.
        fs::remove_all(root_);
        fs::create_directories(served_);
        fs::create_directories(downloads_);
        server_ = probe("serve", {served_.string()});
        // A failed probe returns an empty string, which stops the test here instead of letting it
        // build addresses without a host.
        ASSERT_EQ(server_.rfind("http://127.0.0.1:", 0), 0u) << server_;
    }
    void TearDown() override {
        // The server goes first, so it is no longer serving the folder when that is deleted.
        stopServing();
        fs::remove_all(root_);
    }
    // libraries=<names> and, per library, version 1.0, the given address and pin.
    void pin(const std::vector<std::map<std::string, std::string>>& libraries) {
        // Collects the names and the entries in one pass, because the libraries line is written
        // ahead of the entries: alpha and beta give "libraries=alpha,beta". Each url must begin
        // with a slash, as it is appended to the server's address, and a map lacking one of the
        // four-part entry's keys throws from at().
        std::string names, text = "# pinned for the test\n";
        for (const auto& library : libraries) {
            const std::string& name = library.at("name");
            names += (names.empty() ? "" : ",") + name;
            text += "\n" + name + ".version=1.0\n" + name + ".url=" + server_ + library.at("url") + "\n" +
                    name + ".sha256=" + library.at("sha256") + "\n";
        }
        writeFile(properties_, "libraries=" + names + "\n" + text);
    }
    std::string fetch() { return probe("fetch", {properties_.string(), downloads_.string()}); }

    // A gzip file's first bytes, and its SHA-256.
    const std::string release_ = "\x1f\x8bquillora test release\n";
    // Must be recomputed whenever the bytes of release_ change, and likewise for the two other
    // pairs below.
    const std::string releaseSha_ = "a305a067c530a801c28275f21455cb1b5055ff72208242c59ed471854a80d4d4";
    // A zip file's first bytes, and its SHA-256.
    const std::string zipRelease_ = "PK\x03\x04quillora test amalgamation\n";
    const std::string zipSha_ = "f097362426e072df8a9596b760f68f1ad375b02cc1d4b2fe47da3a72bbc1147a";
    // The page a redirector answers with, and its SHA-256.
    const std::string page_ = "<!DOCTYPE html><html><body>Redirecting to a mirror</body></html>\n";
    const std::string pageSha_ = "aa2635af3e8d52556599e6356bf59b2c7ab4a315b1374c103df3524b3b1c09da";

    // The process id keeps test programs that run at the same time out of each other's folders.
    // The paths below are built from root_, so it has to be declared before them.
    const fs::path root_ =
        fs::temp_directory_path() / ("quillora-native-sources-" + std::to_string(getpid()));
    const fs::path served_ = root_ / "served";
    const fs::path downloads_ = root_ / "downloads";
    const fs::path properties_ = root_ / "native-sources.properties";
    std::string server_;
};

TEST_F(NativeSourcesFetch, RefusesABlankPinBeforeAnyDownloadAndNamesTheCommandThatFillsIt) {
    writeFile(served_ / "alpha-1.0.tar.gz", release_);
    writeFile(served_ / "beta-1.0.tar.gz", release_);
    writeFile(served_ / "gamma-1.0.tar.gz", release_);
    // One valid pin stands beside an empty one and one of spaces only, which must count as blank
    // too. The refusal has to list both blank ones and leave alpha out.
    pin({{{"name", "alpha"}, {"url", "/files/alpha-1.0.tar.gz"}, {"sha256", releaseSha_}},
         {{"name", "beta"}, {"url", "/files/beta-1.0.tar.gz"}, {"sha256", ""}},
         {{"name", "gamma"}, {"url", "/files/gamma-1.0.tar.gz"}, {"sha256", "   "}}});

    const std::string refusal = fetch();
    EXPECT_NE(refusal.find("pins no SHA-256 for beta 1.0, gamma 1.0:"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("run gradle :app:pinNativeSources"), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find("alpha"), std::string::npos) << refusal;
    // Not even alpha, whose pin is complete, may be requested while another pin is blank.
    EXPECT_EQ(requests(), 0);
    EXPECT_TRUE(fs::is_empty(downloads_));
}

// A redirector's page saved under the release's name is named for what it is, even when a careless pin
// matches it, and is not kept.
TEST_F(NativeSourcesFetch, NamesAWebPageForWhatItIsBeforeLookingAtItsChecksum) {
    writeFile(served_ / "freetype-1.0.tar.gz", page_);
    writeFile(served_ / "sqlite-1.0.zip", page_);
    for (const char* file : {"freetype-1.0.tar.gz", "sqlite-1.0.zip"}) {
        SCOPED_TRACE(file);
        // The pin is the page's own checksum, so a checksum comparison would accept it and only a
        // look at the content can refuse it.
        pin({{{"name", "lib"}, {"url", std::string("/files/") + file}, {"sha256", pageSha_}}});
        const std::string refusal = fetch();
        const std::string kind = std::string(file).ends_with(".zip") ? "zip" : "gzip";
        // The message quotes just the first 48 characters of the page, which is why the expected
        // text breaks off at "mirr".
        EXPECT_NE(
            refusal.find(std::string(file) + " from " + server_ + "/files/" + file + " is not a " + kind +
                         " archive (it begins \"<!DOCTYPE html><html><body>Redirecting to a mirr\")"),
            std::string::npos)
            << refusal;
        EXPECT_NE(refusal.find("give the release's direct address as lib.url"), std::string::npos) << refusal;
        EXPECT_TRUE(fs::is_empty(downloads_));
    }
}

TEST_F(NativeSourcesFetch, DeletesAReleaseWhoseChecksumDiffers) {
    writeFile(served_ / "lib-1.0.tar.gz", release_);
    // Well formed with its 64 digits, so it is not refused as blank and the download gets as far
    // as the comparison.
    const std::string pinned(64, '0');
    pin({{{"name", "lib"}, {"url", "/files/lib-1.0.tar.gz"}, {"sha256", pinned}}});
    const std::string refusal = fetch();
    EXPECT_NE(refusal.find("lib-1.0.tar.gz: its SHA-256 is " + releaseSha_ + ", not the pinned " + pinned),
              std::string::npos)
        << refusal;
    EXPECT_TRUE(fs::is_empty(downloads_));
}

// GitHub and most mirrors answer a release's address with a redirect; a release already downloaded with
// its pinned checksum is not downloaded again.
TEST_F(NativeSourcesFetch, FollowsRedirectsAndKeepsACheckedReleaseForTheNextBuild) {
    writeFile(served_ / "lib-1.0.tar.gz", release_);
    writeFile(served_ / "sqlite-1.0.zip", zipRelease_);
    // The first address goes through the server's redirect and the second is served directly.
    pin({{{"name", "lib"}, {"url", "/moved/lib-1.0.tar.gz"}, {"sha256", releaseSha_}},
         {{"name", "sqlite"}, {"url", "/files/sqlite-1.0.zip"}, {"sha256", zipSha_}}});
    EXPECT_EQ(fetch(), "ok");
    EXPECT_EQ(readFile(downloads_ / "lib-1.0.tar.gz"), release_);
    EXPECT_EQ(readFile(downloads_ / "sqlite-1.0.zip"), zipRelease_);
    // Two requests for lib, the redirect and the file it leads to, and one for sqlite.
    EXPECT_EQ(requests(), 3);

    EXPECT_EQ(fetch(), "ok");
    // An unchanged count shows that the second fetch used the files already in the downloads
    // folder.
    EXPECT_EQ(requests(), 3);
}

TEST_F(NativeSourcesFetch, PinningFillsOnlyTheBlankPinsAndTheFetchThenPasses) {
    writeFile(served_ / "lib-1.0.tar.gz", release_);
    writeFile(served_ / "sqlite-1.0.zip", zipRelease_);
    writeFile(served_ / "unlisted-1.0.tar.gz", release_);
    pin({{{"name", "lib"}, {"url", "/moved/lib-1.0.tar.gz"}, {"sha256", ""}},
         {{"name", "sqlite"}, {"url", "/files/sqlite-1.0.zip"}, {"sha256", zipSha_}},
         {{"name", "unlisted"}, {"url", "/files/unlisted-1.0.tar.gz"}, {"sha256", ""}}});
    // A library whose pin line is missing altogether.
    std::string before = readFile(properties_);
    // The 17 characters are the whole line, "unlisted.sha256=" and its newline, so no blank line
    // is left behind.
    before.erase(before.find("unlisted.sha256=\n"), 17);
    writeFile(properties_, before);

    EXPECT_EQ(probe("pin", {properties_.string(), downloads_.string()}), "ok");
    // The blank pin is filled in place, the missing one is appended at the end, and everything
    // else, including the comment and sqlite's pin, must stay byte for byte the same.
    std::string expected = before;
    expected.replace(expected.find("lib.sha256=\n"), 12, "lib.sha256=" + releaseSha_ + "\n");
    expected += "unlisted.sha256=" + releaseSha_ + "\n";
    EXPECT_EQ(readFile(properties_), expected);
    EXPECT_EQ(fetch(), "ok");

    // A web page is not pinned.
    writeFile(served_ / "lib-1.0.tar.gz", page_);
    // Removes the good lib archive fetched above, so that pinning has to meet the web page now
    // served under the same name.
    fs::remove_all(downloads_);
    pin({{{"name", "lib"}, {"url", "/files/lib-1.0.tar.gz"}, {"sha256", ""}}});
    const std::string unpinned = readFile(properties_);
    EXPECT_NE(probe("pin", {properties_.string(), downloads_.string()}).find("is not a gzip archive"),
              std::string::npos);
    // A refused pin must leave the properties file exactly as it was.
    EXPECT_EQ(readFile(properties_), unpinned);
}

}  // namespace
