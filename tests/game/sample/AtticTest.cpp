// The attic of the sample game's third level through the game window: up the ladder from the
// observatory, each framed puzzle opened from the gallery and played by its solver with real
// clicks until its close-up closes and the gallery marks it solved, and down again.
#include "game/ProfileStore.h"
#include "game/interface/Interface.h"
#include "game/interface/MinigamePanel.h"
#include "game/minigames/MG_Sunduk6.h"
#include "tests/game/sample/AtticRooms.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/SampleGame.h"

#include <functional>

namespace hx::game::test
{
namespace
{
class Attic : public SampleGame, public ::testing::WithParamInterface<AtticRoom>
{
public:
    // Up the ladder from the observatory.
    void OpenAttic()
    {
        PlayLevel(2);
        OpenScene("observatory");
        ClickObject("to_attic");
        ASSERT_TRUE(StepUntil([&] { return TopScene() == "attic"; }, 300));
        SettleScript();
    }
};

TEST_P(Attic, EachPuzzleOpensFromItsFrameAndItsSolverPlaysItToTheEndThenTheLadderLeadsDown)
{
    const AtticRoom& room = GetParam();
    OpenAttic();
    ASSERT_TRUE(Hidden(room.solvedMark));
    ClickObject(room.picture);
    ASSERT_TRUE(StepUntil([&] { return TopScene() == room.room && room.running(*this); }, 300))
        << room.room << " did not open with its puzzle";
    Frames(10);
    room.play(*this);
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "attic"; }, 600)) << "the close-up stays open";
    SettleScript();
    EXPECT_FALSE(Hidden(room.solvedMark));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
    ClickObject("to_observatory");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "observatory"; }, 300));
}

INSTANTIATE_TEST_SUITE_P(Rooms, Attic, ::testing::ValuesIn(kAtticRooms),
                         [](const ::testing::TestParamInfo<AtticRoom>& info)
                         {
                             std::string name = info.param.room;
                             std::erase(name, '_');
                             return name;
                         });
using AtticButtons = Attic;

// The buttons' lock runs without a title and without a skip, unlike its neighbours: its bar says only
// that a minigame runs and never offers a skip however long the lock is played, so a press where the
// others' skip stands leaves the lock to be solved; the room's own title names the lock and its own
// riddle says what to do.
TEST_F(AtticButtons, TheBarOffersNoSkipAndTheRoomSaysWhatToDo)
{
    CProfileStore* store = CProfileStore::Instance();
    ASSERT_NE(store, nullptr);
    store->SetDifficulty(0);
    OpenAttic();
    ClickObject("pic_buttons");
    ASSERT_TRUE(
        StepUntil([&] { return TopScene() == "attic_buttons" && Running<CMG_Sunduk6>() != nullptr; }, 300));
    SettleScript();
    const CMinigamePanel& bar = Window()->GetInterface().GetMinigamePanel();
    EXPECT_TRUE(bar.IsShown());
    EXPECT_LT(bar.GetTitle(), 0);
    // More than the skip's minute of play.
    for (int i = 0; i < 280; ++i)
        Step(250);
    EXPECT_FALSE(bar.IsSkipShown());
    const std::u16string caption = Text(CMinigamePanel::kMiniGameCaptionText);
    const std::u16string skip = Text(CMinigamePanel::kSkipCaptionText);
    const std::u16string title = Text(7140);
    const std::u16string instruction = Text(7141);
    bool captionDrawn = false;
    bool titleDrawn = false;
    bool instructionDrawn = false;
    for (const ShownText& shown : TextsOnScreen())
    {
        EXPECT_NE(shown.text, skip) << "a skip caption on the bar";
        captionDrawn = captionDrawn || shown.text == caption;
        titleDrawn = titleDrawn || shown.text == title;
        instructionDrawn = instructionDrawn || shown.text == instruction;
    }
    EXPECT_TRUE(captionDrawn) << "the bar says a minigame runs";
    EXPECT_TRUE(titleDrawn) << "the room's title";
    EXPECT_TRUE(instructionDrawn) << "the room's riddle";
    const FloatRect& place = bar.GetSkipRect();
    Click(int(place.x + place.width / 2), int(place.y + place.height / 2));
    Frames(10);
    EXPECT_EQ(TopScene(), "attic_buttons");
    CMG_Sunduk6* lock = Running<CMG_Sunduk6>();
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->IsSolved());
    // Solved by its buttons, it closes as its neighbours do.
    buttons::PlayThreeButtons(*this);
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "attic"; }, 600));
}
} // namespace
} // namespace hx::game::test
