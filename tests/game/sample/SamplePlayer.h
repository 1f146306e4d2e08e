#pragma once

// The sample game's path played as a player plays it, step by step, on SampleGame: walks through
// passages, items taken and used from the inventory, each gallery's token earned, a conversation
// clicked through, a journey by the diary's map, the workbench's hidden objects and the fountain's
// cauldron played by their solvers. A gallery's puzzles are passed by the minigame bar's skip after
// its minute (one large step of the clock), so the path stays short; the galleries' own suites solve
// them. The playthrough plays the whole path; the save tests stop on it and continue.

#include "game/hog/Hog.h"
#include "game/interface/InventoryPanel.h"
#include "game/interface/MinigamePanel.h"
#include "game/interface/PersonDialog.h"
#include "game/interface/Tutorial.h"
#include "tests/game/minigames/CauldronSolver.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/HintMarks.h"
#include "tests/game/sample/InterfaceClear.h"
#include "tests/game/sample/MapMarks.h"
#include "tests/game/sample/SampleGame.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace hx::game::test
{
class SamplePlayer : public SampleGame
{
public:
    CInterface& Hud() const { return Window()->GetInterface(); }
    CInventoryPanel& Inventory() const { return Hud().GetInventory(); }
    static CMainMenuWindow* MainMenu()
    {
        return dynamic_cast<CMainMenuWindow*>(s_App->GetCurrentWindow().Get());
    }
    static std::string LevelName()
    {
        return Window() != nullptr && Window()->GetLevel() != nullptr
                   ? std::string(Window()->GetLevel()->GetName().View())
                   : std::string();
    }

    // The running application's saves, where the profile store keeps its files.
    static std::filesystem::path Saves()
    {
        return std::filesystem::path(WideToUtf8(s_App->GetUserFolder())) / "saves";
    }
    static int CountFiles(const std::string& extension)
    {
        int count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Saves(), error))
            count += entry.path().extension() == extension ? 1 : 0;
        return count;
    }

    // Walks through a passage or an object that opens a scene, and waits for it.
    void WalkTo(const char* object, const char* scene)
    {
        SettleScript();
        CheckMapMarks("before the walk through", object);
        // A passage under the open inventory panel is reached once the panel has closed; one clear
        // of it is clicked at once (a pinned panel never closes).
        const FloatPoint at = HitPoint(object);
        const FloatRect panel = Inventory().GetPanelRect();
        if (at.x >= panel.x && at.x < panel.x + panel.width && at.y >= panel.y &&
            at.y < panel.y + panel.height)
            StepUntil([&] { return Inventory().GetSlideState() == CInventoryPanel::SlideState::kClosed; },
                      400);
        ClickUntilOpen(object, scene, 3, 200);
        ASSERT_EQ(TopScene(), scene) << "through " << object;
        SettleScript();
    }

    // The take popup, when one shows, confirmed by a press; then the item's flight to its cell.
    void ConfirmTake()
    {
        if (StepUntil([&] { return Hud().GetMode() == CInterface::kModeTakePopup; }, 60))
        {
            Wait(500);
            ScreenClick(640, 400);
            ASSERT_TRUE(StepUntil([&] { return Hud().GetMode() != CInterface::kModeTakePopup; }, 200));
        }
        StepUntil(
            [&]
            {
                for (std::int32_t i = 0; i < Inventory().GetCount(); ++i)
                    if (Inventory().GetCell(i).flying)
                        return false;
                return true;
            },
            300);
    }

    // Takes an object of the scene into the inventory.
    void Take(const char* id)
    {
        SettleScript();
        CheckMapMarks("before the take of", id);
        const std::int32_t before = Inventory().GetCount();
        ClickObject(id);
        ConfirmTake();
        SettleScript();
        ASSERT_EQ(Inventory().GetCount(), before + 1) << id << " went into the inventory";
    }

    // Picks the item from its cell (the panel opened by the pointer at the bottom edge) and uses
    // it on the scene object.
    void Use(const char* item, const char* target)
    {
        SettleScript();
        CheckMapMarks("before the use on", target);
        std::int32_t index = -1;
        for (std::int32_t i = 0; i < Inventory().GetCount(); ++i)
            if (Inventory().GetItem(i) != nullptr && Inventory().GetItem(i)->GetId().View() == item)
                index = i;
        ASSERT_GE(index, 0) << item << " is in the inventory";
        Inventory().RevealCell(index);
        const platform::Point bottom = ToWindow(640, 790);
        Send(platform::msg::MouseMove, 0, platform::MakeLParam(bottom.x, bottom.y));
        ASSERT_TRUE(StepUntil(
            [&] { return Inventory().GetSlideState() == CInventoryPanel::SlideState::kOpen; }, 120));
        const FloatRect cell = Inventory().GetCellRect(index - Inventory().GetFirstVisible());
        ScreenClick(int(cell.x + cell.width / 2), int(cell.y + cell.height / 2));
        Frames(2);
        ASSERT_EQ(Hud().GetActiveObject().GetObject(), Inventory().GetItem(index))
            << item << " on the pointer";
        const FloatPoint at = HitPoint(target);
        Move(int(at.x), int(at.y));
        Frames(2);
        ClickObject(target);
    }

    // Frames until the check holds, as a player would let them pass: a take popup is confirmed,
    // a cut-scene's skippable video is skipped by its label; false when it never held.
    template <typename Check> bool PlayOnUntil(Check check, int limit = 3000)
    {
        for (int frame = 0; frame < limit; ++frame)
        {
            if (check())
                return true;
            if (Window() != nullptr && Hud().GetMode() == CInterface::kModeTakePopup && frame % 40 == 39)
                ScreenClick(640, 400);
            if (Window() != nullptr && Window()->IsCutscenePlaying() && frame % 30 == 10)
            {
                ++m_CutsceneFrames;
                const CCutscenePlayer::SkipRect& skip = Window()->GetCutscenePlayer().GetSkipRect();
                if (skip.width > 0)
                    ScreenClick(skip.x + skip.width / 2, skip.y + skip.height / 2);
            }
            Step();
        }
        return check();
    }

    int m_CutsceneFrames = 0;

    // With the check on, every step of the path begins by holding the map's marks against what the
    // level has left (the state the step before it reached, its script settled).
    bool m_CheckMapMarks = false;
    void CheckMapMarks(const char* step, const char* what)
    {
        if (Window() == nullptr || Window()->GetLevel() == nullptr)
            return;
        const std::string when = LevelName() + ", in " + TopScene() + ", " + step + " " + what;
        if (m_CheckMapMarks)
        {
            mapmarks::ExpectMarksTrue(*Window()->GetLevel(), Hud().GetNotepad().GetMap(), Inventory(), Top(),
                                      when.c_str());
            // Every room in every state the story brings it to, clear of the interface.
            Clear().Expect(*Window(), when);
        }
        if (m_CheckHints)
            CheckHint(when);
    }
    // The interface check with the marks of the sample's built quest, read once.
    static const InterfaceClear& Clear()
    {
        static const InterfaceClear clear(kContent / "properties" / "quest.xml");
        return clear;
    }

    // With the check on, every step also asks the hint button what it would light, and holds the
    // glow in the real frame against the drawn pixels of what the next step needs (HintMarks.h).
    // The hint is taken back after: it costs no recharge and leaves the path as it was.
    bool m_CheckHints = false;
    int m_HintsChecked = 0;
    void CheckHint(const std::string& when)
    {
        CHintButton& button = Hud().GetHintButton();
        qe::CScene* top = Top();
        // A hidden-object list with something left to find answers the hint itself, in its mode.
        const CHog* hog = Running<CHog>();
        const HogItemList* list =
            hog != nullptr && !hog->GetList().IsPanelShown() ? &hog->GetList() : nullptr;
        bool listOpen = false;
        for (std::int32_t k = 0; list != nullptr && k < list->GetEntryCount(); ++k)
            listOpen = listOpen || !list->IsFound(k);
        const std::int32_t mode = Hud().GetMode();
        // A hint in a miniscene with nothing left closes it, which would change the path.
        constexpr std::uint32_t kMinigameScene = 2;
        const bool play = mode == CInterface::kModePlay && top != nullptr && !top->HasFlag(kMinigameScene);
        if (top == nullptr || !(play || (listOpen && mode == CInterface::kModeMinigame)) ||
            !Hud().GetActiveObject().IsEmpty() || Hud().IsScriptRunning() || !button.IsEnabled())
            return;
        const std::set<std::string> carried = hintmarks::Carried(Inventory());
        button.CancelHint();
        const bool lit = button.UseHint();
        qe::CSceneObject* target = button.GetTarget();
        struct TakeBack
        {
            CHintButton& button;
            ~TakeBack() { button.CancelHint(); }
        } takeBack{button};
        if (target == nullptr)
        {
            const std::string step = mapmarks::StepLeft(*top, carried);
            EXPECT_TRUE(step.empty()) << when << ": the hint shows nothing, and left here is " << step;
            return;
        }
        const std::string id(target->GetId().View());
        std::string need = hintmarks::Need(*Window()->GetLevel(), *top, *target, carried);
        for (std::int32_t k = 0; !play && need.empty() && k < list->GetEntryCount(); ++k)
            if (!list->IsFound(k) && hintmarks::IsOrHolds(list->GetItem(k), *target))
                need = "an item of the list";
        EXPECT_FALSE(need.empty()) << when << ": the hint lights " << id << ", which no step left needs";
        // The glow's clip past its first frames, as a player sees it.
        Frames(10);
        ++m_HintsChecked;
        const FloatPoint centre = button.GetTargetGlow().GetPosition();
        // The same glow on the same thing of the same room, found by a step before, is not drawn
        // again: most steps of a gallery leave its hint as it was, and each check draws frames.
        const std::string seen =
            TopScene() + "/" + id + "@" + std::to_string(int(centre.x)) + "," + std::to_string(int(centre.y));
        if (!m_HintsSeen.insert(seen).second)
            return;
        const FloatRect keepOut = Inventory().GetPanelRect();
        const FloatRect none{0, 0, 0, 0};
        const DrawnFrame glowing = DrawAround(centre, kHintReach);
        button.SetEnabled(false);
        const DrawnFrame plain = DrawAround(centre, kHintReach);
        // A group's children are drawn by the scene on their own: each is hidden with it.
        std::vector<std::pair<qe::CSceneObject*, std::uint16_t>> shown;
        const auto hide = [&](auto& self, qe::CSceneObject& object) -> void
        {
            shown.push_back({&object, object.GetState()});
            object.SetState(std::uint16_t(object.GetState() | qe::CSceneObject::kHidden));
            if (object.GetType() == qe::CSceneObject::kTypeGroup)
                for (const auto& child : static_cast<qe::CGroupObject&>(object).GetChildren())
                    self(self, *child);
        };
        hintmarks::Changed thing;
        if (target->GetType() == qe::CSceneObject::kTypeArea)
            thing =
                hintmarks::AreaPoints(*target, centre, kHintReach,
                                      [&](FloatPoint screen) { return TopView()->ScreenToScene(screen); });
        else
        {
            hide(hide, *target);
            const DrawnFrame without = DrawAround(centre, kHintReach);
            for (const auto& [object, state] : shown)
                object->SetState(state);
            thing = hintmarks::Difference(plain, without, centre, kHintReach, none);
        }
        if (!lit)
        {
            // A way to another room lights by its arrow: the arrows drawn and not count too.
            Hud().PushMode(CInterface::kModePlayNoArrows);
            const DrawnFrame bare = DrawAround(centre, kHintReach);
            Hud().PopModeWithHint(false);
            const hintmarks::Changed arrow = hintmarks::Difference(plain, bare, centre, kHintReach, none);
            thing.points.insert(thing.points.end(), arrow.points.begin(), arrow.points.end());
        }
        button.SetEnabled(true);
        const hintmarks::Changed glow =
            hintmarks::Difference(glowing, plain, centre, 110, lit ? none : keepOut);
        const hintmarks::Overlap overlap = hintmarks::Measure(glow, thing, centre);
        EXPECT_GT(overlap.glow, 0) << when << ": the hint's glow on " << id << " is not drawn";
        EXPECT_GT(overlap.under, 0) << when << ": the hint's glow at " << centre.x << "," << centre.y
                                    << " misses " << id << " (" << need << "): of its " << overlap.thing
                                    << " drawn points near it, none under the glow's " << overlap.glow;
    }
    std::set<std::string> m_HintsSeen;
    // Only the glow's neighbourhood is read, so only it is filled: the rest of the frame is
    // discarded by the scissor, which costs the software rasteriser a tenth of a whole frame.
    static constexpr int kHintReach = 160;
    static DrawnFrame DrawAround(FloatPoint centre, int reach)
    {
        using Toggle = void (*)(unsigned);
        using Box = void (*)(int, int, int, int);
        static const Toggle enable = reinterpret_cast<Toggle>(SDL_GL_GetProcAddress("glEnable"));
        static const Toggle disable = reinterpret_cast<Toggle>(SDL_GL_GetProcAddress("glDisable"));
        static const Box scissor = reinterpret_cast<Box>(SDL_GL_GetProcAddress("glScissor"));
        constexpr unsigned kScissorTest = 0x0C11;
        int width = 0;
        int height = 0;
        if (SDL_GL_GetCurrentWindow() != nullptr)
            SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
        if (enable == nullptr || disable == nullptr || scissor == nullptr || width <= 0 || height <= 0)
            return DrawFrame();
        const platform::Point low = ToWindow(int(centre.x) - reach - 4, int(centre.y) - reach - 4);
        const platform::Point high = ToWindow(int(centre.x) + reach + 4, int(centre.y) + reach + 4);
        scissor(low.x, height - high.y, high.x - low.x, high.y - low.y);
        enable(kScissorTest);
        DrawnFrame frame = DrawFrame();
        disable(kScissorTest);
        return frame;
    }

    // A conversation clicked through to its end, the answers taken in turn.
    void TalkTo(const char* person)
    {
        SettleScript();
        CheckMapMarks("before the talk to", person);
        ClickObject(person);
        // The tutorial kept on explains first; a press closes its box.
        const CTutorial& tutorial = Hud().GetTutorial();
        ASSERT_TRUE(StepUntil([&] { return tutorial.IsBoxShown(); }, 60))
            << "the tutorial's box on " << person;
        EXPECT_FALSE(tutorial.IsAsking()) << "asked once";
        ScreenClick(640, 100);
        ASSERT_TRUE(StepUntil([&] { return Hud().GetMode() == CInterface::kModePersonDialog; }, 60))
            << person;
        const CPersonDialog& dialog = Hud().GetPersonDialog();
        for (int press = 0; press < 3 * CPersonDialog::kMaxTurns && dialog.IsRunning(); ++press)
        {
            if (dialog.GetState() == CPersonDialog::kStateAnswers)
            {
                const std::array<std::int32_t, 4> box = dialog.GetAnswerClickBox(dialog.GetTurn() % 2);
                ScreenClick(box[0] + box[2] / 2, box[1] + box[3] / 2);
            }
            else
                ScreenClick(640, 100);
            Frames(5);
        }
        EXPECT_FALSE(dialog.IsRunning()) << "the dialog with " << person << " ended";
        SettleScript();
        EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);
    }

    // The diary's map, and a press on the chip of the level's map that goes to the scene, which
    // travels there.
    void TravelByMap(const char* scene)
    {
        SettleScript();
        OpenDiary();
        CNotepad& book = Hud().GetNotepad();
        Press(150, 370); // the map sticker
        ASSERT_EQ(book.GetTab(), CNotepad::kTabMap);
        CNotepadMap& map = book.GetMap();
        DismissTips([&] { return map.GetHelpFrame().IsShown(); });
        ASSERT_GE(map.GetCurrentPageIndex(), 0) << "the level selected its map";
        const CMapPage& page = map.GetPage(map.GetCurrentPageIndex());
        const MapChip* location = nullptr;
        for (std::int32_t i = 0; i < CMapPage::kChips && location == nullptr; ++i)
            if (page.GetChip(i).used && page.GetChip(i).scene.View() == scene)
                location = &page.GetChip(i);
        ASSERT_NE(location, nullptr) << scene << " is on the map";
        ASSERT_EQ(location->state, MapChip::kOpen) << scene << " is open on the map";
        Press(int(location->marker.x + location->marker.width / 2),
              int(location->marker.y + location->marker.height / 2));
        ASSERT_TRUE(StepUntil([&] { return TopScene() == scene; }, 300)) << "the map travels to " << scene;
        EXPECT_FALSE(book.IsOpen());
        SettleScript();
    }

    // --- the path through the first level, from the workshop
    // The ship's hold by the map, and its chest opened.
    void OpenTheHoldsChest()
    {
        ASSERT_NO_FATAL_FAILURE(TravelByMap("MainTruym"));
        ClickObject("sea_chest");
        SettleScript();
        EXPECT_TRUE(Hidden("sea_chest")) << "the hold's chest opened";
    }
    // Back from the hold by its ladder.
    void ClimbToTheWorkshop() { ASSERT_NO_FATAL_FAILURE(WalkTo("to_workshop", "workshop")); }
    static constexpr int kEveryOne = 1 << 30;
    // In the workbench's close-up, up to count of its listed objects still unfound are found.
    void FindOnTheWorkbench(int count)
    {
        if (TopScene() != "workbench")
        {
            ASSERT_NO_FATAL_FAILURE(WalkTo("bench", "workbench"));
        }
        CHog* hog = Running<CHog>();
        ASSERT_NE(hog, nullptr) << "the workbench's list";
        for (int k = 0; k < hog->GetList().GetEntryCount() && count > 0; ++k)
            if (!hog->GetList().IsFound(k))
            {
                if (m_CheckHints)
                    CheckHint(LevelName() + ", in " + TopScene() + ", before a find");
                const FloatPoint at =
                    HitPoint(std::string(hog->GetList().GetItem(k)->GetId().View()).c_str());
                Click(at.x, at.y);
                Wait(100);
                --count;
            }
    }
    // The rest of the workbench's list found, its completion panel closed by its button, and the
    // workbench's reward taken in the workshop.
    void FinishTheWorkbench()
    {
        ASSERT_NO_FATAL_FAILURE(FindOnTheWorkbench(kEveryOne));
        CHog* hog = Running<CHog>();
        Wait(1100);
        ASSERT_TRUE(hog->GetList().IsPanelShown()) << "the workbench's list is complete";
        const HogCompletionPanel& panel = hog->GetList().GetPanel();
        Click(float(panel.GetButtonLeft() + panel.GetButtonWidth() / 2),
              float(panel.GetButtonTop() + panel.GetButtonHeight() / 2));
        ASSERT_TRUE(StepUntil([&] { return TopScene() == "workshop"; }, 400)) << "back from the workbench";
        ConfirmTake();
    }
    void TalkToTheLamplighter()
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_lantern", "lantern_room"));
        ASSERT_NO_FATAL_FAILURE(TalkTo("zaderj_cycle"));
    }
    // --- a gallery's token, the reward of its puzzles
    // The hint ready, by the clock's rest of its recharge in one step.
    void LetTheHintRecharge()
    {
        CHintButton& button = Hud().GetHintButton();
        if (!button.IsReady())
        {
            Step(2 * 60000.0);
            Frames(2);
        }
        ASSERT_TRUE(button.IsReady());
    }
    // A token not yet earned: not drawn, a press where it lies takes nothing, and the hint shows
    // something else of the hall.
    void ExpectTokenUnearned()
    {
        SettleScript();
        ASSERT_TRUE(Hidden("token")) << "the token of " << TopScene() << " before its puzzles";
        const std::int32_t items = Inventory().GetCount();
        const FloatPoint at = HitPoint("token");
        for (int press = 0; press < 2; ++press)
        {
            Click(at.x, at.y);
            Frames(5);
        }
        SettleScript();
        EXPECT_EQ(Inventory().GetCount(), items) << "a press on the unearned token of " << TopScene();
        EXPECT_TRUE(Hidden("token"));
        ASSERT_NO_FATAL_FAILURE(LetTheHintRecharge());
        ScreenClick(1190, 700); // the button's character
        const qe::CSceneObject* hinted = Hud().GetHintButton().GetTarget();
        ASSERT_NE(hinted, nullptr) << "the hint shows something in " << TopScene();
        EXPECT_NE(std::string(hinted->GetId().View()), "token") << "the hint points at an unearned token";
        Frames(5);
    }
    // The object of the top scene's open way to the scene: an active scene block that leads there.
    std::string WayTo(const std::string& scene) const
    {
        for (const qe::scripts::CBlockBase* block : hall::BlocksOf(*Top()))
            if (const auto* door = dynamic_cast<const qe::scripts::CSceneBlock*>(block))
                if (door->IsActive() && door->GetObject() != nullptr && scene == door->GetTargetSceneName())
                    return std::string(door->GetObject()->GetId().View());
        return {};
    }
    // Into the puzzle's room by its picture, past the puzzle, and back in the hall: by the bar's
    // skip once its minute has run, in one step of the clock (the rocket boards draw the skip with
    // the bar itself hidden). A room whose puzzle offers no skip (the quiet hidden-object scenes and
    // the puzzles that take no mode) is left by its way back, and its block is completed from the hall as the
    // developer's skip does; its own suite plays it by its solver.
    void PassPuzzle(const hall::Puzzle& puzzle, const std::string& room)
    {
        SCOPED_TRACE(puzzle.scene);
        // Nothing reads the pixels of a pass: its frames are ticked, not drawn.
        m_Undrawn = true;
        struct Drawn
        {
            bool& undrawn;
            ~Drawn() { undrawn = false; }
        } drawnAgain{m_Undrawn};
        ASSERT_NO_FATAL_FAILURE(WalkTo(puzzle.picture.c_str(), puzzle.scene.c_str()));
        Step(double(CMinigamePanel::kArmedSkipMs) + 16);
        Frames(2);
        const CMinigamePanel& bar = Hud().GetMinigamePanel();
        const bool minigameMode = Hud().GetMode() == CInterface::kModeMinigame ||
                                  Hud().GetMode() == CInterface::kModeMinigameInventory;
        // What a press on the drawn skip completes, as the bar itself decides it.
        if (minigameMode && bar.IsSkipShown() && bar.IsRunning() && bar.IsReady() &&
            bar.GetMinigame() != nullptr)
        {
            const FloatRect skip = bar.GetSkipRect();
            ScreenClick(int(skip.x + skip.width / 2), int(skip.y + skip.height / 2));
            ++m_PuzzlesSkipped;
        }
        else
        {
            const std::string back = WayTo(room);
            ASSERT_FALSE(back.empty()) << "no way back to " << room;
            ASSERT_NO_FATAL_FAILURE(WalkTo(back.c_str(), room.c_str()));
            puzzle.block->Execute();
            ++m_PuzzlesForced;
            SettleScript();
            // A room that ends with its own popup now waits behind it, as after a solve: through
            // the popup back into the hall, which counts the puzzle as it opens.
            const qe::CScene* passed = Window()->GetLevel()->FindScene(NameKey(puzzle.scene.c_str()));
            if (passed != nullptr && hall::Shown(*passed, "end_press"))
            {
                ASSERT_NO_FATAL_FAILURE(WalkTo(puzzle.picture.c_str(), puzzle.scene.c_str()));
                ClickObject("end_press");
            }
        }
        ASSERT_TRUE(StepUntil([&] { return TopScene() == room && puzzle.block->IsDone(); }, 600))
            << "in " << TopScene();
        SettleScript();
        EXPECT_NE(Hud().GetMode(), CInterface::kModeMinigame) << "a mode of the passed puzzle is left";
    }
    int m_PuzzlesSkipped = 0;
    int m_PuzzlesForced = 0;
    void Step(double ms = 16) override
    {
        if (!m_Undrawn)
        {
            SampleGame::Step(ms);
            return;
        }
        s_Now += ms;
        s_App->Tick();
    }
    bool m_Undrawn = false;
    // The token of the hall on top, taken into the inventory (the say band may take a first press).
    void TakeToken()
    {
        SettleScript();
        CheckMapMarks("before the take of", "its token");
        ASSERT_FALSE(Hidden("token")) << "the token of " << TopScene() << " is shown";
        const std::int32_t before = Inventory().GetCount();
        for (int press = 0; press < 3 && Inventory().GetCount() == before; ++press)
        {
            ClickObject("token");
            SettleScript();
        }
        ASSERT_EQ(Inventory().GetCount(), before + 1) << "the token of " << TopScene();
        EXPECT_TRUE(Hidden("token"));
    }
    // In the hall on top: its token shows only once the last of its puzzles is passed, the plaque
    // counting down on the way, and the hall says it is done.
    void EarnTheTokenHere()
    {
        const std::string room = TopScene();
        const qe::CLevel& level = *Window()->GetLevel();
        std::vector<hall::Puzzle> open;
        for (const hall::Puzzle& puzzle : hall::Puzzles(level, *Top()))
            if (!puzzle.block->IsDone())
                open.push_back(puzzle);
        if (!open.empty())
        {
            ASSERT_NO_FATAL_FAILURE(ExpectTokenUnearned());
        }
        for (const hall::Puzzle& puzzle : open)
        {
            ASSERT_NO_FATAL_FAILURE(PassPuzzle(puzzle, room));
            ASSERT_NO_FATAL_FAILURE(hall::ExpectTokenAsPuzzlesStand(level, *Top()));
        }
        if (!open.empty())
        {
            EXPECT_FALSE(Hud().GetSayBox().GetSayText().empty()) << room << " says it is done";
        }
        ASSERT_NO_FATAL_FAILURE(TakeToken());
    }
    // Through a hub's door into a gallery, its token earned there, and back by the gallery's way out.
    void EarnToken(const char* door, const char* gallery, const char* back, const char* hub)
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo(door, gallery));
        ASSERT_NO_FATAL_FAILURE(EarnTheTokenHere());
        ASSERT_NO_FATAL_FAILURE(WalkTo(back, hub));
    }
    void EarnTheWorkshopTokens()
    {
        ASSERT_NO_FATAL_FAILURE(
            EarnToken("to_clockwork_gallery", "clockwork_gallery", "to_workshop", "workshop"));
        ASSERT_NO_FATAL_FAILURE(EarnToken("to_puzzle_parlour", "puzzle_parlour", "to_workshop", "workshop"));
    }
    void EarnTheLanternRoomTokens()
    {
        ASSERT_NO_FATAL_FAILURE(
            EarnToken("to_glass_workshop", "glass_workshop", "to_lantern_room", "lantern_room"));
        ASSERT_NO_FATAL_FAILURE(
            EarnToken("to_hidden_corner", "hidden_corner", "to_lantern_room", "lantern_room"));
    }
    // The item used on the level's last object before every token is in: the say box names the
    // first gallery still owed (a string id), and the level goes on; the item is let go.
    void UseTooSoon(const char* item, const char* target, std::int32_t missing)
    {
        ASSERT_NO_FATAL_FAILURE(Use(item, target));
        SettleScript();
        EXPECT_EQ(Hud().GetSayBox().GetLastTextId(), missing) << item << " on " << target;
        // A press on a bare spot of the wall lets it go (the say box may take the first one).
        for (int press = 0; press < 5 && Hud().GetActiveObject().GetObject() != nullptr; ++press)
        {
            ScreenClick(640, 150);
            Frames(5);
        }
        ASSERT_EQ(Hud().GetActiveObject().GetObject(), nullptr) << item << " let go";
        SettleScript();
    }
    // The workbench's gear mends the chest's jammed lock, then the key opens it, which ends the level.
    void OpenTheChestWithTheKey()
    {
        ASSERT_NO_FATAL_FAILURE(Use("gear", "chest"));
        SettleScript();
        EXPECT_EQ(Hud().GetSayBox().GetLastTextId(), 2009) << "the gear fits the lock";
        ASSERT_NO_FATAL_FAILURE(Use("key", "chest"));
        ASSERT_TRUE(PlayOnUntil([&] { return LevelName() == "Block_1"; })) << "the chest ends the level";
    }

    // --- the path through the second level, from the garden
    void EnterTheFountain()
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo("fountain", "fountain"));
        ASSERT_NE(Window()->GetMinigameManager().GetHeldCount(), 0u) << "the cauldron runs";
    }
    // The cauldron solved by its solver; back in the garden.
    void SolveTheCauldron()
    {
        if (TopScene() != "fountain")
        {
            ASSERT_NO_FATAL_FAILURE(EnterTheFountain());
        }
        PlayCauldron(*this);
        ASSERT_TRUE(StepUntil([&] { return TopScene() == "garden"; }, 600)) << "the cauldron is solved";
        SettleScript();
    }
    void FetchTheShears()
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_greenhouse", "greenhouse"));
        ASSERT_NO_FATAL_FAILURE(Take("shears"));
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_garden", "garden"));
    }
    void EarnTheGardenTokens()
    {
        ASSERT_NO_FATAL_FAILURE(EarnToken("cellar_hatch", "cellar_gallery", "to_garden", "garden"));
        ASSERT_NO_FATAL_FAILURE(EarnToken("toy_gallery_door", "toy_gallery", "to_garden", "garden"));
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_greenhouse", "greenhouse"));
        ASSERT_NO_FATAL_FAILURE(EarnToken("games_door", "games_room", "to_greenhouse", "greenhouse"));
        ASSERT_NO_FATAL_FAILURE(EarnToken("to_archive_hall", "archive_hall", "to_greenhouse", "greenhouse"));
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_garden", "garden"));
    }
    // The shears cut the hedge, which ends the level.
    void CutTheHedge() { ASSERT_NO_FATAL_FAILURE(Use("shears", "hedge")); }

    // --- the path through the last level, from the tower's hall
    void TakeTheLens() { ASSERT_NO_FATAL_FAILURE(Take("lens")); }
    void ClimbToTheObservatory() { ASSERT_NO_FATAL_FAILURE(WalkTo("to_observatory", "observatory")); }
    // The music room's token from inside it, the curio cellar's from the hall, then up to the
    // observatory for the attic's and the blossom gallery's.
    void EarnTheTowerTokensFromTheMusicRoom()
    {
        ASSERT_NO_FATAL_FAILURE(EarnTheTokenHere());
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_tower_hall", "tower_hall"));
        ASSERT_NO_FATAL_FAILURE(
            EarnToken("door_curio_cellar", "curio_cellar", "to_tower_hall", "tower_hall"));
        ASSERT_NO_FATAL_FAILURE(ClimbToTheObservatory());
        ASSERT_NO_FATAL_FAILURE(EarnToken("to_attic", "attic", "to_observatory", "observatory"));
        ASSERT_NO_FATAL_FAILURE(
            EarnToken("door_blossom_gallery", "blossom_gallery", "to_observatory", "observatory"));
    }
    void EarnTheTowerTokens()
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo("door_music_room", "music_room"));
        ASSERT_NO_FATAL_FAILURE(EarnTheTowerTokensFromTheMusicRoom());
    }
    // The lens in the telescope ends the game.
    void UseTheLens() { ASSERT_NO_FATAL_FAILURE(Use("lens", "telescope")); }
};
} // namespace hx::game::test
