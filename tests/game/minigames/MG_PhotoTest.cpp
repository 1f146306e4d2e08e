// The film played through the manager: paging with the arrows (not past the ends), carrying a
// piece and putting it in its gap, flights back (their length, their swelling, one of no length),
// pieces of frames not shown, a full frame moving the film on, and the last frame solving it.

#include "game/minigames/MG_Photo.h"

#include "qe/GroupObject.h"
#include "tests/game/minigames/FilmFramesSolver.h"

#include <cmath>

namespace hx::game::test
{
namespace
{
// Works the film with clicks, pointer moves and waits, and checks both the puzzle's own state and
// what the scene shows. Pictures and buttons lie directly under the puzzle, while the film's
// frames and pieces are children of the "photo" group, so there is a lookup for each. A click
// changes the puzzle at once, but flights, arrow presses and the move to the next frame run on
// stepped time.
class Film : public MinigameWorld
{
public:
    CMG_Photo& Puzzle()
    {
        auto* puzzle = Get<CMG_Photo>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    bool Shown(const char* id) { return !Hidden(*m_Level, (std::string("puzzle/") + id).c_str()); }
    // Reads the child's own hidden flag only, so it does not tell whether the group itself is
    // shown. A name that is not found fails the test and counts as not shown.
    bool ShownInFilm(const std::string& id)
    {
        const auto* photo = static_cast<const qe::CGroupObject*>(Object("photo"));
        const qe::CSceneObject* child = photo->FindChild(NameKey(id.c_str()));
        EXPECT_NE(child, nullptr) << id;
        return child != nullptr && (child->GetState() & qe::CSceneObject::kHidden) == 0;
    }
    // True when the click was taken, which is how the tests know that the piece is now in the
    // hand.
    bool Take(int frame, int k) { return Click(FilmPiece(frame, k).x, FilmPiece(frame, k).y); }
};

TEST_F(Film, TheArrowsPageTheFilmButNotPastItsEnds)
{
    Start("MG_Photo", FilmScene(3));
    EXPECT_EQ(Puzzle().GetFrameCount(), 3);
    EXPECT_TRUE(Shown("k0"));
    EXPECT_FALSE(Shown("k1"));
    EXPECT_TRUE(ShownInFilm("kadr_0"));
    EXPECT_FALSE(ShownInFilm("kadr_1"));
    EXPECT_TRUE(ShownInFilm("kadrtake2b")) << "every loose piece is out";
    EXPECT_FALSE(Click(film::kLeft.x, film::kLeft.y)) << "the first frame";
    EXPECT_TRUE(Click(film::kRight.x, film::kRight.y));
    EXPECT_EQ(Puzzle().GetCurrentFrame(), 1);
    EXPECT_TRUE(Shown("btnRightDwn"));
    EXPECT_TRUE(Shown("perem0"));
    EXPECT_FALSE(Click(film::kRight.x, film::kRight.y)) << "still pressed";
    // An arrow takes no new click while its pressed image is up, so tests that page several times
    // wait 300 ms between clicks.
    Wait(300);
    EXPECT_FALSE(Shown("btnRightDwn"));
    EXPECT_TRUE(Shown("btnRightUp"));
    EXPECT_TRUE(Click(film::kRight.x, film::kRight.y));
    EXPECT_EQ(Puzzle().GetCurrentFrame(), 2);
    EXPECT_TRUE(Shown("k2"));
    EXPECT_TRUE(ShownInFilm("kadr_2"));
    EXPECT_FALSE(ShownInFilm("kadr_0"));
    // Lets the arrow come up again, so that the refusal below is due to the end of the film and
    // not to the press.
    Wait(300);
    EXPECT_FALSE(Click(film::kRight.x, film::kRight.y)) << "the last frame";
    EXPECT_TRUE(Click(film::kLeft.x, film::kLeft.y));
    EXPECT_EQ(Puzzle().GetCurrentFrame(), 1);
}

TEST_F(Film, APiecePutInItsGapShowsThereAndAFullFrameMovesTheFilmOnAfterASecond)
{
    Start("MG_Photo", FilmScene(3));
    ASSERT_TRUE(Take(0, 1));
    EXPECT_EQ(Puzzle().GetMode(), CMG_Photo::kCarrying);
    EXPECT_FALSE(ShownInFilm("kadrtake0b"));
    Move(400, 500);
    Step();
    // The piece is 60 wide and centred on the pointer, so its left edge is at 400 - 30 = 370.
    EXPECT_EQ(Puzzle().GetDragRect().x, 370.0f) << "drawn under the pointer";
    EXPECT_EQ(Puzzle().GetRing().GetFirstCentre().x, 400.0f);
    Move(1200, 500);
    Step();
    EXPECT_EQ(Puzzle().GetDragRect().x, 370.0f) << "the pointer left the box";
    // The gap is judged by the point of the click, not by where the piece was last drawn, which is
    // still around x = 400.
    EXPECT_TRUE(Click(FilmGap(0, 1).x, FilmGap(0, 1).y));
    EXPECT_TRUE(Puzzle().IsGapFilled(0, 1));
    EXPECT_TRUE(ShownInFilm("kadrput0b"));
    EXPECT_FALSE(ShownInFilm("kadrtake0b"));
    // Only one of the frame's two gaps is filled, so the frame is not complete yet.
    EXPECT_FALSE(Shown("check"));

    CarryFilmPiece(*this, 0, 0);
    EXPECT_TRUE(Puzzle().IsFrameComplete(0));
    EXPECT_TRUE(Shown("check"));
    EXPECT_EQ(Puzzle().GetMode(), CMG_Photo::kCompleting);
    EXPECT_FALSE(Click(film::kLeft.x, film::kLeft.y)) << "no paging while it completes";
    EXPECT_FALSE(Click(film::kRight.x, film::kRight.y));
    Wait(900);
    EXPECT_EQ(Puzzle().GetCurrentFrame(), 0);
    Wait(100);
    EXPECT_EQ(Puzzle().GetCurrentFrame(), 1);
    EXPECT_TRUE(Shown("btnRightDwn")) << "the right arrow flashes: frame 1 is not the last";
    EXPECT_FALSE(Shown("check"));
    EXPECT_EQ(Puzzle().GetMode(), CMG_Photo::kIdle);
    // Waits out the flash of the right arrow before the next frame is filled.
    Wait(300);
    CarryFilmPiece(*this, 1, 0);
    CarryFilmPiece(*this, 1, 1);
    Wait(1000);
    EXPECT_EQ(Puzzle().GetCurrentFrame(), 2);
    EXPECT_FALSE(Shown("btnRightDwn")) << "frame 2 is the last: no flash";
}

TEST_F(Film, APieceDroppedElsewhereFliesBackInAMillisecondAUnitSwellingHalfway)
{
    Start("MG_Photo", FilmScene());
    ASSERT_TRUE(Take(0, 0)); // from (220, 150)
    // From (220, 150) this is 300 across and 400 down, a distance of 500 and so a flight of 500
    // ms.
    Move(520, 550);
    Step();
    EXPECT_FALSE(Click(520, 550)) << "not a gap: the piece flies back";
    EXPECT_EQ(Puzzle().GetMode(), CMG_Photo::kFlyingBack);
    EXPECT_EQ(Puzzle().GetFlightDuration(), 500);
    // Half of the flight: the width has grown from 60 to 110, its value at the midpoint.
    Step(250);
    EXPECT_NEAR(Puzzle().GetDragRect().width, 110.0f, 0.5f);
    EXPECT_FALSE(ShownInFilm("kadrtake0a")) << "only the flying copy is seen";
    Step(250);
    EXPECT_EQ(Puzzle().GetMode(), CMG_Photo::kIdle);
    EXPECT_TRUE(ShownInFilm("kadrtake0a"));
    // Half the resting width of 60 is added to the left edge to get the centre, which is back at
    // the start.
    EXPECT_NEAR(Puzzle().GetDragRect().x + 30.0f, 220.0f, 0.5f);

    ASSERT_TRUE(Take(0, 0));
    EXPECT_FALSE(Click(FilmPiece(0, 0).x, FilmPiece(0, 0).y)) << "put back where it lay";
    EXPECT_EQ(Puzzle().GetFlightDuration(), 0);
    // A flight of no length must end in the next frame.
    Step();
    EXPECT_EQ(Puzzle().GetMode(), CMG_Photo::kIdle);
    // Dividing the time flown by a duration of 0 could give 0 / 0, and a NaN would then spread
    // into the drawn size.
    EXPECT_FALSE(std::isnan(Puzzle().GetDragRect().width));
}

TEST_F(Film, APieceFitsOnlyWhileItsFrameIsShown)
{
    Start("MG_Photo", FilmScene());
    ASSERT_TRUE(Take(1, 0)) << "frame 1's piece, frame 0 shown";
    EXPECT_FALSE(Click(FilmGap(1, 0).x, FilmGap(1, 0).y)) << "its frame is not shown";
    // Flights last a millisecond per unit, so this leaves time for the piece to land before
    // another is taken.
    Wait(1000);
    ASSERT_TRUE(Take(0, 0));
    ASSERT_TRUE(Click(film::kRight.x, film::kRight.y)) << "paging while carrying";
    EXPECT_FALSE(ShownInFilm("kadrtake0a")) << "the carried piece stays in the hand";
    // Frame 1 is shown now, but the piece in the hand belongs to frame 0, so the gap refuses it.
    EXPECT_FALSE(Click(FilmGap(1, 0).x, FilmGap(1, 0).y)) << "another frame's gap";
    EXPECT_EQ(Puzzle().GetMode(), CMG_Photo::kFlyingBack);
    Wait(1000);
    // The same piece and gap as in the first try, this time with frame 1 shown.
    ASSERT_TRUE(Take(1, 0));
    EXPECT_TRUE(Click(FilmGap(1, 0).x, FilmGap(1, 0).y));
    EXPECT_TRUE(Puzzle().IsGapFilled(1, 0));
}

TEST_F(Film, TheLastFrameSolvesItInTheNextFrameAndTheBlockCompletesOnce)
{
    Start("MG_Photo", FilmScene());
    CarryFilmPiece(*this, 0, 0);
    CarryFilmPiece(*this, 0, 1);
    // Covers the second a full frame stays up, after which frame 1 is shown and its gaps can be
    // filled.
    Wait(1100);
    CMG_Photo& puzzle = Puzzle();
    // The last piece is carried by hand rather than with CarryFilmPiece, to look at the state
    // between the final click and the frame after it.
    const FilmPoint from = FilmPiece(1, 1);
    const FilmPoint to = FilmGap(1, 1);
    CarryFilmPiece(*this, 1, 0);
    Click(from.x, from.y);
    Move(int(to.x), int(to.y));
    EXPECT_TRUE(Click(to.x, to.y));
    EXPECT_EQ(puzzle.GetMode(), CMG_Photo::kAllComplete);
    // The click only marks the film as complete. The next frame solves it and gives the mode back,
    // and leaving for the hall must not do that again.
    EXPECT_FALSE(puzzle.IsSolved());
    Step();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetState(), CMG_Photo::State::kFinished);
    EXPECT_EQ(m_Hud.pops, 1);
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(Film, AFilmOfMoreThanSevenFramesKeepsTheFirstSeven)
{
    Start("MG_Photo", FilmScene(9));
    EXPECT_EQ(Puzzle().GetFrameCount(), 7);
    // Six clicks lead from frame 0 to frame 6, the last of the seven kept.
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(Click(film::kRight.x, film::kRight.y)) << i;
        Wait(300);
    }
    EXPECT_TRUE(Shown("k6"));
    EXPECT_FALSE(Click(film::kRight.x, film::kRight.y));
}

TEST_F(Film, TheCarriedPieceIsDrawnUnderThePointerAndNowhereElse)
{
    Start("MG_Photo", FilmScene());
    ASSERT_TRUE(Take(0, 0));
    Move(300, 600);
    // The carried piece takes up the pointer's position in a frame, so one must run before
    // drawing.
    Step();
    auto frame = DrawFrame();
    EXPECT_EQ(At(frame, 300, 600), 0xFF0000FFu) << "the piece in the hand";
    EXPECT_NE(At(frame, FilmPiece(0, 0).x, FilmPiece(0, 0).y), 0xFF0000FFu) << "not where it lay";
    EXPECT_EQ(At(frame, FilmPiece(0, 1).x, FilmPiece(0, 1).y), 0xFF0000FFu) << "the other loose piece";
    Click(FilmGap(0, 0).x, FilmGap(0, 0).y);
    // Drawn without a step in between: the click alone must take the piece out of the hand.
    frame = DrawFrame();
    EXPECT_NE(At(frame, 300, 600), 0xFF0000FFu) << "put in its gap: no longer carried";
}

TEST_F(Film, TheSolverAloneFinishesIt)
{
    Start("MG_Photo", FilmScene(3));
    PlayFilm(*this, 3);
    // The prize may need a few more frames after the last piece, so a handful are allowed.
    EXPECT_TRUE(StepUntil([&] { return PrizeShown(); }, 5));
}
} // namespace
} // namespace hx::game::test
