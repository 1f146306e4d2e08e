#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Five rows of marks; in each the player selects one mark ("tc" + j in group "pc" + row, its
// selected look "to" + j in group "po" + row). Clicking the selection again clears it, another
// mark of the row moves it. The row's right mark locks the row and shows "tok" + row; five locked
// rows finish the puzzle. Points are converted into the scene through the kept view. No saved
// state. Main thread only.
class CMG_Knigi : public CPuzzleMinigame
{
public:
    // Its own title, so that the bar says this puzzle's rules.
    static constexpr std::int32_t kTitleId = 5103;
    static constexpr std::int32_t kRowCount = 5;
    static constexpr std::int32_t kMaxMarks = 22;
    static constexpr std::array<std::int32_t, kRowCount> kMarkCounts = {15, 18, 18, 21, 22};
    static constexpr std::array<std::int32_t, kRowCount> kRightMarks = {4, 6, 15, 15, 19};

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    // A solved puzzle has given its mode back already.
    void Deactivate() override { PopHudModeIfUnsolved(); }
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    // -1 when the row has no selection.
    std::int32_t GetSelected(std::int32_t row) const;
    bool IsLocked(std::int32_t row) const;

private:
    struct Row
    {
        qe::CImageObject* done = nullptr; // "tok" + row
        std::array<qe::CImageObject*, kMaxMarks> marks = {};
        std::array<qe::CImageObject*, kMaxMarks> selectedMarks = {};
        std::int32_t selected = -1;
        bool locked = false;
    };

    // True when the click changed the row.
    bool ClickRow(std::int32_t row, float x, float y);
    void Select(Row& row, std::int32_t mark);
    void Deselect(Row& row);
    void TestRow(std::int32_t row);

    std::array<Row, kRowCount> m_Rows;
};
} // namespace hx::game
