#pragma once

// Click areas for the puzzles' test scenes, as quest XML.

#include <string>

namespace hx::game::test
{
// A w x h rectangle of points centred on (x, y).
inline std::string AreaXml(const std::string& id, float x, float y, float w, float h)
{
    static int guid = 0;
    auto point = [](float px, float py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"AR" + std::to_string(++guid) + "\">" +
           point(x - w / 2, y - h / 2) + point(x + w / 2, y - h / 2) + point(x + w / 2, y + h / 2) +
           point(x - w / 2, y + h / 2) + "</area>";
}
} // namespace hx::game::test
