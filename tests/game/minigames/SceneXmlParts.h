#pragma once

// Areas and groups of a puzzle's scene, as quest XML (images come from MinigameWorld.h).

#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
// A rectangle area from (left, top) to (right, bottom), scene pixels.
inline std::string BoxAreaXml(const std::string& id, float left, float top, float right, float bottom)
{
    static int guid = 0;
    const std::string l = std::to_string(left), t = std::to_string(top), r = std::to_string(right),
                      b = std::to_string(bottom);
    return "<area id=\"" + id + "\" guid=\"AR" + std::to_string(++guid) + "\"><point offset=\"" + l + " " +
           t + "\"/><point offset=\"" + r + " " + t + "\"/><point offset=\"" + r + " " + b +
           "\"/><point offset=\"" + l + " " + b + "\"/></area>";
}

// A w x h area centred on (x, y).
inline std::string CentredAreaXml(const std::string& id, float x, float y, float w, float h)
{
    return BoxAreaXml(id, x - w / 2, y - h / 2, x + w / 2, y + h / 2);
}

} // namespace hx::game::test
