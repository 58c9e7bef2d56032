/*
 * Stands in for a real host: lookups succeed without any class behind them, and calls are only
 * written down, in calls_ and in the trace.
 */
#include "engine/platform/recording_host.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace eng {

bool RecordingHost::findStaticMethod(HostMethod& method) {
    // Matched by method name alone, whatever the class or signature.
    if (missing_.count(method.name)) {
        logError("host method not found: %s.%s%s", method.classPath.c_str(), method.name.c_str(),
                 method.signature.c_str());
        return false;
    }
    // Placeholders: releaseClass needs a non-null classRef to count the release.
    method.classRef = std::make_shared<std::string>(method.classPath);
    method.methodId = this;
    ++open_;
    return true;
}

void RecordingHost::callStaticVoid(const HostMethod& method) {
    const std::string call = method.name + " " + method.signature;
    calls_.push_back(call);
    Trace::shared().emit("host", call);
}

void RecordingHost::callStaticVoid(const HostMethod& method, std::int64_t argument) {
    const std::string call = method.name + " " + method.signature + " " + std::to_string(argument);
    calls_.push_back(call);
    Trace::shared().emit("host", call);
}

void RecordingHost::releaseClass(HostMethod& method) {
    // A second release, or one after a failed first lookup, must not lower the count again.
    if (!method.classRef) return;
    method.classRef.reset();
    method.methodId = nullptr;
    --open_;
}

}  // namespace eng
