#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// A static method of the host found by class path, name and signature.
struct HostMethod {
    std::string classPath;  // slash-separated, e.g. "com/example/AppActivity"
    std::string name;
    std::string signature;           // JNI signature, e.g. "()V", "(J)V"
    std::shared_ptr<void> classRef;  // backend's class reference (the JNI local reference)
    void* methodId = nullptr;
};

// The host-call lookup facility: find, call as static void (with or without one 64-bit argument),
// release the class reference. A lookup that fails is logged by the facility and returns false.
class HostCalls {
  public:
    virtual ~HostCalls() = default;
    virtual bool findStaticMethod(HostMethod& method) = 0;
    virtual void callStaticVoid(const HostMethod& method) = 0;
    virtual void callStaticVoid(const HostMethod& method, std::int64_t argument) = 0;
    virtual void releaseClass(HostMethod& method) = 0;
};

}  // namespace eng
