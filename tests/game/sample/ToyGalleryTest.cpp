// The toy gallery of the sample game through the game window: in from the garden, each puzzle's
// room opened from its picture and played to its end by its solver (its mark then shows in the
// gallery), the machine turned and left by its way back, and out to the garden again.

#include "game/interface/Interface.h"
#include "game/interface/InventoryPanel.h"
#include "game/interface/SayBoxPanel.h"
#include "game/minigames/MG_Avtomat9.h"
#include "tests/game/minigames/CorridorButtonsSolver.h"
#include "tests/game/minigames/FolderCardsSolver.h"
#include "tests/game/minigames/FolderPairsSolver.h"
#include "tests/game/minigames/SixRingsSolver.h"
#include "tests/game/minigames/StencilSolver.h"
#include "tests/game/minigames/TeapotSolver.h"
#include "tests/game/sample/SampleGame.h"

#include <functional>

namespace hx::game::test
{
namespace
{
// The rooms' own layouts, as their scene files place them.
constexpr RingLayout kRoomRings = {{
    {640, 420, 0.9f, 310},
    {640, 420, -1.4f, 265},
    {640, 420, 2.6f, 220},
    {640, 420, -2.2f, 175},
    {640, 420, 1.7f, 130},
    {640, 420, -0.6f, 85},
}};
constexpr TeapotLayout kRoomTeapots = {{200, 340, 480, 620, 760, 900}, 160, 80, {2, 4, 1, 3, 4, 5}};
constexpr FolderGrid kRoomFolders = {230, 135, 130, 150};
constexpr ButtonPlaces kRoomButtons = {
    {{240, 400}, {400, 400}, {560, 400}, {720, 400}, {880, 400}, {1040, 400}}};

CardPlaces RoomCards()
{
    CardPlaces places{};
    for (std::size_t i = 0; i < places.size(); ++i)
        places[i] = {110 + 96 * float(i), i % 2 == 0 ? 220.0f : 300.0f};
    return places;
}

class ToyGallery : public SampleGame
{
public:
    void EnterGallery()
    {
        PlayLevel(1);
        if (TopScene() != "garden")
            OpenScene("garden");
        // The garden's task is announced first; its box takes the presses while it shows.
        ASSERT_TRUE(StepUntil(
            [&] { return !Window()->GetInterface().GetInventory().GetTaskBox().IsActive(); }, 1000));
        ClickObject("toy_gallery_door");
        ASSERT_TRUE(StepUntil([&] { return TopScene() == "toy_gallery" && Settled(); }, 300));
        SettleScript();
    }
    bool Settled() { return Window()->GetSceneStack().IsZoomSettled(); }
    // Opens the puzzle's room from its picture, plays it, and sees its mark in the gallery.
    void Solve(const char* name, const std::function<void()>& play)
    {
        SCOPED_TRACE(name);
        ClickObject((std::string("pic_") + name).c_str());
        ASSERT_TRUE(StepUntil([&] { return TopScene() == std::string("toy_") + name && Settled(); }, 300));
        Frames(4);
        play();
        ASSERT_TRUE(StepUntil([&] { return TopScene() == "toy_gallery"; }, 600)) << "the solved room closes";
        SettleScript();
        EXPECT_FALSE(Hidden((std::string("mark_") + name).c_str()));
    }
};

TEST_F(ToyGallery, EveryToyPuzzleIsPlayedToItsEnd)
{
    EnterGallery();
    Solve("rings", [&] { EXPECT_TRUE(PlaySixRings(*this, kRoomRings)); });
    Solve("teapots", [&] { EXPECT_TRUE(PlayTeapots(*this, kRoomTeapots)); });
    Solve("stencils", [&] { PlayStencils(*this, DefaultStencilLayout()); });
    Solve("folders", [&] { PlayFolderPairs(*this, kRoomFolders, 640, 650); });
    Solve("buttons", [&] { EXPECT_TRUE(PlayCorridorButtons(*this, kRoomButtons)); });
    Solve("cards", [&] { EXPECT_TRUE(PlayFolderCards(*this, RoomCards())); });
    ClickObject("to_garden");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "garden"; }, 300));
}

TEST_F(ToyGallery, TheMachineTurnsAndTheWayBackLeavesIt)
{
    EnterGallery();
    ClickObject("pic_machine");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "toy_machine" && Settled(); }, 300));
    Frames(4);
    auto* machine = Running<CMG_Avtomat9>();
    ASSERT_NE(machine, nullptr);
    ClickObject("aright");
    Wait(1200);
    EXPECT_EQ(machine->GetPosition(), 1);
    EXPECT_EQ(machine->GetClipTime(), machine->GetHalfLength());
    EXPECT_EQ(Window()->GetInterface().GetSayBox().GetLastTextId(), 1677);
    ClickObject("aleft");
    Wait(1200);
    EXPECT_EQ(machine->GetPosition(), 0);
    EXPECT_EQ(Window()->GetInterface().GetSayBox().GetLastTextId(), 1675);
    ClickObject("back");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "toy_gallery"; }, 300));
}
} // namespace
} // namespace hx::game::test
