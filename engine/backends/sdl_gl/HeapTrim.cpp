/*
 * Counts calls and, on each thirtieth under glibc, trims the heap if at least 8 MiB lies free.
 */
#include "engine/backends/sdl_gl/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void HeapTrim::AfterFrame() {
    if (++frames_ < kFramesBetweenLooks) return;
    frames_ = 0;
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    if (info.fordblks < kFreeBytesWorthTrimming) return;
    malloc_trim(0);
    ++trims_;
#endif
}

}  // namespace engine
