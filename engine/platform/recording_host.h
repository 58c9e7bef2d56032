#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/platform/host_calls.h"

namespace eng {

// Test host: every method exists unless listed as missing. Records calls as "name signature" or
// "name signature arg" and emits them to the trace as kind "host".
class RecordingHost : public HostCalls {
  public:
    bool findStaticMethod(HostMethod& method) override;
    void callStaticVoid(const HostMethod& method) override;
    void callStaticVoid(const HostMethod& method, std::int64_t argument) override;
    void releaseClass(HostMethod& method) override;

    void setMissing(const std::string& methodName) { missing_.insert(methodName); }
    const std::vector<std::string>& calls() const { return calls_; }
    int openClassRefs() const { return open_; }
    void clear() { calls_.clear(); }

  private:
    std::set<std::string> missing_;
    std::vector<std::string> calls_;
    int open_ = 0;
};

}  // namespace eng
