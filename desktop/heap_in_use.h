#pragma once

#include <cstddef>

namespace desktop {

// Bytes the program has allocated and not freed: the allocator's own count (the sanitizers' when the
// program runs under them).
std::size_t heapInUse();

}  // namespace desktop
