/*
 * Simulates and draws one particle effect. init() reads the description file if there is one,
 * finds the texture and schedules update(). Each update emits new particles at a steady rate, ages
 * and moves the pool and removes the dead; once emission has stopped and the pool is empty it
 * unschedules itself until resetSystem(). A particle draws its random settings at birth, along
 * with per-second deltas that carry it to its end values, and draw() turns the pool into one batch
 * of quads.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/gfx/texture_cache.h"
#include "engine/gfx/texture_lookup.h"

namespace eng {
namespace {

constexpr const char* kUpdateKey = "particle_system_update";
constexpr float kDegrees = 3.14159265358979f / 180;
constexpr float kTimeTolerance = 1e-6f;  // as for every time comparison of the stage

// Uniform in [−1, 1]: the spread of every "variance" setting.
float spread() {
    return static_cast<float>(Random::shared().next() / 4294967295.0 * 2 - 1);
}

float vary(float value, float variance) {
    return value + variance * spread();
}

ParticleConfig::Color4F varyColor(const ParticleConfig::Color4F& c, const ParticleConfig::Color4F& v) {
    // Clamped at birth, so a channel fades between two displayable values: 0.9 varied by +0.2
    // starts at 1, not 1.1.
    auto channel = [](float x, float dx) { return std::clamp(vary(x, dx), 0.0f, 1.0f); };
    return {channel(c.r, v.r), channel(c.g, v.g), channel(c.b, v.b), channel(c.a, v.a)};
}

std::uint8_t toByte(float x) {
    // Clamped again because the per-second steps can drift slightly past the ends. Rounds to
    // nearest: 0.5 gives 127.5, stored as 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255));
}

}  // namespace

struct ParticleSystem::Particle {
    Vec2 birth;   // the emitter's position in the parent's space when the particle was born
    Vec2 offset;  // from the birth point, in the emitter's own axes
    Vec2 velocity;
    float radialAccel = 0, tangentialAccel = 0;
    // degreesPerSecond holds radians per second here, as emit() has already converted it.
    float angle = 0, degreesPerSecond = 0, radius = 0, radiusDelta = 0;  // radius emitters (radians)
    ParticleConfig::Color4F color, colorDelta;
    float size = 0, sizeDelta = 0;
    float rotation = 0, rotationDelta = 0;
    // Seconds left; update() removes the particle once this reaches zero or less.
    float timeToLive = 0;
};

ParticleSystem::ParticleSystem(std::string file) : file_(std::move(file)) {}

ParticleSystem::ParticleSystem(ParticleConfig config) : config_(std::move(config)) {}

// Defined here, where Particle is complete, because destroying the particle vector needs the full
// type.
ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    // A system built from a ready config has no file name and keeps the config it was given.
    if (!file_.empty() && !loadParticleConfig(Assets::path(file_), config_)) return false;
    if (!loadTexture()) return false;
    schedule(kUpdateKey, [this](float dt) { update(dt); });
    return true;
}

// Fails only for an embedded image that cannot be decoded; a missing named texture still lets the
// effect run.
bool ParticleSystem::loadTexture() {
    TextureCache* cache = TextureHost::currentCache();
    if (!cache) return true;  // nothing to draw with anyway
    TextureCache& textures = *cache;
    if (!config_.textureData.empty()) {
        // Keyed by the description file: every effect from it shares one decoded texture. The cache
        // warns about an embedded image it cannot decode.
        if (!file_.empty()) {
            texture_ = textures.embedded(file_, config_.textureData);
        } else {
            // Without a description file there is no key to share under, so the image is decoded
            // for this system alone.
            ImageProblem problem;
            texture_ = textures.source().loadMemory(config_.textureFileName, config_.textureData, problem);
            if (!texture_) warnAbout("the image embedded in an effect", problem);
        }
        return texture_ != nullptr;
    }
    if (config_.textureFileName.empty()) return true;
    // Named textures sit beside the description file; the cache warns about a missing one and the
    // particles are then drawn as plain squares.
    auto folder = std::filesystem::path(file_).parent_path();
    // With no description file the folder is empty and the texture name is used as it stands.
    texture_ = textures.get((folder / config_.textureFileName).string());
    return true;
}

int ParticleSystem::liveParticles() const {
    return static_cast<int>(particles_.size());
}

bool ParticleSystem::isFinished() const {
    return !active_ && particles_.empty();
}

// Ends emission only: living particles play out their remaining time, and isFinished() turns true
// after the last one.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    // A finished system has unscheduled itself and must be scheduled again; one still running
    // keeps its existing callback.
    if (!isScheduled(kUpdateKey)) schedule(kUpdateKey, [this](float dt) { update(dt); });
}

// Adds one particle, or none if its varied lifetime is not positive. Every vary() and spread()
// takes a number from the shared generator, so reordering these calls changes what a given seed
// produces.
void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = vary(c.lifespan, c.lifespanVariance);
    // A lifespan of 1 with variance 2 can come out as -0.5. Leaving here also keeps the divisions
    // by life below away from zero.
    if (p.timeToLive <= 0) return;
    // Fixed in the parent's space, so a moving emitter leaves its particles behind.
    p.birth = nodeToParentTransform().apply(Vec2{});
    p.offset = {c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread()};

    p.color = varyColor(c.startColor, c.startColorVariance);
    auto end = varyColor(c.finishColor, c.finishColorVariance);
    float life = p.timeToLive;
    // Change per second: alpha going from 1 to 0 over 2 seconds gets -0.5.
    p.colorDelta = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};
    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVariance));
    // Exactly -1 means the particle keeps its starting size, which makes sizeDelta 0.
    float endSize = c.finishSize == -1 ? p.size : std::max(0.0f, vary(c.finishSize, c.finishSizeVariance));
    p.sizeDelta = (endSize - p.size) / life;
    p.rotation = vary(c.rotationStart, c.rotationStartVariance);
    p.rotationDelta = (vary(c.rotationEnd, c.rotationEndVariance) - p.rotation) / life;

    float direction = vary(c.angle, c.angleVariance) * kDegrees;
    if (c.emitterType == ParticleConfig::Emitter::Gravity) {
        float speed = vary(c.speed, c.speedVariance);
        p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
        p.radialAccel = vary(c.radialAcceleration, c.radialAccelVariance);
        p.tangentialAccel = vary(c.tangentialAcceleration, c.tangentialAccelVariance);
    } else {
        p.angle = direction;
        p.radius = vary(c.maxRadius, c.maxRadiusVariance);
        p.radiusDelta = (vary(c.minRadius, c.minRadiusVariance) - p.radius) / life;
        p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVariance) * kDegrees;
        // Replaces the source-position offset set above: a radius emitter places particles by
        // angle and radius alone.
        p.offset = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (config_.emitterType == ParticleConfig::Emitter::Gravity) {
        float length = std::hypot(p.offset.x, p.offset.y);
        // At the birth point there is no outward direction, so both directed accelerations vanish
        // and gravity acts alone; this also avoids dividing by zero.
        Vec2 radial = length > 0 ? p.offset * (1 / length) : Vec2{};
        Vec2 tangential{-radial.y, radial.x};
        Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // Velocity changes before position, and the order shapes the path: from rest under gravity
        // -100 with dt 0.1, velocity becomes -10 and the offset moves by -1 in the same step.
        p.velocity += acceleration * dt;
        p.offset += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.radiusDelta * dt;
        p.offset = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
}

void ParticleSystem::update(float dt) {
    if (active_) {
        const auto limit = static_cast<std::size_t>(config_.maxParticles);
        // Both tests protect the interval: a zero lifespan would make it zero and the loop might
        // never end, and a zero limit would make it a division by zero.
        if (config_.lifespan > 0 && particles_.size() < limit) {
            // maxParticles / lifespan particles a second keeps the pool just full.
            float interval = config_.lifespan / static_cast<float>(config_.maxParticles);
            emitCounter_ += dt;
            // 100 particles over a 2 second lifespan give an interval of 0.02; a dt of 0.05 emits
            // two and carries 0.01 to the next update.
            while (particles_.size() < limit && emitCounter_ >= interval - kTimeTolerance) {
                emit();
                // Spent even when emit() adds nothing, so the loop always moves towards its end.
                emitCounter_ -= interval;
            }
        } else {
            // Time spent with a full pool is not saved up, otherwise a burst would follow as soon
            // as places came free.
            emitCounter_ = 0;
        }
        elapsed_ += dt;
        // Tested after emitting, so a duration of 0 still gets one update's worth of particles. A
        // negative duration skips the test and runs until stopped.
        if (config_.duration >= 0 && elapsed_ >= config_.duration - kTimeTolerance) stopSystem();
    }
    for (auto& p : particles_) {
        // Particles emitted just above are in the pool already, so they age and move by this dt
        // too.
        p.timeToLive -= dt;
        if (p.timeToLive > 0) advance(p, dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    if (isFinished()) {
        // Nothing left to do until a reset: drop the buffers and stop being called.
        std::vector<Particle>().swap(particles_);
        std::vector<Vertex>().swap(vertices_);
        std::vector<int>().swap(indices_);
        unschedule(kUpdateKey);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity) {
    if (particles_.empty()) return;
    // Particles stay where they were born in the parent's space: bring each birth point into this
    // node's space, where the offsets (in the node's axes, under its scale) already are.
    AffineTransform toParent = nodeToParentTransform();
    Vec2 origin = toParent.apply(Vec2{});
    AffineTransform linear = toParent;
    // Only scale, rotation and skew are inverted, since the birth point is taken relative to the
    // origin. With the emitter now at (100, 50) and scale 2, a birth at (80, 50) differs by (-20,
    // 0) and becomes (-10, 0) in node space.
    linear.tx = linear.ty = 0;
    float det = linear.a * linear.d - linear.b * linear.c;
    if (std::abs(det) < 1e-12f) return;  // scaled to nothing
    AffineTransform fromParent = linear.inverted();

    vertices_.clear();
    indices_.clear();
    vertices_.reserve(particles_.size() * 4);
    indices_.reserve(particles_.size() * 6);
    float alphaScale = opacity / 255.0f;
    for (const auto& p : particles_) {
        Vec2 center = fromParent.apply(p.birth - origin) + p.offset;
        float half = p.size / 2;
        // Positive rotation turns clockwise on screen, as for nodes (y points up here).
        float s = std::sin(p.rotation * kDegrees), c = std::cos(p.rotation * kDegrees);
        // Half-edges of the turned square: size 10 at 90 degrees gives right = (0, -5) and up =
        // (5, 0).
        Vec2 right{c * half, -s * half}, up{s * half, c * half};
        // The node's opacity scales alpha alone; the colour channels stay as simulated.
        Color4B color{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                      toByte(p.color.a * alphaScale)};
        int base = static_cast<int>(vertices_.size());
        // Corners run bottom left, bottom right, top right, top left. Texture v grows downwards,
        // so the bottom corners take 1.
        vertices_.push_back({transform.apply(center - right - up), color, {0, 1}});
        vertices_.push_back({transform.apply(center + right - up), color, {1, 1}});
        vertices_.push_back({transform.apply(center + right + up), color, {1, 0}});
        vertices_.push_back({transform.apply(center - right + up), color, {0, 0}});
        // Two triangles share the diagonal from corner 0 to corner 2; the second particle, with
        // base 4, adds 4, 5, 6, 4, 6, 7.
        for (int corner : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + corner);
    }
    renderer.drawTriangles(texture_.get(), vertices_, indices_, config_.blend);
}

void ParticleSystem::describe(NodeInfo& info) const {
    info.image = file_;
}

}  // namespace eng
