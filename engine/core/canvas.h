#pragma once

#include "engine/core/geometry.h"

namespace eng {

// The design canvas scenes are laid out on, in canvas units (origin bottom left, y up), until the
// game sets its own design resolution; windows, surfaces and transitions are sized from it.
inline constexpr Size kDesignSize{768, 1024};

}  // namespace eng
