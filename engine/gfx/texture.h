#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace eng {

// An image as the engine knows it: its pixel size and a backend handle (null in headless runs, where
// only the size is read from the PNG header).
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::shared_ptr<void> handle;
    // The pixels the backend holds, as a rectangle of the image (pixels, origin top left): the asset
    // build crops transparent margins away, so they may be fewer than width × height. Empty: all of it.
    Rect stored;
    // Every stored pixel is fully opaque: under an opaque tint it covers what is below without blending.
    bool opaque = false;
    // The largest rectangle of fully opaque stored pixels (origin the stored pixels' top left; empty when
    // none is known): there the image covers what is below whether blended or not.
    Rect opaqueInside;

    bool cropped() const {
        return stored.size != Size{} &&
               (stored.size.width != float(width) || stored.size.height != float(height));
    }
    Rect storedRect() const {
        return stored.size == Size{} ? Rect(0, 0, float(width), float(height)) : stored;
    }
};

// The part of a quad that has stored pixels: `texels` in the stored pixels (origin their top left) and
// `content` in the quad's content rectangle (0,0)-(contentSize), y up.
struct StoredPart {
    Rect texels;
    Rect content;
};
// The part of the texture's src rectangle (pixels of the whole image) drawn as the content rectangle
// that has stored pixels; false when none has, so nothing would show.
bool storedPart(const Texture& texture, const Rect& src, Size contentSize, StoredPart& part);

// Why an image gave no texture, for the one warning that names it: what ("not found", "not
// readable", "broken", "too large") and, where known, why ("it is cut short inside its bKGD chunk").
struct ImageProblem {
    std::string what;
    std::string why;
};

// Makes textures from files, memory and text. Headless: sizes only. SDL: real textures.
class TextureSource {
  public:
    virtual ~TextureSource() = default;
    // Null when the file is missing or not a PNG it accepts; problem then says which.
    virtual std::shared_ptr<Texture> loadFile(const std::string& path, ImageProblem& problem) = 0;
    // An encoded image in memory (particle files embed theirs). Null when refused, as above.
    virtual std::shared_ptr<Texture> loadMemory(const std::string& name,
                                                const std::vector<std::uint8_t>& bytes,
                                                ImageProblem& problem) = 0;
    // One line of text in a TTF font. Null when the font cannot be read.
    virtual std::shared_ptr<Texture> renderText(const std::string& text, const std::string& fontPath,
                                                float size, Color3B color) = 0;

    // A source may hand out an image file's texture at once with its size from the PNG header and its
    // pixels decoded in the background (a window's frame loop); the others decode while asked.
    // Images handed out whose pixels are not on their texture yet.
    virtual std::size_t imagesDue() const { return 0; }
    // Puts the pixels decoded so far on their textures, stopping before seconds have gone by (one at
    // least).
    virtual void deliverImages(double seconds) { (void)seconds; }
    // Waits for every image handed out and puts its pixels on its texture.
    virtual void finishImages() {}
    // Whether the texture is one of the images due.
    virtual bool isDue(const Texture& texture) const {
        (void)texture;
        return false;
    }
    // A frame waits for these of the images due, the ones it draws: until stopHoldingBack (or
    // finishImages) the others are neither decoded nor put on their textures, so they cost the waiting
    // frame nothing.
    virtual void holdBackAllBut(const std::vector<const Texture*>& drawn) { (void)drawn; }
    virtual void stopHoldingBack() {}

    // Such a source may also decode an image file ahead, in the time frames leave spare, for a screen
    // about to open: loadFile then finds its pixels decoded. The others ignore it. mark says when it was
    // asked (the stage's frame; asking again moves it).
    virtual void prefetchFile(const std::string& path, std::uint64_t mark) {
        (void)path;
        (void)mark;
    }
    // Lets go of the images decoded ahead, asked before mark, that no loadFile has asked for.
    virtual void dropPrefetched(std::uint64_t before) { (void)before; }
    // Puts images decoded ahead on their textures in time a frame leaves spare, stopping before seconds
    // have gone by (none at all when the next would not fit): loadFile then hands them out ready.
    virtual void uploadPrefetched(double seconds) { (void)seconds; }
    // Whether image files decode in the background (the frame that asks for them waits).
    virtual bool decodesInBackground() const { return false; }
};

// Image and font files are looked up under one asset folder.
class Assets {
  public:
    static void setRoot(std::string dir);
    static const std::string& root();
    // root/name; names are used exactly as spelled (spaces, apostrophes, capitals).
    static std::string path(const std::string& name);

    // How description files are read. On a phone the game's files sit inside the application package,
    // which only the platform can open, so the platform may install its own reader; the default reads
    // the file system.
    // NotAFile: a folder, a pipe or a device, which could block the read or never end it.
    enum class Read { Ok, Missing, TooLarge, NotAFile };
    using FileReader = std::function<Read(const std::string& path, std::size_t maxBytes, std::string& out)>;
    static void setFileReader(FileReader reader);
    // Reads the whole file at path (already under the root); a file above maxBytes is not read.
    static Read readFile(const std::string& path, std::size_t maxBytes, std::string& out);
};

}  // namespace eng
