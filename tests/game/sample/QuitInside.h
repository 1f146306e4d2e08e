#pragma once

// A quit inside every puzzle and hidden-object scene of a level, continued by a new start of the
// program. What is walked is read from the running level, not listed: every minigame block of every
// scene, entered through the passage of the level that opens its scene (or, for a room no passage
// opens at the level's start, the way its play names). Each is played for a few presses by its own
// solver, whose run is cut off there, then left as a player leaves (the program asked to end, or
// the game menu's main menu) and continued: a minigame that keeps a saved state must come back as
// it was left (that state, every object, the picture of its room), one that keeps none whole, as
// it was entered. Its solver then plays it to the end from there. A minigame of the level without a
// play, or that does neither, fails with its name.

#include "engine/mt/FramePacer.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/SaveContinue.h"

#include <gtest/gtest-spi.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hx::game::test
{
class QuitInside;

// How the check plays one minigame, by the name its block makes it by.
struct PuzzlePlay
{
    const char* minigame;
    // From the board on screen to solved, through input; the minigame's room is on top.
    std::function<void(SampleGame&)> play;
    // Into the room, where no passage of the level opens it at the level's start; null: the passage.
    std::function<void(QuitInside&)> reach = nullptr;
    // The presses the play makes before it is cut off: enough to change what its room shows.
    int presses = 3;
    // The minigame moves its board on in its drawing: the play's frames are drawn.
    bool drawn = false;
    // The room's own steps its minigame waits on, made on entering: its script keeps them.
    std::function<void(SampleGame&)> opening = nullptr;
    // What the presses set moving on its own (a flight, a glow) has ended after this long.
    int restMs = 1000;
    // The room's picture holds still from its entry to its first press: a fresh continue is
    // compared by its pixels too.
    bool stillPicture = true;
};

class QuitInside : public SaveContinue
{
protected:
    // The walk reads pixels only where it compares them: its frames are ticked, not drawn.
    void Step(double ms = 16) override
    {
        if (m_Drawn)
            return SampleGame::Step(ms);
        if (s_CutOff)
            return;
        s_Now += ms;
        s_App->Tick();
    }
    bool m_Drawn = false;

    // A minigame block of the level and the scene it runs in.
    struct Puzzle
    {
        std::string minigame;
        std::string scene;
    };
    static std::vector<Puzzle> PuzzlesOf(const qe::CLevel& level)
    {
        std::vector<Puzzle> puzzles;
        for (std::int32_t s = 0; s < level.GetSceneCount(); ++s)
            if (const qe::CScene* scene = level.GetScene(s))
                for (qe::scripts::CBlockBase* block : hall::BlocksOf(*scene))
                    if (const auto* minigame = dynamic_cast<const qe::scripts::CMinigameBlock*>(block))
                        puzzles.push_back({std::string(minigame->GetMinigameName().View()),
                                           std::string(scene->GetId().View())});
        return puzzles;
    }
    qe::scripts::CMinigameBlock* BlockOf(const Puzzle& puzzle) const
    {
        const qe::CScene* scene = Window()->GetLevel()->FindScene(NameKey(puzzle.scene.c_str()));
        if (scene == nullptr)
            return nullptr;
        for (qe::scripts::CBlockBase* block : hall::BlocksOf(*scene))
            if (auto* minigame = dynamic_cast<qe::scripts::CMinigameBlock*>(block))
                if (minigame->GetMinigameName().View() == puzzle.minigame)
                    return minigame;
        return nullptr;
    }
    // The minigame the manager holds for the scene, or null.
    CMinigame* HeldFor(const std::string& scene) const
    {
        CMinigameManager& manager = Window()->GetMinigameManager();
        for (std::uint32_t i = 0; i < manager.GetHeldCount(); ++i)
        {
            CMinigame* minigame = manager.GetHeld(i);
            if (minigame->GetScene() != nullptr && minigame->GetScene()->GetId().View() == scene)
                return minigame;
        }
        return nullptr;
    }
    bool KeepsState(const std::string& scene) const
    {
        CMinigame* minigame = HeldFor(scene);
        if (minigame == nullptr)
            return false;
        qe::CStateWriter writer;
        writer.Allocate(Window()->GetMinigameManager().GetStateSize());
        minigame->SaveState(writer);
        return writer.GetPosition() > 0;
    }

    // Through the passage of another scene that opens the puzzle's scene.
    void EnterByPassage(const Puzzle& puzzle)
    {
        const qe::CLevel& level = *Window()->GetLevel();
        for (std::int32_t s = 0; s < level.GetSceneCount(); ++s)
        {
            const qe::CScene* scene = level.GetScene(s);
            if (scene == nullptr || scene->GetId().View() == puzzle.scene)
                continue;
            for (const qe::scripts::CBlockBase* block : hall::BlocksOf(*scene))
            {
                const auto* door = dynamic_cast<const qe::scripts::CSceneBlock*>(block);
                if (door == nullptr || door->GetObject() == nullptr ||
                    puzzle.scene != door->GetTargetSceneName())
                    continue;
                const std::string room(scene->GetId().View());
                const std::string picture(door->GetObject()->GetId().View());
                OpenScene(room.c_str());
                ClickUntilOpen(picture.c_str(), puzzle.scene.c_str());
                if (TopScene() == puzzle.scene)
                    return;
            }
        }
    }

    // The play's first presses; what the solver says of a board it no longer moves is not heard.
    void MakeMoves(const PuzzlePlay& play)
    {
        testing::TestPartResultArray unheard;
        {
            const testing::ScopedFakeTestPartResultReporter quiet(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &unheard);
            s_PressesLeft = play.presses;
            s_CutOff = false;
            m_Drawn = play.drawn;
            play.play(*this);
            m_Drawn = false;
        }
        s_PressesLeft = -1;
        s_CutOff = false;
    }

    // The facts of the puzzle's own room and minigames, by name.
    static Seen OfRoom(const Seen& seen, const std::string& scene)
    {
        Seen room;
        for (const auto& [key, value] : seen)
            if (key.starts_with(scene + "/") || key.starts_with("minigame "))
                room[key] = value;
        return room;
    }
    // The pixels of the room above the interface's strip, as a colour a pixel.
    static std::vector<std::uint32_t> RoomPicture()
    {
        const DrawnFrame frame = DrawFrame();
        // The design maps onto the window by a scale and an offset per axis: each column and each
        // row is mapped once, not each pixel.
        std::vector<int> columns;
        for (int x = 0; x < kDesignWidth; x += 2)
            columns.push_back(ToWindow(x, 0).x);
        std::vector<std::uint32_t> picture;
        for (int y = 0; y < int(kHudStripTop); y += 2)
        {
            const int row = ToWindow(0, y).y;
            for (const int column : columns)
                picture.push_back(column < 0 || row < 0 || std::uint32_t(column) >= frame.width ||
                                          std::uint32_t(row) >= frame.height
                                      ? DrawnFrame::kOutside
                                      : frame.pixels[std::size_t(row) * frame.width + std::size_t(column)] &
                                            0xFFFFFFu);
        }
        return picture;
    }
    // The share of a room's pixels a few moves change at least.
    static constexpr double kMoved = 0.001;
    static double Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            differing += a[i] != b[i] ? 1 : 0;
        return a.empty() ? 1.0 : double(differing) / double(a.size());
    }

    // Every minigame of the level, in the order of its scenes, each through its round.
    void QuitInsideEvery(int level, const std::vector<PuzzlePlay>& plays)
    {
        // The clock is stepped: a frame need not wait for the pacer's real time.
        CFramePacer::Stop();
        PlayLevel(level);
        CloseSayBoxAt(640, 20);
        const std::vector<Puzzle> puzzles = PuzzlesOf(*Window()->GetLevel());
        ASSERT_FALSE(puzzles.empty());
        for (const PuzzlePlay& play : plays)
            EXPECT_TRUE(std::any_of(puzzles.begin(), puzzles.end(),
                                    [&](const Puzzle& p) { return p.minigame == play.minigame; }))
                << play.minigame << " has a play but no room of the level";
        for (std::size_t i = 0; i < puzzles.size(); ++i)
        {
            const Puzzle& puzzle = puzzles[i];
            SCOPED_TRACE(puzzle.minigame + " in " + puzzle.scene);
            const auto play =
                std::find_if(plays.begin(), plays.end(),
                             [&](const PuzzlePlay& p) { return puzzle.minigame == p.minigame; });
            if (play == plays.end())
            {
                ADD_FAILURE() << puzzle.minigame << " has no play";
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(Round(puzzle, *play, i % 2 == 0 ? Write::kQuit : Write::kMainMenu));
        }
    }

    // One minigame entered, played a little, left, continued and solved.
    void Round(const Puzzle& puzzle, const PuzzlePlay& play, Write write)
    {
        if (play.reach != nullptr)
            ASSERT_NO_FATAL_FAILURE(play.reach(*this));
        else
            EnterByPassage(puzzle);
        ASSERT_EQ(TopScene(), puzzle.scene) << puzzle.minigame << ": no way into its room";
        ASSERT_TRUE(StepUntil([&] { return Window()->GetSceneStack().IsZoomSettled(); }, 300));
        SettleScript();
        if (play.opening != nullptr)
        {
            play.opening(*this);
            SettleScript();
        }
        Frames(4);
        const Seen entered = Observe();
        const std::vector<std::uint32_t> enteredPicture = RoomPicture();

        MakeMoves(play);
        Wait(play.restMs);
        ASSERT_EQ(TopScene(), puzzle.scene) << puzzle.minigame << ": its first presses ended it";
        const Seen left = Observe();
        const std::vector<std::uint32_t> leftPicture = RoomPicture();
        const bool keeps = KeepsState(puzzle.scene);
        // A minigame that draws its board itself shows its moves only in the picture.
        EXPECT_TRUE(OfRoom(entered, puzzle.scene) != OfRoom(left, puzzle.scene) ||
                    Differing(enteredPicture, leftPicture) > kMoved)
            << puzzle.minigame << ": its first " << play.presses << " presses changed nothing";

        ASSERT_NO_FATAL_FAILURE(WriteSave(write));
        StopApplication();
        CMainMenuWindow::SetSplashPending(false);
        ASSERT_TRUE(StartApplication(DataHome()));
        CFramePacer::Stop();
        ASSERT_NO_FATAL_FAILURE(ContinueFromMainMenu());
        ASSERT_EQ(TopScene(), puzzle.scene) << puzzle.minigame << ": the continue opens its room";
        Frames(4);

        Seen expected = left;
        if (!keeps)
            for (const auto& [key, value] : OfRoom(entered, puzzle.scene))
                expected[key] = value;
        ExpectSame(expected, Observe(),
                   keeps ? (puzzle.minigame + " continued as it was left").c_str()
                         : (puzzle.minigame + " continued whole, as it was entered").c_str());
        const std::vector<std::uint32_t> continuedPicture = RoomPicture();
        if (keeps)
            EXPECT_LT(Differing(leftPicture, continuedPicture), 0.01)
                << puzzle.minigame << ": its room is drawn as it was left";
        else if (play.stillPicture)
            EXPECT_LT(Differing(enteredPicture, continuedPicture), 0.01)
                << puzzle.minigame << ": its room is drawn as it was entered";

        m_Drawn = play.drawn;
        play.play(*this);
        m_Drawn = false;
        // A scene that ends with its own popup waits for the popup's button.
        ASSERT_TRUE(StepUntil([&] { return TopScene() != puzzle.scene || !Hidden("end_press"); }, 900))
            << puzzle.minigame << ": its solver finishes it after the continue";
        if (TopScene() == puzzle.scene)
        {
            ClickObject("end_press");
            ASSERT_TRUE(StepUntil([&] { return TopScene() != puzzle.scene; }, 300));
        }
        SettleScript();
        const qe::scripts::CMinigameBlock* block = BlockOf(puzzle);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->IsDone()) << puzzle.minigame << " is done";
    }
};
} // namespace hx::game::test
