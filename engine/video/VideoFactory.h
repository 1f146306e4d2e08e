#pragma once

#include "engine/video/Video.h"

#include <memory>
#include <string>

namespace hx::graphics
{
// Pick the player by the path (".ogv" anywhere in it, case-sensitive: Theora; otherwise WebM) and
// open it. A player is always handed out, owned by the caller; when opening fails an "Error" box
// says so, ok is cleared and the closed player draws nothing. ok may be null.
std::unique_ptr<CVideo> CreateOpaqueVideo(const std::string& path, bool* ok);
std::unique_ptr<CVideo> CreateTranslucentVideo(const std::string& colourPath, const std::string& alphaPath,
                                               bool* ok);
} // namespace hx::graphics
