#pragma once

#include <string>
#include <vector>

namespace hx::core
{
class CSettingsGroup;
}

namespace hx::tools
{
// Finds the clips whose pictures leave their declared rectangle. The game draws a clip clipped to
// that rectangle, centred on where the clip is placed, so such a picture shows cut, shifted, or not
// at all; nothing in the game reports it. Every image, text and nested clip of every clip is
// followed through its key points (rotations sampled between them) and the area it ever covers is
// compared with the rectangle. Objects that are never shown (vis not "true"), particle emitters
// (their spread is the particle's) and objects that ride a path are left out.
class CClipBoundsCheck
{
public:
    // clips: the top element of a clip file, named file in the problems. Adds one problem per
    // object that leaves its clip's rectangle, naming the clip, the object, the area it covers and
    // the rectangle; a clip with an empty rectangle is one problem.
    static void Check(const core::CSettingsGroup& clips, const std::string& file,
                      std::vector<std::string>& problems);
};
} // namespace hx::tools
