// The attic of the sample game's third level through the game window: up the ladder from the
// observatory, each framed puzzle opened from the gallery and played by its solver with real
// clicks until its close-up closes and the gallery marks it solved, and down again.
#include "game/ProfileStore.h"
#include "game/interface/Interface.h"
#include "game/interface/MinigamePanel.h"
#include "game/minigames/MGSunduk.h"
#include "game/minigames/MG_Sovi.h"
#include "game/minigames/MG_Steklo.h"
#include "game/minigames/MG_Stolica.h"
#include "game/minigames/MG_Sunduk6.h"
#include "game/minigames/MG_Taynik.h"
#include "game/minigames/MG_Time.h"
#include "game/minigames/MiDoska1.h"
#include "qe/AreaObject.h"
#include "tests/game/minigames/BeetleLegsSolver.h"
#include "tests/game/minigames/ChestBlocksSolver.h"
#include "tests/game/minigames/CoinBoardSolver.h"
#include "tests/game/minigames/FlagsSolver.h"
#include "tests/game/minigames/GlassCuttingSolver.h"
#include "tests/game/minigames/GrowthSlotsSolver.h"
#include "tests/game/minigames/OwlHalvesSolver.h"
#include "tests/game/minigames/ThreeButtonsSolver.h"
#include "tests/game/sample/SampleGame.h"

#include <functional>

namespace hx::game::test
{
namespace
{
struct AtticRoom
{
    const char* picture;
    const char* room;
    const char* solvedMark;
    std::function<bool(const SampleGame&)> running;
    std::function<void(PuzzleInput&)> play;
};

class Attic : public SampleGame, public ::testing::WithParamInterface<AtticRoom>
{
public:
    template <typename Minigame> bool IsRunning() const { return Running<Minigame>() != nullptr; }
    template <typename Minigame> const Minigame& Puzzle() const { return *Running<Minigame>(); }
    PointOf Points() const { return PressPoints(); }
    // The bounds of one of the top scene's areas.
    FloatRect AreaBounds(const char* id) const
    {
        const auto* area = dynamic_cast<const qe::CAreaObject*>(Object(id));
        if (area == nullptr)
            return {};
        const qe::CAreaObject::Bounds b = area->GetBounds();
        return {b.left, b.top, b.right - b.left, b.bottom - b.top};
    }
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

Attic& Game(PuzzleInput& input)
{
    return static_cast<Attic&>(input);
}

template <typename Minigame> std::function<bool(const SampleGame&)> RunningOf()
{
    return [](const SampleGame& game) { return static_cast<const Attic&>(game).IsRunning<Minigame>(); };
}

const AtticRoom kRooms[] = {
    {"pic_chest", "attic_chest", "solved_chest", RunningOf<CMGSunduk>(),
     [](PuzzleInput& input)
     {
         const Attic& game = Game(input);
         chest::PlayChestHeap(input, game.Puzzle<CMGSunduk>(), {game.AreaBounds("Area0"), game.AreaBounds("Area1")});
     }},
    {"pic_glass", "attic_glass", "solved_glass", RunningOf<CMG_Steklo>(),
     [](PuzzleInput& input) { glass::PlayGlassCutting(input); }},
    {"pic_beetle", "attic_beetle", "solved_beetle", RunningOf<CMG_Time>(),
     [](PuzzleInput& input)
     {
         CMG_Time::ResetTurningDirection();
         beetle::PlayBeetleLegs(input);
     }},
    {"pic_flags", "attic_flags", "solved_flags", RunningOf<CMG_Stolica>(),
     [](PuzzleInput& input) { flags::PlayFlags(input, Game(input).Points()); }},
    {"pic_buttons", "attic_buttons", "solved_buttons", RunningOf<CMG_Sunduk6>(),
     [](PuzzleInput& input) { buttons::PlayThreeButtons(input); }},
    {"pic_growth", "attic_growth", "solved_growth", RunningOf<CMG_Taynik>(),
     [](PuzzleInput& input) { growth::PlayGrowthSlots(input); }},
    {"pic_coins", "attic_coins", "solved_coins", RunningOf<CMiDoska1>(),
     [](PuzzleInput& input) { coins::PlayCoinBoard(input); }},
    {"pic_owls", "attic_owls", "solved_owls", RunningOf<CMG_Sovi>(),
     [](PuzzleInput& input) { owls::PlayOwlHalves(input, Game(input).Puzzle<CMG_Sovi>()); }},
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
    ClickObject("to_observatory");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "observatory"; }, 300));
}

INSTANTIATE_TEST_SUITE_P(Rooms, Attic, ::testing::ValuesIn(kRooms),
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
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "attic_buttons" && IsRunning<CMG_Sunduk6>(); }, 300));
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
