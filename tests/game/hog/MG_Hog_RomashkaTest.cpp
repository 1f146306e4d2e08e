// The three flower-cell scenes through the manager: the solver plays every flower to the block's
// completion by clicks; the press rules while an item is carried, opening and closing flowers, the
// petal layout and the check marks' fade, the pool of sparks, the hint pick, what one variant
// answers differently, leaving and loading, and scenes whose groups are missing or incomplete.

#include "game/hog/MG_Hog_Romashka.h"
#include "game/hog/MG_Hog_Romashka2.h"
#include "game/hog/MG_Hog_Romashka3.h"

#include "qe/GroupObject.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/game/hog/FlowerCellSolver.h"
#include "tests/game/hog/HogWorld.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
// The items lie at y 80 to 250 and are 50 pixels high, so they end at 275. The highest petal is
// centred at 450 - 138 = 312 and is 40 pixels high, so it starts at 292. A click on an item
// therefore cannot land on an open flower's petal; keep that gap when moving points.
const std::vector<FlowerLayout> kFlowers = {
    {{300, 450}, {{{100, 150}, {200, 150}, {300, 150}, {400, 150}, {500, 150}}}},
    {{800, 450}, {{{650, 250}, {750, 250}, {850, 250}, {950, 250}, {1050, 250}}}},
    {{1120, 450}, {{{700, 80}, {800, 80}, {900, 80}, {1000, 80}, {1100, 80}}}},
};
// A point clear of every item, petal and centre, used to drop an item on nothing or to close a
// flower.
constexpr HogPoint kNothing{640, 720};
// Radians in one degree, for the angles of the petals and sparks.
constexpr float kDegree = 0.017453292f;

// A flower group: its centre 100 x 100 in blue, five items, their carried images, their placed
// pictures, petals and check marks (all white). leaveOut drops one child by its id.
std::string FlowerGroup(const std::string& id, const FlowerLayout& at, const std::string& leaveOut = "")
{
    std::string children;
    // Appends one child unless its id is the one to leave out. The default empty leaveOut matches
    // no id, so the group comes out whole.
    auto add = [&](const std::string& child, float x, float y, float size, const char* image = "white")
    {
        if (child != leaveOut)
            children += HogImage(child, x, y, size, size, "", 0, image);
    };
    add("fon", at.centre.x, at.centre.y, 100, "blue");
    for (int k = 0; k < 5; ++k)
    {
        const HogPoint item = at.items[std::size_t(k)];
        add("take" + std::to_string(k), item.x, item.y, 50);
        add("drag" + std::to_string(k), item.x, item.y, 50);
        // The placed pictures stand in a row below the centre, 16 pixels wide and 20 apart. With
        // the centre at x 300 they are at 260, 280, 300, 320 and 340.
        add("put" + std::to_string(k), at.centre.x - 40 + 20 * float(k), at.centre.y + 80, 16);
        // Petals and check marks all start on the centre; the positions the tests measure later
        // come from the scene's own layout.
        add("cell" + std::to_string(k), at.centre.x, at.centre.y, 40);
        add("check" + std::to_string(k), at.centre.x, at.centre.y, 30);
    }
    return HogGroup(id, children);
}

// Group ids are the prefix plus a letter, so three flowers give hogr_a, hogr_b and hogr_c. The
// count may not exceed the number of entries in kFlowers. The small BackGround image is the one
// the scene returns as its anchor and as its hint when no item is left to place.
std::string FlowerScene(std::size_t count = kFlowers.size(), const std::string& prefix = "hogr_")
{
    std::string xml;
    for (std::size_t g = 0; g < count; ++g)
        xml += FlowerGroup(prefix + std::string(1, char('a' + g)), kFlowers[g]);
    return xml + HogImage("BackGround", 40, 780, 20, 20);
}

struct Variant
{
    const char* name;
    // Whether each finished flower writes its running count to the log.
    bool printsCount;
    // Whether the click on nothing that closes an open flower is reported as taken.
    bool closingTaken;
};
const Variant kVariants[] = {
    {"mg_hog_romashka", true, true},
    {"mg_hog_romashka2", false, false},
    {"mg_hog_romashka3", false, false},
};

class Romashka : public HogWorld
{
public:
    // The default variant is one that leaves the closing click untaken and logs no count; a test
    // that depends on either has to name its variant.
    void StartScene(const std::string& objects = FlowerScene(), const char* name = "mg_hog_romashka2",
                    const std::vector<std::pair<std::string, std::string>>& arguments = {})
    {
        Start(name, objects, arguments);
    }
    CFlowerCellHog* Scene() { return Get<CFlowerCellHog>(); }
    // Looks the scene up on each call, so it stays right after a new level. A reference kept by
    // the caller would not survive that.
    const CFlowerCellHog::Group& Flower(int g) { return Scene()->GetGroup(g); }
    // Null when the object is missing or is not a group.
    qe::CSceneObject* Child(const char* group, const std::string& id) const
    {
        auto* holder = dynamic_cast<qe::CGroupObject*>(Object(group));
        return holder != nullptr ? holder->FindChild(NameKey(id.c_str())) : nullptr;
    }
    // The child has to exist, as its state is read without a check.
    bool ChildHidden(const char* group, const std::string& id) const
    {
        return (Child(group, id)->GetState() & qe::CSceneObject::kHidden) != 0;
    }
    // The result is the answer to the click itself; the wait after it only lets the scene move on.
    bool Press(HogPoint p, int waitMs = 32)
    {
        const bool taken = Click(p.x, p.y);
        Wait(waitMs);
        return taken;
    }
    // Item k of flower g picked up and its flower opened fully.
    void PickAndOpen(int g, int k)
    {
        // Picking an item also opens its flower, and 1100 ms outlasts the opening.
        Press(kFlowers[std::size_t(g)].items[std::size_t(k)], 1100);
        // A fatal assertion leaves only this helper, so the calling test still runs on after a
        // failure here.
        ASSERT_EQ(Flower(g).state, CFlowerCellHog::kOpen);
        ASSERT_EQ(Flower(g).carried, k);
    }
    // Where petal k of an open flower is centred: 32 degrees further clockwise for each k, 138
    // pixels from the centre, starting straight up. The cosine is subtracted because y grows
    // downwards. For flower 0 and k = 2 the angle is 64 degrees, which gives about (300 + 124, 450
    // - 60.5) = (424, 389.5).
    static HogPoint Petal(int g, int k)
    {
        const HogPoint c = kFlowers[std::size_t(g)].centre;
        const float a = float(32 * k) * kDegree;
        return {c.x + 138.0f * std::sin(a), c.y - 138.0f * std::cos(a)};
    }
};

TEST_F(Romashka, EachVariantIsPlayedToTheEndAndTakesNothingOfTheHud)
{
    for (const Variant& variant : kVariants)
    {
        SCOPED_TRACE(variant.name);
        StartScene(FlowerScene(), variant.name);
        ASSERT_NE(Scene(), nullptr);
        EXPECT_EQ(Scene()->GetGroupCount(), 3);
        EXPECT_TRUE(m_Hud.modes.empty());
        std::string printed;
        {
            const hx::test::CLogCapture log;
            testing::internal::CaptureStdout();
            SolveFlowerCells(*this, kFlowers);
            // Reading the output also ends the capture, which the next variant needs because gtest
            // allows only one stdout capture at a time.
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the count goes to the log";
            std::istringstream lines(log.Text());
            for (std::string line; std::getline(lines, line);)
                if (const std::size_t at = line.find("]: cnt: "); at != std::string::npos)
                    printed += line.substr(at + 3) + "\n";
        }
        EXPECT_TRUE(PrizeShown());
        EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
        EXPECT_EQ(m_Hud.pops, 0) << "no mode was pushed, so none may be given back";
        EXPECT_EQ(printed, variant.printsCount ? "cnt: 1\ncnt: 2\ncnt: 3\n" : "");
        for (int k = 0; k < 5; ++k)
            EXPECT_FALSE(ChildHidden("hogr_b", "put" + std::to_string(k)));
        // Ends this variant's world before the next one starts. The fixture's TearDown runs again
        // after the test body, so it has to bear being called twice.
        TearDown();
    }
}

TEST_F(Romashka, ACarriedItemIsPlacedOnlyOnTheOpenFlowerOrItsOwnPetal)
{
    struct Case
    {
        const char* what;
        bool waitOpen;
        HogPoint drop;
        bool placed;
    };
    const Case cases[] = {
        {"the centre of the open flower", true, kFlowers[0].centre, true},
        {"its own petal", true, Petal(0, 2), true},
        {"another item's petal", true, Petal(0, 4), false},
        {"another item in the scene", true, kFlowers[0].items[3], false},
        {"the centre while it still opens", false, kFlowers[0].centre, false},
        {"another flower's centre", true, kFlowers[1].centre, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartScene();
        // After 200 ms the flower is still opening, after 1100 ms it is open; the item is in hand
        // either way.
        Press(kFlowers[0].items[2], c.waitOpen ? 1100 : 200);
        ASSERT_EQ(Flower(0).carried, 2);
        EXPECT_TRUE(ChildHidden("hogr_a", "take2"));
        // Both values are read after the pick, so the checks below count only what the drop itself
        // causes.
        const std::int32_t next = Scene()->GetNextEffect();
        const std::size_t sounds = m_Hud.sounds.size();
        // A drop is reported as not taken even when it places the item, so success shows only in
        // the flower's state.
        EXPECT_FALSE(Press(c.drop));
        ASSERT_EQ(m_Hud.sounds.size(), sounds + 1) << "one sound, placed or sent home";
        EXPECT_EQ(m_Hud.sounds.back(), "click");
        EXPECT_EQ(Flower(0).placed[2], c.placed);
        EXPECT_EQ(Flower(0).carried, -1);
        // Exactly one of the two pictures is visible after the drop: the placed one on success,
        // the one in the scene when the item goes home.
        EXPECT_EQ(ChildHidden("hogr_a", "put2"), !c.placed);
        EXPECT_EQ(ChildHidden("hogr_a", "take2"), c.placed);
        EXPECT_FALSE(ChildHidden("hogr_a", "take3")) << "a drop never picks up another item";
        EXPECT_EQ(Flower(1).carried, -1);
        // The spark index wraps, so 4 is followed by 0.
        EXPECT_EQ(Scene()->GetNextEffect(), (next + 1) % 5) << "a spark flies either way";
        TearDown();
    }
}

TEST_F(Romashka, ACentreOpensItsFlowerAndClosesTheOtherAndNothingClosesAll)
{
    for (const Variant& variant : kVariants)
    {
        SCOPED_TRACE(variant.name);
        StartScene(FlowerScene(), variant.name);
        EXPECT_FALSE(Press(kFlowers[0].centre, 1100));
        EXPECT_EQ(Flower(0).state, CFlowerCellHog::kOpen);
        EXPECT_EQ(Flower(0).carried, -1);
        // Only 100 ms pass, so both animations are caught running at once: the selection changes
        // with the click, while the first flower is still closing.
        EXPECT_FALSE(Press(kFlowers[1].centre, 100));
        EXPECT_EQ(Scene()->GetSelected(), 1);
        EXPECT_EQ(Flower(0).state, CFlowerCellHog::kClosing);
        EXPECT_EQ(Flower(1).state, CFlowerCellHog::kOpening);
        Wait(1100);
        EXPECT_EQ(Flower(0).state, CFlowerCellHog::kClosed);
        EXPECT_EQ(Press(kNothing), variant.closingTaken);
        EXPECT_EQ(Scene()->GetSelected(), -1);
        Wait(1100);
        EXPECT_EQ(Flower(1).state, CFlowerCellHog::kClosed);
        EXPECT_FALSE(Press(kNothing)) << "with nothing open a click on nothing is not taken";
        TearDown();
    }
}

TEST_F(Romashka, PetalsFanOutOnTheirArcAndCheckMarksFadeWithThem)
{
    StartScene();
    PickAndOpen(0, 1);
    Press(kFlowers[0].centre);
    ASSERT_TRUE(Flower(0).placed[1]);
    for (int k = 0; k < 5; ++k)
    {
        // Rects hold the top left corner, so half the size is added to get the centre: petal 0 of
        // flower 0 is 40 wide, starts at x 280 and is centred on 300.
        const FloatRect& cell = Flower(0).cell[std::size_t(k)].rect;
        EXPECT_NEAR(cell.x + cell.width / 2, Petal(0, k).x, 0.5f) << k;
        EXPECT_NEAR(cell.y + cell.height / 2, Petal(0, k).y, 0.5f) << k;
        EXPECT_EQ(cell.width, 40.0f);
        const FloatRect& check = Flower(0).check[std::size_t(k)].rect;
        EXPECT_NEAR(check.x + check.width / 2, Petal(0, k).x, 0.5f);
        // A placed item's mark is full white, the others are dimmed to 100 but stay opaque.
        const Color16 expected = k == 1 ? Color16{255, 255, 255, 255} : Color16{100, 100, 100, 255};
        EXPECT_EQ(Flower(0).checkColor[std::size_t(k)], expected);
    }
    // Closing: through the last quarter the marks are invisible and the centre shrinks.
    Press(kNothing);
    // The flower's elapsed time runs down while it closes, so a value under 250 means the end of
    // the closing is near.
    ASSERT_TRUE(StepUntil([&] { return Flower(0).elapsed < 250; }, 100));
    EXPECT_EQ(Flower(0).checkColor[1].a, 0);
    EXPECT_EQ(Flower(0).cellColor.a, 0);
    EXPECT_LT(Flower(0).backgroundDraw.width, 100.0f);
    // Opening again: the centre grows in full size and the marks stay hidden for a quarter.
    Press(kFlowers[0].centre, 16);
    // The state has to be awaited before the time. The closing flower was stopped just under 250,
    // which already satisfies "at least 100", so the next wait alone could pass before the opening
    // has begun.
    ASSERT_TRUE(StepUntil([&] { return Flower(0).state == CFlowerCellHog::kOpening; }, 100));
    ASSERT_TRUE(StepUntil([&] { return Flower(0).elapsed >= 100; }, 100));
    EXPECT_EQ(Flower(0).checkColor[1].a, 0);
    EXPECT_EQ(Flower(0).backgroundDraw.width, 100.0f);
    EXPECT_GT(Flower(0).backgroundColor.a, 0);
    EXPECT_LT(Flower(0).backgroundColor.a, 255);
}

TEST_F(Romashka, TheOpenFlowerIsDrawnByTheSceneAndTheClosedOneIsNot)
{
    StartScene();
    const HogPoint c = kFlowers[0].centre;
    constexpr std::uint32_t kBlue = 0xFF0000FFu;
    // The blue centre image belongs to the group from the start, yet a closed flower must not show
    // it.
    EXPECT_NE(At(DrawFrame(), c.x, c.y), kBlue);
    PickAndOpen(0, 0);
    // The carried picture follows the pointer, so it is moved away from the centre and petals, and
    // one step lets the scene catch up before drawing.
    Move(int(kNothing.x), int(kNothing.y));
    Step();
    const auto frame = DrawFrame();
    EXPECT_EQ(At(frame, c.x, c.y), kBlue) << "the centre";
    // The mask drops the top byte, so only the colour is compared.
    EXPECT_EQ(At(frame, Petal(0, 0).x, Petal(0, 0).y) & 0xFFFFFFu, 0xFFFFFFu) << "a petal";
    EXPECT_EQ(At(frame, kNothing.x, kNothing.y) & 0xFFFFFFu, 0xFFFFFFu) << "the carried item";
}

TEST_F(Romashka, EverySparkTakesTheNextOfFiveAndADoneFlowerBurstsAllOfThem)
{
    StartScene();
    // Each round picks an item and drops it on nothing, which uses one spark. Seven rounds use 0,
    // 1, 2, 3, 4, 0 and 1, so spark 1 is the last one started.
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(Scene()->GetNextEffect(), i % 5);
        Press(kFlowers[0].items[0], 16);
        Press(kNothing, 16);
    }
    EXPECT_TRUE(Scene()->GetEffect(1).IsActive()) << "restarted while still flying";
    Wait(1200);
    for (int k = 0; k < 5; ++k)
    {
        PickAndOpen(0, k);
        Press(kFlowers[0].centre);
    }
    // The flower is not yet done when the fifth item is placed, so the test steps on until it is.
    ASSERT_TRUE(StepUntil([&] { return Flower(0).state == CFlowerCellHog::kDone; }, 200));
    const HogPoint c = kFlowers[0].centre;
    for (int j = 0; j < 5; ++j)
    {
        // The burst aims at five points 72 degrees apart on a circle of radius 150. Here the
        // cosine is added, unlike for the petals, so the first spark of flower 0 flies straight
        // down to (300, 600).
        const float a = float(72 * j) * kDegree;
        EXPECT_TRUE(Scene()->GetEffect(j).IsActive());
        EXPECT_NEAR(Scene()->GetEffect(j).GetToX(), c.x + 150.0f * std::sin(a), 0.01f);
        EXPECT_NEAR(Scene()->GetEffect(j).GetToY(), c.y + 150.0f * std::cos(a), 0.01f);
    }
    EXPECT_FALSE(Press(kFlowers[0].items[0])) << "a done flower takes nothing";
    EXPECT_EQ(Flower(0).carried, -1);
    // The other two flowers are still unplayed.
    EXPECT_FALSE(PrizeShown());
}

TEST_F(Romashka, TheHintIsAnItemStillToPlaceAndNothingOnceSolved)
{
    // With a single flower, finishing it finishes the scene.
    StartScene(FlowerScene(1));
    for (int k = 0; k < 4; ++k)
    {
        PickAndOpen(0, k);
        Press(kFlowers[0].centre);
    }
    // The hint picks at random, but with one item left every seed has to give that item.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u})
    {
        Scene()->GetRandom().Seed(seed);
        EXPECT_EQ(Scene()->GetHintObject(""), Child("hogr_a", "take4"));
    }
    EXPECT_EQ(Scene()->GetAnchorObject(), Object("BackGround"));
    PickAndOpen(0, 4);
    Press(kFlowers[0].centre);
    EXPECT_EQ(Scene()->GetHintObject(""), Object("BackGround")) << "all placed, not yet done";
    ASSERT_TRUE(StepUntil([&] { return PrizeShown(); }, 200));
}

TEST_F(Romashka, LeavingKeepsThePlayAndALoadStartsTheSceneAgain)
{
    StartScene();
    PickAndOpen(0, 0);
    Press(kFlowers[0].centre);
    // Item 1 is in hand both when the save is made and when the scene is left.
    Press(kFlowers[0].items[1]);
    const std::vector<std::uint8_t> saved = SaveMinigames();
    Show("hall");
    Wait(100);
    Show("puzzle");
    Step();
    EXPECT_TRUE(Flower(0).placed[0]);
    EXPECT_EQ(Flower(0).carried, 1) << "the item stays in hand across a visit elsewhere";

    // A new level drops the play, so what the checks below find can only come from the load.
    NewLevel();
    ASSERT_TRUE(LoadMinigames(saved));
    EXPECT_FALSE(Flower(0).placed[0]) << "nothing of the play is saved";
    EXPECT_FALSE(ChildHidden("hogr_a", "take0"));
    SolveFlowerCells(*this, kFlowers);
    EXPECT_TRUE(PrizeShown());

    NewLevel();
    std::vector<std::uint8_t> damaged = saved;
    // Cuts the save to two bytes, or to nothing if it is that short already; a load must report
    // failure for it.
    damaged.resize(damaged.size() > 2 ? 2 : 0);
    EXPECT_FALSE(LoadMinigames(damaged));
    EXPECT_FALSE(LoadMinigames({0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST_F(Romashka, GroupsComeByThePrefixArgumentAndIncompleteOnesAreLeftOut)
{
    struct Case
    {
        const char* what;
        std::string objects;
        std::vector<std::pair<std::string, std::string>> arguments;
        std::int32_t groups;
    };
    // An argument counts when its name contains "hogr", even in the middle, and its value becomes
    // the prefix. Without one the prefix is "hogr_", so the bloom_ groups are not found. A flower
    // lacking its centre or a petal is dropped whole while the others stay, and a fourth complete
    // one is not counted.
    const Case cases[] = {
        {"the prefix from the argument", FlowerScene(2, "bloom_"), {{"my_hogr_prefix", "bloom_"}}, 2},
        {"the last matching argument wins", FlowerScene(1, "b_"), {{"hogr_1", "a_"}, {"hogr_2", "b_"}}, 1},
        {"other prefixes are not groups", FlowerScene(2, "bloom_"), {}, 0},
        {"no centre", FlowerGroup("hogr_a", kFlowers[0], "fon") + FlowerGroup("hogr_b", kFlowers[1]), {}, 1},
        {"four petals", FlowerGroup("hogr_a", kFlowers[0], "cell4"), {}, 0},
        {"a fourth group", FlowerScene() + FlowerGroup("hogr_d", kFlowers[0]), {}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("mg_hog_romashka3", c.objects, c.arguments);
        if (c.groups == 0)
        {
            EXPECT_TRUE(StepUntil([&] { return PrizeShown(); }, 3))
                << "a scene without a whole group completes at once";
            EXPECT_EQ(m_Hud.pops, 0);
        }
        else
        {
            ASSERT_NE(Scene(), nullptr);
            EXPECT_EQ(Scene()->GetGroupCount(), c.groups);
            // The second flower's points are used because in the case without a centre only that
            // flower remains. In the case with one flower these clicks meet nothing. Either way,
            // placing at most one item must not complete the scene.
            Press(kFlowers[1].items[0], 1100);
            Press(kFlowers[1].centre);
            Click(kNothing.x, kNothing.y);
            Wait(1100);
            EXPECT_FALSE(PrizeShown());
        }
        EXPECT_TRUE(Boxes().empty());
        TearDown();
    }
}
} // namespace
} // namespace hx::game::test
