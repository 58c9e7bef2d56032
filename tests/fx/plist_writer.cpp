/*
 * Builds the description files that the particle tests load, along with the images embedded in
 * them. real(), integer() and string() turn a value into an XML element, and plist() joins a map
 * of such elements into a document. An embedded texture passes through makePng(), gzip() and
 * base64() in that order before string() wraps it. TempDir then puts the content on disk and
 * deletes it when the test is over.
 */
#include "tests/fx/plist_writer.h"

#include <zlib.h>

#include <fstream>
#include <random>
#include <stdexcept>

namespace fxtest {
namespace {

// Highest byte first, as PNG requires: 6 becomes 0, 0, 0, 6.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the checksum below covers the type and the data.
    put32(out, std::uint32_t(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, std::uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

}  // namespace

// Makes an opaque white image. Each row is one filter byte and four bytes per pixel, so 4 × 2
// pixels are 2 × 17 = 34 bytes before compression.
std::vector<std::uint8_t> makePng(int width, int height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk(out, "IHDR", header);
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), std::size_t(width) * 4, 255);
    }
    // Goes in as the room available and comes back from compress() as the size used, to which the
    // buffer is then cut.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> gzip(const std::vector<std::uint8_t>& bytes) {
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);  // +16: gzip header
    // Room for the worst case, so that a single deflate() call with Z_FINISH can write everything.
    // deflateBound() needs the settings made by deflateInit2().
    std::vector<std::uint8_t> out(deflateBound(&s, uLong(bytes.size())) + 32);
    s.next_in = const_cast<Bytef*>(bytes.data());
    s.avail_in = uInt(bytes.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form 24 bits, read out as four groups of 6. One byte left over gives two =
        // signs, two give one: the 5 bytes of "hello" become 8 characters ending in a single =.
        std::uint32_t n = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
        if ((i / 3 + 1) % 19 == 0) out += '\n';  // 76-character lines, as some tools write them
    }
    return out;
}

std::string real(double value) {
    // to_string() writes six decimals, so 0.5 becomes 0.500000 and anything much smaller than a
    // millionth becomes zero.
    return "<real>" + std::to_string(value) + "</real>";
}
std::string integer(long long value) {
    return "<integer>" + std::to_string(value) + "</integer>";
}
std::string string(const std::string& value) {
    // The text goes in unescaped, so it must not contain < or &.
    return "<string>" + value + "</string>";
}

// The tests compare loaded values with these numbers and derive their faulty files from them, so a
// change here reaches many expectations.
Keys gravityKeys() {
    return {
        {"emitterType", real(0)},
        {"maxParticles", integer(50)},
        {"duration", real(0.5)},
        {"particleLifespan", real(1)},
        {"particleLifespanVariance", real(0.25)},
        {"angle", real(90)},
        {"angleVariance", real(10)},
        {"speed", real(100)},
        {"speedVariance", real(5)},
        {"gravityx", real(3)},
        {"gravityy", real(-200)},
        {"startParticleSize", real(20)},
        {"finishParticleSize", real(4)},
        {"startColorRed", real(0.25)},
        {"startColorGreen", real(0.5)},
        {"startColorBlue", real(1)},
        {"startColorAlpha", real(1)},
        {"finishColorAlpha", real(0)},
        {"blendFuncSource", integer(770)},
        {"blendFuncDestination", integer(771)},
    };
}

std::string plist(const Keys& keys) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys) out += "  <key>" + key + "</key>\n  " + value + "\n";
    return out + "</dict>\n</plist>\n";
}

TempDir::TempDir() {
    std::random_device seed;
    // The random number keeps test runs at the same time out of each other's directory.
    path_ = std::filesystem::temp_directory_path() / ("quillora-fx-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The form with an error code does not throw when a file cannot be removed, which matters in a
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& content) const {
    auto file = path_ / name;
    // Lets a name contain directories, such as fx/puff.png.
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps image bytes unchanged on platforms that translate line ends.
    std::ofstream out(file, std::ios::binary);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

}  // namespace fxtest
