#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "engine/stage/stage_config.h"

namespace eng {

enum class ResolutionPolicy { ExactFit };

// The rendering view: a name, the window's pixel size and the design resolution.
class View {
  public:
    explicit View(std::string name, Size frameSize = kDesignSize)
        : name_(std::move(name)), frame_(frameSize) {}
    const std::string& name() const { return name_; }
    // Window size in pixels (the backend updates it on resize).
    void setFrameSize(Size s) { frame_ = s; }
    Size frameSize() const { return frame_; }
    void setDesignResolution(Size design, ResolutionPolicy policy);
    Size designResolution() const { return design_; }

    struct ContextAttrs {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };
    // Process-wide attributes the backend creates its rendering context with.
    static void setContextAttrs(ContextAttrs attrs);
    static ContextAttrs contextAttrs();

  private:
    std::string name_;
    Size frame_;
    Size design_ = kDesignSize;
};

}  // namespace eng
