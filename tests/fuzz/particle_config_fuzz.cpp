// Particle description files of arbitrary bytes: the loader gives a warning or a bounded config,
// never a crash, a hang or a value outside what the simulation stays well-behaved in.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/fx/particle_system.h"

namespace {

std::string scratchFile() {
    return "/tmp/quillora-fuzz-particle-" + std::to_string(getpid()) + ".plist";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = scratchFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), long(size));
    eng::ParticleConfig config;
    if (eng::loadParticleConfig(file, config)) {
        // What the loader accepts, the simulation can run: finite numbers only.
        for (float v : {config.lifespan, config.speed, config.startSize, config.gravity.x, config.gravity.y})
            if (!std::isfinite(v)) __builtin_trap();
    }
    std::remove(file.c_str());
    return 0;
}
