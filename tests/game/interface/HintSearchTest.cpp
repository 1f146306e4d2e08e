// The hint button pressed with real window messages in the running game: each situation of the
// level (something to do right here, an item to use, the way to a scene with something to do,
// nothing left, a minigame's close-up with nothing in it, a held object) glows on the right
// target, read back as pixels, with the button's film and recharge following; and a minigame's
// own hint targets use the same button.

#include "engine/graphics/RenderDevice.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "engine/video/Video.h"
#include "game/commands/GameCommands.h"
#include "game/hog/kit/HogObjects.h"
#include "game/interface/HintTargets.h"
#include "game/interface/Interface.h"
#include "game/minigames/kit/MinigameHud.h"
#include "qe/SceneView.h"
#include "tests/game/WindowPixel.h"
#include "tests/game/interface/HudAppWorld.h"
#include "tests/game/interface/HudGame.h"

namespace hx::game::test
{
namespace
{
namespace msg = platform::msg;

constexpr std::uint32_t kGlowColour = 0xFF30F0A0;
// The middle of the button's character, and of its button image.
constexpr int kPressX = 1190;
constexpr int kPressY = 700;
constexpr int kButtonX = 1117;
constexpr int kButtonY = 740;
// A corner of the button image, clear of its label.
constexpr int kButtonCornerX = 1046;
constexpr int kButtonCornerY = 654;
constexpr std::uint32_t kReadyColour = 0xFFE0D0FF;
constexpr std::uint32_t kWaitingColour = 0xFF606060;

// The glow: a 40 x 40 square centred on the clip's origin.
void DeclareGlowClip()
{
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clips><Clip id=\"hint_glow\" x=\"-20\" y=\"-20\" "
        "w=\"40\" h=\"40\"><image id=\"glow\" i_id=\"test_glow\" vis=\"true\" at=\"0\"><kp t=\"0\" p=\"0 0\" "
        "py=\"-20 -20 20 -20 20 20 -20 20\" c=\"-1\"/></image></Clip></Clips>\n";
    misc::anim::ClipsLoader loader;
    ASSERT_TRUE(loader.LoadText(xml.data(), xml.size(), "clips.xml"));
    ASSERT_TRUE(misc::anim::CClipLibrary::Instance().AdoptImage(loader.BuildImage()));
}

// here: a bell to ring. use: a key lies about and a lock wants it. way: a gate to the far scene,
// whose chime keeps the script busy for twenty seconds. empty: nothing. box: a close-up with
// nothing in it. HOG_Drovosek: a log to put down on its place. MG_HogPlot2: a lens its own
// minigame shows. cart: a cart to push, a group whose first child (its load) is still hidden.
std::string SearchQuest()
{
    const std::string scenes[] = {"here", "use",          "way",         "far", "empty",
                                  "box",  "HOG_Drovosek", "MG_HogPlot2", "cart"};
    std::string structure = "<Structure><level id=\"Block_0\">";
    for (std::size_t i = 0; i < std::size(scenes); ++i)
    {
        const char* flags = i == 0 ? " flags=\"1\"" : scenes[i] == "box" ? " flags=\"2\"" : "";
        structure += "<scene id=\"" + scenes[i] + "\" guid=\"S" + std::to_string(i) + "\"" + flags +
                     " size=\"1280 800\"/>";
    }
    structure += "</level></Structure>\n";
    const auto content = [](int i, const std::string& objects, const std::string& scripts)
    {
        return "<scene_content guid=\"S" + std::to_string(i) + "\"><objects>" + objects +
               "</objects><scripts>" + scripts + "</scripts></scene_content>\n";
    };
    return qe::test::QuestXml(
        structure +
        content(0, Square("bell", "O1", 300, 200, 60), Action("bell", "A1", "<hide object=\"bell\"/>")) +
        content(1, Picture("key", "O2", "item_key", 100, 300, 60, 60) + Square("lock", "O3", 700, 300, 60),
                "<action_block id=\"lock\" guid=\"A2\" object=\"lock\" active_object=\"use/key\">"
                "<correct_commands><hide object=\"lock\"/></correct_commands></action_block>") +
        content(2, Square("gate", "O4", 900, 300, 60),
                "<scene_block id=\"go_far\" guid=\"B1\" object=\"gate\" scene=\"far\"/>") +
        content(3, Square("chime", "O5", 500, 200, 60), Action("chime", "A3", "<sleep ms=\"20000\"/>")) +
        content(4, "", "") + content(5, Square("dial", "O6", 500, 300, 60), "") +
        content(6,
                Picture("imgTake1", "O7", "item_small", 100, 100, 40, 40) +
                    Square("areaPut1", "O8", 600, 200, 60),
                "") +
        content(7, Square("lens", "O9", 400, 200, 60), Action("lens", "A4", "<hide object=\"lens\"/>")) +
        content(8,
                "<group id=\"cart\" guid=\"OA\"><image id=\"load\" guid=\"OB\" image_id=\"item_small\" "
                "offset=\"200 200\" size=\"40 40\" object_flags=\"2\"/>" +
                    Picture("body", "OC", "item_small", 600, 300, 60, 60) + "</group>",
                Action("cart", "A5", "<hide object=\"cart\"/>")));
}

class HintSearch : public HudAppWorld
{
protected:
    void SetUp() override
    {
        DeclareHudImages();
        if (g_ExtraImages.back().id != "test_glow")
        {
            g_ExtraImages.push_back({"gui_gui_velmoria_son_pravo", 178, 172, 0xFF402060});
            g_ExtraImages.push_back({"gui_gui_velmoria_son_podskazka", 150, 150, kReadyColour});
            g_ExtraImages.push_back({"gui_gui_velmoria_son_podskazka0", 150, 150, kWaitingColour});
            g_ExtraImages.push_back({"test_glow", 40, 40, kGlowColour});
        }
        GameAppWorld::SetUp();
        DeclareGlowClip();
        // The dream character's films: grey ramps two seconds long over a falling alpha.
        fs::create_directories("video/gui_velmoria");
        for (const char* name : {"vopros_activ", "vopros_finish", "vopros_pasive"})
        {
            const std::string base = std::string("video/gui_velmoria/") + name;
            fs::copy_file(std::string(HX_VIDEO_FIXTURES) + "/ramp.ogv", base + ".ogv",
                          fs::copy_options::overwrite_existing);
            fs::copy_file(std::string(HX_VIDEO_FIXTURES) + "/fall.ogv", base + "_alpha.ogv",
                          fs::copy_options::overwrite_existing);
        }
        RegisterGameCommands();
        GetSceneData().Free();
        qe::GetScriptData().Free();
        WriteQuest(SearchQuest());
        std::ofstream("properties/navigation_arrows.xml", std::ios::binary | std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<arrows><level id=\"Block_0\"><scene id=\"way\">"
               "<arrow crossscene_id=\"far\" pos=\"1000 400\" angle=\"0\"/></scene></level></arrows>\n";
        m_Store->SetDifficulty(0);
        OpenFresh();
    }
    void TearDown() override
    {
        GameAppWorld::TearDown();
        fs::remove_all("video");
    }
    CHintButton& Button() { return Hud().GetHintButton(); }
    qe::CSceneObject* Object(const char* path) { return Level().FindObjectByPath(NameKey(path)); }
    void Goto(const char* scene)
    {
        m_Window->GetSceneStack().OpenSceneByName(NameKey(scene));
        Frame(40);
    }
    // Whether the glow lights the design point in the last frame drawn.
    bool GlowsAt(float x, float y) { return Pixel(int(x), int(y)) == (kGlowColour & 0xFFFFFFu); }
};

TEST_F(HintSearch, EachSituationGlowsOnItsTarget)
{
    struct Case
    {
        const char* scene;
        bool holdKey;
        const char* target; // path, or null for no hint
        float glowX, glowY;
        CHintButton::State stateAfter;
        bool cellGlow;
    };
    const Case cases[] = {
        {"here", false, "here/bell", 330, 230, CHintButton::State::kUsing, false},
        {"use", true, "use/lock", 730, 330, CHintButton::State::kUsing, true},
        // The way on glows on the arrow towards it and costs no recharge.
        {"way", false, "way/gate", 1000, 400, CHintButton::State::kReady, false},
        {"empty", false, nullptr, 0, 0, CHintButton::State::kReady, false},
        // A group glows where its first drawn child stands, not on one still hidden.
        {"cart", false, "cart/cart", 600, 300, CHintButton::State::kUsing, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scene);
        Button().Reset();
        Button().CancelHint();
        Goto(c.scene);
        ASSERT_EQ(TopScene(), c.scene);
        if (c.holdKey)
        {
            ASSERT_TRUE(Hud().GetInventory().AddItem(Object("use/key"), 0, false));
        }
        Frame(60);
        const graphics::CVideo* readyFilm = Button().GetCurrentVideo();
        ASSERT_NE(readyFilm, nullptr);
        Click(kPressX, kPressY);
        EXPECT_EQ(Button().GetState(), c.stateAfter);
        if (c.target == nullptr)
        {
            EXPECT_EQ(Button().GetTarget(), nullptr);
            EXPECT_EQ(Button().GetCurrentVideo(), readyFilm);
            continue;
        }
        ASSERT_EQ(Button().GetTarget(), Object(c.target));
        EXPECT_TRUE(GlowsAt(c.glowX, c.glowY));
        EXPECT_EQ(Button().GetCurrentVideo() != readyFilm, c.stateAfter == CHintButton::State::kUsing)
            << "a use plays its own film";
        EXPECT_EQ(Button().GetHintedItem() != nullptr, c.cellGlow);
        if (c.cellGlow)
        {
            EXPECT_EQ(Button().GetHintedCell(), 0);
            EXPECT_TRUE(Hud().GetInventory().IsKeptOpen());
            Frame(60);
            const FloatPoint cell = Hud().GetInventory().GetCellCenter(0);
            EXPECT_TRUE(GlowsAt(cell.x, cell.y)) << "the item's cell glows too";
            // The item leaves: both glows go in the next frame.
            ASSERT_TRUE(Hud().GetInventory().RemoveItem(Object("use/key")));
            Frame();
            EXPECT_EQ(Button().GetHintedItem(), nullptr);
            EXPECT_EQ(Button().GetTarget(), nullptr);
        }
    }
}

// The hinted item scrolled out of the inventory's window: no other item takes its glow, and it
// glows again once scrolled back.
TEST_F(HintSearch, AHintedItemScrolledOutOfTheWindowLendsItsGlowToNoOther)
{
    Goto("use");
    CInventoryPanel& inventory = Hud().GetInventory();
    ASSERT_TRUE(inventory.AddItem(Object("use/key"), 0, false));
    for (const char* other : {"here/bell", "way/gate", "far/chime", "box/dial", "HOG_Drovosek/imgTake1",
                              "HOG_Drovosek/areaPut1", "MG_HogPlot2/lens"})
        ASSERT_TRUE(inventory.AddItem(Object(other), 0, false)) << other;
    ASSERT_EQ(inventory.GetCount(), CInventoryPanel::kVisibleCells + 1);
    Frame(60);
    Click(kPressX, kPressY);
    ASSERT_EQ(Button().GetHintedCell(), 0);
    Frame(60);
    const auto glowingCells = [&]
    {
        std::vector<std::int32_t> lit;
        for (std::int32_t i = 0; i < CInventoryPanel::kVisibleCells; ++i)
        {
            const FloatPoint centre = inventory.GetCellCenter(inventory.GetFirstVisible() + i);
            if (GlowsAt(centre.x, centre.y))
                lit.push_back(inventory.GetFirstVisible() + i);
        }
        return lit;
    };
    EXPECT_EQ(glowingCells(), std::vector<std::int32_t>{0});
    const FloatRect right = inventory.GetRightArrowRect();
    Click(int(right.x + right.width / 2), int(right.y + right.height / 2));
    Frame();
    ASSERT_EQ(inventory.GetFirstVisible(), 1);
    EXPECT_EQ(glowingCells(), std::vector<std::int32_t>{}) << "the key is out of the window";
    const FloatRect left = inventory.GetLeftArrowRect();
    Click(int(left.x + left.width / 2), int(left.y + left.height / 2));
    Frame();
    ASSERT_EQ(inventory.GetFirstVisible(), 0);
    EXPECT_EQ(glowingCells(), std::vector<std::int32_t>{0});
}

TEST_F(HintSearch, TheUseFilmPlaysThenTheRechargeFollowsTheDifficulty)
{
    Frame(10);
    EXPECT_EQ(Pixel(kButtonCornerX, kButtonCornerY), kReadyColour & 0xFFFFFFu) << "the ready button";
    Click(kButtonX, kButtonY);
    ASSERT_EQ(Button().GetState(), CHintButton::State::kUsing);
    EXPECT_EQ(Pixel(kButtonCornerX, kButtonCornerY), kWaitingColour & 0xFFFFFFu) << "the waiting button";
    graphics::CVideo* useFilm = Button().GetCurrentVideo();
    ASSERT_NE(useFilm, nullptr);
    Frame(60);
    EXPECT_NEAR(double(useFilm->GetTime()), double(Button().GetElapsed()), 1.0) << "the film follows the use";
    // Presses while using or recharging are taken and change nothing.
    const std::int32_t elapsed = Button().GetElapsed();
    Click(kPressX, kPressY);
    EXPECT_EQ(Button().GetState(), CHintButton::State::kUsing);
    EXPECT_GE(Button().GetElapsed(), elapsed);
    Frame(100);
    ASSERT_EQ(Button().GetState(), CHintButton::State::kRecharging);
    // Half the minute of difficulty 0: the recharge film is half way through.
    Frame(120, 250);
    EXPECT_NEAR(double(Button().GetCurrentVideo()->GetTime()), 1000.0, 20.0);
    Frame(120, 250);
    EXPECT_TRUE(Button().IsReady());
    EXPECT_TRUE(Button().HasReadyLook());
    EXPECT_EQ(Pixel(kButtonCornerX, kButtonCornerY), kReadyColour & 0xFFFFFFu);
}

TEST_F(HintSearch, AnEmptyCloseUpClosesAndTheSceneBelowIsHinted)
{
    Goto("box");
    ASSERT_EQ(TopScene(), "box");
    Click(kPressX, kPressY);
    EXPECT_EQ(TopScene(), "here");
    EXPECT_EQ(Button().GetTarget(), Object("here/bell"));
    EXPECT_EQ(Button().GetState(), CHintButton::State::kUsing);
}

TEST_F(HintSearch, AnEmptyMinigameSceneAsTheMainSceneEndsTheSearch)
{
    // The main view cannot close its scene: the search ends instead of trying again for ever.
    m_Window->GetSceneStack().GetMainView().SetScene(Level().FindScene(NameKey("box")));
    Frame();
    ASSERT_EQ(TopScene(), "box");
    Click(kPressX, kPressY);
    EXPECT_EQ(TopScene(), "box");
    EXPECT_EQ(Button().GetTarget(), nullptr);
    EXPECT_TRUE(Button().IsReady());
    EXPECT_TRUE(Shown().empty()) << "no attempt to close the main scene";
}

TEST_F(HintSearch, PressesThatAreRefusedOrPassedOn)
{
    // A busy script refuses the press.
    Goto("far");
    Click(530, 230);
    ASSERT_TRUE(Level().IsScriptBusy());
    Click(kPressX, kPressY);
    EXPECT_TRUE(Button().IsReady());
    EXPECT_EQ(Button().GetTarget(), nullptr);
    Frame(22, 1000);
    ASSERT_FALSE(Level().IsScriptBusy());

    // Difficulty 1 in a minigame hides the button until the mode is popped.
    m_Store->SetDifficulty(1);
    Hud().PushMode(CInterface::kModeMinigame);
    Frame();
    EXPECT_FALSE(Button().IsEnabled());
    Click(kPressX, kPressY);
    EXPECT_TRUE(Button().IsReady());
    Hud().PopMode();
    EXPECT_TRUE(Button().IsEnabled());

    // A hidden-object scene's own minigame takes the press on and lights its own target: the button
    // stays ready and puts no glow of its own on what its search finds there.
    m_Store->SetDifficulty(0);
    Goto("MG_HogPlot2");
    Hud().PushMode(CInterface::kModeMinigame);
    EXPECT_FALSE(Hud().OnMouseDown(kPressX, kPressY));
    EXPECT_TRUE(Button().IsReady());
    EXPECT_EQ(Button().GetTarget(), nullptr);
    Frame();
    EXPECT_FALSE(GlowsAt(430, 230)) << "no glow on the lens";
    Hud().PopMode();
}

// The hidden-object scenes that answer the button's passed-on press ask the game window where the
// button is drawn: all of it counts, not only their corner.
TEST_F(HintSearch, AHiddenObjectScenesHintPressIsAnywhereOnTheDrawnButton)
{
    const struct
    {
        int x, y;
        bool onButton;
    } cases[] = {
        {kButtonCornerX, kButtonCornerY, true}, // the button's upper left, outside every corner
        {kButtonX, kButtonY, true},
        {kPressX, kPressY, true},
        {1041, 700, false},
        {1100, 600, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(hog::IsHintPress(float(c.x), float(c.y)), c.onButton) << c.x << "," << c.y;
        EXPECT_EQ(hog::IsWideHintPress(float(c.x), float(c.y)), c.onButton) << c.x << "," << c.y;
    }
}

TEST_F(HintSearch, AHeldObjectIsPutDownOrShownItsPlace)
{
    Goto("HOG_Drovosek");
    qe::CSceneObject* log = Object("HOG_Drovosek/imgTake1");
    Hud().GetActiveObject().TakeObject(log, true);
    Click(kPressX, kPressY);
    EXPECT_EQ(Button().GetTarget(), Object("HOG_Drovosek/areaPut1"));
    EXPECT_EQ(Hud().GetActiveObject().GetObject(), log) << "still held";
    EXPECT_TRUE(GlowsAt(630, 230));

    Goto("here");
    Button().Reset();
    Hud().GetActiveObject().TakeObject(Object("use/key"), true);
    ASSERT_TRUE(Hidden("use/key"));
    Click(kPressX, kPressY);
    EXPECT_TRUE(Hud().GetActiveObject().IsEmpty()) << "dropped back into its scene";
    EXPECT_FALSE(Hidden("use/key"));
}

TEST_F(HintSearch, AMinigamesOwnTargetUsesTheButton)
{
    Hud().PushMode(CInterface::kModeMinigame);
    CHintTargets targets;
    targets.Add(200, 150);
    ASSERT_TRUE(targets.ShowFirst());
    EXPECT_EQ(Button().GetState(), CHintButton::State::kUsing);
    EXPECT_EQ(targets.GetGlowing(), 0);
    const FloatPoint expected = m_Window->GetSceneStack().GetTopView()->SceneToScreen({200, 150});
    EXPECT_FLOAT_EQ(targets.GetGlow().GetPosition().x, expected.x);
    EXPECT_FLOAT_EQ(targets.GetGlow().GetPosition().y, expected.y);
    EXPECT_FALSE(targets.ShowFirst()) << "the button recharges first";
    Hud().PopMode();
}
} // namespace
} // namespace hx::game::test
