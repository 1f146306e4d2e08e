#pragma once

// A quit inside every puzzle and hidden-object scene of a level, continued by a new start of the
// program. What is walked is read from the running level, not listed: every minigame block of every
// scene, entered through the passage of the level that opens its scene (or, for a room no passage
// opens at the level's start, the way its play names). Each is played for a few presses by its own
// solver, whose run is cut off there, then left as a player leaves (the program asked to end, or
// the game menu's main menu) and continued: a minigame that keeps a saved state must come back as
// it was left (that state, every object, the picture of its room), one that keeps none whole, as
// it was entered. Its solver then plays it to the end from there. A minigame of the level without a
// play, or that does neither, fails with its name. On entering, after the presses, before every
// press of its solver, once solved while its room still shows, and in the room the solved minigame
// goes back to, what the room shows must lie clear of the interface drawn then, and in that last
// room of the say band with the solve's message; so must a puzzle's room whenever the band shows a
// line over it, and where the interface offers the inventory, always. A gallery's card, drawn on
// the way in, must not show the board its room shows once solved.

#include "game/interface/HintButton.h"
#include "game/interface/SidePanel.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "tests/game/sample/CardPicture.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/InterfaceClear.h"
#include "tests/game/sample/SaveContinue.h"
#include "tests/game/sample/ScreenTitles.h"

#include <gtest/gtest-spi.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace hx::game::test
{
class QuitInside;

// A puzzle asks for a few decisions, a wrong one possible at each, and takes no longer than a few
// minutes by hand: the decisions its solver makes from the start to the end lie within these
// bounds. A start that is already the solved state, or one step from it, falls under the lower.
constexpr int kFewestDecisions = 4;
constexpr int kMostDecisions = 60;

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
    // False for a minigame whose rules give it no end: its play leaves the room by its way back,
    // and its block stays open for the story to end.
    bool ends = true;
    // The minigame moves its board on in its drawing: the play's frames are drawn.
    bool drawn = false;
    // The room's own steps its minigame waits on, made on entering: its script keeps them.
    std::function<void(SampleGame&)> opening = nullptr;
    // What the presses set moving on its own (a flight, a glow) has ended after this long.
    int restMs = 1000;
    // The room's picture holds still from its entry to its first press: a fresh continue is
    // compared by its pixels too.
    bool stillPicture = true;
    // The presses of one decision: a piece taken and put down is one.
    int pressesPerDecision = 1;
    // Fewer decisions than the bound, where the minigame's own rules fix them (three turns of
    // the lock of three lights) and the thought lies in the riddle around them.
    int fewestDecisions = kFewestDecisions;
    // False while the minigame's length is being mended on another branch: its count is printed,
    // not judged.
    bool judged = true;
    // Its rules clear the board as it is solved (the code lock hides its numbers as it opens), so
    // the solved room is not compared with the room entered.
    bool clearedWhenSolved = false;
};

class QuitInside : public SaveContinue
{
protected:
    // A solver's right press (a book turned on its side) reaches the game as a player's does.
    bool RightDown(int x, int y) override
    {
        RightClick(x, y);
        NoteSolved();
        return true;
    }

    // The walk reads pixels only where it compares them: its frames are ticked, not drawn.
    void Step(double ms = 16) override
    {
        if (m_Drawn)
            SampleGame::Step(ms);
        else if (s_CutOff)
            return;
        else
        {
            s_Now += ms;
            s_App->Tick();
        }
        LookUnderLine();
        NoteSolved();
    }
    bool m_Drawn = false;
    // The solve is looked at after every press and frame: see m_Solving.
    bool Down(int x, int y) override
    {
        SampleGame::Down(x, y);
        LookUnderLine();
        NoteSolved();
        return true;
    }
    bool Up(int x, int y) override
    {
        SampleGame::Up(x, y);
        NoteSolved();
        return true;
    }

    // A line the say band shows over a puzzle's room (a refusal, the minigame's own word, a line
    // of the room's script) has the room clear of the band, looked at once per room and line, as
    // it shows: after every frame and press of the walk. A line a running script says is looked at
    // once the script is through, if the room is still on top: one said on the way out (a solve's
    // message before its room goes) is read over the room it goes to. The first presses are played
    // where failures are not heard: what is found then is told after them.
    void LookUnderLine()
    {
        if (Window() == nullptr)
            return;
        const WStringView line = Window()->GetInterface().GetSayBox().GetSayText();
        const qe::CScene* top = Top();
        if (line.empty() || top == nullptr || (top == m_LineRoom && line == m_Line) ||
            Window()->IsScriptRunning())
            return;
        m_LineRoom = top;
        m_Line.assign(line);
        const std::string room(top->GetId().View());
        const std::string said = WideToUtf8(line);
        if (!m_PuzzleRooms.contains(room) || !m_LinesLookedAt.insert(room + "\n" + said).second)
            return;
        for (std::string& finding : Clear().Findings(*Window(), room + " saying \"" + said + "\"", true))
            m_LineFindings.push_back(std::move(finding));
        if (!m_Unheard)
            TellLineFindings();
    }
    void TellLineFindings()
    {
        for (const std::string& finding : m_LineFindings)
            ADD_FAILURE() << finding;
        m_LineFindings.clear();
    }
    std::set<std::string> m_PuzzleRooms;
    std::set<std::string> m_LinesLookedAt;
    const qe::CScene* m_LineRoom = nullptr;
    std::u16string m_Line;
    std::vector<std::string> m_LineFindings;
    bool m_Unheard = false;

    // The room clear of the interface as it stands now; sayBand: of the say band too, while it
    // shows a line.
    void ExpectClear(const std::string& when, bool sayBand = false)
    {
        if (Window() != nullptr)
            Clear().Expect(*Window(), when, sayBand);
    }
    std::set<std::string> m_RoomsLookedAt;
    // Frames for a room's opening motions (a fade-in, a board laid out) to run out before it is
    // looked at, on entering as on a continue.
    static constexpr int kSettleFrames = 30;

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
                // The room the way leads through, once, as it stands when the way is taken.
                if (m_RoomsLookedAt.insert(room).second)
                    ExpectClear(room + " on the way to " + puzzle.minigame);
                if (titles::IsGallery(*scene) && !m_Cards.contains(puzzle.scene))
                    m_Cards[puzzle.scene] = {picture, CardPicture(kit::ObjectRect(door->GetObject()))};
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
            m_Unheard = true;
            const int before = s_Presses;
            play.play(*this);
            m_MadeMoves = s_Presses - before;
            m_Drawn = false;
            m_Unheard = false;
        }
        TellLineFindings();
        s_PressesLeft = -1;
        s_CutOff = false;
    }

    // What the player sees, and the saved bytes of the scene script of the puzzle's room: a room
    // whose own script takes its finds (the word shelf) keeps its progress there.
    Seen Noted(const std::string& scene)
    {
        Seen seen = Observe();
        const qe::CScene* room = Window()->GetLevel()->FindScene(NameKey(scene.c_str()));
        if (room == nullptr)
            return seen;
        qe::CStateWriter writer;
        writer.Allocate(room->GetBlockCount() * 16 + 16);
        for (const qe::scripts::CBlockBase* block : hall::BlocksOf(*room))
            block->SaveState(writer);
        seen[scene + "/ script"] = Hex(writer.GetData(), writer.GetPosition());
        return seen;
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
    // A point of the picture that is not the room's own to compare: the interface draws there
    // (the hint button recharges, the side panel slides), or it moves by itself.
    static constexpr std::uint32_t kUnsteady = 0xFF000000u;
    static std::vector<FloatRect> InterfaceBoxes()
    {
        CInterface& hud = Window()->GetInterface();
        const CHintButton& hint = hud.GetHintButton();
        const CSidePanel& side = hud.GetSidePanel();
        return {hint.GetFrameRect(),  hint.GetCharacterRect(),
                hint.GetButtonRect(), side.GetLeftBox(),
                side.GetDiaryBox(),   side.GetMenuBox(),
                side.GetCabinetBox(), hud.GetMinigamePanel().GetPanelRect()};
    }
    // The pixels of the room above the interface's strip, as a colour a pixel. The design maps
    // onto the window axis by axis, so each column's and each row's pixel is found once.
    static std::vector<std::uint32_t> RoomPicture()
    {
        const DrawnFrame frame = DrawFrameWithoutPointer();
        std::vector<int> columns;
        for (int x = 0; x < kDesignWidth; x += 2)
            columns.push_back(ToWindow(x, 0).x);
        std::vector<int> rows;
        for (int y = 0; y < int(kHudStripTop); y += 2)
            rows.push_back(ToWindow(0, y).y);
        // Every second design pixel is a point: a box covers the points from its left edge up to,
        // not including, its right one. The loops go through plain pointers: in the unoptimised
        // sanitized tree a container's operator per point is most of a walk's time.
        const std::size_t width = columns.size();
        const std::size_t height = rows.size();
        std::vector<std::uint8_t> interface(width * height, 0);
        const auto first = [](float edge, std::size_t count)
        { return std::min(count, std::size_t(std::max(0.0f, std::ceil(edge / 2.0f)))); };
        for (const FloatRect& box : InterfaceBoxes())
        {
            const std::size_t left = first(box.x, width);
            const std::size_t right = first(box.x + box.width, width);
            if (right <= left)
                continue;
            for (std::size_t row = first(box.y, height); row < first(box.y + box.height, height); ++row)
                std::fill(interface.data() + row * width + left, interface.data() + row * width + right,
                          std::uint8_t(1));
        }
        std::vector<std::uint32_t> picture(width * height);
        std::uint32_t* out = picture.data();
        const std::uint8_t* marked = interface.data();
        const int* column = columns.data();
        for (const int y : rows)
        {
            const bool rowInside = y >= 0 && std::uint32_t(y) < frame.height;
            const std::uint32_t* line =
                rowInside ? frame.pixels.data() + std::size_t(y) * frame.width : nullptr;
            for (std::size_t c = 0; c < width; ++c, ++out, ++marked)
            {
                const int x = column[c];
                if (*marked != 0)
                    *out = kUnsteady;
                else if (!rowInside || x < 0 || std::uint32_t(x) >= frame.width)
                    *out = DrawnFrame::kOutside;
                else
                    *out = line[x] & 0xFFFFFFu;
            }
        }
        return picture;
    }
    // The room's picture with what moves by itself marked (a clip that blinks, a marker that runs
    // along a row): there a second picture, a few frames later and without input, differs.
    std::vector<std::uint32_t> SteadyRoomPicture()
    {
        const std::vector<std::uint32_t> first = RoomPicture();
        Frames(kSteadyFrames);
        std::vector<std::uint32_t> second = RoomPicture();
        const std::uint32_t* was = first.data();
        std::uint32_t* is = second.data();
        for (std::size_t i = 0, count = std::min(first.size(), second.size()); i < count; ++i)
            if (was[i] != is[i])
                is[i] = kUnsteady;
        return second;
    }
    static constexpr int kSteadyFrames = 20;
    // The room's picture with the rows a solve message's band may cover marked unsteady.
    static std::vector<std::uint32_t> BelowTheSayBand(std::vector<std::uint32_t> picture)
    {
        const std::size_t columns = std::size_t(kDesignWidth / 2);
        const std::size_t rows = std::min(picture.size() / columns, std::size_t(kSayBandBottom / 2));
        std::fill(picture.begin(), picture.begin() + std::ptrdiff_t(rows * columns), kUnsteady);
        return picture;
    }
    static constexpr int kSayBandBottom = 120;

    // What a room left alone changes by itself (a glow that wanders, a light still fading): the
    // facts and points that differ between two looks at it with no press between them. They say
    // nothing of what a continue kept.
    struct Restless
    {
        std::set<std::string> facts;
        std::vector<bool> points;

        Seen Calm(Seen seen) const
        {
            for (const std::string& key : facts)
                seen.erase(key);
            return seen;
        }
    };
    // Looked at every frame, and its picture twice, since what wanders may come back where it was
    // (a glow fading up and down again) by the last look.
    Restless LeftAlone(const std::string& scene, const Seen& seen, const std::vector<std::uint32_t>& picture)
    {
        Restless restless;
        restless.points.resize(picture.size());
        const auto noteChanged = [&](const std::vector<std::uint32_t>& later)
        {
            const std::uint32_t* was = picture.data();
            const std::uint32_t* is = later.data();
            for (std::size_t i = 0, count = std::min(picture.size(), later.size()); i < count; ++i)
                if (was[i] != is[i])
                    restless.points[i] = true;
        };
        for (int frame = 0; frame < kLeftAloneFrames; ++frame)
        {
            Frames(1);
            for (const auto& [key, value] : Noted(scene))
                if (const auto was = seen.find(key); was == seen.end() || was->second != value)
                    restless.facts.insert(key);
            if (frame == kLeftAloneFrames / 2)
                noteChanged(RoomPicture());
        }
        noteChanged(RoomPicture());
        return restless;
    }
    static constexpr int kLeftAloneFrames = 30;
    // Frames until what the last presses set going (a fall, a slide, a light) has run its course:
    // the room as still as it is left alone, the play's rest at least and three seconds more at most.
    void Settle(const Puzzle& puzzle, const PuzzlePlay& play, const Restless& restless)
    {
        Wait(play.restMs);
        Seen before = restless.Calm(OfRoom(Observe(), puzzle.scene));
        for (int look = 0; look < 8; ++look)
        {
            Frames(15);
            Seen now = restless.Calm(OfRoom(Observe(), puzzle.scene));
            if (now == before)
                return;
            before = std::move(now);
        }
    }

    // The share of the room's points, steady in both pictures and not restless, that differ.
    static double Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                            const Restless& restless)
    {
        std::size_t differing = 0;
        const std::uint32_t* one = a.data();
        const std::uint32_t* other = b.data();
        for (std::size_t i = 0, count = std::min(a.size(), b.size()); i < count; ++i)
            differing += one[i] != kUnsteady && other[i] != kUnsteady && one[i] != other[i] &&
                                 !(i < restless.points.size() && restless.points[i])
                             ? 1
                             : 0;
        return a.empty() ? 1.0 : double(differing) / double(a.size());
    }

    // The room as it stands in the first look at it solved (the minigame has reported its end,
    // the room is still on top and settled), for a puzzle whose card is judged: a solve may close
    // its room in the frame after the press that ends it, as the gallery opens at once.
    struct Solving
    {
        const qe::scripts::CMinigameBlock* block = nullptr;
        std::string scene;
        std::vector<std::uint32_t> picture;
    };
    Solving m_Solving;
    static bool Solved(const qe::scripts::CMinigameBlock* block)
    {
        using Block = qe::scripts::CMinigameBlock;
        return block != nullptr && (block->GetState() & (Block::kCompleted | Block::kDone)) != 0;
    }
    void NoteSolved()
    {
        if (m_Solving.block == nullptr || !m_Solving.picture.empty() || !Solved(m_Solving.block) ||
            TopScene() != m_Solving.scene || !Window()->GetSceneStack().IsZoomSettled())
            return;
        m_Solving.picture = BelowTheSayBand(RoomPicture());
    }

    // A gallery's card as drawn, by the scene its door opens, taken on the way in.
    struct Card
    {
        std::string id;
        card::Picture picture;
    };
    std::map<std::string, Card> m_Cards;
    // The points of the design's box, every second pixel, as the frame draws them.
    static card::Picture CardPicture(const FloatRect& box)
    {
        const DrawnFrame frame = DrawFrameWithoutPointer();
        card::Picture picture;
        for (int y = int(box.y); y < int(box.y + box.height); y += 2, ++picture.height)
        {
            picture.width = 0;
            for (int x = int(box.x); x < int(box.x + box.width); x += 2, ++picture.width)
                picture.points.push_back(frame.At(x, y));
        }
        return picture;
    }
    // The puzzle's card, if a gallery shows one, against the room as entered and as solved.
    void ExpectCardShowsStart(const Puzzle& puzzle, const std::vector<std::uint32_t>& entered,
                              const std::vector<std::uint32_t>& solved, const Restless& restless)
    {
        const auto card = m_Cards.find(puzzle.scene);
        if (card == m_Cards.end())
            return;
        const std::size_t width = std::size_t(kDesignWidth / 2);
        card::Picture start{entered, width, entered.size() / width};
        card::Picture end{solved, width, solved.size() / width};
        // What moves by itself tells nothing of the board.
        for (std::size_t i = 0; i < restless.points.size() && i < start.points.size(); ++i)
            if (restless.points[i])
                start.points[i] = kUnsteady;
        const card::Likeness likeness = card::Compare(card->second.picture, start, end);
        std::printf("card %s of %s: %.1f from its start, %.1f from solved (%.2f of the way), the two %.1f "
                    "apart, spread %.1f; laid best %.1f from its start, %.1f from solved (toward %+.2f)\n",
                    card->second.id.c_str(), puzzle.minigame.c_str(), double(likeness.toStart),
                    double(likeness.toSolved), double(likeness.along), double(likeness.apart),
                    double(likeness.spread), double(likeness.laid.toStart), double(likeness.laid.toSolved),
                    double(likeness.laid.toward));
        EXPECT_FALSE(likeness.ShowsSolved())
            << "the card " << card->second.id << " shows " << puzzle.minigame << " in " << puzzle.scene
            << " solved: " << likeness.toSolved << " from the solved board, " << likeness.toStart
            << " from its start; laid where it lies best, " << likeness.laid.toSolved << " and "
            << likeness.laid.toStart;
    }

    // Every minigame of the level, in the order of its scenes, each through its round.
    void QuitInsideEvery(int level, const std::vector<PuzzlePlay>& plays)
    {
        PlayLevel(level);
        CloseSayBoxAt(640, 20);
        const std::vector<Puzzle> puzzles = PuzzlesOf(*Window()->GetLevel());
        ASSERT_FALSE(puzzles.empty());
        for (const Puzzle& puzzle : puzzles)
            m_PuzzleRooms.insert(puzzle.scene);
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

    // The solver's presses from the start to the end, as decisions, within the bounds.
    static void ExpectWorthItsToken(const Puzzle& puzzle, const PuzzlePlay& play, int presses)
    {
        const int decisions = presses / std::max(1, play.pressesPerDecision);
        std::printf("decisions of %s in %s: %d (%d presses)\n", puzzle.minigame.c_str(), puzzle.scene.c_str(),
                    decisions, presses);
        if (!play.judged)
            return;
        EXPECT_GE(decisions, play.fewestDecisions)
            << puzzle.minigame << " in " << puzzle.scene << " is solved in " << decisions << " decisions";
        EXPECT_LE(decisions, kMostDecisions)
            << puzzle.minigame << " in " << puzzle.scene << " takes " << decisions << " decisions";
    }
    int m_MadeMoves = 0;

    // Into the minigame's room, settled there.
    void Enter(const Puzzle& puzzle, const PuzzlePlay& play)
    {
        if (play.reach != nullptr)
            ASSERT_NO_FATAL_FAILURE(play.reach(*this));
        else
            EnterByPassage(puzzle);
        ASSERT_EQ(TopScene(), puzzle.scene) << puzzle.minigame << ": no way into its room";
        ASSERT_TRUE(StepUntil([&] { return Window()->GetSceneStack().IsZoomSettled(); }, 300));
        SettleScript();
        Frames(kSettleFrames);
    }

    // One minigame entered, played a little, left, continued and solved.
    void Round(const Puzzle& puzzle, const PuzzlePlay& play, Write write)
    {
        ASSERT_NO_FATAL_FAILURE(Enter(puzzle, play));
        if (play.opening != nullptr)
        {
            play.opening(*this);
            SettleScript();
            Frames(kSettleFrames);
        }
        if (const qe::scripts::CMinigameBlock* block = BlockOf(puzzle))
        {
            EXPECT_FALSE(block->IsDone()) << puzzle.minigame << " is solved as it starts";
        }
        ExpectClear(puzzle.minigame + " entered");
        const Seen entered = Noted(puzzle.scene);
        const std::vector<std::uint32_t> firstPicture = RoomPicture();
        const Restless restless = LeftAlone(puzzle.scene, entered, firstPicture);
        const std::vector<std::uint32_t> enteredPicture = SteadyRoomPicture();
        const std::string under(Window()->GetSceneStack().GetMainView().GetScene()->GetId().View());
        const bool miniscene = Top()->HasFlag(CSceneViewStack::kMinisceneFlag);

        MakeMoves(play);
        Settle(puzzle, play, restless);
        ASSERT_EQ(TopScene(), puzzle.scene) << puzzle.minigame << ": its first presses ended it";
        ExpectClear(puzzle.minigame + " after its first presses");
        const Seen left = Noted(puzzle.scene);
        const std::vector<std::uint32_t> leftPicture = SteadyRoomPicture();
        const std::string script = puzzle.scene + "/ script";
        const bool keeps = KeepsState(puzzle.scene) || entered.at(script) != left.at(script);
        // A board the minigame draws itself shows its moves in the picture alone.
        EXPECT_TRUE(restless.Calm(OfRoom(entered, puzzle.scene)) !=
                        restless.Calm(OfRoom(left, puzzle.scene)) ||
                    Differing(enteredPicture, leftPicture, restless) > 0.0)
            << puzzle.minigame << ": its first " << play.presses << " presses changed nothing";

        ASSERT_NO_FATAL_FAILURE(WriteSave(write));
        StopApplication();
        CMainMenuWindow::SetSplashPending(false);
        ASSERT_TRUE(StartApplication(DataHome()));
        ASSERT_NO_FATAL_FAILURE(ContinueFromMainMenu());
        if (miniscene)
        {
            // A save keeps no close-up open: the room under it comes back, and the close-up is
            // opened again the way it was first.
            ASSERT_EQ(TopScene(), under)
                << puzzle.minigame << ": the continue opens the room under its close-up";
            ASSERT_NO_FATAL_FAILURE(Enter(puzzle, play));
        }
        else
        {
            ASSERT_EQ(TopScene(), puzzle.scene) << puzzle.minigame << ": the continue opens its room";
            Frames(kSettleFrames);
        }

        Seen expected = left;
        if (!keeps)
            for (const auto& [key, value] : OfRoom(entered, puzzle.scene))
                expected[key] = value;
        ExpectSame(restless.Calm(expected), restless.Calm(Noted(puzzle.scene)),
                   keeps ? (puzzle.minigame + " continued as it was left").c_str()
                         : (puzzle.minigame + " continued whole, as it was entered").c_str());
        const std::vector<std::uint32_t> continuedPicture = SteadyRoomPicture();
        // The least that three presses change is about half a hundredth of the room.
        if (keeps || play.stillPicture)
            EXPECT_LT(Differing(keeps ? leftPicture : enteredPicture, continuedPicture, restless), 0.001)
                << puzzle.minigame
                << (keeps ? ": its room is drawn as it was left" : ": its room is drawn as it was entered");

        m_Drawn = play.drawn;
        const int before = s_Presses;
        // Every state the solver passes through, as the player sees it when making the next move.
        s_BeforePress = [&]
        {
            if (TopScene() == puzzle.scene)
                ExpectClear(puzzle.minigame + " before its press " + std::to_string(s_Presses - before + 1));
        };
        if (play.ends && m_Cards.contains(puzzle.scene))
            m_Solving = {BlockOf(puzzle), puzzle.scene, {}};
        // A round cut off by a failure leaves no block or look behind that the level may since
        // have freed.
        const struct Forget
        {
            Solving& solving;
            ~Forget()
            {
                solving = {};
                s_BeforePress = nullptr;
            }
        } forget{m_Solving};
        play.play(*this);
        s_BeforePress = nullptr;
        // A kept state was reached by the first presses; a fresh one is played whole again.
        const int presses = s_Presses - before + (keeps ? m_MadeMoves : 0);
        m_Drawn = false;
        if (play.ends)
            ExpectWorthItsToken(puzzle, play, presses);
        // The card is compared with the room solved as the play leaves it, if it has ended there
        // and still shows it; else with the first look at it solved.
        std::vector<std::uint32_t> cardSolved;
        // The board solved is not the board as it was entered: where the room still shows after
        // the last press, its picture differs from the one entered, outside the say band.
        if (play.ends && TopScene() == puzzle.scene)
        {
            ExpectClear(puzzle.minigame + " solved, before its room closes", true);
            const std::vector<std::uint32_t> solvedPicture = BelowTheSayBand(RoomPicture());
            if (Solved(BlockOf(puzzle)))
                cardSolved = solvedPicture;
            if (!play.clearedWhenSolved)
            {
                const double changed = Differing(enteredPicture, solvedPicture, restless);
                std::printf("solved picture of %s differs in %.4f of the room\n", puzzle.minigame.c_str(),
                            changed);
                EXPECT_GT(changed, 0.0) << puzzle.minigame << ": its room looks solved as it is entered";
            }
        }
        if (!play.ends)
        {
            ASSERT_TRUE(StepUntil([&] { return TopScene() != puzzle.scene; }, 300))
                << puzzle.minigame << ": its play leaves it after the continue";
            SettleScript();
            return;
        }
        // A scene that ends with its own popup waits for the popup's button.
        ASSERT_TRUE(StepUntil([&] { return TopScene() != puzzle.scene || !Hidden("end_press"); }, 900))
            << puzzle.minigame << ": its solver finishes it after the continue";
        if (TopScene() == puzzle.scene)
        {
            ClickObject("end_press");
            ASSERT_TRUE(StepUntil([&] { return TopScene() != puzzle.scene; }, 300));
        }
        if (cardSolved.empty())
            cardSolved = std::move(m_Solving.picture);
        m_Solving = {};
        if (!cardSolved.empty())
            ExpectCardShowsStart(puzzle, enteredPicture, cardSolved, restless);
        SettleScript();
        // The solve's message shows over the room it went back to until the next press.
        ExpectClear(TopScene() + " after " + puzzle.minigame + " is solved", true);
        const qe::scripts::CMinigameBlock* block = BlockOf(puzzle);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->IsDone()) << puzzle.minigame << " is done";
    }
};
} // namespace hx::game::test
