#pragma once

#include "engine/platform/host_calls.h"

// The JNI host calls of the running app, set up at library load with the activity's class loader.
// The Android backend hands them to its stage as Services::host.
eng::HostCalls& quilloraHostCalls();
