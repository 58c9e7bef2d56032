#pragma once

#include <string>

#include "engine/core/canvas.h"
#include "engine/core/geometry.h"

namespace eng {

enum class ResolutionPolicy { ExactFit };

// How a frame shows the canvas: stretched onto the whole of it (a phone's screen), or kept at its own
// shape, as large as fits, centred, with bars on the sides left over (a desktop window of any size).
enum class FrameFit { Stretch, Letterbox };

// The part of a frame (pixels, origin top left, y down) that shows a canvas of the given size. A
// letterboxed canvas covers whole pixels, so the drawing and the touches agree on its edges.
Rect canvasInFrame(Size frame, Size canvas, FrameFit fit);

// The rendering view: a name, the window's pixel size, how it shows the canvas, and the design
// resolution.
class View {
  public:
    explicit View(std::string name, Size frameSize = kDesignSize, FrameFit fit = FrameFit::Stretch)
        : name_(std::move(name)), frame_(frameSize), fit_(fit) {}
    const std::string& name() const { return name_; }
    // Window size in pixels (the backend updates it on resize).
    void setFrameSize(Size s) { frame_ = s; }
    Size frameSize() const { return frame_; }
    // Where the canvas is shown in the frame.
    Rect canvasRect() const { return canvasInFrame(frame_, design_, fit_); }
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
    FrameFit fit_;
    Size design_ = kDesignSize;
};

}  // namespace eng
