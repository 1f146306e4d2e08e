#pragma once

// A save of the sample game continued by a new start of the program, against the run that went on
// without a break. The uninterrupted run plays the path and stops at the points of a table where
// the game writes its save (a level's start, the autosave, the game menu, leaving to the main
// menu, quitting, possibly with a puzzle or a list of hidden objects left half-done); there the user
// folder is copied and what the player sees is noted, then the run plays the path's next steps and
// notes what they led to. Afterwards each copy is started anew and continued from the main menu: it
// must show what was noted at its point, and the same next steps must lead to the same result.
//
// What the player sees: the level, the main and the top scene, the interface mode, the inventory,
// the held item, the notepad's tasks, opened diary pages and map, the tutorial, every object of
// every scene of the level (its state word, and where and how it is drawn: what a solved puzzle
// moved and left shown counts as much as what it showed) and the running minigames with their own
// saved state and, for the cauldron and the hidden-object list, their progress.

#include "game/minigames/MG_Kotel.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/MinigameBase.h"
#include "qe/StateWriter.h"
#include "qe/VideoObject.h"
#include "tests/game/minigames/CodeLockSolver.h"
#include "tests/game/sample/HiddenCornerRooms.h"
#include "tests/game/sample/SamplePlayer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace hx::game::test
{
class SaveContinue : public SamplePlayer
{
public:
    // What writes the save at a point.
    enum class Write
    {
        kLevelStart, // the level started in the steps that led there
        kAutosave,   // the countdown runs out
        kGameMenu,   // the game menu opened (and closed again)
        kMainMenu,   // leaving to the main menu through the game menu
        kQuit,       // the program asked to end, as by closing its window
        kKill,       // nothing asked: the folder as a SIGKILL half a second after the moves leaves it
    };
    using Steps = void (SaveContinue::*)();
    struct SavePoint
    {
        const char* name;
        Steps reach;    // from the previous point's next steps on, in the uninterrupted run
        Steps halfDone; // moves made after the point was reached, before the save; may be null
        Write write;
        // The running puzzle is a close-up that keeps no state of its own: a continue shows the
        // game as it was before the half-done moves.
        bool freshPuzzle;
        Steps next; // the solver's next steps, played in both runs
    };
    using Seen = std::map<std::string, std::string>;

    struct Noted
    {
        std::filesystem::path folder; // the copy of the program's data home
        Seen atSave;
        Seen afterNext;
    };

    // The uninterrupted run through the points, then a new program on each point's save.
    void PlayAndContinue(const std::vector<SavePoint>& points)
    {
        m_KeepTutorial = true;
        std::vector<Noted> noted;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const SavePoint& point = points[i];
            SCOPED_TRACE(std::string("uninterrupted, ") + point.name);
            ASSERT_NO_FATAL_FAILURE((this->*point.reach)());
            Noted note;
            const Seen entered = Observe();
            if (point.halfDone != nullptr)
            {
                ASSERT_NO_FATAL_FAILURE((this->*point.halfDone)());
            }
            const Seen live = Observe();
            note.atSave = point.freshPuzzle ? entered : live;
            ASSERT_NO_FATAL_FAILURE(WriteSave(point.write));
            note.folder = s_Work / ("xdg-continue-" + std::to_string(i));
            ASSERT_NO_FATAL_FAILURE(CopyFolder(DataHome(), note.folder));
            if (point.write == Write::kMainMenu)
            {
                // The run goes on as the player does, by the main menu's play.
                ASSERT_NO_FATAL_FAILURE(ContinueFromMainMenu());
                ExpectSame(note.atSave, Observe(), "continued in the same program");
            }
            ASSERT_NO_FATAL_FAILURE((this->*point.next)());
            note.afterNext = Observe();
            noted.push_back(note);
        }
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            SCOPED_TRACE(std::string("continued, ") + points[i].name);
            // The profiles live as long as the process, in the first program's folder, which a new
            // start reads again: the copy goes there.
            StopApplication();
            ASSERT_NO_FATAL_FAILURE(CopyFolder(noted[i].folder, DataHome()));
            CMainMenuWindow::SetSplashPending(false);
            ASSERT_TRUE(StartApplication(DataHome()));
            ASSERT_NO_FATAL_FAILURE(ContinueFromMainMenu());
            ExpectSame(noted[i].atSave, Observe(), "the continued game");
            ASSERT_NO_FATAL_FAILURE((this->*points[i].next)());
            ExpectSame(noted[i].afterNext, Observe(), "after the next steps");
        }
    }

    // The main menu's play continues the current profile's save.
    void ContinueFromMainMenu()
    {
        ASSERT_NE(MainMenu(), nullptr) << "on the main menu";
        MainMenu()->StartGame();
        ASSERT_TRUE(StepUntil([&] { return Window() != nullptr && Window()->GetLevel() != nullptr; }, 60))
            << "the game continues";
        Frames(10);
        SettleScript();
    }

    std::filesystem::path SaveFile() const
    {
        const ProfileSlot* profile = CProfileStore::Instance()->GetCurrentProfile();
        return profile != nullptr ? Saves() / (std::string(profile->GetUid()) + ".save")
                                  : std::filesystem::path();
    }

    // The save written the point's way; but for a level's start, whose save is on disk already,
    // the old file is removed first, so that the file read later is this write's.
    void WriteSave(Write write)
    {
        namespace fs = std::filesystem;
        const fs::path save = SaveFile();
        ASSERT_FALSE(save.empty()) << "a current profile";
        if (write == Write::kLevelStart)
        {
            ASSERT_TRUE(fs::exists(save)) << "the level's start wrote the save";
            return;
        }
        if (write == Write::kKill)
        {
            // Only what the game wrote by itself since the moves counts: the old file stays.
            Frames(30);
            ASSERT_TRUE(fs::exists(save)) << "a save to continue";
            return;
        }
        fs::remove(save);
        switch (write)
        {
        case Write::kAutosave:
            // The countdown's rest in one frame, and the frame that writes.
            Step(double(std::max(Window()->GetAutosaveCountdown(), 0)) + 16);
            Frames(1);
            break;
        case Write::kGameMenu:
            Window()->OpenGameMenuFromHud();
            Frames(2);
            ClickWidget("button_resume");
            Frames(2);
            EXPECT_FALSE(Window()->IsPaused()) << "the game menu closed";
            break;
        case Write::kMainMenu:
            Window()->OpenGameMenuFromHud();
            Frames(2);
            ClickWidget("button_main_menu");
            Frames(5);
            ASSERT_NE(MainMenu(), nullptr);
            break;
        case Write::kQuit:
            Send(platform::msg::Quit);
            Frames(1);
            break;
        case Write::kLevelStart:
        case Write::kKill:
            break;
        }
        ASSERT_TRUE(fs::exists(save)) << "the save is written";
    }

    static std::filesystem::path DataHome() { return s_Work / "xdg-sample"; }
    // A data home copied in place of another, without the log.
    static void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        namespace fs = std::filesystem;
        CLog::Instance().Flush();
        fs::remove_all(to);
        std::error_code error;
        fs::copy(from, to, fs::copy_options::recursive, error);
        ASSERT_FALSE(error) << error.message();
        for (const auto& entry : fs::recursive_directory_iterator(to))
            if (entry.path().filename() == "log.hxlog")
                fs::remove(entry.path());
    }

    static std::string Point(FloatPoint at)
    {
        char text[64];
        std::snprintf(text, sizeof text, "(%.1f, %.1f)", double(at.x), double(at.y));
        return text;
    }
    static std::string Hex(const std::uint8_t* data, std::uint32_t size)
    {
        std::string text;
        char digits[4];
        for (std::uint32_t i = 0; i < size; ++i)
        {
            std::snprintf(digits, sizeof digits, "%02x", data[i]);
            text += digits;
        }
        return text;
    }
    // Where and how an object is drawn: its place, size, turn, fade, colour and, for a clip, the
    // time it was posed at.
    static std::string Look(const qe::CSceneObject& object)
    {
        char text[160];
        // A turn of -0 is drawn as one of 0: adding 0 makes it read so.
        std::snprintf(text, sizeof text, " at %s size %s turn %.3f fade %.2f",
                      Point(object.GetPosition()).c_str(), Point(object.GetSize()).c_str(),
                      double(object.GetAngle()) + 0.0, double(object.GetFade()));
        std::string look = text;
        Color16 colour;
        if (object.GetType() == qe::CSceneObject::kTypeImage)
            colour = static_cast<const qe::CImageObject&>(object).GetColor();
        else if (object.GetType() == qe::CSceneObject::kTypeClip)
        {
            const auto& clip = static_cast<const qe::CClipObject&>(object);
            colour = clip.GetClip().GetColor();
            // A clip that plays is wherever its time has run to.
            if (!clip.IsPlaying())
                look += " posed " + std::to_string(clip.GetPose());
        }
        else if (object.GetType() == qe::CSceneObject::kTypeVideo)
            colour = static_cast<const qe::CVideoObject&>(object).GetColor();
        std::snprintf(text, sizeof text, " colour %d %d %d %d", colour.r, colour.g, colour.b, colour.a);
        return look + text;
    }
    static void ObserveObject(Seen& seen, const std::string& path, const qe::CSceneObject& object)
    {
        const std::string key = path + "/" + std::string(object.GetId().View());
        // How an object that is not drawn would look is nothing the player sees.
        constexpr std::uint16_t kNotDrawn = qe::CSceneObject::kHidden | qe::CSceneObject::kDisabled;
        seen[key] = "state " + std::to_string(object.GetState()) +
                    ((object.GetState() & kNotDrawn) == 0 ? Look(object) : "");
        if (object.GetType() == qe::CSceneObject::kTypeGroup)
            for (const auto& child : static_cast<const qe::CGroupObject&>(object).GetChildren())
                ObserveObject(seen, key, *child);
    }

    // What the player sees of the game, one fact a line, by name.
    Seen Observe()
    {
        Seen seen;
        if (Window() == nullptr || Window()->GetLevel() == nullptr)
        {
            seen["level"] = "none";
            if (const ProfileSlot* profile = CProfileStore::Instance()->GetCurrentProfile())
                seen["game completed"] = profile->GetOptions().completed ? "yes" : "no";
            seen["saves"] = std::to_string(CountFiles(".save"));
            return seen;
        }
        CGameWindow& window = *Window();
        const qe::CLevel& level = *window.GetLevel();
        seen["level"] = LevelName();
        const qe::CScene* main = window.GetSceneStack().GetMainView().GetScene();
        seen["main scene"] = main != nullptr ? std::string(main->GetId().View()) : "";
        seen["top scene"] = TopScene();
        seen["miniscenes"] = std::to_string(window.GetMinisceneCount());
        seen["interface mode"] = std::to_string(Hud().GetMode());

        std::string items;
        for (std::int32_t i = 0; i < Inventory().GetCount(); ++i)
            items += Inventory().GetItem(i) != nullptr
                         ? std::string(Inventory().GetItem(i)->GetId().View()) + " "
                         : "(none) ";
        seen["inventory"] = items;
        const qe::CSceneObject* held = Hud().GetActiveObject().GetObject();
        seen["held item"] = held != nullptr ? std::string(held->GetId().View()) : "";

        CNotepad& book = Hud().GetNotepad();
        std::string tasks;
        for (std::int32_t i = 0; i < book.GetTargetCount(); ++i)
            tasks += std::to_string(book.GetTargetId(i)) + (book.IsTargetOpen(i) ? " " : " done ");
        seen["tasks"] = tasks;
        std::string pages;
        for (std::int32_t pair = 0; pair < 62; ++pair)
            if (book.GetOpeningNumber(pair) >= 0)
                pages += std::to_string(pair) + ":" + std::to_string(book.GetOpeningNumber(pair)) + " ";
        seen["diary pages"] = pages;
        CNotepadMap& map = book.GetMap();
        seen["map page"] = std::to_string(map.GetCurrentPageIndex());
        for (std::int32_t page = 0; page < kMapPageCount; ++page)
        {
            std::string chips;
            for (std::int32_t chip = 0; chip < CMapPage::kChips; ++chip)
                chips += std::to_string(map.GetPage(page).GetChip(chip).state) + " ";
            seen["map chips " + std::to_string(page)] = chips;
        }
        seen["tutorial"] = std::to_string(Hud().GetTutorial().GetState());

        for (std::int32_t s = 0; s < level.GetSceneCount(); ++s)
            if (const qe::CScene* scene = level.GetScene(s))
                for (const auto& object : scene->GetObjects())
                    ObserveObject(seen, std::string(scene->GetId().View()), *object);

        CMinigameManager& manager = window.GetMinigameManager();
        seen["minigames"] = std::to_string(manager.GetHeldCount());
        for (std::uint32_t i = 0; i < manager.GetHeldCount(); ++i)
        {
            CMinigame& minigame = *manager.GetHeld(i);
            const std::string key = "minigame " + std::to_string(i);
            const qe::CScene* scene = minigame.GetScene();
            seen[key] = std::string(typeid(minigame).name()) + " in " +
                        (scene != nullptr ? std::string(scene->GetId().View()) : "");
            qe::CStateWriter writer;
            writer.Allocate(manager.GetStateSize());
            minigame.SaveState(writer);
            seen[key + " saved"] = Hex(writer.GetData(), writer.GetPosition());
            if (const auto* cauldron = dynamic_cast<const CMG_Kotel*>(&minigame))
            {
                std::string slots;
                for (std::int32_t slot = 0; slot < CMG_Kotel::kIngredientCount; ++slot)
                    slots += std::to_string(cauldron->GetSlot(slot)) + " ";
                seen[key + " cauldron"] = std::to_string(cauldron->GetCount()) + " in: " + slots + "held " +
                                          std::to_string(cauldron->GetHeld());
            }
            if (const auto* hog = dynamic_cast<const CHog*>(&minigame))
            {
                std::string found;
                for (std::int32_t k = 0; k < hog->GetList().GetEntryCount(); ++k)
                    found += hog->GetList().IsFound(k) ? "1" : "0";
                seen[key + " found"] = found;
            }
        }
        return seen;
    }

    // Every fact of the expected sight, and no other, with the same value; the differences in one
    // report, the level and the scenes first.
    static void ExpectSame(const Seen& expected, const Seen& actual, const char* what)
    {
        std::vector<std::string> differences;
        for (const auto& [key, value] : expected)
        {
            const auto found = actual.find(key);
            if (found == actual.end())
                differences.push_back(key + " is missing (expected " + value + ")");
            else if (found->second != value)
                differences.push_back(key + " is " + found->second + ", expected " + value);
        }
        for (const auto& [key, value] : actual)
            if (expected.find(key) == expected.end())
                differences.push_back(key + " " + value + " was not there");
        if (differences.empty())
            return;
        std::stable_partition(differences.begin(), differences.end(),
                              [](const std::string& line) { return line.find('/') == std::string::npos; });
        std::string report;
        for (std::size_t i = 0; i < differences.size() && i < 40; ++i)
            report += "\n  " + differences[i];
        ADD_FAILURE() << what << " differs in " << differences.size() << " facts:" << report;
    }

    // --- steps of the path between the points
    void StartTheFirstLevel() { PlayLevel(0); }
    void StartTheSecondLevel() { PlayLevel(1); }
    void StartTheLastLevel() { PlayLevel(2); }
    void TakeTheKey() { ASSERT_NO_FATAL_FAILURE(Take("key")); }
    void EnterTheWorkbench() { ASSERT_NO_FATAL_FAILURE(WalkTo("bench", "workbench")); }
    // Two of the list found, and their flights to the list ended.
    void FindTwoOnTheWorkbench()
    {
        ASSERT_NO_FATAL_FAILURE(FindOnTheWorkbench(2));
        Wait(1500);
    }
    // Into the cauldron's close-up, and two of the five ingredients in, in the right order.
    void FillTheCauldronHalf()
    {
        ASSERT_NO_FATAL_FAILURE(EnterTheFountain());
        PutIntoCauldron(*this, cauldron::kRightOrder[0]);
        PutIntoCauldron(*this, cauldron::kRightOrder[1]);
        Frames(2);
    }
    // The level that has just begun, its opening given time.
    void SettleTheNewLevel()
    {
        Frames(10);
        SettleScript();
    }
    void Nothing() {}
    void EndTheFirstLevel()
    {
        ASSERT_NO_FATAL_FAILURE(OpenTheChestWithTheKey());
        SettleTheNewLevel();
    }
    void EndTheSecondLevel()
    {
        ASSERT_NO_FATAL_FAILURE(CutTheHedge());
        ASSERT_TRUE(PlayOnUntil([&] { return LevelName() == "Block_2"; })) << "the hedge ends the level";
        SettleTheNewLevel();
    }
    // The music room's code lock, behind its picture.
    void EnterTheCodeLock()
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo("door_music_room", "music_room"));
        ASSERT_NO_FATAL_FAILURE(WalkTo("pic_kod", "music_kod"));
        Frames(4);
    }
    // The first two of its four symbols pressed.
    void PressHalfTheCode()
    {
        for (int symbol : {3, 4})
            Click(SymbolX(symbol), SymbolY(symbol));
        Frames(4);
    }
    // The lock opened by its solver; the music room's picture has its mark.
    void OpenTheCodeLock()
    {
        ASSERT_TRUE(PlayCodeLock(*this));
        ASSERT_TRUE(StepUntil([&] { return TopScene() == "music_room"; }, 600))
            << "the lock closes once open";
        SettleScript();
    }
    // Into the word shelf from the workshop, by the lantern room and the hidden corner.
    void EnterTheWordShelf()
    {
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_lantern", "lantern_room"));
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_hidden_corner", "hidden_corner"));
        ASSERT_NO_FATAL_FAILURE(WalkTo("pic_words", "word_shelf"));
        Frames(4);
    }
    // Words of the shelf found by their pictures: those from first to last in the list.
    void FindWords(std::size_t first, std::size_t last)
    {
        const std::vector<HogPoint> items = WordShelfItems(*this);
        ASSERT_GT(items.size(), last);
        SolveWordList(*this, std::vector<HogPoint>(items.begin() + std::ptrdiff_t(first),
                                                   items.begin() + std::ptrdiff_t(last) + 1));
    }
    void FindThreeWords() { ASSERT_NO_FATAL_FAILURE(FindWords(0, 2)); }
    // One word more, and back to the workshop.
    void FindAWordAndLeave()
    {
        ASSERT_NO_FATAL_FAILURE(FindWords(3, 3));
        ASSERT_NO_FATAL_FAILURE(WalkTo("back", "hidden_corner"));
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_lantern_room", "lantern_room"));
        ASSERT_NO_FATAL_FAILURE(WalkTo("to_workshop", "workshop"));
    }
    // The talk with the lamplighter, between the workshop's tokens and the lantern room's.
    void EarnTheTokensAndTalk()
    {
        ASSERT_NO_FATAL_FAILURE(EarnTheWorkshopTokens());
        ASSERT_NO_FATAL_FAILURE(TalkToTheLamplighter());
        ASSERT_NO_FATAL_FAILURE(EarnTheLanternRoomTokens());
    }
    // The telescope ends the game, which returns to the main menu.
    void EndTheGame()
    {
        ASSERT_NO_FATAL_FAILURE(UseTheLens());
        ASSERT_TRUE(PlayOnUntil([&] { return MainMenu() != nullptr; })) << "the game ends on the main menu";
        Frames(10);
    }
};
} // namespace hx::game::test
