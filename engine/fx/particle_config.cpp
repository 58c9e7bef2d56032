// Reads particle-designer property lists: <plist><dict> of <key> followed by <real>, <integer>,
// <string>, <true/> or <false/>. Files come with the game, but a broken one must cost an effect, not
// the game: every fault is a warning naming the file, and values are kept inside sane bounds. An
// effect reads its file each time it starts, so a file says what is wrong with it once, as an image
// does: the same file read again says nothing.

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/fx/base64.h"
#include "engine/fx/inflate.h"
#include "engine/fx/particle_system.h"
#include "engine/gfx/texture.h"

namespace eng {
namespace {

constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxTextureBytes = 4 << 20;
constexpr double kMaxParticles = 2000;
// The most square points an effect's particles may cover when all are alive at their largest: three
// canvases of overdraw, so a frame of it stays well within its 16.7 ms on a software rasteriser. The
// game's dearest effects (the steam, the ring) cover half of it.
constexpr double kMaxParticleArea = 1536.0 * 1536.0;

struct Value {
    enum class Kind { Number, String, Bool, Other } kind = Kind::Other;
    double number = 0;
    std::string text;
    std::string element;  // the value's XML element name, for warnings
};

using Dict = std::map<std::string, Value, std::less<>>;

struct Range {
    const char* key;
    float ParticleConfig::*field;
    double min, max;
};

// Number keys with the bounds the simulation stays well-behaved in (sizes and distances in points,
// angles in degrees, times in seconds).
const Range kRanges[] = {
    {"particleLifespan", &ParticleConfig::lifespan, 0, 60},
    {"particleLifespanVariance", &ParticleConfig::lifespanVariance, 0, 60},
    {"angle", &ParticleConfig::angle, -3600, 3600},
    {"angleVariance", &ParticleConfig::angleVariance, -3600, 3600},
    {"speed", &ParticleConfig::speed, -10000, 10000},
    {"speedVariance", &ParticleConfig::speedVariance, -10000, 10000},
    {"radialAcceleration", &ParticleConfig::radialAcceleration, -100000, 100000},
    {"radialAccelVariance", &ParticleConfig::radialAccelVariance, -100000, 100000},
    {"tangentialAcceleration", &ParticleConfig::tangentialAcceleration, -100000, 100000},
    {"tangentialAccelVariance", &ParticleConfig::tangentialAccelVariance, -100000, 100000},
    {"maxRadius", &ParticleConfig::maxRadius, -4096, 4096},
    {"maxRadiusVariance", &ParticleConfig::maxRadiusVariance, -4096, 4096},
    {"minRadius", &ParticleConfig::minRadius, -4096, 4096},
    {"minRadiusVariance", &ParticleConfig::minRadiusVariance, -4096, 4096},
    {"rotatePerSecond", &ParticleConfig::rotatePerSecond, -36000, 36000},
    {"rotatePerSecondVariance", &ParticleConfig::rotatePerSecondVariance, -36000, 36000},
    {"startParticleSize", &ParticleConfig::startSize, 0, 1024},
    {"startParticleSizeVariance", &ParticleConfig::startSizeVariance, 0, 1024},
    {"finishParticleSizeVariance", &ParticleConfig::finishSizeVariance, 0, 1024},
    {"rotationStart", &ParticleConfig::rotationStart, -36000, 36000},
    {"rotationStartVariance", &ParticleConfig::rotationStartVariance, -36000, 36000},
    {"rotationEnd", &ParticleConfig::rotationEnd, -36000, 36000},
    {"rotationEndVariance", &ParticleConfig::rotationEndVariance, -36000, 36000},
};

struct VecKey {
    const char* key;
    Vec2 ParticleConfig::*field;
    float Vec2::*axis;
    double min, max;
};

const VecKey kVectors[] = {
    {"gravityx", &ParticleConfig::gravity, &Vec2::x, -100000, 100000},
    {"gravityy", &ParticleConfig::gravity, &Vec2::y, -100000, 100000},
    {"sourcePositionVariancex", &ParticleConfig::sourcePositionVariance, &Vec2::x, 0, 4096},
    {"sourcePositionVariancey", &ParticleConfig::sourcePositionVariance, &Vec2::y, 0, 4096},
};

struct ColorKey {
    const char* prefix;
    ParticleConfig::Color4F ParticleConfig::*field;
};

const ColorKey kColors[] = {
    {"startColor", &ParticleConfig::startColor},
    {"startColorVariance", &ParticleConfig::startColorVariance},
    {"finishColor", &ParticleConfig::finishColor},
    {"finishColorVariance", &ParticleConfig::finishColorVariance},
};

struct Channel {
    const char* suffix;
    float ParticleConfig::Color4F::*field;
};

const Channel kChannels[] = {{"Red", &ParticleConfig::Color4F::r},
                             {"Green", &ParticleConfig::Color4F::g},
                             {"Blue", &ParticleConfig::Color4F::b},
                             {"Alpha", &ParticleConfig::Color4F::a}};

const char* const kRequired[] = {"maxParticles", "particleLifespan", "duration"};

constexpr std::uint8_t kPngMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool startsWith(const std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

bool isTiff(const std::vector<std::uint8_t>& bytes) {
    constexpr std::uint8_t little[] = {'I', 'I', 42, 0}, big[] = {'M', 'M', 0, 42};
    return startsWith(bytes, little) || startsWith(bytes, big);
}

// Whether a file, as it was read, has not yet been reported: a rewritten file is reported afresh. A
// game has a few files; past kMaxReported versions (a tool feeding endless variants) the memory starts
// afresh rather than grow.
constexpr std::size_t kMaxReported = 1024;

bool firstReport(const std::string& file) {
    static std::mutex lock;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> hold(lock);
    if (reported.size() >= kMaxReported) reported.clear();
    return reported.insert(file).second;
}

// Collects the faults and clamps of one file, each reported with the file's name, all together when
// the reading ends, and only the first time the file is read as it is.
class Reader {
  public:
    explicit Reader(const std::string& path) : path_(path) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() {
        if (lines_.empty() || !firstReport(path_ + '\n' + version_)) return;
        for (const std::string& line : lines_)
            logWarning("Particle file \"%s\": %s", path_.c_str(), line.c_str());
    }

    bool fail(const std::string& fault) {
        lines_.push_back(fault);
        return false;
    }
    void note(const std::string& what) { lines_.push_back(what); }

    bool readFile(std::string& text) {
        switch (Assets::readFile(path_, kMaxFileBytes, text)) {
            case Assets::Read::Ok:
                version_ = std::to_string(std::hash<std::string>{}(text));
                return true;
            case Assets::Read::TooLarge:
                version_ = "too large";
                return fail("larger than 1 MiB");
            case Assets::Read::NotAFile:
                return fail("is not a file");
            case Assets::Read::Missing:
                break;
        }
        version_ = "unreadable";
        return fail("cannot be read");
    }

    bool parse(const std::string& text, Dict& dict) {
        pugi::xml_document doc;
        auto result = doc.load_buffer(text.data(), text.size());
        if (!result) return fail(std::string("not a valid XML file (") + result.description() + ")");
        auto top = doc.child("plist").child("dict");
        if (!top) return fail("no <plist><dict> in the file");
        for (auto node = top.first_child(); node; node = node.next_sibling()) {
            if (node.type() != pugi::node_element) continue;
            if (std::string_view(node.name()) != "key")
                return fail(std::string("<") + node.name() + "> without a key");
            std::string key = node.child_value();
            auto valueNode = node.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            if (!valueNode || std::string_view(valueNode.name()) == "key")
                return fail("key " + key + " has no value");
            auto value = readValue(valueNode);
            if (!value) return fail("key " + key + " holds a number that cannot be read");
            dict[key] = *value;
            node = valueNode;
        }
        return true;
    }

    // Number of a key that must be numeric; absent keys keep the default.
    bool number(const Dict& dict, std::string_view key, double min, double max, double& out) {
        auto it = dict.find(key);
        if (it == dict.end()) return true;
        if (it->second.kind != Value::Kind::Number)
            return fail(std::string(key) + " must be a number, not <" + it->second.element + ">");
        double v = it->second.number;
        if (v < min || v > max) {
            double clamped = std::clamp(v, min, max);
            std::ostringstream what;
            what << key << " " << v << " out of range, capped to " << clamped;
            note(what.str());
            v = clamped;
        }
        out = v;
        return true;
    }

    bool text(const Dict& dict, std::string_view key, std::string& out) {
        auto it = dict.find(key);
        if (it == dict.end()) return true;
        if (it->second.kind != Value::Kind::String)
            return fail(std::string(key) + " must be a string, not <" + it->second.element + ">");
        out = it->second.text;
        return true;
    }

  private:
    static std::optional<Value> readValue(pugi::xml_node node) {
        Value value;
        value.element = node.name();
        std::string_view name = node.name();
        if (name == "real" || name == "integer") {
            std::string text = node.child_value();
            const char* begin = text.c_str();
            char* end = nullptr;
            errno = 0;
            value.number = std::strtod(begin, &end);
            while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
            if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(value.number))
                return std::nullopt;
            value.kind = Value::Kind::Number;
        } else if (name == "string") {
            value.kind = Value::Kind::String;
            value.text = node.child_value();
        } else if (name == "true" || name == "false") {
            value.kind = Value::Kind::Bool;
        }
        return value;
    }

    const std::string& path_;
    std::string version_;  // what was read: a hash of the text, or why nothing was
    std::vector<std::string> lines_;
};

// Fewer particles when they are large: all of them alive at their largest cover at most
// kMaxParticleArea.
void capParticleArea(Reader& reader, ParticleConfig& config) {
    const double start = config.startSize + config.startSizeVariance;
    const double finish = config.finishSize < 0 ? start : config.finishSize + config.finishSizeVariance;
    const double side = std::max(start, finish);
    if (side <= 0) return;
    const int fits = std::max(1, static_cast<int>(kMaxParticleArea / (side * side)));
    if (config.maxParticles <= fits) return;
    std::ostringstream what;
    what << "maxParticles " << config.maxParticles << " of particles up to " << side
         << " points across capped to " << fits << ", so a frame of the effect stays within its time";
    reader.note(what.str());
    config.maxParticles = fits;
}

bool readTexture(Reader& reader, const std::string& base64, std::vector<std::uint8_t>& out) {
    auto packed = decodeBase64(base64);
    if (!packed) return reader.fail("textureImageData is not valid base64");
    if (startsWith(*packed, kPngMagic)) {
        out = std::move(*packed);
    } else {
        auto unpacked = inflateData(*packed, kMaxTextureBytes);
        if (!unpacked) return reader.fail("textureImageData is not gzip data of at most 4 MiB");
        out = std::move(*unpacked);
    }
    if (isTiff(out)) return reader.fail("embedded texture is a TIFF image: refused, only PNG is supported");
    if (!startsWith(out, kPngMagic))
        return reader.fail("embedded texture is not a PNG image: refused, only PNG is supported");
    return true;
}

}  // namespace

bool loadParticleConfig(const std::string& path, ParticleConfig& out) {
    Reader reader(path);
    std::string text;
    Dict dict;
    if (!reader.readFile(text) || !reader.parse(text, dict)) return false;
    for (const char* key : kRequired) {
        if (!dict.contains(key)) return reader.fail(std::string("missing key ") + key);
    }

    ParticleConfig config;
    double v = 0;
    // Unbounded here: any value but 0 or 1 is refused just below rather than capped.
    if (!reader.number(dict, "emitterType", -1e9, 1e9, v)) return false;
    if (v != 0 && v != 1) return reader.fail("emitterType must be 0 (gravity) or 1 (radius)");
    config.emitterType = v == 0 ? ParticleConfig::Emitter::Gravity : ParticleConfig::Emitter::Radius;

    v = 0;
    if (!reader.number(dict, "maxParticles", 0, kMaxParticles, v)) return false;
    config.maxParticles = static_cast<int>(v);
    // Any negative duration means forever.
    v = -1;
    if (!reader.number(dict, "duration", -1e9, 3600, v)) return false;
    config.duration = v < 0 ? -1.0f : static_cast<float>(v);
    v = -1;
    if (!reader.number(dict, "finishParticleSize", -1, 1024, v)) return false;
    config.finishSize = static_cast<float>(v);

    for (const auto& range : kRanges) {
        v = config.*range.field;
        if (!reader.number(dict, range.key, range.min, range.max, v)) return false;
        config.*range.field = static_cast<float>(v);
    }
    capParticleArea(reader, config);
    for (const auto& vec : kVectors) {
        v = config.*vec.field.*vec.axis;
        if (!reader.number(dict, vec.key, vec.min, vec.max, v)) return false;
        config.*vec.field.*vec.axis = static_cast<float>(v);
    }
    for (const auto& color : kColors) {
        for (const auto& channel : kChannels) {
            auto& field = config.*color.field.*channel.field;
            v = field;
            if (!reader.number(dict, std::string(color.prefix) + channel.suffix, 0, 1, v)) return false;
            field = static_cast<float>(v);
        }
    }
    // GL factors: a destination of GL_ONE adds light; everything else blends as usual.
    double source = 770, destination = 771;
    if (!reader.number(dict, "blendFuncSource", 0, 1e6, source) ||
        !reader.number(dict, "blendFuncDestination", 0, 1e6, destination))
        return false;
    config.blend = destination == 1 ? BlendMode::Additive : BlendMode::Normal;

    if (!reader.text(dict, "textureFileName", config.textureFileName)) return false;
    std::string embedded;
    if (!reader.text(dict, "textureImageData", embedded)) return false;
    if (!embedded.empty() && !readTexture(reader, embedded, config.textureData)) return false;

    out = std::move(config);
    return true;
}

}  // namespace eng
