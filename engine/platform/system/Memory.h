#pragma once

// How the process's heap treats large blocks. Textures are decoded and handed to the driver in
// blocks of several MiB that are freed and asked for again as scenes come and go.

namespace hx::platform
{
// Keeps freed large blocks in the heap for the next request instead of giving them back to the
// system, so a reload does not fault fresh pages in and zero them again. What is kept is bounded by
// the largest set of blocks in use at once (the biggest texture churn), not by the count of loads.
// Call once at start-up, before the first texture loads; calling it again changes nothing.
void KeepFreedMemoryForReuse();
} // namespace hx::platform
