#include "engine/graphics/RenderVertex.h"

#include <cstddef>

namespace hx
{

// The GPU layer reads the vertex stream by these byte offsets.
static_assert(offsetof(RenderVertex, x) == 0);
static_assert(offsetof(RenderVertex, rhw) == 12);
static_assert(offsetof(RenderVertex, diffuse) == 16);
static_assert(offsetof(RenderVertex, specular) == 20);
static_assert(offsetof(RenderVertex, u) == 24);
static_assert(offsetof(RenderVertex, v) == 28);

} // namespace hx
