// The word-list scene through the manager: completion once all twelve word clips are hidden with
// nothing else in their state word, presses handed to the hint button and never taken.

#include "game/hog/MG_HogIce.h"

#include "game/minigames/kit/MinigameHud.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/WordListSolver.h"

#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
// The twelve word clips (their animation is the scene's business) over a background.
std::string WordScene(const char* leaveOut = "")
{
    // Writes one clip per word id, in the order of WordIds, with the background after them.
    std::string xml;
    int k = 0;
    for (const char* id : CMG_HogIce::WordIds())
    {
        // Counted before the test for the left out word, so the others keep their guids and
        // places: word 3 is at x 300 whether word 2 is there or not.
        ++k;
        if (std::string(id) != leaveOut)
            xml += "<clip id=\"" + std::string(id) + "\" guid=\"HW" + std::to_string(k) +
                   "\" clip_id=\"word\" color=\"-1\" offset=\"" + std::to_string(100 * k) +
                   " 720\" size=\"90 20\"/>";
    }
    return xml + HogImage("background", 640, 400, 1280, 800);
}

// An item per word, which the scene's script takes away together with its word.
HogPoint ItemOf(int k)
{
    // Six columns and two rows: item 7 is in column 1 and row 1, so at (300, 420). The 80 px
    // pictures stay clear of each other and of the words at y 720.
    return {120.0f + 180.0f * float(k % 6), 200.0f + 220.0f * float(k / 6)};
}

std::string ItemsScene()
{
    std::string xml;
    for (int k = 0; k < CMG_HogIce::kWords; ++k)
        xml += HogImage("item" + std::to_string(k), ItemOf(k).x, ItemOf(k).y, 80, 80);
    return xml + WordScene();
}

// Gives each item a block that hides the item and its word in parallel. The minigame is never told
// of the click; it learns of it only through the state of the word.
std::string ItemBlocks()
{
    std::string xml;
    for (int k = 0; k < CMG_HogIce::kWords; ++k)
    {
        const std::string item = "item" + std::to_string(k);
        xml += "<action_block id=\"take" + std::to_string(k) + "\" guid=\"HB" + std::to_string(k) +
               "\" object=\"" + item + "\"><correct_commands><parallel><hide object=\"" + item +
               "\"/><hide object=\"" + CMG_HogIce::WordIds()[std::size_t(k)] +
               "\"/></parallel></correct_commands></action_block>";
    }
    return xml;
}

std::vector<HogPoint> ItemPoints()
{
    std::vector<HogPoint> points;
    for (int k = 0; k < CMG_HogIce::kWords; ++k)
        points.push_back(ItemOf(k));
    return points;
}

class WordList : public HogWorld
{
public:
    CMG_HogIce* Scene() { return Get<CMG_HogIce>(); }
    // Sets the whole state word and not a single bit, so a test can give the exact value the scene
    // compares.
    void SetWord(int k, std::uint16_t word) { Object(CMG_HogIce::WordIds()[std::size_t(k)])->SetState(word); }
};

TEST_F(WordList, ItTakesTheHudQuietlyInModeThree)
{
    Start("MG_Hog_Ice", WordScene());
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
    EXPECT_EQ(m_Hud.title, CMinigameHud::kNoText);
    EXPECT_FALSE(m_Hud.panelShown);
    EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "background");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(WordList, HidingTheTwelfthWordCompletesTheSceneOnce)
{
    Start("MG_Hog_Ice", WordScene());
    for (int k = 0; k < 11; ++k)
        SetWord(k, 2);
    Wait(100);
    EXPECT_FALSE(PrizeShown());
    // The count shows that all eleven were seen, so the missing prize is due to the twelfth word
    // alone.
    EXPECT_EQ(Scene()->CountHiddenWords(), 11);
    SetWord(11, 2);
    // Two steps leave room for the word to be noticed and the block to complete.
    Step();
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_TRUE(m_Hud.modes.empty());
    // The words stay hidden from here on, so a scene that kept reacting would pop the mode again.
    Wait(100);
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(WordList, TheSolverClicksEveryItemAndTheScriptsHiddenWordsCompleteIt)
{
    Start("MG_Hog_Ice", ItemsScene(), {}, "puzzle", ItemBlocks());
    std::vector<HogPoint> items = ItemPoints();
    // The last item is held back, to show that eleven clicks do not complete the scene.
    const HogPoint last = items.back();
    items.pop_back();
    SolveWordList(*this, items);
    EXPECT_EQ(Scene()->CountHiddenWords(), 11);
    EXPECT_FALSE(PrizeShown());
    SolveWordList(*this, {last});
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    // All twelve clicks also went by the hint button. They were not taken there, which is why the
    // scripts still got them.
    EXPECT_EQ(m_Hud.hintPresses.size(), 12u);
}

TEST_F(WordList, ALoadedGameWatchesTheWordsAsTheSceneRestoresThem)
{
    Start("MG_Hog_Ice", ItemsScene(), {}, "puzzle", ItemBlocks());
    const std::vector<HogPoint> items = ItemPoints();
    // Four words are hidden before saving, so the load has something to restore.
    SolveWordList(*this, std::vector<HogPoint>(items.begin(), items.begin() + 4));
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    EXPECT_EQ(bytes.size(), 4u); // nothing of its own
    NewLevel();
    ASSERT_TRUE(LoadMinigames(bytes));
    EXPECT_FALSE(Scene()->IsSolved());
    // All twelve items are clicked, the four from before the save included, so the test holds
    // whether or not those are still there.
    SolveWordList(*this, items);
    EXPECT_TRUE(PrizeShown());
}

TEST_F(WordList, OnlyAWordOfExactlyTwoCountsAsHidden)
{
    // The comparison is with the whole word: 3 is 2 + 1 and 6 is 2 + 4, so both have the hidden
    // bit and still do not count because another bit is set.
    struct Case
    {
        std::uint16_t word;
        bool counts;
    } const cases[] = {{2, true}, {3, false}, {6, false}, {0, false}, {1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        Start("MG_Hog_Ice", WordScene());
        for (int k = 0; k < 11; ++k)
            SetWord(k, 2);
        SetWord(11, c.word);
        Wait(50);
        EXPECT_EQ(PrizeShown(), c.counts);
        TearDown();
    }
}

TEST_F(WordList, PressesGoToTheHintButtonAndAreNeverTaken)
{
    Start("MG_Hog_Ice", WordScene());
    EXPECT_FALSE(Click(1200, 750));
    // This point is on the first word clip, at (100, 720): even a press on a word is passed on.
    EXPECT_FALSE(Click(100, 720));
    ASSERT_EQ(m_Hud.hintPresses.size(), 2u);
    // The point reaches the hint button unchanged, so the button can judge for itself whether it
    // was hit.
    EXPECT_EQ(m_Hud.hintPresses[0].x, 1200);
    EXPECT_EQ(m_Hud.hintPresses[0].y, 750);
    EXPECT_FALSE(Move(300, 300));
}

TEST_F(WordList, LeavingGivesTheModeBackUnlessSolved)
{
    Start("MG_Hog_Ice", WordScene());
    Show("hall");
    // The scene is unsolved, so leaving is what gives the mode back; entering again takes it once
    // more.
    EXPECT_EQ(m_Hud.pops, 1);
    Show("puzzle");
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
}

TEST_F(WordList, AMissingWordIsReportedAndNeverCountsAsHidden)
{
    Start("MG_Hog_Ice", WordScene("text_9"));
    EXPECT_FALSE(Boxes().empty());
    for (int k = 0; k < 11; ++k)
        SetWord(k, 2);
    Wait(50);
    // The absent word is not counted as hidden, so the count stays below twelve and the scene
    // cannot complete by accident.
    EXPECT_FALSE(PrizeShown());
}
} // namespace
} // namespace hx::game::test
