// The texts a player must read over the sample's own art, drawn through the game window: the say
// band across the top, the task announcement, the take-item popup, the person dialog's lines beside
// their portraits, the names of the hidden-object list and its end popup, the minigame bar's
// captions, the cut-scene's subtitle, the popup of a save that could not be restored, every window
// the GUI description holds and every state of the interface's parts, the credits film, and the
// instructions and labels the puzzle rooms draw over their art; and the title every puzzle's and
// gallery's screen draws, and the name on every gallery card. Each is at least 4.5:1 against the
// pixels under it, 3:1 when large (where the interface draws white text the art under it is dark;
// under its red skip caption, light), and a window's texts lie inside it. A program of its own, so
// that the first level's opening is read as a new player meets it.
#include "engine/core/PackFileSystem.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/StringTable.h"
#include "engine/gui/ButtonWidget.h"
#include "engine/gui/CheckboxWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ListWidget.h"
#include "engine/video/WebMDecoder.h"
#include "game/Authors.h"
#include "game/MainMenuWindow.h"
#include "game/OptionsWindow.h"
#include "game/ProfileStore.h"
#include "game/SceneViewStack.h"
#include "game/WindowDescription.h"
#include "game/hog/Hog.h"
#include "game/interface/HintButton.h"
#include "game/interface/InventoryPanel.h"
#include "game/interface/InventoryParticles.h"
#include "game/interface/MinigamePanel.h"
#include "game/interface/Notepad.h"
#include "game/interface/NotepadMap.h"
#include "game/interface/PersonDialog.h"
#include "game/interface/SayBoxPanel.h"
#include "game/interface/SidePanel.h"
#include "game/interface/TakePopup.h"
#include "game/interface/Tutorial.h"
#include "tests/game/sample/SampleGame.h"
#include "tests/game/sample/ScreenTitles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>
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

    // Every text of the frame as the player reads it, each at the contrast it needs; the texts
    // named are among them.
    void ExpectFrameReads(const std::string& where, const std::vector<std::u16string>& named = {})
    {
        SCOPED_TRACE(where);
        const std::vector<ShownText> texts = ReadTexts(TextsOnScreen());
        for (const ShownText& shown : texts)
            EXPECT_GE(shown.contrast, shown.Needed())
                << "\"" << WideToUtf8(shown.text) << "\" at " << Describe(shown.box);
        for (const std::u16string& part : named)
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [&](const ShownText& shown)
                                    { return shown.text.find(part) != std::u16string::npos; }))
                << "\"" << WideToUtf8(part) << "\" is drawn";
    }

    // --- windows
    static std::string IdOf(const gui::CBaseWidget& widget)
    {
        const FixedString& id = widget.GetId();
        return std::string(reinterpret_cast<const char*>(id.TextBytes()), id.Length());
    }
    static FloatRect RectOf(const gui::CBaseWidget& widget)
    {
        const FloatPoint at = widget.GetPosition(true);
        const gui::WidgetSize size = widget.GetSize();
        return {at.x, at.y, size.width, size.height};
    }
    static bool Inside(const FloatRect& inner, const FloatRect& outer)
    {
        constexpr float kSlack = 1.0f;
        return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
               inner.x + inner.width <= outer.x + outer.width + kSlack &&
               inner.y + inner.height <= outer.y + outer.height + kSlack;
    }
    static std::string Describe(const FloatRect& r)
    {
        return "x " + std::to_string(int(r.x)) + ".." + std::to_string(int(r.x + r.width)) + ", y " +
               std::to_string(int(r.y)) + ".." + std::to_string(int(r.y + r.height));
    }
    static bool Shown(const gui::CBaseWidget& widget)
    {
        return (widget.GetFlags() & (gui::widget_flags::Hidden | gui::widget_flags::Removed)) == 0;
    }
    // The shown labels of the tree (the captions of its buttons and check boxes, the lines of its
    // lists among them), each with the control it belongs to: the button or check box around a
    // caption, else the label itself.
    static void Labels(const gui::CBaseWidget& parent, const gui::CBaseWidget* owner,
                       std::vector<std::pair<const gui::CLabelWidget*, const gui::CBaseWidget*>>& labels)
    {
        for (const RefPtr<gui::CWidget>& child : parent.GetChildren())
        {
            if (!child || !Shown(*child))
                continue;
            if (const auto* label = dynamic_cast<const gui::CLabelWidget*>(child.Get()))
                labels.emplace_back(label, owner != nullptr ? owner : label);
            const bool control = dynamic_cast<const gui::CButtonWidget*>(child.Get()) != nullptr ||
                                 dynamic_cast<const gui::CCheckboxWidget*>(child.Get()) != nullptr;
            Labels(*child, control ? child.Get() : owner, labels);
        }
    }
    // The texts the window draws: the frame's texts less those still drawn, in the same places,
    // with the window hidden.
    std::vector<ShownText> TextsOfWindow(gui::CBaseWindow& window)
    {
        window.AddFlags(gui::widget_flags::Hidden);
        s_Recorded.clear();
        s_Record = true;
        s_App->Draw();
        s_Record = false;
        std::vector<Recorded> others = s_Recorded;
        window.RemoveFlags(gui::widget_flags::Hidden);
        std::vector<ShownText> own;
        for (const ShownText& shown : TextsOnScreen())
        {
            const auto same = std::find_if(others.begin(), others.end(),
                                           [&](const Recorded& other)
                                           {
                                               const FloatRect box = DesignBox(other);
                                               return other.text == shown.text &&
                                                      std::abs(box.x - shown.box.x) < 0.5f &&
                                                      std::abs(box.y - shown.box.y) < 0.5f;
                                           });
            if (same != others.end())
                others.erase(same);
            else
                own.push_back(shown);
        }
        return own;
    }
    // The innermost window, settled with the pointer off it, is the one of that description, and
    // every text it draws reads on what lies under it and lies inside the window; each caption of
    // a control lies inside that control, and every label it shows is drawn.
    void ExpectWindowReads(const std::string& id, const std::string& state)
    {
        SCOPED_TRACE(id + ", " + state);
        const platform::Point away = ToWindow(1279, 799);
        Send(platform::msg::MouseMove, 0, platform::MakeLParam(away.x, away.y));
        // Long enough for the buttons' fades to end.
        Frames(12);
        RefPtr<gui::CBaseWindow> window = s_App->GetActiveWindow();
        ASSERT_NE(window.Get(), nullptr);
        ASSERT_EQ(IdOf(*window), id);
        s_WindowsRead.insert(id);
        const FloatRect panel = RectOf(*window);
        const std::vector<ShownText> texts = TextsOfWindow(*window);
        EXPECT_FALSE(texts.empty()) << "the window draws its texts";
        for (const ShownText& shown : texts)
        {
            const std::string text = "\"" + WideToUtf8(shown.text) + "\"";
            EXPECT_FALSE(shown.covered) << text << " lies under later art";
            EXPECT_GE(shown.contrast, shown.Needed()) << text;
            EXPECT_TRUE(Inside(shown.box, panel))
                << text << " at " << Describe(shown.box) << " runs past the window at " << Describe(panel);
        }
        std::vector<std::pair<const gui::CLabelWidget*, const gui::CBaseWidget*>> labels;
        Labels(*window, nullptr, labels);
        for (const auto& [label, owner] : labels)
        {
            const WString text = label->GetText();
            if (text.empty())
                continue;
            const auto drawn = std::find_if(texts.begin(), texts.end(),
                                            [&](const ShownText& shown) { return shown.text == text; });
            if (drawn == texts.end())
            {
                ADD_FAILURE() << "\"" << WideToUtf8(text) << "\" of \"" << IdOf(*owner) << "\" is not drawn";
                continue;
            }
            if (owner != label)
                EXPECT_TRUE(Inside(drawn->box, RectOf(*owner)))
                    << "\"" << WideToUtf8(text) << "\" at " << Describe(drawn->box) << " runs past \""
                    << IdOf(*owner) << "\" at " << Describe(RectOf(*owner));
        }
    }
    // The window descriptions of the game's GUI description, in its order.
    static std::vector<std::string> DescribedWindows()
    {
        std::vector<std::string> ids;
        const core::CSettingsGroup* gui = s_App->GetSettings().FindChildOrNull("GUI");
        EXPECT_NE(gui, nullptr);
        std::vector<const core::CSettingsGroup*> pending;
        if (gui != nullptr)
            pending.push_back(gui);
        while (!pending.empty())
        {
            const core::CSettingsGroup* group = pending.front();
            pending.erase(pending.begin());
            if (KeyName(group->GetName()) == "window" && group->HasAttribute("id"))
                ids.push_back(group->GetAttribute("id"));
            for (const core::CSettingsGroup* child = group->GetFirstChildOrNull(); child != nullptr;
                 child = child->GetNextSibling())
                pending.push_back(child);
        }
        return ids;
    }
    static inline std::set<std::string> s_WindowsRead;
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
            EXPECT_GE(shown.contrast, shown.Needed()) << "\"" << WideToUtf8(shown.text) << "\"";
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
            EXPECT_GE(shown.contrast, shown.Needed());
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
    EXPECT_TRUE(
        StepUntil([&] { return Window()->GetSceneStack().IsZoomSettled() && TopScene() == "garden"; }, 300));
    Frames(2);
    ExpectReadable(label, "the garden's plate once the fountain closes");
}

// Every scene of every level as a player opens it: each text drawn over it, its own and the
// interface's, reads against the pixels under it. A text still fading in is read once it is whole.
// A puzzle's or a gallery's screen shows its title, and a gallery each card's name, in the game's
// language (this suite runs again in German).
TEST_F(ReadableText, EveryRoomsTextsReadOnTheirArt)
{
    VisitEveryScene(
        [&](int level, qe::CScene& scene, const std::string& id)
        {
            const std::vector<ShownText> drawn = TextsOnScreen();
            for (const ShownText& shown : ReadTexts(drawn))
                EXPECT_GE(shown.contrast, shown.Needed())
                    << "level " << level << ", " << id << ": \"" << WideToUtf8(shown.text) << "\"";
            const CMinigamePanel& bar = Hud().GetMinigamePanel();
            const std::u16string barTitle = bar.IsShown() && bar.GetTitle() > 0 ? Text(bar.GetTitle()) : u"";
            for (const std::string& missing : titles::Missing(*Window()->GetLevel(), scene, drawn, barTitle))
                ADD_FAILURE() << "level " << level << ", " << id << ": " << missing
                              << " (the bar's title: string " << bar.GetTitle() << ")";
        });
}

// The interface's own states as a player meets them in the first level, each text of the frame
// read on what lies under it and inside the part that draws it: the task's announcement, the
// tutorial's offer and a tip of it, the say band, the open inventory with an item's name over its
// cell, the task strip, and the notepad's pages.
TEST_F(ReadableText, EveryInterfaceStateReadsOnItsArtInsideItsPart)
{
    PlayLevel(0);
    ASSERT_TRUE(Window()->StartLevelByIndex(0));
    const auto inside =
        [&](const FloatRect& part, const std::vector<std::u16string>& texts, const char* where)
    {
        for (const ShownText& shown : TextsOnScreen())
            for (const std::u16string& text : texts)
                if (shown.text.find(text) != std::u16string::npos)
                    EXPECT_TRUE(Inside(shown.box, part))
                        << where << ": \"" << WideToUtf8(shown.text) << "\" at " << Describe(shown.box)
                        << " runs past " << Describe(part);
    };
    CInventoryPanel& inventory = Hud().GetInventory();
    const CInventoryParticles& task = inventory.GetTaskBox();
    ASSERT_TRUE(StepUntil([&] { return task.IsActive() && task.GetAlpha() == 255; }, 1250));
    const std::u16string taskText = Text(inventory.GetTask());
    ExpectFrameReads("the task's announcement", {taskText});
    inside(task.GetRect(), {taskText}, "the task's announcement");

    SettleScript();
    // The opening's remark across the top.
    const CSayBoxPanel& say = Hud().GetSayBox();
    const std::u16string remark(say.GetSayText());
    ASSERT_FALSE(remark.empty());
    ExpectFrameReads("the say band", {remark.substr(0, 12)});
    inside(say.GetSayBandRect(), {remark.substr(0, 12)}, "the say band");
    CloseSayBoxAt(640, 20);

    // The key goes to the inventory; the pointer on the strip opens it.
    ASSERT_EQ(TopScene(), "workshop");
    ClickObject("key");
    Frames(60);
    ASSERT_GE(inventory.GetCount(), 1);
    Move(640, 785);
    ASSERT_TRUE(
        StepUntil([&] { return inventory.GetSlideState() == CInventoryPanel::SlideState::kOpen; }, 100))
        << "the inventory opens";
    ExpectFrameReads("the open inventory", {Text(911), Text(915)});
    inside(inventory.GetPanelRect(), {Text(911)}, "the open inventory");
    const FloatRect cell = inventory.GetCellRect(0);
    Move(int(cell.x + cell.width / 2), int(cell.y + cell.height / 2));
    Frames(20);
    ExpectFrameReads("an item's name over its cell", {Text(inventory.GetCell(0).textId)});

    const FloatRect icon = inventory.GetTaskRect();
    Press(int(icon.x + icon.width / 2), int(icon.y + icon.height / 2));
    ASSERT_TRUE(inventory.IsTargetsView()) << "the task icon shows the task strip";
    Move(int(icon.x + icon.width / 2), int(icon.y + icon.height / 2));
    Frames(2);
    const std::u16string newest = Text(Hud().GetNotepad().NextOpenTarget(true));
    ExpectFrameReads("the task strip", {Text(362), newest.substr(0, 12)});
    inside(inventory.GetTargetsRect(), {Text(362), newest.substr(0, 12)}, "the task strip");
    Press(int(icon.x + icon.width / 2), int(icon.y + icon.height / 2));
    ASSERT_FALSE(inventory.IsTargetsView());

    // The inventory's introduction: asking first whether to give tips, then a tip as a player who
    // kept them meets it.
    CTutorial& tutorial = Hud().GetTutorial();
    const std::int32_t mode = tutorial.GetState();
    tutorial.SetState(CTutorial::kModeOn);
    tutorial.SetAsking(true);
    tutorial.Show(640, 400, 100, 700, 1042, true);
    ASSERT_TRUE(StepUntil([&] { return TutorialAsks(); }, 100));
    ExpectFrameReads("the tutorial's offer", {Text(497), Text(498), Text(1042).substr(0, 12)});
    inside(tutorial.GetBox(), {Text(497), Text(498), Text(1042).substr(0, 12)}, "the tutorial's offer");
    const FloatRect accept = tutorial.GetAcceptButton().GetButtonRect();
    Press(int(accept.x + accept.width / 2), int(accept.y + accept.height / 2));
    ASSERT_TRUE(StepUntil([&] { return !tutorial.IsShowingBox(); }, 100));
    ASSERT_EQ(tutorial.GetState(), CTutorial::kModeOn);
    tutorial.Show(640, 400, 100, 700, 1042, true);
    ASSERT_TRUE(StepUntil([&] { return tutorial.IsBoxShown(); }, 100));
    ASSERT_FALSE(tutorial.IsAsking());
    ExpectFrameReads("a tip of the tutorial", {Text(1042).substr(0, 12)});
    inside(tutorial.GetBox(), {Text(1042).substr(0, 12)}, "a tip of the tutorial");
    Press(1240, 300);
    ASSERT_TRUE(StepUntil([&] { return !tutorial.IsShowingBox(); }, 100));
    tutorial.SetState(mode);

    OpenDiary();
    ExpectFrameReads("the notepad's diary");
    Press(540, 45);
    ExpectFrameReads("the notepad's tasks", {newest.substr(0, 12)});
    Press(150, 370);
    DismissTips([&] { return Hud().GetNotepad().GetMap().GetHelpFrame().IsShown(); });
    ExpectFrameReads("the notepad's map");
    // The map's own close cross.
    Press(1136, 44);
    ASSERT_FALSE(Hud().GetNotepad().IsOpen());
}

// Every window the GUI description holds, opened as a player opens it, in the states a player
// meets: each of its texts reads on what lies under it and stays inside it (a dialog's message
// wraps inside its panel). A described window that no player's path here opens is read as its
// description builds it, so a window added to the description is read too. The game is started
// again once on the way, for the notice of a damaged profile that only a start shows.
TEST_F(ReadableText, EveryWindowOfTheGuiDescriptionReadsInsideItsPanel)
{
    PlayLevel(1);
    const FloatRect menu = Hud().GetSidePanel().GetMenuBox();
    ScreenClick(int(menu.x + menu.width / 2), int(menu.y + menu.height / 2));
    Frames(2);
    ExpectWindowReads("GameMenuWindow", "over the game");
    ClickWidget("button_settings");
    ExpectWindowReads("options_window", "over the game menu");
    ClickWidget("ok_button");
    ClickWidget("button_main_menu");
    Frames(5);
    ASSERT_NE(dynamic_cast<CMainMenuWindow*>(s_App->GetCurrentWindow().Get()), nullptr);
    ExpectWindowReads("main_menu_window", "greeting the player");

    ClickWidget("options_button");
    ExpectWindowReads("options_window", "over the main menu");
    ClickWidget("authors_button");
    ExpectWindowReads("authors_window", "over the credits film");
    ClickWidget("authors_ok");
    ClickWidget("ok_button");

    ClickWidget("change_player_button");
    ExpectWindowReads("user_profiles", "one player");
    ClickWidget("new");
    ExpectWindowReads("edit_profile", "the offered name chosen");
    // The offered name is the first player's: its notice.
    ClickWidget("ok");
    ExpectWindowReads("generic_dialog_without_title", "a name already taken");
    ClickWidget("ok_button");
    Type(u"Wilhelmina");
    ClickWidget("ok");
    ExpectWindowReads("user_profiles", "two players, the new one chosen");
    ClickWidget("delete");
    ExpectWindowReads("generic_dialog_without_title", "asking to delete a player");
    ClickWidget("no_button");
    // The first player chosen again.
    const auto* list = FindWidget<gui::CListWidget>("profiles_list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetLineCount(), 2u);
    const std::int32_t line = list->GetLineText(0) == Text(11) ? 0 : 1;
    ASSERT_EQ(list->GetLineText(line), Text(11));
    // A list places its lines in its own frame, inside its insets.
    const gui::CLabelWidget& chosen = *list->GetLine(std::size_t(line));
    const FloatPoint at = list->GetPosition(true);
    const FloatPoint in = chosen.GetPosition(false);
    ScreenClick(int(at.x + list->GetInsets().left + in.x + chosen.GetSize().width / 2),
                int(at.y + in.y + chosen.GetSize().height / 2));
    Frames(2);
    ASSERT_EQ(list->GetSelectedIndex(), line);
    ClickWidget("ok");
    Frames(2);

    ClickWidget("quit_button");
    ExpectWindowReads("generic_dialog_without_title", "asking to quit");
    ClickWidget("no_button");

    // A saves folder that takes no file, as a full or read-only one: the notice over the game.
    PlayLevel(1);
    CProfileStore* store = CProfileStore::Instance();
    ASSERT_NE(store, nullptr);
    WChar path[512] = {};
    ASSERT_TRUE(store->GetSavePath(*store->GetCurrentProfile(), path, std::size(path)));
    const std::filesystem::path saves = std::filesystem::path(WideToUtf8(path)).parent_path();
    std::filesystem::create_directories(saves / "settings.xml.tmp");
    store->SaveSettings();
    Frames(2);
    ExpectWindowReads("generic_dialog_without_title", "the saves folder cannot be written");
    ClickWidget("ok_button");
    std::filesystem::remove_all(saves / "settings.xml.tmp");

    // A profile too damaged to read, met by the next start.
    StopApplication();
    std::ofstream(saves / "zzzzzzzz.prf", std::ios::binary) << "<Profile name=\"Wilhel";
    ASSERT_TRUE(StartApplication(s_Work / "xdg-sample"));
    ExpectWindowReads("damaged_profile", "after a start");
    ClickWidget("damage_ok");

    for (const std::string& id : DescribedWindows())
    {
        if (s_WindowsRead.count(id) != 0)
            continue;
        RefPtr<gui::CWindow> window(new gui::CWindow);
        ASSERT_TRUE(LoadWindowDescription(*window, id.c_str())) << id;
        window->DoLayout();
        s_App->GetActiveWindow()->ShowModal(RefPtr<gui::CBaseWindow>(window.Get()));
        PlaceOnDesignScreen(*window);
        Frames(2);
        ExpectWindowReads(id, "as its description builds it");
        window->AddFlags(gui::widget_flags::Removed);
        Frames(2);
    }
}

// The credits as their window plays them, the film of the game's language: from its start, its
// first line in the middle of the sky; on every frame the sky under the window's heading
// and under its Close button stays plain, and every line in the middle of the sky reads on it.
TEST_F(ReadableText, TheCreditsRollFromTheirStartOnPlainSkyClearOfTheirHeadingAndClose)
{
    PlayLevel(1);
    const FloatRect menu = Hud().GetSidePanel().GetMenuBox();
    ScreenClick(int(menu.x + menu.width / 2), int(menu.y + menu.height / 2));
    Frames(2);
    ClickWidget("button_main_menu");
    Frames(5);
    ClickWidget("options_button");
    ClickWidget("authors_button");
    auto* credits = dynamic_cast<CAuthors*>(s_App->GetActiveWindow().Get());
    ASSERT_NE(credits, nullptr);
    EXPECT_LT(credits->GetVideo().GetTime(), 250u) << "the film plays from its start";

    CPackFileSystem& files = CPackFileSystem::Instance();
    if (files.HasLanguageVersion("properties/strings.xml"))
        EXPECT_TRUE(files.HasLanguageVersion("video/titles.webm"))
            << "a language with its own words has its own credits (" << files.GetLanguage() << ")";
    graphics::CWebMDecoder film;
    ASSERT_TRUE(film.Open("video/titles.webm"));
    // The window covers the design space, the film drawn across it.
    const gui::WidgetSize design = credits->GetSize();
    const float scaleX = float(film.GetWidth()) / design.width,
                scaleY = float(film.GetHeight()) / design.height;
    // The heading and the buttons the window draws over the film, in the film's pixels.
    std::vector<std::pair<const gui::CLabelWidget*, const gui::CBaseWidget*>> labels;
    Labels(*credits, nullptr, labels);
    std::vector<std::pair<std::string, std::array<int, 4>>> over;
    for (const auto& [label, owner] : labels)
    {
        const FloatRect r = RectOf(*owner);
        over.push_back(
            {IdOf(*owner),
             {int(std::floor(r.x * scaleX)), int(std::floor(r.y * scaleY)),
              int(std::ceil((r.x + r.width) * scaleX)), int(std::ceil((r.y + r.height) * scaleY))}});
    }
    ASSERT_FALSE(over.empty());
    // The sky between them, below those of the upper half and above those of the lower; its middle
    // half is where a line is read.
    int top = 0, bottom = film.GetHeight();
    for (const auto& [id, r] : over)
    {
        if (r[1] < film.GetHeight() / 2)
            top = std::max(top, r[3]);
        else
            bottom = std::min(bottom, r[1]);
    }
    const int readFrom = top + (bottom - top) / 4, readTo = bottom - (bottom - top) / 4;

    struct Line
    {
        int first = 0, last = 0;
    };
    int frames = 0;
    std::int64_t previous = -1;
    for (film.DecodeNext(); film.GetFrame() != nullptr && film.GetCurrentWindow().time > previous;
         film.DecodeNext())
    {
        previous = film.GetCurrentWindow().time;
        const vpx_image_t& image = *film.GetFrame();
        const int w = int(image.d_w), h = int(image.d_h);
        const auto luma = [&](int x, int y) { return int(image.planes[0][y * image.stride[0] + x]); };
        const auto rgb = [&](int x, int y)
        {
            const double l = 1.164 * (luma(x, y) - 16);
            const double u = image.planes[1][(y / 2) * image.stride[1] + x / 2] - 128.0;
            const double v = image.planes[2][(y / 2) * image.stride[2] + x / 2] - 128.0;
            const auto c = [](double value)
            { return std::uint32_t(std::clamp(std::lround(value), 0L, 255L)); };
            return (c(l + 1.596 * v) << 16) | (c(l - 0.392 * u - 0.813 * v) << 8) | c(l + 2.017 * u);
        };
        // The sky is the frame's commonest shade.
        std::array<int, 256> shades{};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ++shades[std::size_t(luma(x, y))];
        const int sky = int(std::max_element(shades.begin(), shades.end()) - shades.begin());
        const auto ink = [&](int x, int y) { return std::abs(luma(x, y) - sky) > 24; };
        std::uint32_t skyColour = 0;
        for (int y = 0; y < h && skyColour == 0; ++y)
            for (int x = 0; x < w && skyColour == 0; ++x)
                if (luma(x, y) == sky)
                    skyColour = rgb(x, y);
        const std::string when = "at " + std::to_string(previous) + " ms";

        for (const auto& [id, r] : over)
        {
            int marked = 0;
            for (int y = std::max(0, r[1]); y < std::min(h, r[3]); ++y)
                for (int x = std::max(0, r[0]); x < std::min(w, r[2]); ++x)
                    marked += std::abs(luma(x, y) - sky) > 6 ? 1 : 0;
            EXPECT_EQ(marked, 0) << "the film shows under \"" << id << "\" " << when;
        }

        // The lines of the column down the middle half of the sky, the moon and the stars beside it.
        const int left = w / 4, right = w - w / 4;
        std::vector<Line> lines;
        for (int y = top; y < bottom; ++y)
        {
            bool any = false;
            for (int x = left; x < right && !any; ++x)
                any = ink(x, y);
            if (!any)
                continue;
            if (!lines.empty() && lines.back().last == y - 1)
                lines.back().last = y;
            else
                lines.push_back({y, y});
        }
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const Line& line) { return line.last - line.first < 6; }), // a speck
                    lines.end());
        if (frames == 0)
        {
            // Not already leaving at the top: the first line is there to be read.
            EXPECT_GE(lines.size(), 3u) << "the first frame shows the first lines";
            EXPECT_TRUE(!lines.empty() && lines.front().first >= readFrom && lines.front().last <= readTo)
                << "the first frame shows its first line in the middle of the sky";
        }
        for (const Line& line : lines)
        {
            if (line.first < readFrom || line.last > readTo)
                continue;
            // The line's colour where its strokes are solid, not smoothed into the sky: the tenth of its
            // marked pixels that stands out most.
            std::vector<double> ratios;
            for (int y = line.first; y <= line.last; ++y)
                for (int x = left; x < right; ++x)
                    if (ink(x, y))
                        ratios.push_back(Contrast(0xFF000000u | rgb(x, y), skyColour));
            std::sort(ratios.begin(), ratios.end());
            EXPECT_GE(ratios[ratios.size() * 9 / 10], 4.5)
                << "the line at y " << line.first << ".." << line.last << " " << when;
        }
        ++frames;
    }
    EXPECT_GT(frames, 1) << "the film decodes";
    ClickWidget("authors_ok");
    Frames(2);
    EXPECT_EQ(dynamic_cast<CAuthors*>(s_App->GetActiveWindow().Get()), nullptr);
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
