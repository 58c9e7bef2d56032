#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/gfx/renderer.h"

namespace eng {

// Settings read from a particle-designer property list (.plist). Field names follow the file's keys.
struct ParticleConfig {
    enum class Emitter { Gravity = 0, Radius = 1 } emitterType = Emitter::Gravity;
    float duration = -1;  // seconds; −1 = forever
    int maxParticles = 0;
    float lifespan = 1, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;  // degrees
    float speed = 0, speedVariance = 0;
    Vec2 sourcePositionVariance;
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    float startSize = 0, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    struct Color4F {
        float r = 1, g = 1, b = 1, a = 1;
    };
    Color4F startColor, startColorVariance{0, 0, 0, 0}, finishColor, finishColorVariance{0, 0, 0, 0};
    BlendMode blend = BlendMode::Normal;
    std::string textureFileName;            // relative to the description file
    std::vector<std::uint8_t> textureData;  // decoded embedded image (gunzipped), empty when none
};

// Reads a description file. Returns false (and logs a warning naming the file and the fault) for a
// missing, oversized or malformed file; counts and ranges are capped with a warning.
bool loadParticleConfig(const std::string& path, ParticleConfig& out);

// A particle effect node. Emits while its duration lasts; once finished and empty it costs next to
// nothing per frame. Positions of live particles are in the node's parent space (free movement), so a
// moving emitter leaves a trail.
class ParticleSystem : public Node {
  public:
    explicit ParticleSystem(std::string file);
    explicit ParticleSystem(ParticleConfig config);
    ~ParticleSystem() override;
    // Null when the file cannot be read (after a warning).
    static std::unique_ptr<ParticleSystem> create(const std::string& file) {
        return make<ParticleSystem>(file);
    }
    bool init() override;
    const char* className() const override { return "ParticleSystem"; }

    const ParticleConfig& config() const { return config_; }
    int liveParticles() const;
    bool isActive() const { return active_; }
    // Finished: the emission time is over and no particle is alive.
    bool isFinished() const;
    void stopSystem();
    void resetSystem();

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity) override;
    void describe(NodeInfo& info) const override;

  private:
    struct Particle;
    bool loadTexture();
    void emit();
    void advance(Particle& p, float dt) const;
    void update(float dt);
    std::string file_;
    ParticleConfig config_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;  // kept between frames so drawing allocates nothing
    std::vector<int> indices_;
    float elapsed_ = 0, emitCounter_ = 0;
    bool active_ = true;
};

}  // namespace eng
