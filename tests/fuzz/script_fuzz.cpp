// Scripts of arbitrary bytes: each line is understood or refused with a short message, and a refused
// line never echoes more than a terminal line or two of what it was given.
#include <cstdint>
#include <sstream>
#include <string>

#include "desktop/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    desktop::ScriptOrder order;
    for (std::string line; std::getline(in, line);) {
        const desktop::ParsedLine parsed = desktop::parseScriptLine(line);
        if (!parsed.error.empty()) {
            if (parsed.error.size() > 400) __builtin_trap();
            continue;
        }
        if (parsed.command) order.next(*parsed.command);
    }
    return 0;
}
