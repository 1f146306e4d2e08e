// The side panel in the running game window: its menu button opens the game menu unless a person
// dialog runs, its diary button opens the notepad until the notepad's close cross, its two diary
// clips follow the pointer and the opened pages, the world skins are read back as pixels, and its
// saved record round-trips and refuses damaged values.

#include "engine/core/CursorManager.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/VirtualKeys.h"
#include "game/GameMenuWindow.h"
#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "tests/game/interface/HudAppWorld.h"
#include "tests/game/interface/HudGame.h"

#include <cstring>

namespace hx::game::test
{
namespace
{
namespace msg = platform::msg;
namespace vk = platform::vk;

// Each image is one flat opaque colour, so reading a single pixel tells which image lies on top
// there. The two frame colours differ by skin, while the menu button has the same colour in both.
constexpr std::uint32_t kDreamFrame = 0xFF105010;
constexpr std::uint32_t kRealFrame = 0xFF501010;
constexpr std::uint32_t kDiary = 0xFFE0E0A0;
constexpr std::uint32_t kMenu = 0xFF2020E0;
constexpr std::uint32_t kCross = 0xFFFF8000;
// The diary button's box is (20, 615) .. (140, 735), the menu button's (100, 750) .. (220, 800),
// the cabinet's (0, 740) .. (80, 800).
constexpr int kDiaryX = 60;
// With kDiaryX this gives a point inside the diary button's box and well above the cabinet, which
// starts at y 740.
constexpr int kDiaryY = 650;
constexpr int kMenuX = 215;
// Near the top right of the button, and above the caption, whose box starts 22 pixels below the
// button's top at 772; a pixel read here shows the button image and not a letter.
constexpr int kMenuY = 755;

// Registers the same three image names for each skin, such as gui_gui_velmoria_son_left, with
// equal sizes, so a skin switch changes colours but leaves the layout comparable. The diary and
// the cross are shared by both skins.
void DeclareSidePanelImages()
{
    DeclareHudImages();
    // Initialised once per process, so the shared image list does not grow with every test's
    // SetUp.
    static const bool added = []
    {
        const std::pair<const char*, std::uint32_t> skins[] = {{"son", kDreamFrame}, {"real", kRealFrame}};
        for (const auto& [skin, colour] : skins)
        {
            const std::string p = std::string("gui_gui_velmoria_") + skin + "_";
            g_ExtraImages.push_back({p + "left", 240, 200, colour});
            g_ExtraImages.push_back({p + "kabinet", 80, 60, 0xFF999999});
            g_ExtraImages.push_back({p + "menyu", 120, 50, kMenu});
        }
        g_ExtraImages.push_back({"gui_gui_velmoria_diary", 150, 150, kDiary});
        g_ExtraImages.push_back({"gui_gui_velmoria_notepad_krestik", 40, 40, kCross});
        return true;
    }();
    (void)added;
}

class SidePanelPlay : public HudAppWorld
{
protected:
    void SetUp() override
    {
        DeclareSidePanelImages();
        StartHudGame();
    }
    CSidePanel& Panel() { return Hud().GetSidePanel(); }
    // The clock runs on by ms in frames of 50 ms.
    void Run(int ms)
    {
        // A time that is not a multiple of 50 is rounded up to a whole frame: Run(120) makes three
        // frames, 150 ms.
        for (int t = 0; t < ms; t += 50)
            Frame(1, 50);
    }
    // The cast gives null both when no modal window is up and when it is of another type, so only
    // the game menu counts as open.
    bool MenuOpen() { return dynamic_cast<CGameMenuWindow*>(m_Window->GetModalWindow().Get()) != nullptr; }
};

// Drops the alpha byte so that a declared colour can be compared with what Pixel returns:
// 0xFF2020E0 becomes 0x2020E0.
constexpr std::uint32_t Rgb(std::uint32_t argb)
{
    return argb & 0xFFFFFFu;
}

// The saved form is two 32-bit integers in the machine's byte order, the world at offset 0 and the
// flag at offset 4. The round trip compares SaveState's output with these eight bytes.
std::vector<unsigned char> Record(std::int32_t world, std::int32_t flag)
{
    std::vector<unsigned char> bytes(8);
    std::memcpy(bytes.data(), &world, 4);
    std::memcpy(bytes.data() + 4, &flag, 4);
    return bytes;
}

TEST_F(SidePanelPlay, TheMenuButtonPausesAndOpensTheGameMenuUnlessADialogRuns)
{
    EXPECT_EQ(Pixel(kMenuX, kMenuY), Rgb(kMenu)) << "the menu button is drawn";
    // Hidden on purpose beforehand, so that the visible pointer checked after the press is the
    // work of opening the menu.
    CCursorManager::Instance().SetCursorHidden(true);
    ASSERT_TRUE(Hud().GetPersonDialog().Start(7));
    EXPECT_FALSE(Panel().OnMouseDown(kMenuX, kMenuY)) << "a press during a dialog is passed on";
    EXPECT_FALSE(MenuOpen());
    // The dialog was started directly, without a script, and has to be ended by hand before the
    // same press can reach the menu button.
    Hud().GetPersonDialog().Reset();

    Click(kMenuX, kMenuY);
    EXPECT_TRUE(MenuOpen()) << "the menu button opens the game menu";
    EXPECT_TRUE(m_Window->IsPaused());
    EXPECT_FALSE(CCursorManager::Instance().IsCursorHidden()) << "the pointer shows over the menu";
    Send(msg::KeyDown, vk::Escape);
    Frame(2);
    EXPECT_FALSE(m_Window->IsPaused()) << "the menu closes back into the game";
}

TEST_F(SidePanelPlay, TheMenuCaptionIsDrawnFromItsFirstLetter)
{
    // The block font draws every glyph as a white block; the caption lies over the blue button.
    const graphics::CFont* font = hud::Font("interface_son");
    const WChar* caption = hud::String(528);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(caption, nullptr);
    const FloatRect menu = Panel().GetMenuBox();
    // The test relies on the panel drawing its caption with this offset of (7, 22), the button's
    // full size and the flags 0x48 below; if the panel's drawing changes, these values have to
    // follow.
    const IntRect box{std::int32_t(menu.x + 7), std::int32_t(menu.y + 22), std::int32_t(menu.width),
                      std::int32_t(menu.height)};
    IntRect first{};
    ASSERT_TRUE(m_App->GetRenderer().GetTextRender().GetCharPosition(*font, caption, box, 0x48, 0, 0, first));
    bool drawn = false;
    // A single white pixel within the first character's rectangle is enough, and the scan stops at
    // the first one found.
    for (int y = first.y; y < first.y + first.height && !drawn; ++y)
        for (int x = first.x; x < first.x + first.width && !drawn; ++x)
            drawn = Pixel(x, y) == 0xFFFFFFu;
    EXPECT_TRUE(drawn) << "the first letter at " << first.x << "," << first.y;
}

TEST_F(SidePanelPlay, TheDiaryButtonOpensTheNotepadUntilItsCloseCross)
{
    Panel().SetNewNote(true);
    Click(kDiaryX, kDiaryY);
    ASSERT_EQ(Hud().GetMode(), CInterface::kModeNotepad);
    EXPECT_TRUE(Hud().GetNotepad().IsOpen());
    EXPECT_FALSE(Panel().HasNewNote()) << "the press clears the new-note flag";
    EXPECT_EQ(Pixel(1170, 130), Rgb(kCross)) << "the open notepad shows its close cross";

    // The point hits the menu button when the notepad is closed, as the test above shows, so no
    // menu here means that the notepad took the press first.
    Click(kMenuX, kMenuY);
    EXPECT_FALSE(MenuOpen()) << "the open notepad takes every press";
    Click(1170, 130);
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);
    EXPECT_FALSE(Hud().GetNotepad().IsOpen());
    EXPECT_NE(Pixel(1170, 130), Rgb(kCross));
}

TEST_F(SidePanelPlay, APressWhileTheScriptRunsIsTakenAndDoesNothing)
{
    Click(170, 680); // the "new_task" square: a task and a second's sleep

    ASSERT_TRUE(Level().IsScriptBusy());
    // Returning true means that the press is used up and goes no further, yet nothing opens.
    // During a person dialog the panel returns false instead and leaves the press to others.
    EXPECT_TRUE(Panel().OnMouseDown(kDiaryX, kDiaryY));
    EXPECT_TRUE(Panel().OnMouseDown(900, 100)) << "any press while the script runs";
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);
    EXPECT_FALSE(Hud().GetNotepad().IsOpen());
}

// The short clip starts when the pointer crosses into the diary button, not while it rests there.
// The long clip of an opened page has priority: entering the button neither replaces nor shortens
// it.
TEST_F(SidePanelPlay, TheDiaryClipsFollowThePointerAndTheOpenedPages)
{
    Move(kDiaryX, kDiaryY);
    ASSERT_TRUE(Panel().IsFlashing()) << "entering the diary button starts the short clip";
    EXPECT_FALSE(Panel().IsFlashingPage());
    EXPECT_NE(Pixel(kDiaryX, kDiaryY), Rgb(kDiary)) << "the clip stands in for the diary image";
    Run(CSidePanel::kHoverClipMs + 50);
    EXPECT_FALSE(Panel().IsFlashing()) << "the short clip ends after its time";
    EXPECT_EQ(Pixel(kDiaryX, kDiaryY), Rgb(kDiary));
    Move(kDiaryX + 5, kDiaryY);
    EXPECT_FALSE(Panel().IsFlashing()) << "staying on the button does not start it again";
    Move(600, 300);
    Move(kDiaryX, kDiaryY);
    EXPECT_TRUE(Panel().IsFlashing()) << "re-entering starts it again";

    Panel().Flash();
    EXPECT_TRUE(Panel().IsFlashingPage()) << "an opened page restarts the panel on the long clip";
    Move(600, 300);
    Move(kDiaryX, kDiaryY);
    EXPECT_TRUE(Panel().IsFlashingPage()) << "entering during the long clip keeps it";
    Run(CSidePanel::kFlashClipMs + 50);
    EXPECT_FALSE(Panel().IsFlashing());
    // The pointer has not left the button since it entered during the long clip. That entry
    // started nothing at the time, so this move still starts the short clip, unlike the similar
    // move after the short clip above.
    Move(kDiaryX + 5, kDiaryY);
    EXPECT_TRUE(Panel().IsFlashing()) << "the first move after the long clip starts the short one";
    EXPECT_FALSE(Panel().IsFlashingPage());

    // The cabinet is a dead zone for the pointer.
    EXPECT_FALSE(Panel().OnMouseMove(40, 790));
}

TEST_F(SidePanelPlay, APageOpenedInTheNotepadFlashesOnlyAfterItCloses)
{
    Click(kDiaryX, kDiaryY);
    ASSERT_EQ(Hud().GetMode(), CInterface::kModeNotepad);
    Hud().GetNotepad().OpenPage("3-4");
    ASSERT_TRUE(Panel().IsFlashingPage());
    // Three times the clip's length would surely end it if its clock ran while the notepad is
    // open.
    Run(3 * CSidePanel::kFlashClipMs);
    EXPECT_TRUE(Panel().IsFlashingPage()) << "the clip waits while the notepad is open";
    Click(1170, 130);
    ASSERT_EQ(Hud().GetMode(), CInterface::kModePlay);
    // This run and the next add up to 100 ms more than the clip's length, so the clip is still
    // showing after the first and over after the second.
    Run(CSidePanel::kFlashClipMs - 500);
    EXPECT_TRUE(Panel().IsFlashingPage()) << "its time runs on from where it stopped";
    Run(600);
    EXPECT_FALSE(Panel().IsFlashing());
    Hud().GetNotepad().OpenPage("3-4");
    EXPECT_FALSE(Panel().IsFlashing()) << "a page opened before does not flash again";
}

TEST_F(SidePanelPlay, TheSkinSwitchesTheSidePanelAndTheInventoryTogether)
{
    // The first point lies at the frame's upper right, clear of the diary and menu buttons; the
    // second lies just right of the 240 pixel wide frame, where the inventory's panel shows.
    EXPECT_EQ(Pixel(230, 610), Rgb(kDreamFrame));
    EXPECT_EQ(Pixel(250, 790), Rgb(kPanelColour));
    Hud().SetSkin(1);
    Frame();
    EXPECT_EQ(Pixel(230, 610), Rgb(kRealFrame)) << "the side panel in the real world";
    EXPECT_EQ(Pixel(250, 790), Rgb(kRealPanelColour)) << "the inventory in the real world";
    EXPECT_EQ(Pixel(kMenuX, kMenuY), Rgb(kMenu)) << "the layout is kept";
    Hud().SetSkin(2);
    Frame();
    EXPECT_EQ(Pixel(230, 610), Rgb(kDreamFrame));
}

TEST_F(SidePanelPlay, TheRecordRoundTripsAndDamagedOnesAreRefused)
{
    const std::vector<unsigned char> saved = Record(1, 1);
    qe::CStateReader good(saved.data(), 8);
    ASSERT_TRUE(Panel().LoadState(good));
    EXPECT_EQ(Panel().GetWorld(), 1);
    EXPECT_TRUE(Panel().HasNewNote());
    Frame();
    EXPECT_EQ(Pixel(230, 610), Rgb(kRealFrame)) << "a loaded world applies its skin";
    qe::CStateWriter writer;
    // More room than the record takes; the comparison below uses only the bytes up to the writer's
    // position.
    writer.Allocate(64);
    Panel().SaveState(writer);
    EXPECT_EQ(std::vector<unsigned char>(writer.GetData(), writer.GetData() + writer.GetPosition()), saved);
    EXPECT_EQ(Panel().GetStateSize(), writer.GetPosition());

    const struct
    {
        // Valid records have a world of 1 or 2 and a flag of 0 or 1. The cut record ends after six
        // bytes, with the world complete and the flag broken off halfway.
        std::vector<unsigned char> bytes;
        const char* what;
    } bad[] = {
        {Record(0, 0), "world 0"},
        {Record(3, 0), "world 3"},
        {Record(-1, 0), "a negative world"},
        {Record(2, 2), "a flag other than 0 or 1"},
        {std::vector<unsigned char>(saved.begin(), saved.begin() + 6), "a cut record"},
    };
    for (const auto& c : bad)
    {
        qe::CStateReader reader(c.bytes.data(), std::uint32_t(c.bytes.size()));
        EXPECT_FALSE(Panel().LoadState(reader)) << c.what;
        // Loading is all or nothing. Record(2, 2) carries an acceptable world, yet the panel must
        // stay at world 1 from the good record, so nothing may be taken over before both values
        // have passed.
        EXPECT_EQ(Panel().GetWorld(), 1) << c.what << " leaves the world";
        EXPECT_TRUE(Panel().HasNewNote()) << c.what << " leaves the flag";
    }
    Click(kDiaryX, kDiaryY);
    EXPECT_FALSE(Panel().HasNewNote()) << "the loaded flag lasts until the diary button";
}
// A hall whose squares run the notepad's script commands, each from a press.
std::string CommandQuest()
{
    const struct
    {
        const char* id;
        int x;
        const char* command;
    } squares[] = {
        {"real", 300, "<set_map map=\"Realnost\"/>"},
        {"dream", 400, "<set_map map=\"Pirates\"/>"},
        {"nowhere", 500, "<set_map map=\"Atlantis\"/>"},
        {"page", 600, "<open_note_page page=\"5-6\"/>"},
        {"badpage", 700, "<open_note_page page=\"125-126\"/>"},
        {"note", 800, "<add_note note=\"n1\"/>"},
        {"twomaps", 900, "<set_map map=\"Realnost\" also=\"x\"/>"},
    };
    std::string objects;
    std::string scripts;
    // One counter serves squares and actions alike, so no two share a guid: the first square gets
    // Q0, its action Q1, and the last pair Q12 and Q13.
    int guid = 0;
    for (const auto& square : squares)
    {
        objects += Square(square.id, "Q" + std::to_string(guid++), square.x, 100, 60);
        scripts += Action(square.id, "Q" + std::to_string(guid++), square.command);
    }
    const std::string structure =
        "<Structure><level id=\"Block_0\"><scene id=\"hall0\" guid=\"S1\" flags=\"1\" "
        "size=\"1280 800\"/></level></Structure>\n";
    return qe::test::QuestXml(structure + "<scene_content guid=\"S1\"><objects>" + objects +
                              "</objects><scripts>" + scripts + "</scripts></scene_content>\n");
}

class NotepadCommands : public SidePanelPlay
{
protected:
    // Does not call SidePanelPlay's SetUp, which would start the standard HUD game; the same
    // images are declared, but the level opens on the command quest.
    void SetUp() override
    {
        DeclareSidePanelImages();
        GameAppWorld::SetUp();
        RegisterGameCommands();
        GetSceneData().Free();
        qe::GetScriptData().Free();
        WriteQuest(CommandQuest());
        // A save left by an earlier run is removed before the game opens, so it cannot bring back
        // an old state.
        fs::remove(SavePath());
        OpenAsRoot();
        Frame();
        // The result is dropped on purpose: messages from the opening are cleared away, and the
        // later checks for an empty list concern only the commands.
        Shown();
    }
    // A press on the square at x, the script given its frames.
    void Press(int x)
    {
        Click(x + 30, 130);
        Frame(3);
    }
};

// The order matters. The game starts in the dream skin, so the real one is set first, and the
// unknown map follows while the real skin is on; keeping the skin then differs from falling back
// to the starting one.
TEST_F(NotepadCommands, SetMapSwitchesEveryPartToTheSkinOfItsPageWorld)
{
    ASSERT_EQ(Pixel(230, 610), Rgb(kDreamFrame));
    Press(300);
    EXPECT_EQ(Hud().GetNotepad().GetMap().GetCurrentPageIndex(), 0);
    EXPECT_EQ(Pixel(230, 610), Rgb(kRealFrame)) << "the side panel";
    EXPECT_EQ(Pixel(250, 790), Rgb(kRealPanelColour)) << "the inventory";
    EXPECT_EQ(Hud().GetHintButton().GetSkin(), 1) << "the hint button";

    Press(500);
    EXPECT_EQ(Hud().GetNotepad().GetMap().GetCurrentPageIndex(), -1) << "an unknown page leaves none current";
    EXPECT_EQ(Pixel(230, 610), Rgb(kRealFrame)) << "and the skin as it was";

    Press(400);
    EXPECT_EQ(Hud().GetNotepad().GetMap().GetCurrentPageIndex(), 1);
    EXPECT_EQ(Pixel(230, 610), Rgb(kDreamFrame));
    EXPECT_EQ(Pixel(250, 790), Rgb(kPanelColour));

    // The command names the real world's map but carries an extra attribute. Had its first pair
    // been obeyed, the page would be 0 and the frame would have changed colour.
    Press(900);
    EXPECT_EQ(Hud().GetNotepad().GetMap().GetCurrentPageIndex(), 1) << "a wrong pair count does nothing";
    EXPECT_EQ(Pixel(230, 610), Rgb(kDreamFrame));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(NotepadCommands, OpenNotePageFlashesTheDiaryAndAddNoteSetsTheNewNoteFlag)
{
    // The pair that does not exist goes first, while the opened count is still zero and no clip is
    // running, so any effect of it would show.
    Press(700);
    EXPECT_EQ(Hud().GetNotepad().GetOpenedCount(), 0) << "a pair past the diary's last opens nothing";
    EXPECT_FALSE(Panel().IsFlashing());
    Press(600);
    EXPECT_EQ(Hud().GetNotepad().GetOpenedCount(), 1);
    EXPECT_TRUE(Panel().IsFlashingPage());

    Press(800);
    EXPECT_TRUE(Panel().HasNewNote());
    EXPECT_TRUE(Shown().empty()) << "a note is no error for the player";
    Click(kDiaryX, kDiaryY);
    EXPECT_FALSE(Panel().HasNewNote());
}
} // namespace
} // namespace hx::game::test
