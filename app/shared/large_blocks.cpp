#include "app/shared/large_blocks.hpp"

#include <malloc.h>

namespace tondril {

void giveLargeBlocksBack() {
    constexpr int largeBlock = 4 << 20;
    // A C library that does not know the setting keeps its own way, which only costs memory.
    (void)::mallopt(M_MMAP_THRESHOLD, largeBlock);
}

} // namespace tondril
