// The level flow on a three-level quest with real level packs made by the project's pack writer in
// the work folder: each level mounts its packs in place of the last one's, a completed level starts
// the next in the same frame and writes its first capture at once, the end of the game deletes the
// save for good and hands over to the credits, and a game left in the middle continues where it was.

#include "engine/core/PackFileSystem.h"
#include "engine/platform/window/Message.h"
#include "game/MainMenuWindow.h"
#include "tests/engine/core/PackTestSupport.h"
#include "tests/game/GameWorld.h"

#include <fstream>
#include <functional>
#include <set>

namespace hx::game::test
{
namespace
{
namespace msg = platform::msg;

// The path is relative to the work folder. One string serves to write, mount, query and unmount a
// pack, and it must match the path the game window mounts by, because Mounted() looks packs up by
// it and the log test expects it word for word.
std::string PackPath(int n)
{
    return "packs/game" + std::to_string(n) + ".pack";
}

// Asks the file system about each level pack number in turn. A set lets tests compare which packs
// are mounted without caring about mount order; a pack outside the numbered range would not show
// up here.
std::set<int> Mounted()
{
    std::set<int> mounted;
    for (int n = 0; n < CGameWindow::kLevelPackCount; ++n)
        if (CPackFileSystem::Instance().IsPackMounted(PackPath(n)))
            mounted.insert(n);
    return mounted;
}

// What "which.txt" says through the file system: the pack it was read from.
std::string Which()
{
    std::size_t size = 0;
    const unsigned char* data = CPackFileSystem::Instance().MapFile("which.txt", size);
    if (data == nullptr)
        return "";
    // The text is built from the reported size, not up to a terminator, and copied before the
    // unmap, after which the mapped bytes must not be read.
    const std::string text(reinterpret_cast<const char*>(data), size);
    CPackFileSystem::Instance().UnmapFile(data);
    return text;
}

// Each pack holds the same file name with different text, so reading "which.txt" tells which pack
// served it: pack 3 answers "game3".
void WriteLevelPacks()
{
    for (int n = 0; n < CGameWindow::kLevelPackCount; ++n)
        hx::test::WritePack(PackPath(n), {{"which.txt", "game" + std::to_string(n)}});
}

// Mounts live in the process-wide file system, not in the game window, so they would carry over
// from one test or case to the next unless taken down here.
void UnmountAll()
{
    for (int n = 0; n < CGameWindow::kLevelPackCount; ++n)
        CPackFileSystem::Instance().UnmountPack(PackPath(n));
}

// The level id is read from the start of the save. A missing file comes back from ReadFile as no
// bytes, so it gives "" just as a file under 96 bytes does, instead of a read past the end.
std::string SavedLevel(const fs::path& path)
{
    const std::vector<unsigned char> file = ReadFile(path);
    return file.size() >= 96 ? qe::test::KeyAt(file, 0) : "";
}

class LevelPacks : public GameWorld
{
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        WriteLevelPacks();
    }
    void TearDown() override
    {
        // Unmounting comes before the folder is removed, so no pack is still mounted when its file
        // is deleted.
        UnmountAll();
        GameWorld::TearDown();
        fs::remove_all("packs");
    }
};

// Each case starts from a known set of mounts and checks the whole set afterwards, so packs left
// over count as failures too: with 0 and 2 mounted, "blok_7" must drop both and end with 1, 3, 5,
// 7 and 12. "Block_3" and "block_3" differ only in case, yet the second matches no row and ends
// with nothing mounted.
TEST_F(LevelPacks, EachLevelIdMountsExactlyItsSet)
{
    struct Case
    {
        const char* levelId;
        std::set<int> before;
        std::set<int> after;
    };
    const std::set<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Case cases[] = {
        {"blok_7", all, {1, 3, 5, 7, 12}},
        {"blok_7", {0, 2}, {1, 3, 5, 7, 12}},
        {"dream_koridor2", all, {12}},
        {"Block_3", {12}, {1, 3}},
        {"blok_11", {}, {9, 11, 12}},
        {"Block_0", all, {0}},
        {"block_3", all, {}},
        {"a level of no row", {4, 5}, {}},
    };
    // The window is only constructed and no game is started, so the mounts seen below come from
    // the direct calls to MountLevelPacks.
    m_Window = new CGameWindow;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.levelId) + " after " + std::to_string(c.before.size()) + " packs");
        UnmountAll();
        for (int n : c.before)
            ASSERT_TRUE(CPackFileSystem::Instance().MountPack(PackPath(n)));
        m_Window->MountLevelPacks(NameKey(c.levelId));
        EXPECT_EQ(Mounted(), c.after);
    }
}

TEST_F(LevelPacks, APackThatIsMissingIsSimplyNotMounted)
{
    // Block_4 asks for packs 4 and 12. With 12 gone, 4 must still mount and serve its file.
    fs::remove(PackPath(12));
    m_Window = new CGameWindow;
    m_Window->MountLevelPacks(NameKey("Block_4"));
    EXPECT_EQ(Mounted(), (std::set<int>{4}));
    EXPECT_EQ(Which(), "game4");
}

// A level pack that cannot be mounted leaves its level without its pictures: whether it is missing
// or damaged, the log names the file with the same word.
TEST_F(LevelPacks, APackThatCannotBeMountedIsNamedInTheLog)
{
    const fs::path log = fs::current_path() / "packs_log.hxlog";
    ASSERT_TRUE(CLog::Instance().Open(Utf8ToWide(log.string())));
    const auto logText = [&]
    {
        // Without the flush, lines still held in the log's buffer would be absent from the file
        // read next.
        CLog::Instance().Flush();
        const std::vector<unsigned char> bytes = ReadFile(log);
        return std::string(bytes.begin(), bytes.end());
    };
    struct Case
    {
        const char* name;
        std::function<void()> spoil;
        const char* why;
    };
    // Each way of spoiling pack 12 must fail at a different check. The damaged text is 21 bytes,
    // enough to get past the length check and fail on the magic, while the empty file already
    // fails on length.
    const Case cases[] = {
        {"missing", [] { fs::remove(PackPath(12)); }, "no such file"},
        {"damaged", [] { std::ofstream(PackPath(12), std::ios::binary) << "not a pack at all, no"; },
         "not a pack (wrong magic or version)"},
        {"empty", [] { std::ofstream(PackPath(12), std::ios::binary); }, "shorter than the pack header"},
        {"a folder", [] { fs::remove(PackPath(12)), fs::create_directories(PackPath(12)); }, "not a file"},
    };
    m_Window = new CGameWindow;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UnmountAll();
        // Clears whatever stands at the path, file or folder, so each case spoils it from nothing.
        // The unmount above has to come first.
        fs::remove_all(PackPath(12));
        c.spoil();
        // The log grows across the cases, so its length is noted here and only the text added
        // after it is searched.
        const std::size_t before = logText().size();
        m_Window->MountLevelPacks(NameKey("Block_4"));
        EXPECT_EQ(Mounted(), (std::set<int>{4}));
        const std::string written = logText().substr(before);
        EXPECT_NE(written.find("[gamepack][3]: packs/game12.pack is invalid: " + std::string(c.why) + "\n"),
                  std::string::npos)
            << written;
        EXPECT_EQ(written.find("game4.pack"), std::string::npos) << "the pack that mounted is not named";
    }
    // The log is shared by the whole program, so it is closed here to keep later tests from
    // writing into this file.
    CLog::Instance().Close();
}

// The flow with the game window as the application's root, played by clicks on each level's exit.
class LevelFlow : public GameAppWorld
{
protected:
    void SetUp() override
    {
        GameAppWorld::SetUp();
        // Packs are mounted when a level starts, so writing them after the application is up but
        // before a test opens the window is early enough.
        WriteLevelPacks();
    }
    void TearDown() override
    {
        // The window and the application go first, while the packs are still mounted; then the
        // packs are unmounted, and their folder is deleted last.
        GameAppWorld::TearDown();
        UnmountAll();
        fs::remove_all("packs");
    }
    // Takes design-space coordinates, which At turns into window pixels. The closing frame lets
    // the game act on the click, so a caller sees the result, such as the next level started, on
    // return.
    void Click(int x, int y)
    {
        Send(msg::MouseMove, 0, At(x, y));
        Send(msg::LButtonDown, platform::mk::LButton, At(x, y));
        Send(msg::LButtonUp, 0, At(x, y));
        Frame();
    }
    // The game window left for another and opened again from its save, as Continue does, with no
    // message box and no popup.
    void ContinueAfterLeaving()
    {
        // The switch takes effect at the next tick, so the application still holds the game window
        // after the reset below. The frame that follows lets it go, and its save is on disk before
        // OpenAsRoot reads it.
        m_App->SwitchToWindow(new gui::CBaseWindow("between"));
        m_Window.Reset();
        Frame();
        OpenAsRoot();
        EXPECT_TRUE(Shown().empty());
        EXPECT_FALSE(m_Window->IsPopupOpen());
    }
    // "main_menu", "main_menu_credits" when it opens the credits, else the root's id.
    std::string RootId() const
    {
        // The menu is recognised by its type, because whether it opens the credits is a flag on
        // the window and not part of its id.
        if (const auto* menu = dynamic_cast<const CMainMenuWindow*>(Root().Get()))
            return menu->GetShowCredits() ? "main_menu_credits" : "main_menu";
        const FixedString& id = Root()->GetId();
        return std::string(reinterpret_cast<const char*>(id.TextBytes()), id.Length());
    }
};

TEST_F(LevelFlow, ThreeLevelsPlayThroughToTheCreditsAndTheSaveStaysDeleted)
{
    OpenAsRoot();
    EXPECT_TRUE(Shown().empty()) << "a first play has no save to miss";
    EXPECT_FALSE(m_Window->IsPopupOpen());
    EXPECT_EQ(m_Store->GetCurrentDifficulty(), 0) << "a new game starts on difficulty 0";
    const char* levels[] = {"Block_0", "Block_1", "Block_2"};
    for (int n = 0; n < 3; ++n)
    {
        SCOPED_TRACE(levels[n]);
        EXPECT_EQ(LevelName(), levels[n]);
        EXPECT_EQ(Mounted(), std::set<int>{n});
        EXPECT_EQ(Which(), "game" + std::to_string(n)) << "the level's pack serves its files";
        EXPECT_EQ(SavedLevel(SavePath()), levels[n]) << "each level start writes its first capture at once";
        Frame();
        // The point lies in the exit's box (x 400..499, y 0..99), whose script runs level_done.
        // After the third level there is no next one, so the same click ends the game.
        Click(450, 50);
        if (n < 2)
        {
            EXPECT_EQ(LevelName(), levels[n + 1]) << "the next level started in the frame after completion";
            EXPECT_FALSE(m_Window->IsLevelCompleted());
        }
    }
    EXPECT_TRUE(m_Window->IsGameFinished());
    EXPECT_TRUE(Profile().GetOptions().completed);
    EXPECT_FALSE(fs::exists(SavePath())) << "the end of the game deletes the save";
    Frame();
    EXPECT_EQ(RootId(), "main_menu_credits") << "the main menu that follows shows the credits";
    m_Window.Reset();
    Frame(2);
    EXPECT_FALSE(fs::exists(SavePath())) << "the game window's end does not bring the save back";
    EXPECT_TRUE(Shown().empty());

    // A value other than 0 is set first, so the 0 expected below can only come from the new game
    // resetting it.
    m_Store->SetDifficulty(3);
    OpenAsRoot();
    EXPECT_TRUE(Shown().empty()) << "a finished profile starts anew without a message";
    EXPECT_EQ(LevelName(), "Block_0");
    EXPECT_FALSE(Profile().GetOptions().completed);
    EXPECT_EQ(m_Store->GetCurrentDifficulty(), 0);
    EXPECT_FALSE(m_Window->IsPaused());
}

TEST_F(LevelFlow, AGameLeftInTheMiddleContinuesWhereItWas)
{
    OpenAsRoot();
    Shown();
    Frame();
    Click(450, 50);
    ASSERT_EQ(LevelName(), "Block_1");
    Frame();
    // Both presses fall in the probe's box but miss x 1050, which would complete it, so its count
    // reaches 2. The third click hides the door.
    Click(1010, 10);
    Click(1020, 10);
    Click(50, 50);
    ASSERT_TRUE(Hidden("hall1/door"));
    m_Window->ExitToMainMenu();
    Frame();
    EXPECT_EQ(RootId(), "main_menu");
    m_Window.Reset();
    Frame();
    // With nothing mounted beforehand, the pack found after reopening must have been mounted by
    // the load itself.
    UnmountAll();

    OpenAsRoot();
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(m_Window->IsPopupOpen());
    EXPECT_EQ(LevelName(), "Block_1");
    EXPECT_TRUE(Hidden("hall1/door"));
    EXPECT_FALSE(Hidden("hall1/lamp"));
    ASSERT_NE(Probe(), nullptr);
    EXPECT_EQ(Probe()->tag, 2);
    EXPECT_EQ(Probe()->presses, 2);
    EXPECT_EQ(Mounted(), std::set<int>{1}) << "a load mounts the level's packs";
    EXPECT_EQ(m_Window->GetSceneStack().GetMainView().GetScene(), Level().FindScene(NameKey("hall1")));
    Click(1030, 10);
    EXPECT_EQ(Probe()->presses, 3) << "the restored minigame plays on";
}

TEST_F(LevelFlow, LeavingRightAfterALevelStartWritesAWholeSaveThatLoads)
{
    m_Window = new CGameWindow;
    m_Window->ContinueOrNewGame();
    Shown();
    // No frame has run since the level started, so the save must be whole without any window
    // update.
    m_Window->ExitToMainMenu();
    // Only the level's state size varies in this sum; a change in the size of anything else the
    // save holds has to be matched here.
    EXPECT_EQ(ReadFile(SavePath()).size(), 208 + Level().GetStateSize() + 2909 + 7684 + 35);
    m_Window.Reset();
    Open();
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(m_Window->IsPopupOpen()) << "the level start's capture already holds its first minigames";
    EXPECT_NE(Probe(), nullptr);
}

TEST_F(LevelFlow, AQuitRightAfterTheNextLevelStartedContinuesThatLevel)
{
    OpenAsRoot();
    Shown();
    Frame();
    Click(450, 50);
    ASSERT_EQ(LevelName(), "Block_1");
    // The quit writes the last capture without a new one: the level start's.
    m_Window->WriteSaveFile();
    ContinueAfterLeaving();
    EXPECT_EQ(LevelName(), "Block_1");
    ASSERT_NE(Probe(), nullptr);
    EXPECT_EQ(Probe()->tag, 2);
}

TEST_F(LevelFlow, ALevelLeftDuringItsOpeningContinuesInThatLevel)
{
    // The second level opens with a five-second action of its own.
    std::string xml = QuestXml(3);
    // The guid L1A1 occurs only in the second level, so the opening is inserted there alone. If
    // the XML helpers change and this text is no longer found, the replace throws.
    const std::string scripts = "<scripts><action_block id=\"door\" guid=\"L1A1\"";
    xml.replace(xml.find(scripts), scripts.size(),
                "<scripts><auto_action_block id=\"opening\" guid=\"L1B1\"><commands><sleep ms=\"5000\"/>"
                "</commands></auto_action_block><action_block id=\"door\" guid=\"L1A1\"");
    WriteQuest(xml);
    OpenAsRoot();
    Shown();
    Frame();
    Click(450, 50);
    ASSERT_EQ(LevelName(), "Block_1");
    ASSERT_TRUE(Level().IsScriptBusy()) << "the opening runs";
    EXPECT_EQ(SavedLevel(SavePath()), "Block_1") << "the level start is saved before its opening";
    // Ten frames of 16 ms are 160 ms, far short of the 5000 ms sleep, so the save below is written
    // with the opening still running.
    Frame(10);
    m_Window->WriteFreshSave();
    ContinueAfterLeaving();
    EXPECT_EQ(LevelName(), "Block_1");
    EXPECT_TRUE(Level().IsScriptBusy()) << "the opening plays again";
    ASSERT_NE(Probe(), nullptr);
    EXPECT_EQ(Probe()->tag, 2);
    // Forty frames of 200 ms make 8000 ms, enough for the replayed opening to run out.
    Frame(40, 200);
    EXPECT_FALSE(Level().IsScriptBusy());
    m_Window->ExitToMainMenu();
    Frame();
    m_Window.Reset();
    Frame();
    OpenAsRoot();
    EXPECT_FALSE(Level().IsScriptBusy()) << "a finished opening is not played again";
}

TEST_F(LevelFlow, ANextLevelThatCannotStartLeavesForTheMainMenuWithTheLastSave)
{
    // The second level has no start scene.
    std::string xml = QuestXml(3);
    const std::string start = "guid=\"L1S1\" flags=\"1\"";
    // The yard scene carries no flags, so clearing the hall's leaves the level without a start
    // scene.
    xml.replace(xml.find(start), start.size(), "guid=\"L1S1\" flags=\"0\"");
    WriteQuest(xml);
    OpenAsRoot();
    Shown();
    Frame();
    Click(450, 50);
    // The error appears within the click's own frame; the main menu becomes the root in the frame
    // after it.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error: Error while initializing the next level."});
    Frame();
    EXPECT_EQ(RootId(), "main_menu");
    EXPECT_EQ(SavedLevel(SavePath()), "Block_0") << "the save is written from the last capture";
}
} // namespace
} // namespace hx::game::test
