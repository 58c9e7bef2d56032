// The Android host's parental gate, on a real JVM: the question the desktop asks too, and only the
// right digits pass.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/jni/test_jvm.h"

namespace {

// Holds one Java gate object through local references and the creating thread's JNIEnv, so it must
// be used and destroyed on that thread.
class AndroidGate {
  public:
    explicit AndroidGate(int number) : env_(test::testEnv()) {
        cls_ = env_->FindClass("org/quillora/game/ParentalGate");
        // If the class is not found or the constructor throws, gate_ stays null and the exception
        // is cleared, leaving ok() to report it.
        if (cls_) gate_ = env_->NewObject(cls_, env_->GetMethodID(cls_, "<init>", "(I)V"), jint(number));
        if (env_->ExceptionCheck()) env_->ExceptionClear();
    }
    ~AndroidGate() {
        if (gate_) env_->DeleteLocalRef(gate_);
        if (cls_) env_->DeleteLocalRef(cls_);
    }
    // Check this first: field() and accepts() use the object without testing it.
    bool ok() const { return gate_ != nullptr; }
    std::string field(const char* name) {
        auto value = static_cast<jstring>(
            env_->GetObjectField(gate_, env_->GetFieldID(cls_, name, "Ljava/lang/String;")));
        const char* chars = env_->GetStringUTFChars(value, nullptr);
        // Copies the text, because the JNI buffer is invalid once released.
        std::string text = chars;
        env_->ReleaseStringUTFChars(value, chars);
        env_->DeleteLocalRef(value);
        return text;
    }
    bool accepts(const std::optional<std::string>& typed) {
        // No value becomes a Java null, which is a different case from the empty string.
        jstring text = typed ? env_->NewStringUTF(typed->c_str()) : nullptr;
        const bool yes =
            env_->CallBooleanMethod(gate_, env_->GetMethodID(cls_, "accepts", "(Ljava/lang/String;)Z"), text);
        // The result means nothing after a throw. The failure is recorded without ending the test,
        // so the remaining cases still run.
        if (env_->ExceptionCheck()) {
            env_->ExceptionClear();
            ADD_FAILURE() << "accepts threw";
        }
        if (text) env_->DeleteLocalRef(text);
        return yes;
    }

  private:
    JNIEnv* env_;
    jclass cls_ = nullptr;
    jobject gate_ = nullptr;
};

TEST(AndroidParentalGate, AsksTheDesktopsQuestionAndPassesOnlyItsDigits) {
    AndroidGate gate(741);
    ASSERT_TRUE(gate.ok());
    EXPECT_EQ(gate.field("question"), "For grown-ups: to go on, enter the numbers seven, four, one.");
    struct Case {
        std::optional<std::string> typed;
        bool passes;
    };
    // Spaces around the digits are accepted; the same digits reordered, one too few or one too
    // many are not.
    for (const Case& c : {Case{"741", true}, Case{" 741 ", true}, Case{"147", false}, Case{"74", false},
                          Case{"7410", false}, Case{"", false}, Case{std::nullopt, false}})
        EXPECT_EQ(gate.accepts(c.typed), c.passes) << c.typed.value_or("(null)");
    // Small numbers are padded with zeros to three digits.
    EXPECT_EQ(AndroidGate(7).field("answer"), "007");
}

}  // namespace
