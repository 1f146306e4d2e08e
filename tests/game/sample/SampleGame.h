#pragma once

// The built sample game, played in-process: the real game application on SDL's offscreen driver
// runs on the content the build made (build/<tree>/content/sample), with a user folder of the
// suite's own and an engine clock stepped in 16 ms frames. The application starts once per test
// suite (the engine's singletons live for the program); each test starts the level it needs and
// opens or walks into its room.
//
// Input is real: window messages through the application window, mapped from the open scene's
// coordinates to the window pixel the GUI maps back onto that point. It implements PuzzleInput,
// so a puzzle's solver plays the puzzle here exactly as in its own test world. Puzzle rooms are
// full scenes (1280x800, no miniscene frame), so there scene coordinates are screen coordinates.
//
// A tick draws its frame without filling pixels (see Frame): a check that reads the back buffer
// draws the frame it reads first, by DrawFrame(), TextsOnScreen() or PixelFrame().
//
// A test of rooms: one file tests/game/sample/<Gallery>Test.cpp with a fixture derived from
// SampleGame, registered by one line hx_sample_test(<Gallery>) in tests/game/sample/CMakeLists.txt.

#include "engine/core/CursorManager.h"
#include "engine/core/GuiManager.h"
#include "engine/core/MessageBox.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/gui/Widget.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/platform/window/Message.h"
#include "game/GameApplication.h"
#include "game/GameWindow.h"
#include "game/MainMenuWindow.h"
#include "game/MinigameManager.h"
#include "game/SceneViewStack.h"
#include "game/ProfileStore.h"
#include "game/interface/Interface.h"
#include "qe/GroupObject.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"
#include "tests/game/WindowPixel.h"
#include "tests/game/minigames/PuzzleInput.h"
#include "tests/game/minigames/SceneLookup.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hx::game::test
{
class SampleGame : public ::testing::Test, public PuzzleInput
{
public:
    static inline const std::filesystem::path kContent =
        std::filesystem::path(HX_BINARY_DIR) / "content" / "sample";

    // The application on the main menu, or a skipped suite when the content or GL is missing.
    static void SetUpTestSuite()
    {
        namespace fs = std::filesystem;
        if (!fs::exists(kContent / "properties" / "quest.xml"))
            return;
        const fs::path xdg = fs::absolute("xdg-sample");
        fs::remove_all(xdg);
        s_Work = fs::current_path();
        if (!s_WholeWindow)
            StoreWindowedScreen(xdg);
        s_Started = StartApplication(xdg);
    }

    // The program's window is made once, by the first screen mode a start applies, and a first
    // start is full screen. The headless driver's window surface keeps the size the window was
    // made with, so a game switched to the small window afterwards would have every frame
    // stretched onto the display-sized surface, which costs more than drawing the frame. Stored
    // settings that say "window" make the window at its own size from the start.
    static void StoreWindowedScreen(const std::filesystem::path& xdg)
    {
        std::ifstream file(kContent / "game.xml");
        const std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto attribute = [&](const std::string& name)
        {
            const std::string key = " " + name + "=\"";
            const std::size_t start = xml.find(key);
            if (start == std::string::npos)
                return std::string();
            const std::size_t from = start + key.size();
            return xml.substr(from, xml.find('"', from) - from);
        };
        const std::filesystem::path saves = xdg / attribute("company") / attribute("product") / "saves";
        std::filesystem::create_directories(saves);
        std::ofstream(saves / "settings.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<GameSettings screen_mode=\"0\" preserve_aspect_ratio=\"false\"/>\n";
    }

    // For a suite that reads the frame back: the program gets the whole screen's window.
    static void SetUpWholeWindowSuite()
    {
        s_WholeWindow = true;
        SetUpTestSuite();
    }
    // A first start as a player's: the whole screen, no stored settings, the picture's aspect kept.
    static void SetUpFirstStartSuite()
    {
        s_FirstStart = true;
        SetUpWholeWindowSuite();
    }

    static void TearDownTestSuite()
    {
        StopApplication();
        graphics::CTextRender::SetDrawObserver(nullptr);
        CTimeSystem::Instance().PauseAll(true);
        CTimeSource::SetReader(nullptr);
        CTimeSystem::Instance().PauseAll(false);
        if (!s_Work.empty())
            std::filesystem::current_path(s_Work);
        SetMessageBoxSilent(true);
        platform::ForceDialogHeadless(false);
    }

    // A new start of the program on the user folder under xdg (the data home): the application on
    // its main menu, false when it cannot start. One application runs at a time.
    static bool StartApplication(const std::filesystem::path& xdg)
    {
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        std::filesystem::current_path(kContent);
        SetMessageBoxSilent(false);
        platform::ForceDialogHeadless(true);
        platform::TakeShownDialogs();
        CTimeSystem& clock = CTimeSystem::Instance();
        clock.PauseAll(true);
        CTimeSource::SetReader([] { return s_Now; });
        clock.PauseAll(false);
        graphics::CTextRender::SetDrawObserver(Observe);
        s_LogLinesRead = 0;
        s_System = std::make_unique<SampleScreen>();
        s_App = std::make_unique<CGameApplication>(*s_System);
        if (!s_App->Init())
        {
            s_App.reset();
            return false;
        }
        // The rooms are laid out and checked on the whole screen: the picture fills it, as the
        // options' "Stretch picture" does, rather than a first start's letterbox.
        if (CProfileStore* store = CProfileStore::Instance(); store != nullptr && !s_FirstStart)
        {
            store->SetKeepAspect(false);
            // A first start is full screen, on the display's one mode; in a window the small
            // screen's work area decides the size.
            if (!s_WholeWindow)
                store->SetScreenMode(0);
        }
        // The clock is the test's own: a tick need not wait for the display's pace, which for a
        // tick that draws nothing would be a sixtieth of a second of sleep.
        s_App->SetFrameRate(0);
        for (int i = 0; i < 20; ++i)
            Frame();
        return true;
    }
    // The program quits (as its window is closed) and ends.
    static void StopApplication()
    {
        if (s_App != nullptr)
        {
            s_App->Quit();
            s_App->Shutdown();
        }
        s_App.reset();
        s_System.reset();
    }

    void SetUp() override
    {
        if (!s_Started)
            GTEST_SKIP() << "no built sample game or no OpenGL 3.3 core context here";
        platform::TakeShownDialogs();
    }

    // Every message box shown since the last call must have been expected; no text drawn and no
    // line logged may be the string table's miss text.
    void TearDown() override
    {
        for (const std::string& shown : Shown())
            ADD_FAILURE() << "unexpected message box: " << shown;
        for (const std::string& miss : s_MissesDrawn)
            ADD_FAILURE() << "drawn on screen: " << miss;
        s_MissesDrawn.clear();
        for (const std::string& line : NewMissLogLines())
            ADD_FAILURE() << "logged: " << line;
    }

    // --- the game
    // The game window running the level of that index (0 for "Block_0"), from the main menu if
    // need be; its start scene open and any opening script given time to run.
    CGameWindow& PlayLevel(int index)
    {
        if (Window() == nullptr)
        {
            if (auto* menu = dynamic_cast<CMainMenuWindow*>(s_App->GetCurrentWindow().Get()))
                menu->StartGame();
            Frames(10);
        }
        CGameWindow* window = Window();
        EXPECT_NE(window, nullptr) << "the game window did not open";
        if (window == nullptr)
            std::abort();
        const qe::CLevel* level = window->GetLevel();
        if (level == nullptr || level->GetName().View() != "Block_" + std::to_string(index))
        {
            EXPECT_TRUE(window->StartLevelByIndex(index)) << "level " << index;
            Frames(10);
        }
        SettleScript();
        return *window;
    }

    // Opens the scene of the running level as a passage to it does, and waits until it is the
    // top scene with its minigames active.
    void OpenScene(const char* id)
    {
        Window()->GetSceneStack().OpenSceneByName(NameKey(id));
        EXPECT_TRUE(
            StepUntil([&] { return TopScene() == id && Window()->GetSceneStack().IsZoomSettled(); }, 300))
            << "the scene " << id << " did not open";
        Frames(2);
        SettleScript();
    }

    // Clicks an object of the top scene where it takes the pointer.
    void ClickObject(const char* id)
    {
        ASSERT_NE(Object(id), nullptr) << "no object " << id << " in " << TopScene();
        const FloatPoint at = HitPoint(id);
        Click(at.x, at.y);
        Frames(2);
    }

    // The say box of a level's opening, or a note of the interface, may take the first clicks, as
    // it does a player's: the object is clicked until its scene is on top, each click given frames
    // to open it, attempts times at most.
    void ClickUntilOpen(const char* object, const char* scene, int attempts = 6, int frames = 60)
    {
        for (int attempt = 0; attempt < attempts && TopScene() != scene; ++attempt)
        {
            ClickObject(object);
            StepUntil([&] { return TopScene() == scene; }, frames);
        }
    }
    // The level's opening words wait in the say box for a click; a few on a bare spot of the room
    // at (x, y) close it and let the opening script end.
    void CloseSayBoxAt(int x, int y)
    {
        for (int i = 0; i < 3; ++i)
        {
            ScreenClick(x, y);
            Frames(30);
        }
        SettleScript();
    }

    // Every scene of every level opened as a player opens it, the level's opening words closed
    // first; visit sees each once it has drawn a few frames. A miniscene is closed after its visit
    // so the next scene opens over the room under it.
    void VisitEveryScene(const std::function<void(int level, qe::CScene& scene, const std::string& id)>& visit)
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
                visit(index, *scene, id);
                if (scene->HasFlag(CSceneViewStack::kMinisceneFlag))
                {
                    Window()->GetSceneStack().CloseScene(scene);
                    Frames(2);
                    SettleScript();
                }
            }
        }
    }

    // A puzzle behind a picture of a room.
    struct PicturePuzzle
    {
        const char* name;  // the picture "pic_<name>", the mark "solved_<name>"
        const char* scene; // its close-up
        std::function<void(PuzzleInput&)> play;
    };
    // From the room of the level into the picture's close-up, played there by its solver, and
    // back to the room, where the picture has its solved mark.
    void SolvePicture(int level, const char* room, const PicturePuzzle& puzzle)
    {
        PlayLevel(level);
        OpenScene(room);
        const std::string mark = std::string("solved_") + puzzle.name;
        EXPECT_TRUE(Hidden(mark.c_str()));
        ClickObject((std::string("pic_") + puzzle.name).c_str());
        ASSERT_TRUE(StepUntil([&] { return TopScene() == puzzle.scene; }, 300));
        ASSERT_TRUE(StepUntil([&] { return Window()->GetSceneStack().IsZoomSettled(); }, 300));
        Frames(2);
        puzzle.play(*this);
        EXPECT_TRUE(StepUntil([&] { return TopScene() == room; }, 600)) << "the close-up closes once solved";
        SettleScript();
        EXPECT_FALSE(Hidden(mark.c_str()));
    }

    // The control of the innermost modal window (or of the root) with that id, searched through
    // its whole tree.
    template <typename T = gui::CWidget> T* FindWidget(const char* id) const
    {
        RefPtr<gui::CBaseWindow> active = s_App->GetActiveWindow();
        return active.Get() != nullptr ? dynamic_cast<T*>(active->FindChild(id, true).Get()) : nullptr;
    }
    // A click on the middle of a control of the innermost window, in design space.
    void ClickWidget(const char* id)
    {
        const gui::CWidget* widget = FindWidget(id);
        ASSERT_NE(widget, nullptr) << "no control " << id;
        const FloatPoint at = widget->GetPosition(true);
        const gui::WidgetSize size = widget->GetSize();
        ScreenClick(int(at.x + size.width / 2), int(at.y + size.height / 2));
        Frames(2);
    }
    // A click at a design point, whatever scene is open.
    void ScreenClick(int x, int y)
    {
        const platform::Point p = ToWindow(x, y);
        Send(platform::msg::MouseMove, 0, platform::MakeLParam(p.x, p.y));
        Send(platform::msg::LButtonDown, platform::mk::LButton, platform::MakeLParam(p.x, p.y));
        Send(platform::msg::LButtonUp, 0, platform::MakeLParam(p.x, p.y));
    }

    // A point where an object of the top scene takes the pointer (a group's "image" child when it
    // has one): the middle of its hits on a 4-pixel grid, or the first hit when the middle misses.
    FloatPoint HitPoint(const char* id) const
    {
        qe::CSceneObject* object = Object(id);
        EXPECT_NE(object, nullptr) << "no object " << id << " in " << TopScene();
        if (object == nullptr)
            return {0, 0};
        if (object->GetType() == qe::CSceneObject::kTypeGroup)
            if (qe::CSceneObject* image = static_cast<qe::CGroupObject*>(object)->FindChild(NameKey("image")))
                object = image;
        const qe::CScene::Size size = Top()->GetSize();
        std::vector<FloatPoint> hits;
        for (std::int32_t y = 2; y < std::int32_t(size.height); y += 4)
            for (std::int32_t x = 2; x < std::int32_t(size.width); x += 4)
                if (object->HitTest(x, y))
                    hits.push_back({float(x), float(y)});
        EXPECT_FALSE(hits.empty()) << "nothing of " << id << " takes the pointer";
        if (hits.empty())
            return {0, 0};
        // The bottom strip belongs to the inventory panel, which opens under a pointer there.
        std::vector<FloatPoint> clear;
        for (const FloatPoint& hit : hits)
            if (TopView()->SceneToScreen(hit).y < kHudStripTop)
                clear.push_back(hit);
        if (!clear.empty())
            hits = clear;
        FloatPoint middle{0, 0};
        for (const FloatPoint& hit : hits)
            middle = {middle.x + hit.x / float(hits.size()), middle.y + hit.y / float(hits.size())};
        return object->HitTest(std::int32_t(middle.x), std::int32_t(middle.y)) ? middle : hits.front();
    }
    // Where a solver presses an object: where it takes the pointer, or its centre while it is
    // hidden (a gap that shows only once filled).
    FloatPoint PressPoint(const char* id) const
    {
        const qe::CSceneObject* object = Object(id);
        if (object != nullptr && (object->GetState() & qe::CSceneObject::kHidden) != 0)
            return object->GetPosition();
        return HitPoint(id);
    }
    PointOf PressPoints() const
    {
        return [this](const std::string& id) { return PressPoint(id.c_str()); };
    }
    // Text typed into the focused control, one character message each.
    void Type(const std::u16string& text)
    {
        for (const char16_t c : text)
            Send(platform::msg::Char, c, 1);
        Frames(2);
    }

    // Frames until the scene's script is idle and the task box's introduction, which takes the
    // next press, has ended (at most 20 s of game time). The tutorial's question on the way is
    // answered by its button: kept on when the test asks for the tutorial, else turned off.
    void SettleScript()
    {
        for (int question = 0; question < 3; ++question)
        {
            StepUntil(
                [&]
                {
                    return TutorialAsks() ||
                           (!Window()->GetSceneStack().IsScriptRunning() &&
                            !Window()->GetInterface().GetInventory().GetTaskBox().IsActive());
                },
                1250);
            if (!TutorialAsks())
                return;
            const CTutorial& tutorial = Window()->GetInterface().GetTutorial();
            const CMessagePopup& button =
                m_KeepTutorial ? tutorial.GetAcceptButton() : tutorial.GetDeclineButton();
            const FloatRect r = button.GetButtonRect();
            ScreenClick(int(r.x + r.width / 2), int(r.y + r.height / 2));
            StepUntil([&] { return !tutorial.IsShowingBox(); }, 100);
        }
    }
    // A press on the screen, and the frames it takes to act.
    void Press(int x, int y)
    {
        ScreenClick(x, y);
        Frames(3);
    }
    // The first-open tips of a page closed by presses beside them, while pending says they show.
    void DismissTips(const std::function<bool()>& pending)
    {
        for (int i = 0; i < 10 && pending(); ++i)
            Press(1240, 770);
        ASSERT_FALSE(pending()) << "the tips did not close";
    }
    // The notepad opened by the side panel's diary button, its first-open tips closed.
    void OpenDiary()
    {
        CInterface& hud = Window()->GetInterface();
        CNotepad& book = hud.GetNotepad();
        const FloatRect diary = hud.GetSidePanel().GetDiaryBox();
        Press(int(diary.x + diary.width / 2), int(diary.y + diary.height / 2));
        ASSERT_TRUE(book.IsOpen()) << "the diary button opens the notepad";
        ASSERT_EQ(hud.GetMode(), CInterface::kModeNotepad);
        DismissTips([&] { return book.GetHelpFrame().IsShown() || book.GetTipsState() < 2; });
    }
    bool TutorialAsks() const
    {
        const CTutorial& tutorial = Window()->GetInterface().GetTutorial();
        return tutorial.IsBoxShown() && tutorial.IsAsking();
    }
    bool m_KeepTutorial = false;
    // A play cut off after so many presses: every later message and frame is dropped (-1: no cut).
    static inline int s_PressesLeft = -1;
    static inline bool s_CutOff = false;
    // Every left or right press sent, cut-off ones not: a solver's decisions are counted by it.
    static inline int s_Presses = 0;
    // Called before every press is sent, with the room as the player sees it when pressing.
    static inline std::function<void()> s_BeforePress;

    static CGameWindow* Window() { return CGameWindow::Instance(); }
    qe::CSceneView* TopView() const { return Window()->GetSceneStack().GetTopView(); }
    qe::CScene* Top() const
    {
        qe::CSceneView* view = TopView();
        return view != nullptr ? view->GetScene() : nullptr;
    }
    std::string TopScene() const
    {
        const qe::CScene* scene = Top();
        return scene != nullptr ? std::string(scene->GetId().View()) : std::string();
    }
    // An object of the top scene by its id, or inside a group by "group/id".
    qe::CSceneObject* Object(const char* id) const
    {
        qe::CScene* scene = Top();
        const std::string path(id);
        const std::size_t slash = path.find('/');
        if (scene == nullptr || slash == std::string::npos)
            return scene != nullptr ? scene->FindObject(NameKey(id)) : nullptr;
        qe::CSceneObject* group = scene->FindObject(NameKey(path.substr(0, slash).c_str()));
        if (group == nullptr || group->GetType() != qe::CSceneObject::kTypeGroup)
            return nullptr;
        return static_cast<qe::CGroupObject*>(group)->FindChild(NameKey(path.substr(slash + 1).c_str()));
    }
    bool Hidden(const char* id) const
    {
        const qe::CSceneObject* object = Object(id);
        return object == nullptr || (object->GetState() & qe::CSceneObject::kHidden) != 0;
    }
    // The active minigame of that class, or null.
    template <typename Minigame> Minigame* Running() const
    {
        CMinigameManager& manager = Window()->GetMinigameManager();
        for (std::uint32_t i = 0; i < manager.GetHeldCount(); ++i)
            if (auto* minigame = dynamic_cast<Minigame*>(manager.GetHeld(i)))
                return minigame;
        return nullptr;
    }

    static std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        for (const auto& shown : platform::TakeShownDialogs())
            texts.push_back(shown.caption + ": " + shown.text);
        return texts;
    }

    // --- what the player reads
    // A text of the last TextsOnScreen frame and its contrast with the pixels under it.
    struct ShownText
    {
        std::u16string text;
        double contrast = 0.0;
        FloatPoint middle;       // of its glyph cells, in design space
        std::uint32_t color = 0; // ARGB
        bool covered = false;    // by art drawn after it: no pixel of the frame shows it
        FloatRect box;           // its glyph cells, in design space
        bool large = false;      // large text by the accessibility rule (see IsLargeText)
        // The contrast the rule asks of it: 3:1 for large text, 4.5:1 for any other.
        double Needed() const { return large ? 3.0 : 4.5; }
    };
    // The texts of one frame as a player reads them: the frame is drawn once without its texts,
    // recording where each would land, to read the pixels under them, and once with each text in
    // the opposite of its colour, to see where its ink shows. A text's contrast (the ratio of
    // relative luminances, 1 to 21) is the one that 95 in 100 of the pixels under its showing ink
    // reach against its colour, blended at its alpha; so a thin line of the art under a text does
    // not count, a light patch does, and a part of it under later art is not read. In its own
    // colour a text on a ground of that colour would change no pixel; in the opposite one, only a
    // text wholly under later art changes none. Pixels a later text may have drawn do not count.
    std::vector<ShownText> TextsOnScreen()
    {
        s_Recorded.clear();
        s_Record = true;
        s_Hide = true;
        s_App->Draw();
        s_Record = false;
        s_Hide = false;
        std::vector<std::uint32_t> frame;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        EXPECT_TRUE(CRenderDevice::Instance().GetDevice()->ReadBackBuffer(frame, width, height));
        const std::vector<Recorded> recorded = s_Recorded;
        s_Recolour = true;
        s_App->Draw();
        s_Recolour = false;
        std::vector<std::uint32_t> shown;
        const bool inked = CRenderDevice::Instance().GetDevice()->ReadBackBuffer(shown, width, height) &&
                           shown.size() == frame.size();
        std::vector<std::array<int, 4>> boxes;
        for (const Recorded& text : recorded)
            boxes.push_back({std::max(0, int(std::floor(text.left))), std::max(0, int(std::floor(text.top))),
                             std::min(int(width), int(std::ceil(text.right))),
                             std::min(int(height), int(std::ceil(text.bottom)))});
        std::vector<ShownText> texts;
        for (std::size_t i = 0; i < recorded.size(); ++i)
        {
            const Recorded& text = recorded[i];
            const std::array<int, 4>& box = boxes[i];
            const auto laterText = [&](int x, int y)
            {
                for (std::size_t j = i + 1; j < boxes.size(); ++j)
                    if (x >= boxes[j][0] && x < boxes[j][2] && y >= boxes[j][1] && y < boxes[j][3])
                        return true;
                return false;
            };
            std::vector<double> ground;
            std::vector<double> ink;
            for (int y = box[1]; y < box[3]; ++y)
                for (int x = box[0]; x < box[2]; ++x)
                {
                    const std::size_t at = std::size_t(y) * width + std::size_t(x);
                    const double ratio = Contrast(text.color, frame[at]);
                    ground.push_back(ratio);
                    if (inked && (shown[at] & 0xFFFFFFu) != (frame[at] & 0xFFFFFFu) && !laterText(x, y))
                        ink.push_back(ratio);
                }
            if (ground.empty())
                continue;
            const bool covered = inked && ink.empty();
            std::vector<double>& ratios = inked && !covered ? ink : ground;
            std::sort(ratios.begin(), ratios.end());
            const FloatRect design = DesignBox(text);
            const FloatPoint middle{design.x + design.width / 2, design.y + design.height / 2};
            texts.push_back({text.text, ratios[ratios.size() / 20], middle, text.color, covered, design,
                             IsLargeText(text.font, design.height)});
        }
        return texts;
    }
    // Every text of the frame that contains part of the text, at least 4.5:1 against what lies
    // under it (3:1 when large); at least one such text is drawn.
    void ExpectReadable(const std::u16string& part, const char* where)
    {
        int found = 0;
        std::string drawn;
        for (const ShownText& shown : TextsOnScreen())
        {
            drawn += " \"" + WideToUtf8(shown.text) + "\"";
            if (shown.text.find(part) != std::u16string::npos)
            {
                ++found;
                EXPECT_GE(shown.contrast, shown.Needed())
                    << where << ": \"" << WideToUtf8(shown.text) << "\"";
            }
        }
        EXPECT_GT(found, 0) << where << ": \"" << WideToUtf8(part) << "\" is drawn; drawn:" << drawn;
    }
    static std::u16string Text(std::int32_t id)
    {
        const WChar* text = CStringTable::Instance().GetString(id);
        return text != nullptr ? std::u16string(text) : std::u16string();
    }

    // --- input, in the top scene's coordinates
    void Step(double ms = 16) override { Frame(ms); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }
    bool Move(int x, int y) override
    {
        Send(platform::msg::MouseMove, 0, At(x, y));
        return true;
    }
    // The window message carries no answer: a press counts as taken.
    bool Down(int x, int y) override
    {
        Send(platform::msg::LButtonDown, platform::mk::LButton, At(x, y));
        return true;
    }
    bool Up(int x, int y) override
    {
        Send(platform::msg::LButtonUp, 0, At(x, y));
        return true;
    }
    void RightClick(int x, int y)
    {
        Send(platform::msg::RButtonDown, platform::mk::RButton, At(x, y));
        Send(platform::msg::RButtonUp, 0, At(x, y));
    }
    void Key(std::uintptr_t virtualKey) { Send(platform::msg::KeyDown, virtualKey); }

    static std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
    {
        if (s_CutOff)
            return 0;
        if (s_PressesLeft >= 0 && (message == platform::msg::LButtonDown || message == platform::msg::RButtonDown))
        {
            if (s_PressesLeft == 0)
            {
                s_CutOff = true;
                return 0;
            }
            --s_PressesLeft;
        }
        if (message == platform::msg::LButtonDown || message == platform::msg::RButtonDown)
        {
            if (s_BeforePress)
                s_BeforePress();
            ++s_Presses;
        }
        return s_System->HandleMessage(s_System->GetWindowHandle(), message, wParam, lParam);
    }

    // The window pixel the GUI maps onto the design point of the top scene's (x, y).
    std::intptr_t At(int x, int y) const
    {
        FloatPoint screen{float(x), float(y)};
        if (Window() != nullptr && TopView() != nullptr)
            screen = TopView()->SceneToScreen(screen);
        const platform::Point p = ToWindow(int(screen.x), int(screen.y));
        return platform::MakeLParam(p.x, p.y);
    }
    static platform::Point ToWindow(int x, int y) { return WindowPixelFor(s_App->GetGuiManager(), x, y); }

    // A frame as the window draws it, read back.
    struct DrawnFrame
    {
        std::vector<std::uint32_t> pixels;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // The colour (0xRRGGBB) at a point of the design (the screen's 1280 x 800), kOutside off the window.
        std::uint32_t At(int x, int y) const
        {
            const platform::Point at = ToWindow(x, y);
            if (at.x < 0 || at.y < 0 || std::uint32_t(at.x) >= width || std::uint32_t(at.y) >= height)
                return kOutside;
            return pixels[std::size_t(at.y) * width + std::size_t(at.x)] & 0xFFFFFFu;
        }
        static constexpr std::uint32_t kOutside = 0xDEAD;
    };
    // The frame with the pointer left out: it stands where the last press took it, over what the
    // room shows.
    static DrawnFrame DrawFrameWithoutPointer()
    {
        CCursorManager& cursor = CCursorManager::Instance();
        const bool hidden = cursor.IsCursorHidden();
        cursor.SetCursorHidden(true);
        DrawnFrame frame = DrawFrame();
        cursor.SetCursorHidden(hidden);
        return frame;
    }
    static DrawnFrame DrawFrame()
    {
        s_App->Draw();
        DrawnFrame frame;
        EXPECT_TRUE(
            CRenderDevice::Instance().GetDevice()->ReadBackBuffer(frame.pixels, frame.width, frame.height));
        return frame;
    }

    // A tick of the game and its frame drawn as every frame is (each text passes the observer), but
    // with the rasteriser's pixels discarded: filling them is most of a frame's cost in the
    // software rasteriser, and only a check that reads the frame needs them. Every frame is drawn
    // from scratch into the back buffer (nothing renders into a texture), so a frame with pixels,
    // drawn after any number of these, is the frame a player sees. A check that reads the back
    // buffer itself draws its frame first: DrawFrame(), TextsOnScreen(), or PixelFrame().
    static void Frame(double ms = 16)
    {
        if (s_CutOff)
            return;
        s_Now += ms;
        s_App->Tick();
        DrawWithoutPixels();
    }
    // The frame drawn again with its pixels, for a check that reads the back buffer.
    static void PixelFrame() { s_App->Draw(); }
    static void DrawWithoutPixels()
    {
        using Toggle = void (*)(unsigned);
        static const Toggle enable = reinterpret_cast<Toggle>(SDL_GL_GetProcAddress("glEnable"));
        static const Toggle disable = reinterpret_cast<Toggle>(SDL_GL_GetProcAddress("glDisable"));
        // Primitives and clears stop before rasterisation; vertices, textures and state go on.
        constexpr unsigned kRasterizerDiscard = 0x8C89;
        if (enable == nullptr || disable == nullptr || SDL_GL_GetCurrentContext() == nullptr)
        {
            s_App->Draw();
            return;
        }
        enable(kRasterizerDiscard);
        s_App->Draw();
        disable(kRasterizerDiscard);
    }

    static bool Observe(graphics::DrawnText& drawn)
    {
        if (drawn.text == nullptr)
            return !s_Hide;
        const std::u16string text(drawn.text, std::size_t(std::max(drawn.length, 0)));
        if (text.find(u"! string ") != std::u16string::npos &&
            text.find(u" is not found !") != std::u16string::npos)
            s_MissesDrawn.push_back(WideToUtf8(text));
        if (s_Record && drawn.left < drawn.right)
            s_Recorded.push_back(
                {text, drawn.color, drawn.left, drawn.top, drawn.right, drawn.bottom, drawn.font});
        if (s_Recolour)
            drawn.color = 0xFF000000u | (~drawn.color & 0xFFFFFFu);
        return !s_Hide;
    }
    // The relative luminance of an sRGB colour 0xRRGGBB.
    static double Luminance(std::uint32_t rgb)
    {
        const auto channel = [](std::uint32_t c)
        {
            const double v = double(c & 0xFFu) / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
    }
    // A text colour (ARGB) blended at its alpha over a background pixel, against that pixel.
    static double Contrast(std::uint32_t argb, std::uint32_t under)
    {
        const double alpha = double(argb >> 24) / 255.0;
        std::uint32_t blended = 0;
        for (int shift = 0; shift <= 16; shift += 8)
        {
            const double t = double((argb >> shift) & 0xFFu);
            const double b = double((under >> shift) & 0xFFu);
            blended |= std::uint32_t(std::lround(t * alpha + b * (1.0 - alpha))) << shift;
        }
        const double a = Luminance(blended) + 0.05;
        const double b = Luminance(under) + 0.05;
        return std::max(a, b) / std::min(a, b);
    }
    // The log's lines with the miss text that no earlier call returned.
    static std::vector<std::string> NewMissLogLines()
    {
        std::vector<std::string> lines;
        if (s_App == nullptr)
            return lines;
        CLog::Instance().Flush();
        std::ifstream log(std::filesystem::path(WideToUtf8(s_App->GetUserFolder())) / "log.hxlog");
        std::string line;
        for (std::size_t number = 0; std::getline(log, line); ++number)
            if (number >= s_LogLinesRead)
            {
                s_LogLinesRead = number + 1;
                if (line.find("is not found !") != std::string::npos)
                    lines.push_back(line);
            }
        return lines;
    }

    struct Recorded
    {
        std::u16string text;
        std::uint32_t color = 0;
        float left = 0, top = 0, right = 0, bottom = 0;
        const graphics::CFont* font = nullptr;
    };

    // Where a recorded text's glyphs lie in design space: their cells less the padding the font
    // bakes around every glyph.
    static FloatRect DesignBox(const Recorded& text)
    {
        const gui::ViewRect& view = s_App->GetGuiManager().GetViewRect();
        const float sx = 1280.0f / view.width;
        const float sy = 800.0f / view.height;
        FloatRect box{(text.left - view.x) * sx, (text.top - view.y) * sy, (text.right - text.left) * sx,
                      (text.bottom - text.top) * sy};
        if (text.font != nullptr)
        {
            box.x += float(text.font->GetPaddingLeft()) * sx;
            box.width -= float(text.font->GetPaddingLeft() + text.font->GetPaddingRight()) * sx;
            box.y += float(text.font->GetPaddingTop()) * sy;
            box.height -= float(text.font->GetPaddingTop() + text.font->GetPaddingBottom()) * sy;
        }
        return box;
    }

    // Large text as the usual accessibility rule has it, in this screen's design pixels (96 to the
    // inch): 18 pt (24 pixels to the em), or 14 pt (18.67 pixels) in a bold face, drawn no smaller
    // than its font (a title shrunk to fit is not large). The em and the face of each font are
    // those the content bakes it from: its entry in the built fonts table names its baked file,
    // whose base the font description gives with its TrueType face and size.
    static std::string_view KeyName(const FixedString& name)
    {
        return {reinterpret_cast<const char*>(name.TextBytes()), name.Length()};
    }
    static bool IsLargeText(const graphics::CFont* font, float drawnHeight)
    {
        if (font == nullptr)
            return false;
        const std::map<std::string, FontFace>& faces = FontFaces();
        const auto face = faces.find(std::string(font->GetName().View()));
        if (face == faces.end() || drawnHeight < 0.95f * float(font->GetPixelHeight()))
            return false;
        return face->second.em >= 24.0 || (face->second.bold && face->second.em >= 56.0 / 3.0);
    }
    struct FontFace
    {
        double em = 0.0;
        bool bold = false;
    };
    static const std::map<std::string, FontFace>& FontFaces()
    {
        static const std::map<std::string, FontFace> faces = []
        {
            std::map<std::string, FontFace> byBase;
            std::map<std::string, FontFace> byName;
            const auto walk = [](const std::filesystem::path& path,
                                 const std::function<void(const core::CSettingsGroup&)>& visit)
            {
                std::ifstream file(path, std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
                core::CSettingsGroup root;
                EXPECT_TRUE(CSettings::LoadXmlBuffer(root, bytes.data(), bytes.size(), path.string()))
                    << path;
                std::vector<const core::CSettingsGroup*> pending{&root};
                while (!pending.empty())
                {
                    const core::CSettingsGroup* group = pending.back();
                    pending.pop_back();
                    if (KeyName(group->GetName()) == "font")
                        visit(*group);
                    for (const core::CSettingsGroup* child = group->GetFirstChildOrNull(); child != nullptr;
                         child = child->GetNextSibling())
                        pending.push_back(child);
                }
            };
            walk(std::filesystem::path(HX_SOURCE_DIR) / "content" / "sample" / "media" / "fonts.media.xml",
                 [&](const core::CSettingsGroup& font)
                 {
                     byBase[font.GetAttribute("base")] = {double(font.GetAttributeFloat("size")),
                                                          font.GetAttribute("ttf").find("Bold") !=
                                                              std::string::npos};
                 });
            walk(kContent / "properties" / "fonts.xml",
                 [&](const core::CSettingsGroup& font)
                 {
                     std::string file = font.GetAttribute("file");
                     file = file.substr(0, file.rfind('.'));
                     if (const auto face = byBase.find(file); face != byBase.end())
                         byName[font.GetAttribute("id")] = face->second;
                 });
            EXPECT_FALSE(byName.empty()) << "the fonts' faces are known";
            return byName;
        }();
        return faces;
    }
    static inline std::vector<std::string> s_MissesDrawn;
    static inline std::vector<Recorded> s_Recorded;
    static inline bool s_Record = false;
    static inline bool s_Hide = false;
    static inline bool s_Recolour = false;
    static inline std::size_t s_LogLinesRead = 0;

    // Above the closed inventory panel's strip and its hover margin, in design pixels.
    static constexpr float kHudStripTop = 745.0f;

    static inline double s_Now = 1000;
    static inline bool s_Started = false;
    static inline std::filesystem::path s_Work;
    // The program on a screen of its own size: a half-size window of 640x400 unless the suite reads
    // pixels back (s_WholeWindow), where text and art must be measured at the size they are drawn.
    // Most of a frame's cost in the software rasteriser is per pixel, so the small window makes the
    // room suites several times cheaper, and it plays the game as a player's small screen does.
    class SampleScreen : public core::CStandaloneApplicationWindows
    {
    public:
        SampleScreen() : core::CStandaloneApplicationWindows(false) {}
        platform::Rect GetWorkArea() override
        {
            if (s_WholeWindow)
                return core::CStandaloneApplicationWindows::GetWorkArea();
            // The window is fitted inside the work area less a margin of 15.
            return {0, 0, 640 + 15, 400 + 15};
        }
    };
    static inline bool s_WholeWindow = false;
    static inline bool s_FirstStart = false;
    static inline std::unique_ptr<core::CStandaloneApplicationWindows> s_System;
    static inline std::unique_ptr<CGameApplication> s_App;
};
} // namespace hx::game::test
