#include "app/RunMemory.h"

#include <cstdlib>

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// More than the pages of a year keep, less than one of the PDF writer's
// page buffers.
constexpr size_t RoomForWhatPagesKeep = 15 * 1024 * 1024;
#endif

} // namespace

void keepPageBuffersInPlace()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // The room, once free, stays apart from the top while a block in use lies
    // between them: one as big, so that only the top can give it, never freed.
    // Volatile, so that neither allocation is left out.
    void *volatile room = std::malloc(RoomForWhatPagesKeep);
    [[maybe_unused]] static void *volatile const between = std::malloc(RoomForWhatPagesKeep);
    std::free(room);
#endif
}
