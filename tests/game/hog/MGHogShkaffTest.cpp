// The cabinet through the manager: the solver plays every item to the block's completion by
// clicks; missed drops and their error clip, the interchangeable places, the item that waits for
// them and the one held back, the comments, the bottom band and the hint corner, a scaled view,
// leaving, loading, and counts the rules cannot serve.

#include "game/hog/MGHogShkaff.h"

#include "game/minigames/kit/MinigameHud.h"
#include "qe/ClipObject.h"
#include "tests/game/hog/ShkaffSolver.h"
#include "tests/game/hog/StepSceneWorld.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
// Items in two rows at the top, their places in two rows lower down.
ShkaffItem Spot(int i)
{
    // The column is i % 7 and the row i / 7 in whole numbers. Item 9 falls in column 2 of row 1:
    // it lies at {240, 180} and belongs at {260, 500}.
    return {{80.0f + 80.0f * float(i % 7), 80.0f + 100.0f * float(i / 7)},
            {100.0f + 80.0f * float(i % 7), 400.0f + 100.0f * float(i / 7)}};
}
std::vector<ShkaffItem> Layout(int count)
{
    std::vector<ShkaffItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(Spot(i));
    return items;
}
// The lamp, the flower and the empty point lie right of x 580, the centre of the last column of
// places, so a press there meets no item.
constexpr HogPoint kLamp{900, 150};
constexpr HogPoint kFlower{1000, 300};
constexpr HogPoint kNowhere{1000, 550};

std::string ShkaffScene(int count, const std::string& leaveOut = "", bool hiddenFills = false)
{
    std::string xml;
    for (int i = 0; i < count; ++i)
    {
        const ShkaffItem item = Spot(i);
        const std::string n = std::to_string(i);
        xml += StepImage("obj_" + n, item.at, 50) + StepArea("put_" + n, item.put, 30);
        // Filling clips come in two kinds, because the scene has to show a placed item whether its
        // clip starts hidden or in view. The hidden kind is written out in full to give it its own
        // object flags.
        xml += hiddenFills
                   ? "<clip" + Attr("id", "fill_" + n) + Attr("guid", "HF" + n) +
                         " clip_id=\"step\" color=\"-1\" object_flags=\"2\"" +
                         Attr("offset", std::to_string(item.put.x) + " " + std::to_string(item.put.y)) +
                         " size=\"60 60\"/>"
                   : StepClip("fill_" + n, item.put);
    }
    if (leaveOut != "err")
        xml += StepClip("err", {640, 700});
    xml += StepArea("area_lampi", kLamp, 40) + StepArea("area_ekibana", kFlower, 40) +
           StepClip("clip_lampi", kLamp) + HogImage("iconPlanet", 1200, 40, 40, 40);
    return xml;
}
using Arguments = std::vector<std::pair<std::string, std::string>>;
// The names are prefixes to which the scene adds an index, so obj_ finds obj_0, obj_1 and so on.
// They must match the ids built in ShkaffScene.
Arguments ShkaffArguments(const std::string& count)
{
    return {{"CountObjects", count},
            {"NameObject", "obj_"},
            {"NameClip", "fill_"},
            {"NameAreaPut", "put_"},
            {"ClipErr", "err"}};
}

class Shkaff : public StepSceneWorld
{
public:
    void StartScene(int count = 14, bool hiddenFills = false)
    {
        // The same count goes into the XML and the arguments, so each item asked for has its
        // objects.
        Start("MG_Hog_Shkaf", ShkaffScene(count, "", hiddenFills), ShkaffArguments(std::to_string(count)),
              "MG_Hog_Shkaf");
    }
    CMGHogShkaff* Scene() { return Get<CMGHogShkaff>(); }
    const CMGHogShkaff::Item& Item(int i) { return Scene()->GetItem(i); }
    bool Press(HogPoint p, int waitMs = 32)
    {
        // The answer is that of the click itself; what happens during the wait shows only in the
        // state of the scene.
        const bool taken = Click(p.x, p.y);
        Wait(waitMs);
        return taken;
    }
    // Picks item i and drops it at the point.
    bool Carry(int i, HogPoint to, int waitMs = 32)
    {
        Press(Spot(i).at);
        // Does not stop the helper when it fails, so the drop is still played.
        EXPECT_EQ(Scene()->GetCarried(), i);
        // The result says whether the drop's press was taken, not whether the item fits: a hit and
        // a miss both return false. Tests have to look at the item's state.
        return Press(to, waitMs);
    }
    std::size_t Clicks() const
    {
        // The sounds pile up over a test, so callers compare the number before and after an
        // action.
        return std::size_t(std::count(m_Hud.sounds.begin(), m_Hud.sounds.end(), "click"));
    }
};

TEST_F(Shkaff, ItTakesModeSevenQuietlyWithItsTipAndGlowsForAllButTwoItems)
{
    StartScene();
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    EXPECT_EQ(m_Hud.tip, CMGHogShkaff::kTipId);
    EXPECT_FALSE(m_Hud.panelShown);
    EXPECT_FALSE(m_Hud.skipShown);
    EXPECT_EQ(Scene()->GetHintObject(""), Object("iconPlanet"));
    EXPECT_EQ(Scene()->GetAnchorObject(), Object("iconPlanet"));
    // Of 14 items, number 0 is held back to the end and number 13 waits for three others, which
    // leaves 12.
    EXPECT_EQ(Scene()->GetHintTargets().GetCount(), 12) << "neither the held-back nor the waiting item";
    EXPECT_FALSE(Item(0).takeable);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Shkaff, TheSolverPlacesEveryItemAndTheBlockCompletesOnce)
{
    for (bool hiddenFills : {false, true})
    {
        SCOPED_TRACE(hiddenFills ? "placing clips hidden until placed" : "placing clips shown");
        // The HUD record outlives the scene, so each pass has to start its count from zero.
        m_Hud.pops = 0;
        StartScene(14, hiddenFills);
        SolveShkaff(*this, Layout(14));
        EXPECT_TRUE(PrizeShown());
        EXPECT_EQ(m_Hud.pops, 1);
        EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
        for (int i = 0; i < 14; ++i)
        {
            EXPECT_EQ(StateOf(("obj_" + std::to_string(i)).c_str()) & qe::CSceneObject::kHidden,
                      qe::CSceneObject::kHidden);
            EXPECT_EQ(StateOf(("fill_" + std::to_string(i)).c_str()) & qe::CSceneObject::kHidden, 0)
                << "item " << i << " stands in place";
        }
        EXPECT_EQ(StateOf("clip_lampi") & qe::CSceneObject::kHidden, 0);
        Show("hall");
        EXPECT_EQ(m_Hud.pops, 1) << "a finished cabinet gives nothing back twice";
        // Ends this pass so that the next can start a scene of its own. GoogleTest calls TearDown
        // once more after the test, so it has to bear being run twice.
        TearDown();
    }
}

TEST_F(Shkaff, AMissedDropSendsTheItemHomeUnderTheErrorClip)
{
    StartScene();
    EXPECT_TRUE(Press(Spot(3).at));
    Move(500, 300);
    // The item is moved with the frame, not with the mouse message, so its place can be read only
    // after a step.
    Step();
    EXPECT_EQ(Item(3).x, 500.0f) << "the carried item follows the pointer";
    // Waits 16 ms instead of the usual 32, to look at the item while the error clip has only just
    // begun.
    EXPECT_FALSE(Press(kNowhere, 16));
    EXPECT_EQ(Item(3).x, Spot(3).at.x);
    EXPECT_EQ(Item(3).y, Spot(3).at.y);
    EXPECT_TRUE(Item(3).takeable);
    EXPECT_TRUE(Item(3).errorPlaying);
    // The error clip plays at the item's home, not at the point of the failed drop.
    EXPECT_EQ(Item(3).errorX, Spot(3).at.x);
    ASSERT_NE(Item(3).error, nullptr);
    EXPECT_EQ(Item(3).error->GetState() & qe::CSceneObject::kHidden, 0);
    EXPECT_TRUE(StepUntil([&] { return !Item(3).errorPlaying; }, 60));
    // The clip is looked at a frame after errorPlaying clears, when it must be out of sight.
    Step();
    EXPECT_NE(Item(3).error->GetState() & qe::CSceneObject::kHidden, 0);
    EXPECT_FALSE(Carry(3, Spot(4).put)) << "another item's place is a miss too";
    EXPECT_TRUE(Item(3).takeable);
    EXPECT_FALSE(Carry(3, Spot(3).put));
    EXPECT_FALSE(Item(3).takeable);
    EXPECT_TRUE(Item(3).fill.filling);
}

TEST_F(Shkaff, TheInterchangeablePlacesTakeAnyOfTheirThreeItems)
{
    StartScene();
    CHintTargets& hints = Scene()->GetHintTargets();
    // Kept as a number to compare with, because the exchange must remove exactly one hint.
    const std::int32_t before = hints.GetCount();
    // Item 6 onto place 8: place 8 fills, item 8 now aims at place 6.
    std::size_t clicks = Clicks();
    Carry(6, Spot(8).put);
    EXPECT_EQ(Clicks(), clicks + 2) << "the pick and the exchange";
    EXPECT_FALSE(Item(6).takeable);
    // Filling belongs to the place and takeable to the item. With item 6 on place 8, record 8
    // fills while item 6 is the one used up.
    EXPECT_TRUE(Item(8).fill.filling);
    EXPECT_FALSE(Item(6).fill.filling);
    EXPECT_EQ(hints.GetCount(), before - 1);
    ASSERT_GE(Item(8).hintSlot, 0) << "the displaced item still glows, towards a free place";
    EXPECT_EQ(hints.GetState(Item(8).hintSlot), CHintTargets::kListed);
    // A place still filling takes nothing.
    Carry(7, Spot(8).put, 16);
    EXPECT_TRUE(Item(7).takeable);
    EXPECT_TRUE(Item(7).errorPlaying);
    Wait(1200);
    // Its own place: no exchange sound.
    clicks = Clicks();
    Carry(7, Spot(7).put);
    // Only the pick sounds here, one click, against two when an item goes to the place of another.
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(Item(7).fill.filling);
    EXPECT_TRUE(Item(13).hintSlot < 0) << "the waiting item glows only once the three are in";
    // Closes the exchange: 6 stands on place 8, 7 on its own and 8 on place 6. All three are in,
    // so item 13 gets its hint.
    Carry(8, Spot(6).put);
    EXPECT_TRUE(Item(6).fill.filling);
    EXPECT_GE(Item(13).hintSlot, 0);
    EXPECT_EQ(Item(8).hintSlot, -1);
}

TEST_F(Shkaff, TheWaitingItemRefusesUntilTheThreeAreInAndTheFirstIsHeldBackToTheEnd)
{
    StartScene();
    EXPECT_FALSE(Press(Spot(0).at)) << "held back at the start";
    EXPECT_EQ(Scene()->GetCarried(), -1);
    // Tried at its correct place, so the refusal can come only from the three items still missing.
    Carry(13, Spot(13).put, 16);
    EXPECT_EQ(m_Hud.said, std::vector<std::int32_t>{CMGHogShkaff::kWaitsTextId});
    EXPECT_TRUE(Item(13).takeable);
    EXPECT_TRUE(Item(13).errorPlaying);
    // The order matters: 6, 7 and 8 go in before 13, so this time the waiting item is accepted.
    for (int i = 1; i < 14; ++i)
        Carry(i, Spot(i).put);
    EXPECT_FALSE(Item(13).takeable);
    // The last drop does not release item 0 at once; it comes free some frames later, which the
    // next line waits for.
    ASSERT_FALSE(Item(0).takeable);
    ASSERT_TRUE(StepUntil([&] { return Item(0).takeable; }, 200));
    EXPECT_TRUE(Item(0).errorPlaying) << "the released item shows itself";
    EXPECT_EQ(Item(0).errorX, Spot(0).at.x);
    EXPECT_GE(Item(0).hintSlot, 0);
    // The lamp may still be filling or already be done by the time item 0 is free, so either state
    // will do.
    EXPECT_TRUE(Scene()->GetLamp().filling || Scene()->GetLamp().inPlace);
    EXPECT_FALSE(PrizeShown());
    // The prize comes only when the last place has finished filling, hence the longer wait.
    Carry(0, Spot(0).put, 1200);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(Shkaff, CommentsTheBandAndTheHintCorner)
{
    // The field taken tells whether the scene keeps the press. Places that only speak let it pass,
    // while the bottom band and the hint button keep it without a word.
    struct Case
    {
        const char* what;
        HogPoint at;
        std::vector<std::int32_t> said;
        bool taken;
    };
    const Case cases[] = {
        {"the waiting item's place", Spot(13).put, {CMGHogShkaff::kWaitsTextId}, false},
        {"the lamp", kLamp, {CMGHogShkaff::kLampTextId}, false},
        {"the flower", kFlower, {CMGHogShkaff::kFlowerTextId}, false},
        {"the bottom band", {640, 690}, {}, true},
        {"just left of the band", {275, 690}, {}, false},
        {"the hint corner", {1200, 700}, {}, true},
        {"the drawn hint button left of the corner", {kOnHintButtonX, kOnHintButtonY}, {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every case gets a fresh scene, so nothing carried or said in one can colour the next.
        StartScene();
        m_Hud.said.clear();
        EXPECT_EQ(Press(c.at), c.taken);
        EXPECT_EQ(m_Hud.said, c.said);
        // None of these presses may pick up an item.
        EXPECT_EQ(Scene()->GetCarried(), -1);
        TearDown();
    }
    StartScene();
    // Item 9 is the one that silences the flower; the words are cleared afterwards so that only
    // the press on the flower counts.
    Carry(9, Spot(9).put);
    m_Hud.said.clear();
    Press(kFlower);
    EXPECT_TRUE(m_Hud.said.empty()) << "no comment once the flower's item is in";
}

TEST_F(Shkaff, OverlappingItemsGiveTheLastOneAndAClickEach)
{
    std::string xml = ShkaffScene(14);
    // Item 14 is put by hand ten units to the right of item 3, so a press at the centre of item 3
    // lies over both.
    xml += HogImage("obj_14", Spot(3).at.x + 10, Spot(3).at.y, 50, 50) + StepArea("put_14", {900, 600}, 30) +
           StepClip("fill_14", {900, 600});
    Start("MG_Hog_Shkaf", xml, ShkaffArguments("15"), "MG_Hog_Shkaf");
    const std::size_t clicks = Clicks();
    EXPECT_TRUE(Press(Spot(3).at));
    EXPECT_EQ(Scene()->GetCarried(), 14);
    // Both items under the pointer sound their click, though only the later one is carried.
    EXPECT_EQ(Clicks(), clicks + 2);
}

TEST_F(Shkaff, PointsAreConvertedIntoTheSceneOfAScaledView)
{
    StartScene();
    m_View.SetViewSize(640, 400);
    // Shown again after the size change, so that the scene works with the new scale.
    Show("MG_Hog_Shkaf");
    Step();
    ASSERT_NE(m_View.GetScale().x, 1.0f);
    // The presses are made in screen points, so the item's centre and its place are both converted
    // first.
    const FloatPoint item = m_View.SceneToScreen({Spot(5).at.x, Spot(5).at.y});
    const FloatPoint put = m_View.SceneToScreen({Spot(5).put.x, Spot(5).put.y});
    EXPECT_TRUE(Press({item.x, item.y}));
    EXPECT_EQ(Scene()->GetCarried(), 5);
    Step();
    // A carried item is kept in whole scene points: the screen point is divided by the scale and
    // its fraction dropped.
    EXPECT_EQ(Object("obj_5")->GetPosition().x, float(std::int32_t(item.x / m_View.GetScale().x)))
        << "the scene keeps the item in scene points while it is drawn at the pointer";
    DrawFrame();
    // Drawing must leave the object back at its scene position; the tolerance of one covers the
    // dropped fraction.
    EXPECT_NEAR(Object("obj_5")->GetPosition().x, Spot(5).at.x, 1.0f);
    Press({put.x, put.y});
    EXPECT_TRUE(Item(5).fill.filling);
}

TEST_F(Shkaff, LeavingGivesTheModeBackAndALoadStartsAgain)
{
    StartScene();
    Carry(2, Spot(2).put);
    // Saved after an item has been placed, so that the load below can show that this progress is
    // not brought back.
    const std::vector<std::uint8_t> saved = SaveMinigames();
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_TRUE(m_Hud.panelShown);
    Show("MG_Hog_Shkaf");
    Step();
    EXPECT_EQ(m_Hud.modes.back(), CMinigameHud::kModeMinigameWithInventory);
    EXPECT_FALSE(Item(2).takeable) << "kept across the visit";

    NewLevel();
    ASSERT_TRUE(LoadMinigames(saved));
    EXPECT_TRUE(Item(2).takeable) << "nothing of the play is saved";
    std::vector<std::uint8_t> damaged = saved;
    // Half a save must be refused as a whole, not read as far as it goes.
    damaged.resize(damaged.size() / 2);
    NewLevel();
    EXPECT_FALSE(LoadMinigames(damaged));
    EXPECT_FALSE(LoadMinigames({9, 0, 0, 0}));
}

TEST_F(Shkaff, CountsOutsideTheRulesAreServedWithoutCrashing)
{
    struct Case
    {
        const char* what;
        Arguments arguments;
        // The number of items the scene must report. It is not compared in the cases that finish
        // at once.
        int items;
        bool doneAtOnce;
    };
    const Case cases[] = {
        {"no count", {{"NameObject", "obj_"}}, 0, true},
        {"a negative count", ShkaffArguments("-4"), 0, true},
        {"three items", ShkaffArguments("3"), 3, false},
        {"more than the records hold", ShkaffArguments("150"), CMGHogShkaff::kMaxItems, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The XML always holds 14 items whatever the count says. With 150 asked for, the scene has
        // to cope with records that have no objects behind them.
        Start("MG_Hog_Shkaf", ShkaffScene(14), c.arguments, "MG_Hog_Shkaf");
        // Stops the test before a missing scene is used below; with nothing to place it may
        // already be gone.
        ASSERT_TRUE(c.doneAtOnce || Scene() != nullptr);
        if (c.doneAtOnce)
            EXPECT_TRUE(StepUntil([&] { return PrizeShown(); }, 4));
        else
            EXPECT_EQ(Scene()->GetCount(), c.items);
        if (c.items == 3)
        {
            // With three items there is neither an exchange nor a waiting item, yet item 0 still
            // has to come last.
            SolveShkaff(*this, Layout(3));
            EXPECT_TRUE(PrizeShown()) << "three ordinary items, the first held back";
        }
        // The result is dropped: the call only has to run through with these counts.
        Boxes();
        TearDown();
    }
}
} // namespace
} // namespace hx::game::test
