// The interface texts a player must read over the sample's own art, drawn through the game window:
// the say band across the top, the task announcement, the take-item popup, the popup of a save that
// could not be restored and the settings window. Each is at least 4.5:1 against the pixels under it
// (the interface draws them white, so the art under them is dark), and the instructions and labels
// the puzzle rooms draw over their art. A program of its own, so that the first level's opening is
// read as a new player meets it.
#include "engine/graphics/StringTable.h"
#include "game/MainMenuWindow.h"
#include "game/OptionsWindow.h"
#include "game/ProfileStore.h"
#include "game/interface/InventoryParticles.h"
#include "game/interface/SayBoxPanel.h"
#include "game/interface/TakePopup.h"
#include "tests/game/sample/SampleGame.h"

#include <fstream>

namespace hx::game::test
{
namespace
{
class ReadableText : public SampleGame
{
protected:
    CInterface& Hud() const { return Window()->GetInterface(); }
};

TEST_F(ReadableText, TheSayBandTheTaskAnnouncementAndTheTakePopupStandOutFromTheirArt)
{
    // The level's opening announces its first task in the middle of the screen.
    if (Window() == nullptr)
    {
        if (auto* menu = dynamic_cast<CMainMenuWindow*>(s_App->GetCurrentWindow().Get()))
            menu->StartGame();
        Frames(10);
    }
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(Window()->StartLevelByIndex(0));
    const CInventoryParticles& task = Hud().GetInventory().GetTaskBox();
    ASSERT_TRUE(StepUntil([&] { return task.IsActive() && task.GetAlpha() == 255; }, 1250))
        << "the first task is announced";
    bool announced = false;
    const FloatRect box = task.GetRect();
    for (const ShownText& shown : TextsOnScreen())
        if (shown.middle.x > box.x && shown.middle.x < box.x + box.width && shown.middle.y > box.y &&
            shown.middle.y < box.y + box.height)
        {
            EXPECT_GE(shown.contrast, 4.5) << "\"" << WideToUtf8(shown.text) << "\"";
            announced = true;
        }
    EXPECT_TRUE(announced) << "the announcement's text is drawn in its box";
    SettleScript();

    // A remark of one line, and one long enough to be laid out at the wider width.
    for (const std::int32_t id : {10, 1098})
    {
        Hud().GetSayBox().SayText(id, -1);
        Frames(2);
        ExpectReadable(Text(id).substr(0, 10), "the say band");
    }
    Hud().GetSayBox().SetText(u"");
    ExpectReadable(Text(528), "the side panel's menu button");
    ExpectReadable(Text(915), "the task line's caption");

    CTakePopup& popup = Hud().GetTakePopup();
    popup.SetItemImage(NameKey("obj_brass_key"));
    ASSERT_EQ(Hud().GetMode(), CInterface::kModePlay);
    popup.Show(10);
    Hud().PushMode(CInterface::kModeTakePopup);
    ASSERT_EQ(Hud().GetMode(), CInterface::kModeTakePopup);
    ASSERT_TRUE(StepUntil([&] { return popup.GetFadeTime() == 300; }, 100)) << "the popup shows";
    ExpectReadable(Text(914), "the take-item popup's caption");
    ExpectReadable(Text(10).substr(0, 10), "the take-item popup's item");
    const FloatRect ok = popup.GetButtonRect();
    ScreenClick(int(ok.x + ok.width / 2), int(ok.y + ok.height / 2));
    EXPECT_TRUE(StepUntil([&] { return popup.IsClosed(); }, 100)) << "its button closes it";
    popup.ClearDone();
    Hud().PopMode();
}

TEST_F(ReadableText, TheSettingsWindowReadsOnItsPanel)
{
    PlayLevel(1);
    const FloatRect menu = Hud().GetSidePanel().GetMenuBox();
    ScreenClick(int(menu.x + menu.width / 2), int(menu.y + menu.height / 2));
    Frames(2);
    ClickWidget("button_settings");
    ASSERT_NE(dynamic_cast<COptionsWindow*>(s_App->GetActiveWindow().Get()), nullptr);
    Frames(2);
    // The aspect box is grey in a window and white in full screen: both on the same panel.
    for (const std::int32_t id : {110, 111, 112, 113, 114, 115})
        ExpectReadable(Text(id), "the settings window");
    ClickWidget("ok_button");
    Frames(2);
    ClickWidget("button_resume");
    Frames(2);
}

struct RoomText
{
    int level;
    const char* room;
    std::int32_t text;
};

// The instructions and labels the puzzle rooms draw over their own art, each as the room opens.
TEST_F(ReadableText, ThePuzzleRoomsInstructionsAndLabelsReadOnTheirArt)
{
    const RoomText texts[] = {
        {0, "rocket_room", 5111},     {0, "rocket_start_room", 5112}, {0, "pipe_room", 5113},
        {0, "parlour_rows", 4348},    {1, "toy_rings", 5110},         {1, "games_fish", 4331},
        {1, "games_pipette", 4335},   {1, "MG_HogDrovosek", 5118},    {1, "toy_machine", 5120},
        {1, "toy_machine", 5121},     {1, "toy_buttons", 5127},       {1, "cellar_jigsaw", 5125},
        {1, "cellar_shifting", 5126}, {2, "attic_glass", 4318},       {2, "attic_owls", 4320},
        {2, "attic_flags", 5133},     {2, "curio_wagon", 5114},       {2, "curio_wagon", 5117},
        {2, "MG_HogPeshera", 4100},   {2, "MG_HogPeshera", 4107},     {2, "MG_Hog_Shkaf", 5140},
    };
    for (const RoomText& room : texts)
    {
        SCOPED_TRACE(room.room);
        PlayLevel(room.level);
        OpenScene(room.room);
        Frames(4);
        ExpectReadable(Text(room.text).substr(0, 8), room.room);
    }
}

// Last: the window is left without a level, as a player's would be.
TEST_F(ReadableText, TheFailedRestorePopupReadsOnItsPanel)
{
    PlayLevel(0);
    const CProfileStore* store = CProfileStore::Instance();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(store->GetCurrentProfile(), nullptr);
    WChar path[512] = {};
    ASSERT_TRUE(store->GetSavePath(*store->GetCurrentProfile(), path, std::size(path)));
    const std::filesystem::path save = WideToUtf8(path);
    std::filesystem::create_directories(save.parent_path());
    {
        std::ofstream bad(save, std::ios::binary | std::ios::trunc);
        bad << std::string(500, '\x01');
        ASSERT_TRUE(bad.good()) << save;
    }
    EXPECT_FALSE(Window()->LoadGame());
    ASSERT_TRUE(Window()->IsPopupOpen());
    Frames(2);
    ExpectReadable(Text(503).substr(0, 10), "the failed-restore popup");
    ExpectReadable(WString(store->GetCurrentProfile()->GetName().View()), "the failed-restore popup's name");
    const FloatRect ok = Window()->GetMessagePopup().GetButtonRect();
    ScreenClick(int(ok.x + ok.width / 2), int(ok.y + ok.height / 2));
    EXPECT_TRUE(StepUntil([&] { return !Window()->IsPopupOpen(); }, 100)) << "its button closes it";
    std::filesystem::remove(save.string() + ".bad");
}
} // namespace
} // namespace hx::game::test
