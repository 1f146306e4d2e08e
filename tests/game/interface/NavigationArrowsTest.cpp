// The navigation arrows played through the running game window on a small level: the arrows a
// scene's passages lead to are shown, drawn turned at their angles and read back as pixels; a press
// in an arrow's turned box (with its band above the tip) takes the passage and opens its scene,
// while a closed passage, a busy script or a press beside the arrow does nothing; a damaged file
// tells the content author and leaves the level without arrows.

#include "engine/graphics/RenderDevice.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "game/commands/GameCommands.h"
#include "game/interface/Interface.h"
#include "qe/SceneView.h"
#include "tests/game/GameWorld.h"
#include "tests/game/interface/HudAppWorld.h"

#include <algorithm>

namespace hx::game::test
{
namespace
{
namespace msg = platform::msg;

constexpr std::uint32_t kArrowColour = 0xFFFF8000;

// The arrow clip: a 20 x 60 bar centred on the clip's origin in a 40 x 120 box, so its hit box
// (a quarter of the box each way) is the bar itself and the 20 px band above it.
void DeclareArrowClip()
{
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clips><Clip id=\"guifx_screens_game_arrow\" x=\"-20\" "
        "y=\"-60\" w=\"40\" h=\"120\"><image id=\"bar\" i_id=\"test_arrow\" vis=\"true\" at=\"0\"><kp "
        "t=\"0\" "
        "p=\"0 0\" py=\"-10 -30 10 -30 10 30 -10 30\" c=\"-1\"/></image></Clip></Clips>\n";
    misc::anim::ClipsLoader loader;
    ASSERT_TRUE(loader.LoadText(xml.data(), xml.size(), "clips.xml"));
    ASSERT_TRUE(misc::anim::CClipLibrary::Instance().AdoptImage(loader.BuildImage()));
}

// A hall with an open passage to the yard, a passage to the cellar that opens when the lever is
// pulled, and a lamp that keeps the script busy for twenty seconds; the yard leads back.
std::string ArrowQuest()
{
    const std::string structure =
        "<Structure><level id=\"Block_0\"><scene id=\"hall0\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/>"
        "<scene id=\"yard0\" guid=\"S2\" size=\"1280 800\"/><scene id=\"cellar0\" guid=\"S3\" "
        "size=\"1280 800\"/></level></Structure>\n";
    const std::string hall =
        "<scene_content guid=\"S1\"><objects>" + Square("to_yard", "O1", 0, 0, 50) +
        Square("to_cellar", "O2", 100, 0, 50) + Square("lever", "O3", 200, 0, 50) +
        Square("lamp", "O4", 300, 0, 50) + "</objects><scripts>" +
        "<scene_block id=\"go_yard\" guid=\"B1\" object=\"to_yard\" scene=\"yard0\"/>"
        "<scene_block id=\"go_cellar\" guid=\"B2\" object=\"to_cellar\" scene=\"cellar0\"><unblock_inputs>"
        "<i guid=\"B3\"/></unblock_inputs></scene_block>" +
        Action("lever", "B3", "<hide object=\"lever\"/>") + Action("lamp", "B4", "<sleep ms=\"20000\"/>") +
        "</scripts></scene_content>\n";
    const std::string yard = "<scene_content guid=\"S2\"><objects>" + Square("back", "O5", 0, 0, 50) +
                             "</objects><scripts><scene_block id=\"go_hall\" guid=\"B5\" object=\"back\" "
                             "scene=\"hall0\"/></scripts></scene_content>\n";
    const std::string cellar = "<scene_content guid=\"S3\"><objects/><scripts/></scene_content>\n";
    return qe::test::QuestXml(structure + hall + yard + cellar);
}

// Hall: the yard at (640, 400) upright and again at (900, 600) upside down, the cellar at
// (300, 400) turned a quarter, a scene the level lacks; the yard's arrow back points down; a
// scene the level lacks has an arrow of its own.
const char* const kArrowsXml =
    "<arrows><level id=\"Block_0\"><scene id=\"hall0\">"
    "<arrow crossscene_id=\"yard0\" pos=\"640 400\" angle=\"0\"/>"
    "<arrow crossscene_id=\"cellar0\" pos=\"300 400\" angle=\"90\"/>"
    "<arrow crossscene_id=\"nowhere\" pos=\"640 200\"/>"
    "<arrow crossscene_id=\"yard0\" pos=\"900 600\" angle=\"180\"/>"
    "</scene><scene id=\"ghost\"><arrow crossscene_id=\"yard0\" pos=\"1 1\"/></scene>"
    "<scene id=\"yard0\"><arrow crossscene_id=\"hall0\" pos=\"640 700\" angle=\"-90\"/></scene>"
    "</level></arrows>\n";

class NavigationArrows : public HudAppWorld
{
protected:
    void SetUp() override
    {
        if (g_ExtraImages.empty())
            g_ExtraImages.push_back({"test_arrow", 20, 60, kArrowColour});
        GameAppWorld::SetUp();
        DeclareArrowClip();
        RegisterGameCommands();
        GetSceneData().Free();
        qe::GetScriptData().Free();
        WriteQuest(ArrowQuest());
        fs::remove(SavePath());
    }
    void Start(const char* arrowsXml = kArrowsXml)
    {
        std::ofstream("properties/navigation_arrows.xml", std::ios::binary | std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << arrowsXml;
        OpenAsRoot();
        Frame();
    }
    CNavigationArrows& Arrows() { return m_Window->GetInterface().GetArrows(); }
    // Whether the press opened the scene within two seconds.
    bool Opens(int x, int y, const std::string& scene)
    {
        Click(x, y);
        for (int i = 0; i < 125 && TopScene() != scene; ++i)
            Frame();
        return TopScene() == scene;
    }
    std::vector<std::uint8_t> ShownFlags()
    {
        std::vector<std::uint8_t> shown;
        for (std::int32_t i = 0; i < Arrows().GetArrowCount(); ++i)
            shown.push_back(Arrows().GetArrows()[i].shown);
        return shown;
    }
    struct Box
    {
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    };
    // Where the arrow's colour lies in the design rectangle, read back from the last frame.
    Box Lit(int left, int top, int right, int bottom)
    {
        const std::vector<std::uint32_t> pixels = Pixels(left, top, right - left, bottom - top);
        Box box;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
            {
                if (pixels[std::size_t(y - top) * std::size_t(right - left) + std::size_t(x - left)] ==
                    (kArrowColour & 0xFFFFFFu))
                {
                    box.x0 = std::min(box.x0, x);
                    box.y0 = std::min(box.y0, y);
                    box.x1 = std::max(box.x1, x);
                    box.y1 = std::max(box.y1, y);
                }
            }
        return box;
    }
};

TEST(NavigationArrowAngle, DegreesBecomeStepsOfA359DegreeTurn)
{
    const std::pair<std::int32_t, std::uint8_t> cases[] = {
        {0, 0}, {90, 63}, {180, 127}, {270, 191}, {359, 255}, {360, 0}, {720, 0}, {-90, 193}, {450, 63}};
    for (const auto& [degrees, byte] : cases)
        EXPECT_EQ(CNavigationArrows::AngleByte(degrees), byte) << degrees << " degrees";
}

TEST_F(NavigationArrows, FileIdsTheLevelLacksAreReportedAndTheirArrowsNeverShow)
{
    Start();
    const std::vector<std::string> shown = Shown();
    const auto has = [&](const std::string& text)
    { return std::find(shown.begin(), shown.end(), "Error: " + text) != shown.end(); };
    EXPECT_TRUE(has("Navigation arrows: can't find scene 'nowhere' in level 'Block_0'."));
    EXPECT_TRUE(has("Navigation arrows: can't find scene 'ghost' in level 'Block_0'."));
    ASSERT_EQ(TopScene(), "hall0");
    ASSERT_EQ(Arrows().GetArrowCount(), 4);
    EXPECT_EQ(Arrows().GetArrows()[2].target, nullptr);
    EXPECT_EQ(Arrows().GetArrows()[0].angle, 0);
    EXPECT_EQ(Arrows().GetArrows()[1].angle, 63);
    EXPECT_EQ(Arrows().GetArrows()[3].angle, 127);
    // The yard twice, the cellar's passage still closed, the unknown scene never.
    EXPECT_EQ(ShownFlags(), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Arrows().GetArrows()[0].block, Arrows().GetArrows()[3].block);
    EXPECT_NE(Arrows().GetArrows()[0].block, nullptr);
}

TEST_F(NavigationArrows, AMissingLevelOrFileLeavesEveryScenelWithoutArrows)
{
    Start("<arrows><level id=\"Block_7\"/></arrows>");
    EXPECT_EQ(
        Shown(),
        (std::vector<std::string>{
            "Error: Naviagtion arrows: can't find level 'Block_0' in properties/navigation_arrows.xml"}));
    EXPECT_EQ(Arrows().GetArrowCount(), 0);
    EXPECT_EQ(Arrows().GetArrows(), nullptr);
    EXPECT_FALSE(Opens(640, 400, "yard0"));

    fs::remove("properties/navigation_arrows.xml");
    Arrows().Load(Level());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Error: Can't load 'properties/navigation_arrows.xml'"}));
    Arrows().SetScene(m_Window->GetSceneStack().GetTopView());
    EXPECT_EQ(Arrows().GetArrowCount(), 0);
}

TEST_F(NavigationArrows, ArrowsAreDrawnTurnedAtTheirAnglesWhileTheirPassageIsOpen)
{
    Start();
    Shown();
    // Upright: the 20 x 60 bar stands on the point.
    Box upright = Lit(560, 320, 720, 480);
    EXPECT_NEAR(upright.x0, 630, 1);
    EXPECT_NEAR(upright.x1, 649, 1);
    EXPECT_NEAR(upright.y0, 370, 1);
    EXPECT_NEAR(upright.y1, 429, 1);
    Box upsideDown = Lit(820, 520, 980, 680);
    EXPECT_NEAR(upsideDown.x0, 890, 2);
    EXPECT_NEAR(upsideDown.y1, 629, 2);
    // The cellar's arrow waits for its passage.
    EXPECT_EQ(Lit(220, 320, 380, 480).x1, -1);

    Click(225, 25); // the lever opens the passage
    Frame(3);
    EXPECT_EQ(ShownFlags(), (std::vector<std::uint8_t>{255, 255, 0, 255}));
    // A quarter turn (88.6 degrees at the file's 359-degree scale) lays the bar on its side.
    Box turned = Lit(220, 320, 380, 480);
    EXPECT_NEAR(turned.x0, 270, 2);
    EXPECT_NEAR(turned.x1, 329, 2);
    EXPECT_NEAR(turned.y0, 390, 2);
    EXPECT_NEAR(turned.y1, 409, 2);
}

TEST_F(NavigationArrows, APressInTheTurnedBoxTakesThePassage)
{
    Start();
    Shown();
    // Beside the bar, and just above its 20 px band: the scene stays.
    EXPECT_FALSE(Opens(655, 400, "yard0"));
    EXPECT_FALSE(Opens(640, 345, "yard0"));
    // The closed passage's arrow is hidden and takes nothing.
    EXPECT_FALSE(Opens(300, 400, "cellar0"));
    // In the band above the upright arrow's tip.
    EXPECT_TRUE(Opens(640, 355, "yard0"));
    // The way back is turned by -90 degrees; its band lies left of the point.
    ASSERT_EQ(Arrows().GetArrowCount(), 1);
    EXPECT_EQ(Arrows().GetArrows()[0].angle, 193);
    EXPECT_TRUE(Opens(640 - 45, 700, "hall0"));

    Click(225, 25);
    Frame(3);
    // The quarter-turned arrow's band lies to the right of its point, not to the left.
    EXPECT_FALSE(Opens(300 - 45, 400, "cellar0"));
    EXPECT_TRUE(Opens(300 + 45, 400, "cellar0"));
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

TEST_F(NavigationArrows, TwoArrowsToOneSceneTakeTheSamePassage)
{
    Start();
    Shown();
    EXPECT_TRUE(Opens(900, 640, "yard0")); // the upside-down arrow's band is below its point
}

TEST_F(NavigationArrows, NoPassageIsTakenWhileTheScriptIsBusy)
{
    Start();
    Shown();
    Click(325, 25); // the lamp's twenty seconds
    ASSERT_TRUE(Level().IsScriptBusy());
    EXPECT_FALSE(Opens(640, 400, "yard0"));
    EXPECT_EQ(TopScene(), "hall0");
}
} // namespace
} // namespace hx::game::test
