// The plainest special scene played through the manager: its quiet activation in mode 7, the
// item panel's finds by real clicks, solving once the last removal ends, leaving and coming back,
// and a loaded game that starts it over.

#include "game/hog/MG_HOG_Palatka.h"

#include "game/minigames/kit/MinigameHud.h"
#include "qe/GroupObject.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/ItemPanelSolver.h"

#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
// The points serve both to build the scene and to click in it, so each click lands on the item
// made from the same entry. A click on an item starts its removal, during which further presses
// are refused, and the scene counts as solved in an update after the last removal has ended. The
// tests therefore alternate clicks with waits of about a second, and read the result from the
// prize, the recorded HUD calls and the item panel. The scene must be started before Scene() or
// its panel is used.
const std::vector<HogPoint> kItems = {{200, 200}, {450, 380}, {700, 250}, {950, 420}};

// Builds the first count items, which must not be more than kItems holds, followed by the
// background.
std::string TentScene(std::size_t count = kItems.size())
{
    // Front-most first: the items before the background.
    std::string xml;
    for (std::size_t k = 0; k < count; ++k)
    {
        const HogPoint at = kItems[k];
        // Item k is the group hog_k with number 3701 + k. The shadow is a second child beside the
        // image, 10 to the right and 40 below its point.
        xml += HogGroup("hog_" + std::to_string(k),
                        HogImage("image", at.x, at.y, 70, 70) +
                            HogImage("shadow0", at.x + 10, at.y + 40, 60, 12, "", 2),
                        std::to_string(3701 + k));
    }
    return xml + HogImage("tfon", 640, 400, 1280, 800, "", 0, "blue");
}

class Palatka : public HogWorld
{
public:
    void StartTent(std::size_t count = kItems.size())
    {
        Start("MG_HOG_Palatka", TentScene(count), {}, "MG_HOG_Palatka");
    }
    CMG_HOG_Palatka* Scene() { return Get<CMG_HOG_Palatka>(); }
};

TEST_F(Palatka, ItTakesTheHudQuietlyInModeSeven)
{
    StartTent();
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    EXPECT_EQ(m_Hud.title, CMinigameHud::kNoText);
    EXPECT_EQ(m_Hud.tip, CMG_HOG_Palatka::kTipId);
    EXPECT_FALSE(m_Hud.panelShown);
    EXPECT_FALSE(m_Hud.skipShown);
    EXPECT_TRUE(m_Hud.hintEnabled);
    EXPECT_EQ(m_Hud.panel.GetMinigame(), Scene());
    EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "tfon");
}

TEST_F(Palatka, AtAHarderDifficultyThePanelGetsNoTip)
{
    // Set before the start, because the tip is chosen when the scene takes the HUD.
    m_Hud.difficulty = 2;
    StartTent();
    EXPECT_EQ(m_Hud.tip, -2);
    EXPECT_FALSE(m_Hud.panelShown);
    EXPECT_FALSE(m_Hud.skipShown);
}

TEST_F(Palatka, TheSolverFindsEveryItemAndTheSceneCompletesOnce)
{
    StartTent();
    EXPECT_TRUE(SolveItemPanel(*this, kItems));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    for (std::size_t k = 0; k < kItems.size(); ++k)
    {
        // The cast is unchecked and relies on TentScene making each hog_ object a group; the image
        // inside it has to be hidden once the item is found.
        auto* group = static_cast<qe::CGroupObject*>(Object(("hog_" + std::to_string(k)).c_str()));
        EXPECT_NE(group->FindChild(NameKey("image"))->GetState() & qe::CSceneObject::kHidden, 0) << k;
    }
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(Palatka, ItIsSolvedInTheFirstUpdateAfterTheLastRemoval)
{
    StartTent(1);
    EXPECT_TRUE(Click(kItems[0].x, kItems[0].y));
    // Stops just short of the end of the removal: the scene is not solved yet, and two updates
    // later the prize shows.
    Wait(992);
    EXPECT_FALSE(Scene()->IsSolved());
    Step();
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(Palatka, ASceneWithoutItemsIsSolvedAtOnce)
{
    // With no item groups nothing is left to find, so the first update already completes the
    // scene.
    Start("MG_HOG_Palatka", HogImage("tfon", 640, 400, 1280, 800), {}, "MG_HOG_Palatka");
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(Palatka, APressDuringARemovalIsNotTakenAndMissesAreNotEither)
{
    StartTent();
    EXPECT_FALSE(Click(640, 600)); // the background only
    EXPECT_TRUE(Click(kItems[0].x, kItems[0].y));
    // The same press is refused during the removal of the first item and taken once that is over.
    EXPECT_FALSE(Click(kItems[1].x, kItems[1].y));
    Wait(1100);
    EXPECT_TRUE(Click(kItems[1].x, kItems[1].y));
}

TEST_F(Palatka, LeavingGivesTheModeBackAndComingBackGoesOn)
{
    StartTent();
    EXPECT_TRUE(Click(kItems[0].x, kItems[0].y));
    Wait(1100);
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    Show("MG_HOG_Palatka");
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    EXPECT_TRUE(Scene()->GetPanel().IsFound(0));
    // The first item was found before leaving and stays found, so the solver gets only the other
    // three.
    EXPECT_TRUE(SolveItemPanel(*this, std::vector<HogPoint>(kItems.begin() + 1, kItems.end())));
    EXPECT_TRUE(PrizeShown());
}

TEST_F(Palatka, ALoadedGameShowsEveryItemAgain)
{
    StartTent();
    EXPECT_TRUE(Click(kItems[0].x, kItems[0].y));
    Wait(1100);
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    EXPECT_EQ(bytes.size(), 4u); // the count only: the scene keeps nothing
    NewLevel();
    ASSERT_TRUE(LoadMinigames(bytes));
    EXPECT_FALSE(Scene()->GetPanel().IsFound(0));
    // All four are to be found again, the one clicked before the save included.
    EXPECT_EQ(Scene()->GetPanel().GetRemainingCount(), 4);
    EXPECT_TRUE(SolveItemPanel(*this, kItems));
    EXPECT_TRUE(PrizeShown());
}

TEST_F(Palatka, TheHintCornerIsTakenWhenAGlowShows)
{
    StartTent();
    EXPECT_TRUE(Click(1200, 700));
    EXPECT_EQ(m_Hud.hintUses, 1);
    EXPECT_TRUE(Click(kOnHintButtonX, kOnHintButtonY)) << "anywhere on the drawn button";
    EXPECT_EQ(m_Hud.hintUses, 2);
    // With no hint ready the same corner press changes from taken to not taken.
    m_Hud.hintReady = false;
    EXPECT_FALSE(Click(1200, 700));
}
} // namespace
} // namespace hx::game::test
