#include "engine/platform/system/Memory.h"

#include <malloc.h>

namespace hx::platform
{
namespace
{
// Blocks up to this size come from the heap rather than from their own mapping, which would be
// unmapped on free: a 4096 x 4096 texture and its decode buffer fit.
constexpr int kMapThreshold = 64 * 1024 * 1024;
// Free memory at the top of the heap is only handed back past this much.
constexpr int kTrimThreshold = 256 * 1024 * 1024;
} // namespace

void KeepFreedMemoryForReuse()
{
    // Fixed thresholds also stop the heap from moving them on its own after a large free.
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}
} // namespace hx::platform
