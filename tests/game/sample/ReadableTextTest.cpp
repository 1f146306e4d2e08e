// The interface texts a player must read over the sample's own art, drawn through the game window:
// the say band across the top, the task announcement, the take-item popup, the person dialog's
// lines beside their portraits, the names of the hidden-object list and its end popup, the
// minigame bar's captions, the cut-scene's subtitle, the popup of a save that could not be
// restored and the settings window, and the instructions and labels the puzzle rooms draw over
// their art. Each is at least 4.5:1 against the pixels under it (where the interface draws white
// text the art under it is dark; under its red skip caption, light). A program of its own, so that
// the first level's opening is read as a new player meets it.
#include "engine/graphics/Font.h"
#include "engine/graphics/StringTable.h"
#include "game/MainMenuWindow.h"
#include "game/OptionsWindow.h"
#include "game/SceneViewStack.h"
#include "game/ProfileStore.h"
#include "game/hog/Hog.h"
#include "game/interface/HintButton.h"
#include "game/interface/InventoryParticles.h"
#include "game/interface/MinigamePanel.h"
#include "game/interface/PersonDialog.h"
#include "game/interface/SayBoxPanel.h"
#include "game/interface/SidePanel.h"
#include "game/interface/TakePopup.h"
#include "tests/game/sample/SampleGame.h"

#include <array>
#include <fstream>
#include <string>

namespace hx::game::test
{
namespace
{
class ReadableText : public SampleGame
{
public:
    // It reads the drawn frame back.
    static void SetUpTestSuite() { SetUpWholeWindowSuite(); }

protected:
    CInterface& Hud() const { return Window()->GetInterface(); }

    // Every remaining line of the running person dialog clicked away, the first answer chosen.
    void EndDialog()
    {
        CPersonDialog& dialog = Hud().GetPersonDialog();
        for (int press = 0; press < 3 * CPersonDialog::kMaxTurns && dialog.IsRunning(); ++press)
        {
            if (dialog.GetState() == CPersonDialog::kStateAnswers)
            {
                const std::array<std::int32_t, 4> box = dialog.GetAnswerClickBox(0);
                ScreenClick(box[0] + box[2] / 2, box[1] + box[3] / 2);
            }
            else
                ScreenClick(640, 100);
            Frames(3);
        }
        EXPECT_FALSE(dialog.IsRunning());
        SettleScript();
    }

    // The texts of the frame a player reads: whole (not fading) and not under later art. A text drawn
    // over passes of itself a pixel or two aside (a halo) reads against them.
    static std::vector<ShownText> ReadTexts(const std::vector<ShownText>& drawn)
    {
        std::vector<ShownText> read;
        for (std::size_t i = 0; i < drawn.size(); ++i)
        {
            ShownText text = drawn[i];
            if (text.covered || (text.color >> 24) != 0xFFu)
                continue;
            const auto near = [&](const ShownText& other)
            {
                return other.text == text.text && std::abs(other.middle.x - text.middle.x) <= 3.0f &&
                       std::abs(other.middle.y - text.middle.y) <= 3.0f;
            };
            if (std::any_of(drawn.begin() + std::ptrdiff_t(i) + 1, drawn.end(), near))
                continue;
            for (std::size_t j = 0; j < i; ++j)
                if (near(drawn[j]) && drawn[j].color != text.color)
                    text.contrast = std::max(text.contrast, Contrast(text.color, drawn[j].color));
            read.push_back(text);
        }
        return read;
    }
};

bool Overlap(const FloatRect& a, const FloatRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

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

TEST_F(ReadableText, ThePersonDialogsLinesStartClearOfThePortraits)
{
    PlayLevel(0);
    OpenScene("lantern_room");
    ClickObject("zaderj_cycle");
    ASSERT_TRUE(StepUntil([&] { return Hud().GetMode() == CInterface::kModePersonDialog; }, 60));
    Frames(2);
    // A line's first words stand right of the portrait, on the dark band, not under the picture.
    ExpectReadable(Text(412).substr(0, 12), "his opening line");
    CPersonDialog& dialog = Hud().GetPersonDialog();
    ASSERT_EQ(dialog.GetState(), CPersonDialog::kStateAnswers);
    const std::array<std::int32_t, 4> answer = dialog.GetAnswerClickBox(1);
    ScreenClick(answer[0] + answer[2] / 2, answer[1] + answer[3] / 2);
    Frames(3);
    ASSERT_EQ(dialog.GetShownText(), 414);
    ExpectReadable(Text(414).substr(0, 12), "her answer");
    EndDialog();
}

TEST_F(ReadableText, TheListScenesNamesStandClearOfTheInterfaceAndItsEndPopupReads)
{
    PlayLevel(0);
    // A puzzle with a title first: the list's bar must not keep it over the names.
    OpenScene("parlour_tiles");
    Frames(2);
    const std::int32_t earlier = Hud().GetMinigamePanel().GetTitle();
    ASSERT_GT(earlier, 0);
    OpenScene("workshop");
    OpenScene("workbench");
    CHog* hog = Running<CHog>();
    ASSERT_NE(hog, nullptr);
    ASSERT_NE(hog->GetFont(), nullptr);
    Frames(2);
    const CSidePanel& side = Hud().GetSidePanel();
    const CHintButton& hint = Hud().GetHintButton();
    const FloatRect bar = Hud().GetMinigamePanel().GetPanelRect();
    const FloatRect covers[] = {side.GetLeftBox(),    side.GetMenuBox(),
                                side.GetDiaryBox(),   hint.GetFrameRect(),
                                hint.GetButtonRect(), Hud().GetMinigamePanel().GetSkipRect()};
    // The bar's frame runs 14 pixels in from its edges; the names stand inside it.
    constexpr float kFrame = 14.0f;
    const float line = float(hog->GetFont()->GetLineHeight());
    const HogItemList& list = hog->GetList();
    for (std::int32_t k = 0; k < list.GetEntryCount(); ++k)
    {
        const WChar* name = list.GetName(k);
        ASSERT_NE(name, nullptr);
        const float width = float(hog->GetFont()->GetTextWidth(WStringView(name)));
        const FloatRect box{float(HogItemList::ColumnX(k)) - width / 2, float(HogItemList::RowY(k)), width,
                            line};
        SCOPED_TRACE(WideToUtf8(name));
        for (const FloatRect& cover : covers)
            EXPECT_FALSE(Overlap(box, cover)) << "under the interface at " << cover.x << ", " << cover.y;
        EXPECT_GE(box.x, bar.x + kFrame);
        EXPECT_LE(box.x + box.width, bar.x + bar.width - kFrame);
        EXPECT_LE(box.y + box.height, bar.y + bar.height - kFrame);
        ExpectReadable(name, "the list's names");
    }
    for (const ShownText& shown : TextsOnScreen())
        EXPECT_EQ(shown.text.find(Text(earlier)), std::u16string::npos)
            << "the earlier puzzle's title stands";

    for (std::int32_t k = 0; k < list.GetEntryCount(); ++k)
        if (!list.IsFound(k) && list.GetItem(k) != nullptr)
        {
            ClickObject(std::string(list.GetItem(k)->GetId().View()).c_str());
            Frames(8);
        }
    ASSERT_TRUE(StepUntil([&] { return list.IsPanelShown(); }, 200)) << "every item is found";
    Frames(30);
    const HogCompletionPanel& panel = list.GetPanel();
    EXPECT_GE(panel.GetBackgroundX(), 0.0f) << "the popup lies on the screen";
    ExpectReadable(Text(HogCompletionPanel::kTextId).substr(0, 8), "the list's end popup");
    ScreenClick(panel.GetButtonLeft() + panel.GetButtonWidth() / 2,
                panel.GetButtonTop() + panel.GetButtonHeight() / 2);
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "workshop"; }, 400)) << "its button closes the list";
    SettleScript();
}

TEST_F(ReadableText, TheMinigameBarsCaptionsReadOnTheirPlates)
{
    PlayLevel(0);
    CProfileStore* store = CProfileStore::Instance();
    ASSERT_NE(store, nullptr);
    // Without a skip the bar names what is running, white on its dark plate.
    store->SetDifficulty(1);
    OpenScene("parlour_tiles");
    Frames(2);
    ExpectReadable(Text(CMinigamePanel::kMiniGameCaptionText), "the bar without a skip");
    OpenScene("workshop");

    // The skip's caption: red on the count-down's light plate, then white on the dark one.
    store->SetDifficulty(0);
    OpenScene("parlour_tiles");
    const CMinigamePanel& bar = Hud().GetMinigamePanel();
    ASSERT_TRUE(bar.IsSkipShown() && bar.IsRunning());
    Frames(30);
    ASSERT_FALSE(bar.IsReady());
    ExpectReadable(Text(898), "the skip while it counts down");
    // A minute of play in long frames.
    for (int i = 0; i < 4000 && !bar.IsReady(); ++i)
        Step(250);
    ASSERT_TRUE(bar.IsReady()) << "the skip readies after a minute";
    Frames(2);
    ExpectReadable(Text(898), "the ready skip");
    OpenScene("workshop");
}

struct RoomText
{
    int level;
    const char* room;
    std::int32_t text;
};

// The bar's title and tip over each puzzle's own art (a hidden-object scene's tip over its own panel,
// which hides the bar), and the rooms' instructions, in the game's language (this suite runs again
// in German): on their dark plate wherever the scene lies under them.
TEST_F(ReadableText, TheBarsTitlesAndTheRoomsInstructionsReadInEitherLanguage)
{
    CProfileStore* store = CProfileStore::Instance();
    ASSERT_NE(store, nullptr);
    store->SetDifficulty(0);
    const RoomText rooms[] = {
        {0, "lathe_room", -1},   {0, "parlour_tiles", 5218}, {0, "glass_vetrazhi", 5204},
        {1, "toy_rings", 5110},  {1, "toy_stencils", 4358},  {1, "cellar_shifting", 5126},
        {1, "MG_HOG_Ulica", -1}, {1, "HOG_Ice_Cream", -1},   {2, "attic_glass", 7110},
        {2, "music_kod", 5211},
    };
    for (const RoomText& room : rooms)
    {
        SCOPED_TRACE(room.room);
        PlayLevel(room.level);
        OpenScene(room.room);
        Frames(4);
        // The bar is drawn in the minigame modes only; a scene that hides it for its own panel keeps
        // the title it was given, undrawn, and shows the tip.
        const CMinigamePanel& bar = Hud().GetMinigamePanel();
        const bool drawn = Hud().GetMode() == CInterface::kModeMinigame ||
                           Hud().GetMode() == CInterface::kModeMinigameInventory;
        const std::int32_t title = drawn && bar.IsShown() ? bar.GetTitle() : -1;
        const std::int32_t tip = drawn ? bar.GetTip() : -1;
        if (title > 0)
            ExpectReadable(Text(title).substr(0, 16), "the bar's title");
        if (tip > 0)
            ExpectReadable(Text(tip), "the bar's tip");
        if (room.text > 0)
            ExpectReadable(Text(room.text).substr(0, 16), "the room's instruction");
    }
    // Without a skip the bar says in the game's language that a minigame runs; a scene that hides the
    // bar for its own panel (the wagon's) shows no caption of it on that panel.
    store->SetDifficulty(1);
    const std::u16string caption = Text(CMinigamePanel::kMiniGameCaptionText);
    EXPECT_EQ(caption.find(u"! string"), std::u16string::npos);
    PlayLevel(0);
    OpenScene("parlour_tiles");
    Frames(4);
    ExpectReadable(caption, "the bar without a skip");
    PlayLevel(2);
    OpenScene("curio_wagon");
    Frames(4);
    for (const ShownText& shown : TextsOnScreen())
        EXPECT_NE(shown.text, caption) << "over the wagon's panel";
    store->SetDifficulty(0);
}

TEST_F(ReadableText, TheCutScenesSubtitleStandsAtTheFootOfTheScreen)
{
    PlayLevel(0);
    ASSERT_TRUE(Window()->PlayCutscene("cs_dawn"));
    Frames(25);
    int found = 0;
    for (const ShownText& shown : TextsOnScreen())
        if (shown.text.find(Text(2010)) != std::u16string::npos)
        {
            ++found;
            EXPECT_GE(shown.contrast, 4.5);
            EXPECT_GT(shown.middle.y, 600.0f) << "below the picture's middle, over the films' dark ground";
            EXPECT_NEAR(shown.middle.x, 640.0f, 60.0f) << "across the middle of the screen";
        }
    EXPECT_EQ(found, 1) << "the first subtitle is drawn";
    EXPECT_TRUE(StepUntil([&] { return !Window()->IsCutscenePlaying(); }, 600));
    Frames(10);
}

// The instructions and labels the puzzle rooms draw over their own art, each as the room opens.
TEST_F(ReadableText, ThePuzzleRoomsInstructionsAndLabelsReadOnTheirArt)
{
    const RoomText texts[] = {
        {0, "rocket_room", 5111},     {0, "rocket_start_room", 5112}, {0, "pipe_room", 5113},
        {0, "parlour_rows", 4348},    {1, "toy_rings", 5110},         {1, "games_fish", 4331},
        {1, "games_pipette", 4335},   {1, "MG_HogDrovosek", 5118},    {1, "toy_machine", 5120},
        {1, "toy_machine", 5121},     {1, "toy_buttons", 5127},       {1, "cellar_jigsaw", 5125},
        {1, "cellar_shifting", 5126}, {2, "attic_glass", 7111},       {2, "attic_owls", 7170},
        {2, "attic_flags", 5133},     {2, "curio_wagon", 5114},       {2, "curio_wagon", 5117},
        {2, "MG_HogPeshera", 4100},   {2, "MG_HogPeshera", 4107},     {2, "MG_Hog_Shkaf", 5140},
    };
    for (const RoomText& room : texts)
    {
        SCOPED_TRACE(room.room);
        PlayLevel(room.level);
        OpenScene(room.room);
        Frames(4);
        // Long enough to tell a room's instruction from the bar's title, which may begin alike.
        ExpectReadable(Text(room.text).substr(0, 16), room.room);
    }
}

// The room under a close-up is shaded to a backdrop: its plates' labels fade with it as the close-up
// opens and are gone once it stands, so no label stands there too dark to read.
TEST_F(ReadableText, TheRoomUnderAMinisceneFadesItsLabelsOut)
{
    PlayLevel(1);
    CloseSayBoxAt(640, 20);
    if (TopScene() != "garden")
        OpenScene("garden");
    const std::u16string label = Text(5305);
    ASSERT_FALSE(label.empty());
    ExpectReadable(label, "the garden's plate before the fountain opens");
    ClickUntilOpen("fountain", "fountain", 6, 100);
    ASSERT_EQ(TopScene(), "fountain");
    int fading = 0;
    for (int frame = 0; frame < 300 && !Window()->GetSceneStack().IsZoomSettled(); ++frame)
    {
        for (const ShownText& shown : TextsOnScreen())
            if (shown.text == label)
            {
                ++fading;
                EXPECT_LT(shown.color >> 24, 0xFFu) << "faded while the room darkens";
            }
        Step();
    }
    ASSERT_TRUE(Window()->GetSceneStack().IsZoomSettled());
    EXPECT_GT(fading, 0) << "the label is seen fading";
    Frames(2);
    for (const ShownText& shown : TextsOnScreen())
        EXPECT_NE(shown.text, label) << "drawn under the standing close-up";
    Window()->GetSceneStack().CloseScene(Window()->GetSceneStack().GetTopView()->GetScene());
    EXPECT_TRUE(StepUntil(
        [&] { return Window()->GetSceneStack().IsZoomSettled() && TopScene() == "garden"; }, 300));
    Frames(2);
    ExpectReadable(label, "the garden's plate once the fountain closes");
}

// Every scene of every level as a player opens it: each text drawn over it, its own and the
// interface's, reads against the pixels under it. A text still fading in is read once it is whole.
TEST_F(ReadableText, EveryRoomsTextsReadOnTheirArt)
{
    for (int index = 0; index < 3; ++index)
    {
        PlayLevel(index);
        CloseSayBoxAt(640, 20);
        const qe::CLevel* level = Window()->GetLevel();
        ASSERT_NE(level, nullptr);
        for (std::int32_t s = 0; s < level->GetSceneCount(); ++s)
        {
            qe::CScene* scene = level->GetScene(s);
            if (scene == nullptr)
                continue;
            const std::string id(scene->GetId().View());
            OpenScene(id.c_str());
            Frames(8);
            for (const ShownText& shown : ReadTexts(TextsOnScreen()))
                EXPECT_GE(shown.contrast, 4.5) << "level " << index << ", " << id << ": \""
                                               << WideToUtf8(shown.text) << "\"";
            if (scene->HasFlag(CSceneViewStack::kMinisceneFlag))
            {
                Window()->GetSceneStack().CloseScene(scene);
                Frames(2);
                SettleScript();
            }
        }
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
