#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"

namespace eng {

struct Texture;

// A single line of text in a TTF font file (path relative to the assets). Its content size is the
// rendered text's size.
class Label : public Node {
  public:
    Label(std::string text, std::string fontFile, float fontSize);
    static std::unique_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                                float fontSize) {
        return make<Label>(text, fontFile, fontSize);
    }
    bool init() override;
    const char* className() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const std::string& fontFile() const { return fontFile_; }
    float fontSize() const { return fontSize_; }
    void setTextColor(Color3B c);
    Color3B textColor() const { return textColor_; }

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity) override;
    void describe(NodeInfo& info) const override;

  private:
    void render();
    std::string text_;
    std::string fontFile_;
    float fontSize_;
    Color3B textColor_{255, 255, 255};
    std::shared_ptr<Texture> texture_;
};

}  // namespace eng
