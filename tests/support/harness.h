#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "engine/core/trace.h"
#include "engine/platform/recording_host.h"
#include "engine/stage/stage.h"
#include "engine/storage/key_value_store.h"

namespace eng {
class Scene;
class TextureCache;
class TextureSource;
}  // namespace eng

namespace test {

// A headless stage for one test: fixed dt of 1/60 s, a store in a fresh temporary folder, recording
// audio and host, captured log and trace, the random source seeded the same way every time. Assets
// come from the asset build (QUILLORA_ASSET_DIR).
class Harness {
  public:
    struct Options {
        std::string deviceLanguage = "en";
        std::filesystem::path dataDir;  // empty: a new temporary folder, removed afterwards
    };
    Harness();
    explicit Harness(Options options);
    ~Harness();

    eng::Stage& stage() { return *stage_; }
    eng::RecordingAudio& audio() { return audio_; }
    eng::RecordingHost& host() { return host_; }
    eng::KeyValueStore& store() { return *store_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Closes and reopens the store file, as a restart would.
    void reopenStore();

    void run(std::unique_ptr<eng::Scene> scene);
    eng::Scene* scene() const;

    // Input in canvas units; each queues its event and runs one frame so it is delivered. A tap is a
    // down and an up in two frames, as a finger gives them.
    void tap(float x, float y);
    void down(float x, float y);
    void move(float x, float y);
    void up(float x, float y);
    void drag(eng::Vec2 from, eng::Vec2 to, int steps);
    void pressBack();
    // Runs the number of 1/60 s frames nearest to the given time (1.0 s: 60 frames).
    void advance(double seconds);
    void frames(int count);

    // Nodes of the running scene by name (through a transition: the incoming scene).
    eng::Node* find(const std::string& name) const;
    std::vector<eng::Node*> findAll(const std::string& name) const;

    // Everything traced since the start (or clearTrace), and the log lines among it.
    const std::vector<eng::TraceEvent>& trace() const;
    std::vector<std::string> logLines() const;
    std::vector<std::string> hostCalls() const { return host_.calls(); }
    std::vector<std::string> effectsPlayed() const { return audio_.effectsPlayed(); }
    bool logged(const std::string& line) const;
    int countLogged(const std::string& line) const;
    void clearTrace();

  private:
    Options options_;
    std::filesystem::path dataDir_;
    bool ownDataDir_ = false;
    eng::RecordingAudio audio_;
    eng::RecordingHost host_;
    std::unique_ptr<eng::KeyValueStore> store_;
    std::unique_ptr<eng::TextureSource> textureSource_;
    std::unique_ptr<eng::TextureCache> textures_;
    std::unique_ptr<eng::Stage> stage_;
};

// Folder of the built assets.
std::filesystem::path assetDir();

}  // namespace test
