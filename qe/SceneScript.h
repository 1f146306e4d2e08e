#pragma once

#include <cstdint>

namespace qe
{
class CSceneObject;

// What a scene hands to its script: the objects under a click, and its opening and closing. The
// scene script of the scripts library implements it and registers itself with its scene. Main
// thread only.
class ISceneScript
{
public:
    virtual ~ISceneScript() = default;

    // object is one object under the click, front-most first; item the held item's name or "".
    // True when the script took the click.
    virtual bool OnClick(const CSceneObject* object, const char* item) = 0;
    // opened: the scene opens (true) or closes (false).
    virtual void OnSceneEvent(bool opened) = 0;
};
} // namespace qe
