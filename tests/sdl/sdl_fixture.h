#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/geometry.h"
#include "engine/gfx/texture_cache.h"
#include "engine/platform/recording_host.h"
#include "engine/platform/sdl/sdl_offscreen.h"
#include "engine/platform/sdl/sdl_stage.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "engine/stage/stage.h"
#include "engine/storage/key_value_store.h"

namespace sdltest {

// Colour of the test image at pixel (x, y), origin top left.
using PixelFn = std::function<eng::Color4B(int x, int y)>;

// A stage drawing into the 768 × 1024 software surface with the real PNG and TTF loaders, assets in
// a fresh temporary folder that the test fills itself.
class OffscreenStage {
  public:
    // stageDraws: the stage draws each frame itself, as a window's does (draw() is then not needed).
    // stageCaptures: its owner draws, as the desktop's window does, and the stage draws into the
    // renderer only a transition's outgoing scene while the incoming one's images arrive.
    explicit OffscreenStage(bool stageDraws = false, bool stageCaptures = false);
    ~OffscreenStage();

    eng::Stage& stage() { return game_->stage(); }
    eng::SdlOffscreen& target() { return *offscreen_; }
    eng::TextureCache& textures() { return game_->textures(); }
    eng::SdlTextures& source() { return *game_->imageSource(); }
    eng::SdlStage& game() { return *game_; }
    const std::filesystem::path& assets() const { return assets_; }

    // Writes a PNG of the given size into the asset folder.
    void writePng(const std::string& name, int width, int height, const PixelFn& pixel) const;
    // Copies a system font into the asset folder under name.
    bool copyFont(const std::string& name) const;
    void writeFile(const std::string& name, const std::vector<unsigned char>& bytes) const;
    // Draws the running scene into the surface.
    void draw();
    // Colour at a canvas point (origin bottom left, y up).
    eng::Color4B at(eng::Vec2 canvas) const;
    // Warnings logged since the start.
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    std::filesystem::path assets_;
    std::vector<std::string> warnings_;
    int sink_ = 0;
    eng::SdlSystem sdl_;
    std::unique_ptr<eng::SdlOffscreen> offscreen_;
    eng::RecordingAudio audio_;
    eng::RecordingHost host_;
    std::unique_ptr<eng::KeyValueStore> store_;
    std::unique_ptr<eng::SdlStage> game_;
};

// Channels within tolerance.
bool near(eng::Color4B got, eng::Color4B want, int tolerance = 12);
std::string str(eng::Color4B c);

}  // namespace sdltest
