// The cauldron room and the cellar gallery of the second level through the game window: the
// garden's fountain opens the cauldron, the hatch leads down to the gallery, each picture opens
// its puzzle room, each solver plays its puzzle there by real clicks to the block's end, the way
// leads back and the gallery marks the picture solved.
#include "game/minigames/MG_Kotel.h"
#include "tests/game/minigames/BookShelfSolver.h"
#include "tests/game/minigames/CauldronSolver.h"
#include "tests/game/minigames/JigsawSolver.h"
#include "tests/game/minigames/MatchingHalvesSolver.h"
#include "tests/game/minigames/MiceSolver.h"
#include "tests/game/minigames/MirrorMazeSolver.h"
#include "tests/game/minigames/RotatingQuartersSolver.h"
#include "tests/game/minigames/ShiftingLinesSolver.h"
#include "tests/game/sample/SampleGame.h"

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
    PlayCloseUp("pic_quarters", "cellar_quarters", PlayRotatingQuarters);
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

TEST_F(CellarGallery, Jigsaw)
{
    PlayCloseUp("pic_jigsaw", "cellar_jigsaw", PlayJigsaw);
}
} // namespace
} // namespace hx::game::test
