#pragma once

// Plays the five rows of marks: the right mark of each row clicked once. The layout is the one of
// the puzzle's test scene: row r at y 100 + 105 r, mark j at x 60 + 50 j.

#include "game/minigames/MG_Knigi.h"
#include "tests/game/minigames/MinigameWorld.h"
#include "tests/game/minigames/SceneObjectsXml.h"

namespace hx::game::test
{
inline float MarkX(int mark)
{
    return 60.0f + 50.0f * float(mark);
}
inline float MarkRowY(int row)
{
    return 100.0f + 105.0f * float(row);
}

// "Texture_Fon", the hidden row marks "tok0".."tok4", and per row the group "pc" + row of 40 x 40
// marks "tc" + j and the group "po" + row of their hidden selected looks "to" + j. Row 1 can be
// laid over row 0.
inline std::string MarkRowsScene(bool rowOneOnRowZero = false)
{
    std::string xml = ImageXml("Texture_Fon", "white", 640, 780, 8, 8);
    for (int row = 0; row < CMG_Knigi::kRowCount; ++row)
    {
        std::string normal;
        std::string selected;
        const float y = MarkRowY(rowOneOnRowZero && row == 1 ? 0 : row);
        for (int j = 0; j < CMG_Knigi::kMarkCounts[std::size_t(row)]; ++j)
        {
            normal += ImageXml("tc" + std::to_string(j), "mark", MarkX(j), y, 40, 40);
            selected += ImageXml("to" + std::to_string(j), "tick", MarkX(j), y, 40, 40);
        }
        xml += GroupXml("pc" + std::to_string(row), normal) + GroupXml("po" + std::to_string(row), selected) +
               ImageXml("tok" + std::to_string(row), "block", 1220, MarkRowY(row), 40, 40);
    }
    return xml;
}

inline bool PlayMarkRows(PuzzleInput& world)
{
    for (int row = 0; row < CMG_Knigi::kRowCount; ++row)
        if (!world.Click(MarkX(CMG_Knigi::kRightMarks[std::size_t(row)]), MarkRowY(row)))
            return false;
    return true;
}
} // namespace hx::game::test
