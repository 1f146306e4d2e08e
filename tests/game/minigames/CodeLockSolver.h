#pragma once

// Opens the code lock: symbols 3, 4, 5 and 6 clicked once each; the lock opens when they are lit.
// The layout is the one of the lock's test scene: a 3 x 3 grid of 60 x 60 symbols.

#include "tests/game/minigames/MinigameWorld.h"

namespace hx::game::test
{
inline float SymbolX(int symbol)
{
    return 500.0f + 100.0f * float(symbol % 3);
}
inline float SymbolY(int symbol)
{
    return 250.0f + 100.0f * float(symbol / 3);
}

// "bg" and the symbols "Object0".."Object8".
inline std::string CodeLockScene()
{
    std::string xml = ImageXml("bg", "white", 640, 780, 8, 8);
    for (int i = 0; i < 9; ++i)
        xml += ImageXml("Object" + std::to_string(i), "block", SymbolX(i), SymbolY(i), 60, 60);
    return xml;
}

inline bool PlayCodeLock(PuzzleInput& world)
{
    for (int symbol : {3, 4, 5, 6})
        if (!world.Click(SymbolX(symbol), SymbolY(symbol)))
            return false;
    return true;
}
} // namespace hx::game::test
