#pragma once

// The flags' layout as its rooms lay it out (twelve countries as a 4 x 3 grid of 200 x 160 fields
// on the map, nine flags in a row below it, above the screen's bottom band) and the solver carrying each flag
// to its country.

#include "tests/game/minigames/PuzzleInput.h"
#include "tests/game/minigames/SceneLookup.h"

#include <string>

namespace hx::game::test::flags
{
constexpr const char* kCountries[12] = {"Australia", "Brazil", "China", "Egypt",  "France", "UK",
                                        "India",     "USSR",   "USA",   "Mexico", "Japon",  "Canada"};
constexpr float kFieldWidth = 200, kFieldHeight = 160;

struct Point
{
    float x, y;
};

inline Point CountryCentre(int c)
{
    return {260 + 220 * float(c % 4), 100 + 180 * float(c / 4)};
}
inline Point FlagHome(int f)
{
    return {230 + 110 * float(f), 620};
}

inline void CarryFlag(PuzzleInput& input, int flag, Point to)
{
    const Point from = FlagHome(flag);
    input.Click(from.x, from.y);
    input.Step();
    input.Move(int(to.x), int(to.y));
    input.Step();
    input.Click(to.x, to.y);
}

// Ends with the drop that solves it (no frame after it).
inline void PlayFlags(PuzzleInput& input)
{
    for (int f = 0; f < 9; ++f)
    {
        CarryFlag(input, f, CountryCentre(f));
        if (f < 8)
            input.Step();
    }
}

// The same carrying wherever the scene lays the flags and countries out: each flag "Texture_" +
// country pressed, then the country's drop area "Area_Flag/Area_" + country.
inline void PlayFlags(PuzzleInput& input, const PointOf& at)
{
    for (int f = 0; f < 9; ++f)
    {
        const FloatPoint from = at(std::string("Texture_") + kCountries[f]);
        const FloatPoint to = at(std::string("Area_Flag/Area_") + kCountries[f]);
        input.Click(from.x, from.y);
        input.Step();
        input.Move(int(to.x), int(to.y));
        input.Step();
        input.Click(to.x, to.y);
        if (f < 8)
            input.Step();
    }
}
} // namespace hx::game::test::flags
