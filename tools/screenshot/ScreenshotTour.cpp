#include "tools/screenshot/ScreenshotTour.h"

#include "engine/core/GuiManager.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/gui/Widget.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/VirtualKeys.h"
#include "game/Authors.h"
#include "game/Branch.h"
#include "game/GameWindow.h"
#include "game/MainMenuWindow.h"
#include "game/MinigameManager.h"
#include "game/SceneViewStack.h"
#include "game/hog/Hog.h"
#include "game/interface/HintButton.h"
#include "game/interface/Interface.h"
#include "game/interface/InventoryPanel.h"
#include "game/interface/Notepad.h"
#include "game/interface/PersonDialog.h"
#include "game/interface/SayBoxPanel.h"
#include "game/interface/SidePanel.h"
#include "game/interface/Tutorial.h"
#include "qe/GroupObject.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"
#include "tools/font/FontBaker.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace hx::tools
{
namespace
{
// The flag of a scene that opens as a miniscene over its room.
constexpr std::uint32_t kMiniscene = 2;
// Above the closed inventory panel's strip and its hover margin, in design pixels.
constexpr float kHudStripTop = 745.0f;
// The portrait line's name and words: the lamplighter's, as in his conversation.
constexpr std::int32_t kPortraitNameText = 5200;
constexpr std::int32_t kPortraitLineText = 412;

game::CGameWindow* Window() { return game::CGameWindow::Instance(); }
} // namespace

CScreenshotTour::CScreenshotTour(core::CStandaloneApplicationWindows& system, game::CGameApplication& app,
                                 std::filesystem::path out, std::function<void(double)> step)
    : m_System(system), m_App(app), m_Out(std::move(out)), m_Step(std::move(step))
{
}

bool CScreenshotTour::Run()
{
    std::error_code error;
    std::filesystem::create_directories(m_Out / "rooms", error);
    Menus();
    if (Window() == nullptr)
    {
        Missed("the game window");
        return false;
    }
    Opening();
    Hud();
    Workbench();
    Extras();
    Rooms();
    return m_Ok;
}

// --- the menu windows

void CScreenshotTour::Menus()
{
    // Each logo is skipped by a press once its click guard has passed, as a player would.
    Frames(5);
    const auto splash = [&]
    {
        auto* menu = dynamic_cast<game::CMainMenuWindow*>(m_App.GetCurrentWindow().Get());
        return menu == nullptr || menu->GetSplash() != nullptr;
    };
    for (int i = 0; i < 40 && splash(); ++i)
    {
        Frames(game::CBranch::kClickGuardMs / 16 + 8);
        if (i == 0)
            Shot("00_logo");
        ScreenClick(640, 400);
        Frames(5);
    }
    Frames(60);
    PointerAway();
    Shot("01_main_menu");

    if (ClickWidget("options_button"))
    {
        PointerAway();
        Shot("02_options");
        if (ClickWidget("authors_button"))
        {
            StepUntil([&] { return dynamic_cast<game::CAuthors*>(m_App.GetActiveWindow().Get()) != nullptr; },
                      60);
            Frames(150);
            Shot("03_credits");
            ClickWidget("authors_ok");
            Frames(10);
        }
        ClickWidget("ok_button");
        Frames(10);
    }

    if (ClickWidget("change_player_button"))
    {
        PointerAway();
        Shot("04_profiles");
        if (ClickWidget("new"))
        {
            Type(u"Ada");
            PointerAway();
            Shot("05_name_dialog");
            ClickWidget("ok");
            Frames(5);
        }
        PointerAway();
        Shot("06_profiles_with_player");
        ClickWidget("ok");
        Frames(5);
    }
    PointerAway();
    Shot("07_main_menu_welcome");
    ClickWidget("play_button");
    StepUntil([] { return Window() != nullptr && Window()->GetLevel() != nullptr; }, 120);
    Frames(10);
}

// --- the first level's opening: say band, tutorial question, task announcement

void CScreenshotTour::Opening()
{
    // The opening words come first, in the say band over the room.
    Frames(40);
    m_SayShot = Shot("08_say_band");
    SettleScript(true);
    if (!m_TaskShot)
        Missed("the task announcement");
    if (!m_TutorialShot)
        Missed("the tutorial's question");
    PointerAway();
    Frames(30);
    Shot("11_room_workshop");
}

// Frames until the scene's script is idle and the task box's announcement has ended; on the way
// the say band, the task box and the tutorial's question are each shot once, and the question is
// answered by its decline button (the tips would cover the rooms).
void CScreenshotTour::SettleScript(bool shootOpening, int limit)
{
    game::CInterface& hud = Window()->GetInterface();
    game::CTutorial& tutorial = hud.GetTutorial();
    for (int frame = 0; frame < limit; ++frame)
    {
        const bool asking = tutorial.IsBoxShown() && tutorial.IsAsking();
        if (shootOpening && !m_TaskShot && hud.GetInventory().GetTaskBox().IsActive())
        {
            Frames(40);
            m_TaskShot = Shot("09_task_announcement");
        }
        if (asking)
        {
            if (shootOpening && !m_TutorialShot)
            {
                Frames(20);
                m_TutorialShot = Shot("10_tutorial_question");
            }
            const FloatRect r = tutorial.GetDeclineButton().GetButtonRect();
            ScreenClick(r.x + r.width / 2, r.y + r.height / 2);
            StepUntil([&] { return !tutorial.IsShowingBox(); }, 100);
            continue;
        }
        // The level's opening words wait in the say box for a press.
        if (hud.GetSayBox().IsBoxShown() && frame % 90 == 89)
            ScreenClick(640, 300);
        if (!Window()->GetSceneStack().IsScriptRunning() && !hud.GetInventory().GetTaskBox().IsActive() &&
            !hud.GetSayBox().IsBoxShown())
            return;
        Frames(1);
    }
}

// --- the interface over the workshop

void CScreenshotTour::Hud()
{
    game::CInterface& hud = Window()->GetInterface();
    game::CInventoryPanel& inventory = hud.GetInventory();

    // The workshop's key taken, and its flight into its cell.
    if (TopScene() == "workshop" && ClickObject("key"))
    {
        // The key flies straight into its cell; a popup, if one shows, is confirmed.
        if (StepUntil([&] { return hud.GetMode() == game::CInterface::kModeTakePopup; }, 60))
        {
            ScreenClick(640, 400);
            StepUntil([&] { return hud.GetMode() != game::CInterface::kModeTakePopup; }, 200);
        }
        Frames(120);
        SettleScript(false);
    }
    else
        Missed("the workshop's key");

    // The inventory panel opened by the pointer at the bottom edge.
    PointerTo(640, 790);
    if (StepUntil([&] { return inventory.GetSlideState() == game::CInventoryPanel::SlideState::kOpen; }, 120))
    {
        Frames(20);
        Shot("13_inventory");
    }
    else
        Missed("the open inventory");
    PointerAway();
    StepUntil([&] { return inventory.GetSlideState() == game::CInventoryPanel::SlideState::kClosed; }, 200);

    // The notepad by the side panel's diary button: its first-open tips, then each tab.
    game::CNotepad& book = hud.GetNotepad();
    const FloatRect diary = hud.GetSidePanel().GetDiaryBox();
    Press(diary.x + diary.width / 2, diary.y + diary.height / 2);
    if (book.IsOpen())
    {
        Frames(30);
        Shot("14_notepad_tips");
        for (int i = 0; i < 10 && (book.GetHelpFrame().IsShown() || book.GetTipsState() < 2); ++i)
            Press(1240, 770);
        Frames(20);
        Shot("15_notepad_diary");
        Press(540, 45); // the targets sticker
        Frames(20);
        Shot("16_notepad_targets");
        Press(150, 370); // the map sticker
        Frames(30);
        Shot("17_map_tips");
        for (int i = 0; i < 10 && book.GetMap().GetHelpFrame().IsShown(); ++i)
            Press(1240, 770);
        Frames(20);
        Shot("18_map");
        CloseNotepad();
    }
    else
        Missed("the notepad");
    SettleScript(false);

    // The game menu over the room, resumed by its button.
    const FloatRect menuButton = hud.GetSidePanel().GetMenuBox();
    Press(menuButton.x + menuButton.width / 2, menuButton.y + menuButton.height / 2);
    Frames(20);
    PointerAway();
    Frames(10);
    Shot("19_game_menu");
    ClickWidget("button_resume");
    Frames(10);
}

// The map's close cross, the diary's, and Escape, until the notepad has closed.
void CScreenshotTour::CloseNotepad()
{
    game::CNotepad& book = Window()->GetInterface().GetNotepad();
    const float crosses[][2] = {{1139, 46}, {1170, 130}};
    for (const auto& cross : crosses)
        if (book.IsOpen())
        {
            Press(cross[0], cross[1]);
            Frames(20);
        }
    for (int i = 0; i < 3 && book.IsOpen(); ++i)
    {
        Send(platform::msg::KeyDown, platform::vk::Escape, 0);
        Frames(20);
    }
    if (book.IsOpen())
        Missed("the notepad's close");
}

// --- a hidden-object list played to its end popup

void CScreenshotTour::Workbench()
{
    qe::CScene* bench = Window()->FindScene(NameKey("workbench"));
    if (bench == nullptr || !OpenScene(bench))
    {
        Missed("the workbench");
        return;
    }
    PointerAway();
    Frames(30);
    Shot("20_hidden_object_list");
    game::CHog* hog = nullptr;
    game::CMinigameManager& manager = Window()->GetMinigameManager();
    for (std::uint32_t i = 0; i < manager.GetHeldCount() && hog == nullptr; ++i)
        hog = dynamic_cast<game::CHog*>(manager.GetHeld(i));
    if (hog == nullptr)
    {
        Missed("the workbench's list");
        return;
    }
    for (int k = 0; k < hog->GetList().GetEntryCount(); ++k)
        if (!hog->GetList().IsFound(k) && hog->GetList().GetItem(k) != nullptr)
        {
            ClickObject(std::string(hog->GetList().GetItem(k)->GetId().View()).c_str());
            Frames(8);
        }
    if (StepUntil([&] { return hog->GetList().IsPanelShown(); }, 200))
    {
        Frames(40);
        Shot("21_hidden_object_end_popup");
        const game::HogCompletionPanel& panel = hog->GetList().GetPanel();
        SceneClick(float(panel.GetButtonLeft() + panel.GetButtonWidth() / 2),
                   float(panel.GetButtonTop() + panel.GetButtonHeight() / 2));
        StepUntil([&] { return TopScene() == "workshop"; }, 400);
        Frames(120);
        SettleScript(false);
    }
    else
        Missed("the workbench's end popup");

    // The lamplighter's conversation in the lantern room.
    qe::CScene* lantern = Window()->FindScene(NameKey("lantern_room"));
    game::CInterface& hud = Window()->GetInterface();
    if (lantern != nullptr && OpenScene(lantern) && ClickObject("zaderj_cycle") &&
        StepUntil([&] { return hud.GetMode() == game::CInterface::kModePersonDialog; }, 120))
    {
        Frames(60);
        Shot("22_person_dialog");
        game::CPersonDialog& dialog = hud.GetPersonDialog();
        bool answers = false;
        for (int press = 0; press < 3 * game::CPersonDialog::kMaxTurns && dialog.IsRunning(); ++press)
        {
            if (dialog.GetState() == game::CPersonDialog::kStateAnswers)
            {
                if (!answers)
                {
                    Frames(30);
                    answers = Shot("23_person_dialog_answers");
                }
                const std::array<std::int32_t, 4> box = dialog.GetAnswerClickBox(dialog.GetTurn() % 2);
                ScreenClick(float(box[0] + box[2] / 2), float(box[1] + box[3] / 2));
            }
            else
                ScreenClick(640, 100);
            Frames(30);
        }
        SettleScript(false);
    }
    else
        Missed("the lamplighter's conversation");
}

// --- the interface's passing states over the workshop

void CScreenshotTour::Extras()
{
    game::CInterface& hud = Window()->GetInterface();
    qe::CScene* workshop = Window()->FindScene(NameKey("workshop"));
    if (workshop != nullptr && Top() != workshop)
        OpenScene(workshop);
    PointerAway();

    // The diary button's flash, as a newly opened diary page starts it, a second in.
    hud.GetSidePanel().Flash();
    Frames(60);
    Shot("24_diary_flash");
    StepUntil([&] { return !hud.GetSidePanel().IsFlashing(); }, 400);

    // A character's portrait line, as say_personazh shows it, dismissed by a press on its line.
    hud.GetSayBox().ShowPortrait("zakluchenniy", kPortraitNameText, kPortraitLineText);
    Frames(10);
    Shot("25_say_portrait");
    for (int i = 0; i < 5 && hud.GetSayBox().IsPortraitShown(); ++i)
    {
        PointerTo(768, 373);
        Frames(3);
        Press(768, 373);
    }
    if (hud.GetSayBox().IsPortraitShown())
        Missed("the portrait line's close");

    // The cut-scene's first subtitle, faded in.
    if (Window()->PlayCutscene("cs_dawn"))
    {
        Frames(60);
        Shot("26_cutscene_subtitle");
        StepUntil([] { return !Window()->IsCutscenePlaying(); }, 600);
        Frames(10);
    }
    else
        Missed("the cut-scene");

    // A hint: the button pressed, its film while it points, and the room once it is over.
    game::CHintButton& hint = hud.GetHintButton();
    StepUntil([&] { return hint.IsReady(); }, 4000);
    const FloatRect button = hint.GetButtonRect();
    Press(button.x + button.width / 2, button.y + button.height / 2);
    PointerAway();
    Frames(30);
    Shot("27_hint");
    Frames(600);
    PointerAway();
    Shot("28_after_hint");
    SettleScript(false);
    MinigameBar();
}

// A puzzle's bar while its skip counts down and once it is ready, after the minute.
void CScreenshotTour::MinigameBar()
{
    qe::CScene* puzzle = Window()->FindScene(NameKey("parlour_tiles"));
    if (puzzle == nullptr || !OpenScene(puzzle))
    {
        Missed("the tiles puzzle");
        return;
    }
    PointerAway();
    Frames(45);
    Shot("29_minigame_bar");
    for (int i = 0; i < 62; ++i)
        m_Step(1000);
    Frames(5);
    Shot("30_minigame_bar_ready");
    if (qe::CScene* workshop = Window()->FindScene(NameKey("workshop")))
        OpenScene(workshop);
}

// --- every scene of every level

void CScreenshotTour::Rooms()
{
    int number = 0;
    for (std::int32_t index = 0; index < 3; ++index)
    {
        if (!Window()->StartLevelByIndex(index))
        {
            Missed("level " + std::to_string(index));
            continue;
        }
        Frames(10);
        SettleScript(false);
        // The opening words stay in the say band until a press; one on the band clears it.
        for (int i = 0; i < 3; ++i)
        {
            ScreenClick(640, 20);
            Frames(30);
        }
        SettleScript(false);
        const qe::CLevel* level = Window()->GetLevel();
        for (std::int32_t s = 0; level != nullptr && s < level->GetSceneCount(); ++s)
        {
            qe::CScene* scene = level->GetScene(s);
            if (scene == nullptr)
                continue;
            const std::string id(scene->GetId().View());
            char name[128];
            std::snprintf(name, sizeof name, "rooms/%02d_L%d_%s", ++number, int(index), id.c_str());
            if (Window()->GetInterface().GetNotepad().IsOpen())
                CloseNotepad();
            if (!OpenScene(scene))
            {
                Missed("the scene " + id);
                continue;
            }
            PointerAway();
            Frames(45);
            Shot(name);
            if (id == "greenhouse")
                TakePopup("shears");
            // A miniscene closes again, so the next one opens over its room, not over it.
            if (scene->HasFlag(kMiniscene))
            {
                Window()->GetSceneStack().CloseScene(scene);
                Frames(30);
            }
        }
    }
}

// The take popup of an object that a take command brings to the middle of the screen, confirmed
// by a press once shot.
void CScreenshotTour::TakePopup(const char* object)
{
    game::CInterface& hud = Window()->GetInterface();
    if (!ClickObject(object) ||
        !StepUntil([&] { return hud.GetMode() == game::CInterface::kModeTakePopup; }, 120))
    {
        Missed(std::string("the take popup of ") + object);
        return;
    }
    Frames(40);
    Shot("12_take_popup");
    ScreenClick(640, 400);
    StepUntil([&] { return hud.GetMode() != game::CInterface::kModeTakePopup; }, 200);
    Frames(120);
    SettleScript(false, 400);
}

// --- pictures

bool CScreenshotTour::Shot(const std::string& name)
{
    m_App.Draw();
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::filesystem::path path = m_Out / (name + ".png");
    const platform::gpu::CGpuDevice* device = CRenderDevice::Instance().GetDevice();
    if (device == nullptr || !device->ReadBackBuffer(pixels, width, height))
    {
        std::fprintf(stderr, "hx_screenshot: nothing drawn to read back for %s\n", path.c_str());
        m_Ok = false;
        return false;
    }
    // The back buffer's alpha is whatever blending left; a picture of the screen is opaque.
    for (std::uint32_t& pixel : pixels)
        pixel |= 0xFF000000u;
    std::string error;
    if (!WritePng(path.string(), width, height, pixels, error))
    {
        std::fprintf(stderr, "hx_screenshot: %s\n", error.c_str());
        m_Ok = false;
        return false;
    }
    std::printf("hx_screenshot: wrote %s (%u x %u)\n", path.c_str(), width, height);
    return true;
}

void CScreenshotTour::Missed(const std::string& what)
{
    std::fprintf(stderr, "hx_screenshot: did not reach %s\n", what.c_str());
    m_Ok = false;
}

// --- frames

void CScreenshotTour::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        m_Step(16);
}

bool CScreenshotTour::StepUntil(const std::function<bool()>& check, int limit)
{
    for (int i = 0; i < limit && !check(); ++i)
        m_Step(16);
    return check();
}

// --- input

void CScreenshotTour::Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    m_System.HandleMessage(m_System.GetWindowHandle(), message, wParam, lParam);
}

// The window pixel the GUI maps onto the design point, or the nearest it can reach.
std::intptr_t CScreenshotTour::WindowPoint(float x, float y) const
{
    const gui::CGuiManager& gui = m_App.GetGuiManager();
    const gui::ViewRect& view = gui.GetViewRect();
    const int wx = int(view.x + x * view.width / 1280.0f);
    const int wy = int(view.y + y * view.height / 800.0f);
    int bestX = wx;
    int bestY = wy;
    int best = 1 << 30;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
        {
            const gui::WidgetPoint p = gui.WindowToRoot({wx + dx, wy + dy});
            const int d = std::abs(p.x - int(x)) + std::abs(p.y - int(y));
            if (d < best)
            {
                best = d;
                bestX = wx + dx;
                bestY = wy + dy;
            }
        }
    return platform::MakeLParam(bestX, bestY);
}

void CScreenshotTour::PointerTo(float x, float y)
{
    Send(platform::msg::MouseMove, 0, WindowPoint(x, y));
}

void CScreenshotTour::ScreenClick(float x, float y)
{
    const std::intptr_t at = WindowPoint(x, y);
    Send(platform::msg::MouseMove, 0, at);
    Send(platform::msg::LButtonDown, platform::mk::LButton, at);
    Send(platform::msg::LButtonUp, 0, at);
}

void CScreenshotTour::Press(float x, float y)
{
    ScreenClick(x, y);
    Frames(3);
}

// The pointer on a bare spot near the top, where no hover lights a control or a panel opens.
void CScreenshotTour::PointerAway()
{
    PointerTo(640, 4);
    Frames(12);
}

// A click on the middle of a control of the innermost window; false when it has none of that id.
bool CScreenshotTour::ClickWidget(const char* id)
{
    RefPtr<gui::CBaseWindow> active = m_App.GetActiveWindow();
    const gui::CWidget* widget = active.Get() != nullptr ? active->FindChild(id, true).Get() : nullptr;
    if (widget == nullptr)
    {
        std::fprintf(stderr, "hx_screenshot: no control %s\n", id);
        return false;
    }
    const FloatPoint at = widget->GetPosition(true);
    const gui::WidgetSize size = widget->GetSize();
    ScreenClick(at.x + size.width / 2, at.y + size.height / 2);
    Frames(4);
    return true;
}

void CScreenshotTour::Type(const std::u16string& text)
{
    for (const char16_t c : text)
        Send(platform::msg::Char, c, 1);
    Frames(2);
}

// --- the game

qe::CSceneView* CScreenshotTour::TopView() const
{
    return Window() != nullptr ? Window()->GetSceneStack().GetTopView() : nullptr;
}

qe::CScene* CScreenshotTour::Top() const
{
    qe::CSceneView* view = TopView();
    return view != nullptr ? view->GetScene() : nullptr;
}

std::string CScreenshotTour::TopScene() const
{
    const qe::CScene* scene = Top();
    return scene != nullptr ? std::string(scene->GetId().View()) : std::string();
}

// Opens the scene as a passage to it does and lets its opening script run.
bool CScreenshotTour::OpenScene(qe::CScene* scene)
{
    game::CSceneViewStack& stack = Window()->GetSceneStack();
    stack.OpenScene(scene);
    const bool open = StepUntil([&] { return Top() == scene && stack.IsZoomSettled(); }, 300);
    Frames(2);
    SettleScript(false, 400);
    return open;
}

// Clicks an object of the top scene where it takes the pointer: the middle of its hits on a
// 4-pixel grid (above the inventory's strip when it can), or its first hit.
bool CScreenshotTour::ClickObject(const char* id)
{
    qe::CScene* scene = Top();
    qe::CSceneObject* object = scene != nullptr ? scene->FindObject(NameKey(id)) : nullptr;
    if (object == nullptr)
    {
        std::fprintf(stderr, "hx_screenshot: no object %s in %s\n", id, TopScene().c_str());
        return false;
    }
    if (object->GetType() == qe::CSceneObject::kTypeGroup)
        if (qe::CSceneObject* image = static_cast<qe::CGroupObject*>(object)->FindChild(NameKey("image")))
            object = image;
    const qe::CScene::Size size = scene->GetSize();
    std::vector<FloatPoint> hits;
    std::vector<FloatPoint> clear;
    for (std::int32_t y = 2; y < std::int32_t(size.height); y += 4)
        for (std::int32_t x = 2; x < std::int32_t(size.width); x += 4)
            if (object->HitTest(x, y))
            {
                hits.push_back({float(x), float(y)});
                if (TopView()->SceneToScreen(hits.back()).y < kHudStripTop)
                    clear.push_back(hits.back());
            }
    if (!clear.empty())
        hits = clear;
    if (hits.empty())
    {
        std::fprintf(stderr, "hx_screenshot: nothing of %s takes the pointer\n", id);
        return false;
    }
    FloatPoint middle{0, 0};
    for (const FloatPoint& hit : hits)
        middle = {middle.x + hit.x / float(hits.size()), middle.y + hit.y / float(hits.size())};
    const FloatPoint at = object->HitTest(std::int32_t(middle.x), std::int32_t(middle.y)) ? middle : hits.front();
    SceneClick(at.x, at.y);
    Frames(2);
    return true;
}

// A click at a point of the top scene.
bool CScreenshotTour::SceneClick(float x, float y)
{
    qe::CSceneView* view = TopView();
    const FloatPoint screen = view != nullptr ? view->SceneToScreen({x, y}) : FloatPoint{x, y};
    ScreenClick(screen.x, screen.y);
    return true;
}
} // namespace hx::tools
