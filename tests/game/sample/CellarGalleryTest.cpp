// The cauldron room and the cellar gallery of the second level through the game window: the
// garden's fountain opens the cauldron, the hatch leads down to the gallery, each picture opens
// its puzzle room, each solver plays its puzzle there by real clicks to the block's end, the way
// leads back and the gallery marks the picture solved.
#include "game/minigames/MG_Kotel.h"
#include "game/minigames/MG_Pyatnahi.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/BookShelfSolver.h"
#include "tests/game/minigames/CauldronSolver.h"
#include "tests/game/minigames/JigsawSolver.h"
#include "tests/game/minigames/MatchingHalvesSolver.h"
#include "tests/game/minigames/MiceSolver.h"
#include "tests/game/minigames/MirrorMazeSolver.h"
#include "tests/game/minigames/RotatingQuartersSolver.h"
#include "tests/game/minigames/ShiftingLinesSolver.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/SampleGame.h"

#include <algorithm>
#include <functional>

namespace hx::game::test
{
namespace
{
class CellarGallery : public SampleGame
{
public:
    bool RightDown(int x, int y) override
    {
        RightClick(x, y);
        return true;
    }

    void InGallery()
    {
        PlayLevel(1);
        if (TopScene() != "cellar_gallery")
            OpenScene("cellar_gallery");
        ASSERT_EQ(TopScene(), "cellar_gallery");
    }

    // Opens the close-up through its picture, plays it with the solver and comes back.
    void PlayCloseUp(const char* picture, const char* closeUp, const std::function<void(PuzzleInput&)>& solve)
    {
        InGallery();
        const std::string mark = std::string("solved_") + (picture + 4);
        EXPECT_TRUE(Hidden(mark.c_str()));
        ClickObject(picture);
        ASSERT_TRUE(StepUntil(
            [&] { return TopScene() == closeUp && Window()->GetSceneStack().IsZoomSettled(); }, 300))
            << closeUp << " did not open";
        Frames(2);
        solve(*this);
        EXPECT_TRUE(StepUntil([&] { return TopScene() == "cellar_gallery"; }, 600))
            << closeUp << " was not solved";
        SettleScript();
        EXPECT_FALSE(Hidden(mark.c_str()));
        hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
    }
};

TEST_F(CellarGallery, TheFountainHoldsTheCauldron)
{
    PlayLevel(1);
    ASSERT_EQ(TopScene(), "garden");
    ClickObject("fountain");
    ASSERT_TRUE(StepUntil(
        [&] { return TopScene() == "fountain" && Window()->GetSceneStack().IsZoomSettled(); }, 300));
    Frames(2);
    ASSERT_NE(Running<CMG_Kotel>(), nullptr);
    PlayCauldron(*this);
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "garden"; }, 600));
    SettleScript();
}

// The riddle is read, not pressed; a press on it must not eat the press that follows, or the first
// ingredient a player reaches for after reading stays on its shelf.
TEST_F(CellarGallery, ReadingTheCauldronsRiddleCostsNoPress)
{
    // The level afresh, whichever test played it before: the cauldron empty and unsolved.
    ASSERT_TRUE(PlayLevel(1).StartLevelByIndex(1));
    Frames(10);
    SettleScript();
    ASSERT_EQ(TopScene(), "garden");
    ClickObject("fountain");
    ASSERT_TRUE(StepUntil(
        [&] { return TopScene() == "fountain" && Window()->GetSceneStack().IsZoomSettled(); }, 300));
    Frames(2);
    const CMG_Kotel* cauldron = Running<CMG_Kotel>();
    ASSERT_NE(cauldron, nullptr);
    const qe::CSceneObject* riddle = Object("text_6738");
    ASSERT_NE(riddle, nullptr);
    const FloatPoint at = riddle->GetPosition();
    const FloatPoint half = {riddle->GetSize().x / 2 - 4, riddle->GetSize().y / 2 - 4};
    const FloatPoint onCard[] = {at,
                                 {at.x - half.x, at.y - half.y},
                                 {at.x + half.x, at.y - half.y},
                                 {at.x - half.x, at.y + half.y},
                                 {at.x + half.x, at.y + half.y}};
    const int berries = 4;
    for (const FloatPoint& point : onCard)
    {
        Click(point.x, point.y);
        Frames(2);
        Click(cauldron::kIngredient[berries].x, cauldron::kIngredient[berries].y);
        Frames(2);
        EXPECT_EQ(cauldron->GetHeld(), berries) << "after a press at " << point.x << ", " << point.y;
        // The reset button puts the held berries back on their shelf.
        Click(cauldron::kReset.x, cauldron::kReset.y);
        Frames(2);
        ASSERT_EQ(cauldron->GetHeld(), -1);
    }
}

TEST_F(CellarGallery, TheHatchLeadsDownAndTheWayOutLeadsBack)
{
    PlayLevel(1);
    if (TopScene() != "garden")
        OpenScene("garden");
    ClickObject("cellar_hatch");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "cellar_gallery"; }, 300));
    SettleScript();
    ClickObject("to_garden");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "garden"; }, 300));
    SettleScript();
}

TEST_F(CellarGallery, RotatingQuarters)
{
    PlayCloseUp("pic_quarters", "cellar_quarters", PlayRotatingQuartersRoom);
}

TEST_F(CellarGallery, MatchingHalves)
{
    PlayCloseUp("pic_doors", "cellar_doors", PlayMatchingHalves);
}

TEST_F(CellarGallery, MirrorMaze)
{
    PlayCloseUp("pic_maze", "cellar_maze", PlayMirrorMaze);
}

TEST_F(CellarGallery, Mice)
{
    PlayCloseUp("pic_mice", "cellar_mice", PlayMice);
}

TEST_F(CellarGallery, BookShelves)
{
    PlayCloseUp("pic_books", "cellar_books", PlayBookShelf);
}

TEST_F(CellarGallery, ShiftingLetters)
{
    PlayCloseUp("pic_shifting", "cellar_shifting", PlayShiftingLinesWhereDrawn);
}

// The puzzle reads a press 30 units below the pointer; a handle must still take a press anywhere
// on the face a player sees (its pixels at least half opaque), the lower part included.
TEST_F(CellarGallery, EveryShiftingHandleTakesAPressAnywhereOnItsFace)
{
    // The level afresh, whichever test played it before: the letters unsolved.
    ASSERT_TRUE(PlayLevel(1).StartLevelByIndex(1));
    Frames(10);
    InGallery();
    ClickObject("pic_shifting");
    ASSERT_TRUE(StepUntil(
        [&] { return TopScene() == "cellar_shifting" && Window()->GetSceneStack().IsZoomSettled(); }, 300));
    Frames(2);
    auto* puzzle = Running<CMG_Pyatnahi>();
    ASSERT_NE(puzzle, nullptr);
    int handles = 0;
    for (const auto& object : Top()->GetObjects())
    {
        const std::string id(object->GetId().View());
        if (id.rfind("btn", 0) != 0 || object->GetType() != qe::CSceneObject::kTypeImage)
            continue;
        ++handles;
        SCOPED_TRACE(id);
        auto& handle = static_cast<qe::CImageObject&>(*object);
        const CImage* image = handle.GetImageHandle();
        ASSERT_NE(image, nullptr);
        const FloatPoint at = handle.GetPosition();
        handle.HitTest(std::int32_t(at.x), std::int32_t(at.y)); // makes the picture's pixels readable
        int left = int(image->GetWidth()), top = int(image->GetHeight()), right = -1, bottom = -1;
        for (std::uint32_t y = 0; y < image->GetHeight(); ++y)
            for (std::uint32_t x = 0; x < image->GetWidth(); ++x)
                if (const std::uint32_t* pixel = image->GetPixel(x, y, 0); pixel != nullptr && (*pixel >> 24) >= 128)
                {
                    left = std::min(left, int(x));
                    right = std::max(right, int(x));
                    top = std::min(top, int(y));
                    bottom = std::max(bottom, int(y));
                }
        ASSERT_GE(right, left) << "no face drawn";
        const FloatPoint size = handle.GetSize();
        const float sx = size.x / float(image->GetWidth()), sy = size.y / float(image->GetHeight());
        const float x0 = at.x - size.x / 2, y0 = at.y - size.y / 2;
        const FloatPoint points[] = {{x0 + sx * float(left + 3), y0 + sy * float(top + 3)},
                                     {x0 + sx * float(left + right) / 2, y0 + sy * float(top + bottom) / 2},
                                     {x0 + sx * float(right - 3), y0 + sy * float(bottom - 3)}};
        for (const FloatPoint& p : points)
        {
            SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
            Click(p.x, p.y);
            EXPECT_EQ(puzzle->GetDrag(), CMG_Pyatnahi::kMoving) << "the press moved no line";
            ASSERT_TRUE(StepUntil([&] { return puzzle->GetDrag() == CMG_Pyatnahi::kNoDrag; }, 100));
        }
    }
    EXPECT_GT(handles, 0);
}

TEST_F(CellarGallery, Jigsaw)
{
    PlayCloseUp("pic_jigsaw", "cellar_jigsaw", PlayJigsaw);
}
} // namespace
} // namespace hx::game::test
