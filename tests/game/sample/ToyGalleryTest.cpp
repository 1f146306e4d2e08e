// The toy gallery of the sample game through the game window: in from the garden, each puzzle's
// room opened from its picture and played to its end by its solver (its mark then shows in the
// gallery), each ring taken by real presses on its own band and turned with the pointer, the
// machine turned and left by its way back, and out to the garden again.

#include "game/interface/Interface.h"
#include "game/interface/InventoryPanel.h"
#include "game/interface/MinigamePanel.h"
#include "game/interface/SayBoxPanel.h"
#include "game/minigames/MG_Avtomat9.h"
#include "game/minigames/MG_Krugi.h"
#include "game/minigames/VavevoKorridorShkafPapka.h"
#include "qe/scripts/ActionBlock.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/SampleGame.h"
#include "tests/game/sample/ToyRooms.h"

#include <functional>
#include <vector>

namespace hx::game::test
{
namespace
{
class ToyGallery : public SampleGame
{
public:
    // It reads the drawn frame back.
    static void SetUpTestSuite() { SetUpWholeWindowSuite(); }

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
        hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
    }
    // The folder's look-alike cards are the room's, not the puzzle's: a press on each, wherever the
    // room's script answers one, says a line and sends no card of the set anywhere.
    void ExpectStraysRefused()
    {
        const auto* cards = Running<CVavevoKorridorShkafPapka>();
        ASSERT_NE(cards, nullptr);
        CSayBoxPanel& say = Window()->GetInterface().GetSayBox();
        int strays = 0;
        for (qe::scripts::CBlockBase* block : hall::BlocksOf(*Top()))
        {
            const auto* action = dynamic_cast<qe::scripts::CActionBlock*>(block);
            if (action == nullptr || action->GetObject() == nullptr)
                continue;
            const std::string id(action->GetObject()->GetId().View());
            SCOPED_TRACE(id);
            ++strays;
            say.SetText(WStringView());
            ClickObject(id.c_str());
            Frames(10);
            EXPECT_FALSE(say.GetSayText().empty()) << "a stray refused without a word";
            EXPECT_FALSE(cards->IsMoving());
            EXPECT_EQ(cards->GetArrivedCount(), 0);
            for (std::int32_t card = 0; card < CVavevoKorridorShkafPapka::kCardCount; ++card)
                EXPECT_TRUE(cards->IsAvailable(card))
                    << CVavevoKorridorShkafPapka::kCardNames[std::size_t(card)];
        }
        EXPECT_GT(strays, 0) << "no card of the room lies there to be refused";
    }
};

TEST_F(ToyGallery, EveryToyPuzzleIsPlayedToItsEnd)
{
    EnterGallery();
    Solve("rings", [&] { EXPECT_TRUE(PlaySixRings(*this, kRoomRings)); });
    Solve("teapots", [&] { EXPECT_TRUE(PlayTeapots(*this, kRoomTeapots)); });
    Solve("stencils", [&] { PlayStencils(*this, RoomStencils(*this)); });
    Solve("folders", [&] { PlayFolderPairs(*this, kRoomFolders); });
    Solve("buttons", [&] { EXPECT_TRUE(PlayCorridorButtons(*this, kRoomButtons)); });
    Solve("cards",
          [&]
          {
              ExpectStraysRefused();
              EXPECT_TRUE(PlayFolderCards(*this, RoomCards()));
          });
    // The machine has no end of its own: with the six solved the token is on its plaque, and a
    // press takes it.
    const std::int32_t items = Window()->GetInterface().GetInventory().GetCount();
    ClickObject("token");
    SettleScript();
    EXPECT_EQ(Window()->GetInterface().GetInventory().GetCount(), items + 1) << "the toy token taken";
    ClickObject("to_garden");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "garden"; }, 300));
}

// The rings' art: bands 36 wide around these radii, 6 apart, all about one centre.
TEST_F(ToyGallery, EachRingIsTakenByAPressOnItsOwnBandAndTurnsWithThePointer)
{
    // The level afresh, whichever test played it before: the rings unsolved.
    ASSERT_TRUE(PlayLevel(1).StartLevelByIndex(1));
    Frames(10);
    EnterGallery();
    ClickObject("pic_rings");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "toy_rings" && Settled(); }, 300));
    Frames(4);
    auto* rings = Running<CMG_Krugi>();
    ASSERT_NE(rings, nullptr);
    const float cx = kRoomRings[0].x;
    const float cy = kRoomRings[0].y;
    const auto press = [&](float r, float theta)
    {
        const int x = int(std::lround(cx + r * std::cos(theta)));
        const int y = int(std::lround(cy + r * std::sin(theta)));
        Move(x, y);
        Down(x, y);
        Up(x, y);
        Frames(1);
    };
    const auto angle = [&](int ring) { return Object(("circle" + std::to_string(ring)).c_str())->GetAngle(); };
    std::vector<float> between = {30.0f};
    for (std::size_t ring = 0; ring + 1 < kRoomRings.size(); ++ring)
        between.push_back((kRoomRings[ring].grabAt + kRoomRings[ring + 1].grabAt) / 2);
    for (const float r : between)
    {
        SCOPED_TRACE(r);
        press(r, -1.2f);
        EXPECT_EQ(rings->GetHeldRing(), -1) << "between the bands, or in the middle";
    }
    // Innermost first: a ring further out, still free, would show a press it should not have had.
    for (int ring = 5; ring >= 0; --ring)
    {
        // The first turn goes away from zero, the next back, the last away again.
        float away = angle(ring) >= 0.0f ? 1.0f : -1.0f;
        for (const float across : {-15.0f, 0.0f, 15.0f})
        {
            SCOPED_TRACE(std::to_string(ring) + " at " + std::to_string(across) + " across its band");
            const float r = kRoomRings[std::size_t(ring)].grabAt + across;
            const float from = away > 0.0f ? -2.4f : -0.7f;
            press(r, from);
            ASSERT_EQ(rings->GetHeldRing(), ring);
            const float start = angle(ring);
            float before = start;
            for (int step = 1; step <= 10; ++step)
            {
                const float theta = from + away * 0.03f * float(step);
                Move(int(std::lround(cx + r * std::cos(theta))), int(std::lround(cy + r * std::sin(theta))));
                Frames(1);
                EXPECT_GE(away * (angle(ring) - before), -1e-4f) << "never against the pointer, step " << step;
                before = angle(ring);
            }
            EXPECT_NEAR(away * (angle(ring) - start), 0.3f, CMG_Krugi::kStep) << "as far as the pointer";
            press(r, from + away * 0.3f);
            EXPECT_EQ(rings->GetHeldRing(), -1) << "let go";
            away = -away;
        }
    }
}

TEST_F(ToyGallery, TheFoldersPanelTextReadsClearOfTheBarsCaptions)
{
    ASSERT_TRUE(PlayLevel(1).StartLevelByIndex(1));
    Frames(10);
    EnterGallery();
    ClickObject("pic_folders");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "toy_folders" && Settled(); }, 300));
    Frames(30); // the panel has slid in
    // The panel says how the pairs are told apart, in the game's language.
    const std::u16string panelText = Text(5202);
    EXPECT_EQ(panelText.find(u"! string"), std::u16string::npos);
    ExpectReadable(panelText, "the folders' panel");
    // The bar gives the puzzle a title of its own, where it would stand on the panel's text.
    const CMinigamePanel& bar = Window()->GetInterface().GetMinigamePanel();
    const std::u16string title = Text(bar.GetTitle());
    EXPECT_EQ(title.find(u"! string"), std::u16string::npos);
    if (!title.empty())
        ExpectReadable(title, "the bar's title");
    const Recorded* panel = nullptr;
    for (const Recorded& text : s_Recorded)
        if (text.text == panelText)
            panel = &text;
    ASSERT_NE(panel, nullptr);
    // Every other text, grown by the margins of the dark plate the bar sets under its texts, keeps
    // off the panel's text: neither a text nor its plate lies on it.
    const gui::ViewRect& view = s_App->GetGuiManager().GetViewRect();
    const float scale = float(view.height) / 800.0f;
    for (const Recorded& other : s_Recorded)
    {
        if (&other == panel)
            continue;
        const bool apart = other.right + 14.0f * scale <= panel->left ||
                           other.left - 14.0f * scale >= panel->right ||
                           other.bottom + 3.0f * scale <= panel->top || other.top - 10.0f * scale >= panel->bottom;
        EXPECT_TRUE(apart) << "\"" << WideToUtf8(other.text) << "\" or its plate lies on the panel's text";
    }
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
