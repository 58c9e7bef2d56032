#include "desktop/heap_in_use.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; GCC ships its functions without the header that declares them.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace desktop {

std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

}  // namespace desktop
