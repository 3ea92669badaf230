#include "platform/ProcessMemory.h"

#include <malloc.h>

namespace ProcessMemory {

void returnFreedMemory()
{
    // Setting the threshold also stops the allocator from raising it (and the threshold for
    // blocks of their own mapping) as large blocks are freed.
    constexpr int trimThreshold = 128 * 1024;
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
}

} // namespace ProcessMemory
