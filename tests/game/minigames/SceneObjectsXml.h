#pragma once

// Scene objects beyond images for the puzzles' test scenes: areas, groups and clips.

#include <string>

namespace hx::game::test
{
// A w x h rectangle of an area centred on (x, y).
inline std::string AreaXml(const std::string& id, float x, float y, float w, float h)
{
    static int guid = 0;
    auto point = [](float px, float py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"AR" + std::to_string(++guid) + "\">" +
           point(x - w / 2, y - h / 2) + point(x + w / 2, y - h / 2) + point(x + w / 2, y + h / 2) +
           point(x - w / 2, y + h / 2) + "</area>";
}

inline std::string GroupXml(const std::string& id, const std::string& children)
{
    static int guid = 0;
    return "<group id=\"" + id + "\" guid=\"GR" + std::to_string(++guid) + "\">" + children + "</group>";
}
} // namespace hx::game::test
