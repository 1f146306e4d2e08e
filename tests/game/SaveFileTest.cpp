// The save file on a real three-level quest: captures laid out byte for byte as the file format
// says, refused while a script runs, written on the autosave countdown through a temporary file;
// damaged saves of every kind refused, kept as ".bad" and replaced by a new game that goes on; and
// a writer killed at random moments always leaves a save that loads.

#include "game/GameSaveFile.h"
#include "game/GenericDialog.h"
#include "qe/ObjectLooks.h"
#include "tests/game/GameWorld.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace hx::game::test
{
namespace
{
constexpr std::uint32_t kHeader = CGameSaveFile::kHeaderSize;
// The three figures go into the header and set the file's length; they do not place the sections.
// Those follow each other without gaps at their real lengths, so the stack's 44 bytes may exceed
// its figure of 35. Together the figures give 2909 + 7684 + 35 = 10628 bytes behind the level.
constexpr std::uint32_t kHudFigure = 2909;
constexpr std::uint32_t kMinigameFigure = 7684;
constexpr std::uint32_t kStackFigure = 35;
// Real lengths of the HUD and stack sections as written, checked by Written on each use. The
// minigames between them have no fixed length.
constexpr std::uint32_t kHudSection = 1824;
constexpr std::uint32_t kStackSection = 44;

// Copies the bytes because an offset behind the level need not be aligned for a direct read. The
// four bytes from "at" must lie inside the vector.
std::uint32_t Word(const std::vector<unsigned char>& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Overwrites in place and never lengthens the vector; a case that needs a longer or shorter file
// changes the size itself.
void PutWord(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// A 96-byte key image with the text, as a save would hold a name it did not make itself.
void PutKey(std::vector<unsigned char>& bytes, std::size_t at, const char* text)
{
    const NameKey key(text);
    std::memcpy(bytes.data() + at, &key, sizeof key);
}

class SaveFile : public GameWorld
{
protected:
    std::uint32_t LevelSize() { return Level().GetStateSize(); }
    // Saves the live level afresh into a buffer of its stated size. The result matches a capture
    // only while nothing in the level has changed since that capture.
    std::vector<unsigned char> LevelSection()
    {
        qe::CStateWriter writer;
        writer.Allocate(LevelSize());
        Level().SaveState(writer);
        EXPECT_FALSE(writer.HasOverflowed());
        return std::vector<unsigned char>(writer.GetData(), writer.GetData() + LevelSize());
    }
    // The end is cut to the file's length, so a short file gives a short section and a failed
    // comparison instead of a read past the end. The start itself must lie inside the file.
    static std::vector<unsigned char> Section(const std::vector<unsigned char>& file, std::size_t at,
                                              std::size_t size)
    {
        return std::vector<unsigned char>(file.begin() + std::ptrdiff_t(at),
                                          file.begin() + std::ptrdiff_t(std::min(at + size, file.size())));
    }
    // The part has to write exactly "size" bytes, so a change to what the HUD or the stack saves
    // fails here first and points at the constant to adapt.
    template <typename Part> static std::vector<unsigned char> Written(std::uint32_t size, Part part)
    {
        qe::CStateWriter writer;
        writer.Allocate(size);
        part(writer);
        EXPECT_EQ(writer.GetPosition(), size);
        return std::vector<unsigned char>(writer.GetData(), writer.GetData() + writer.GetPosition());
    }
    std::vector<unsigned char> HudSection()
    {
        return Written(kHudSection, [this](qe::CStateWriter& w) { m_Window->GetInterface().SaveState(w); });
    }
    std::vector<unsigned char> StackSection()
    {
        return Written(kStackSection,
                       [this](qe::CStateWriter& w) { m_Window->GetSceneStack().SaveState(w); });
    }
    // One click is two calls that differ in the last flag, followed by a frame. A script started
    // by the click may still be running when this returns.
    void Press(int x, int y)
    {
        m_Window->OnMouseDown({x, y}, 0, 0, false);
        m_Window->OnMouseDown({x, y}, 0, 0, true);
        Frame();
    }
};

TEST_F(SaveFile, CapturesFollowTheFileLayoutByteForByte)
{
    struct Case
    {
        const char* name;
        std::function<void()> play;
        const char* level;
        std::vector<std::int32_t> minigames; // tag, presses of each held minigame
    };
    // The last field lists two numbers for each minigame held, so {1, 2} is one minigame with tag
    // 1 that was pressed twice.
    const Case cases[] = {
        {"the level start's own capture holds the minigame of the first refresh", [] {}, "Block_0", {1, 0}},
        {"the probe is held once the first ticks made it", [this] { Frame(2); }, "Block_0", {1, 0}},
        {"two presses in the probe and the door hidden",
         [this]
         {
             Frame();
             Press(1010, 10);
             Press(1020, 10);
             Press(50, 50);
         },
         "Block_0",
         {1, 2}},
        {"the next level",
         [this]
         {
             Frame();
             Press(450, 50);
             Frame(2);
         },
         "Block_1",
         {2, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The old window goes and its save is removed, so Open starts a new game for each case and
        // does not continue the last one.
        m_Window.Reset();
        fs::remove(SavePath());
        Open();
        Shown();
        c.play();
        // The first case takes no capture of its own; its file must hold the one made when the
        // level started.
        if (&c != &cases[0])
        {
            ASSERT_TRUE(m_Window->SaveState());
        }
        m_Window->WriteSaveFile();
        const std::vector<unsigned char> file = ReadFile(SavePath());
        const std::uint32_t l = LevelSize();
        ASSERT_EQ(file.size(), kHeader + l + kHudFigure + kMinigameFigure + kStackFigure);
        // The size the window reports has to agree with the sum above, which is built from the
        // header, the level and the three figures.
        EXPECT_EQ(file.size(), m_Window->GetSaveSize());
        EXPECT_EQ(file, Image()) << "the file is the whole image";
        EXPECT_EQ(qe::test::KeyAt(file, 0), c.level);
        // All 96 bytes are compared, including those behind the text's end, so the key must be
        // stored as a plain image of the one in memory.
        EXPECT_EQ(std::memcmp(file.data(), &Level().GetName(), 96), 0) << "the level id as held in memory";
        // A key is eight bytes of header and 88 of text. Its capacity lies in bytes 2 and 3, the
        // low byte first.
        EXPECT_EQ(file[2] | (file[3] << 8), 88) << "capacity";
        // The text starts at byte 8, so the seven letters of "Block_0" end at byte 14 and the
        // terminator is byte 15.
        EXPECT_EQ(file[8 + std::strlen(c.level)], 0) << "terminated";
        const qe::CScene* scene = m_Window->GetSceneStack().GetMainView().GetScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(std::memcmp(file.data() + 96, &scene->GetId(), 96), 0);
        // Two keys of 96 bytes end at 192. There the four sizes begin, in the order level, HUD,
        // minigames, stack.
        EXPECT_EQ(Word(file, 192), l);
        EXPECT_EQ(Word(file, 196), kHudFigure);
        EXPECT_EQ(Word(file, 200), kMinigameFigure);
        EXPECT_EQ(Word(file, 204), kStackFigure);
        const std::vector<unsigned char> level(file.begin() + kHeader, file.begin() + kHeader + l);
        EXPECT_EQ(level, LevelSection()) << "the level's section is exactly its L bytes";
        const std::size_t hud = kHeader + l;
        EXPECT_EQ(Section(file, hud, kHudSection), HudSection()) << "the HUD right after the level";
        EXPECT_EQ(std::int32_t(Word(file, hud)), -1) << "no task yet";
        EXPECT_EQ(Word(file, hud + 4), 2u) << "inventory skin: the dream world until a map sets one";
        EXPECT_EQ(Word(file, hud + 32), 2u) << "hint button skin";
        EXPECT_EQ(Word(file, hud + 1576), 2u) << "side panel world";
        EXPECT_EQ(qe::test::KeyAt(file, hud + 1584), "") << "nothing on the cursor";
        const std::size_t minigames = hud + kHudSection;
        // The minigames begin with their count, followed by a tag and a press count for each. For
        // {1, 2} the words are 1, 1 and 2, twelve bytes in all.
        ASSERT_EQ(Word(file, minigames), c.minigames.size() / 2) << "minigame count";
        for (std::size_t i = 0; i < c.minigames.size(); ++i)
            EXPECT_EQ(std::int32_t(Word(file, minigames + 4 + 4 * i)), c.minigames[i]);
        const std::size_t stack = minigames + 4 + 4 * c.minigames.size();
        EXPECT_EQ(Section(file, stack, kStackSection), StackSection())
            << "the stack right after the minigames";
        // With one minigame the sections behind the level take 1824 + 12 + 44 = 1880 bytes, which
        // leaves 10628 - 1880 = 8748 bytes of padding.
        const std::size_t end = stack + kStackSection;
        EXPECT_TRUE(std::all_of(file.begin() + std::ptrdiff_t(end), file.end(),
                                [](unsigned char b) { return b == 0; }))
            << "a first capture leaves the rest of the zero-filled image as padding";
    }
}

TEST_F(SaveFile, ACaptureIsRefusedWhileAScriptRunsAndTheWriteKeepsThePreviousOne)
{
    Open();
    Frame();
    ASSERT_TRUE(m_Window->SaveState());
    const std::vector<unsigned char> before = Image();
    // This click starts the lamp's script, which is still running after the frame that Press runs.
    Press(250, 50);
    ASSERT_TRUE(Level().IsScriptBusy());
    // At rest this click hides the door. Whatever it does during the script, the refused capture
    // must leave the image as it was.
    Press(50, 50);
    EXPECT_FALSE(m_Window->SaveState());
    EXPECT_EQ(Image(), before);
    // Writing takes no capture: it puts the last good image on disk, here the one from before the
    // script.
    m_Window->WriteSaveFile();
    EXPECT_EQ(ReadFile(SavePath()), before);
    m_Window->SetLevelComplete();
    Frame(0);
    EXPECT_FALSE(m_Window->SaveState()) << "nor once the level is over";
}

TEST_F(SaveFile, ACaptureThatDoesNotFitItsImageIsRefusedAndTheLastOneStays)
{
    Open();
    Frame(2);
    ASSERT_NE(Probe(), nullptr);
    ASSERT_TRUE(m_Window->SaveState());
    const std::vector<unsigned char> before = Image();
    // The sections behind the level share the minigames' 7684-byte reserve; 1400 more values
    // still fit, 3000 do not.
    Probe()->bulk = 1400;
    EXPECT_TRUE(m_Window->SaveState());
    const std::vector<unsigned char> fitting = Image();
    // Shows that the extra values really reached the image, so the refusal below is compared with
    // a capture that differs from the first.
    EXPECT_NE(fitting, before);
    Probe()->bulk = 3000;
    EXPECT_FALSE(m_Window->SaveState());
    // A refused capture may have begun to write its sections; none of that may show in the image
    // the next write uses.
    EXPECT_EQ(Image(), fitting) << "the image keeps the last capture that fitted";
    EXPECT_EQ(Image().size(), m_Window->GetSaveSize()) << "and never grows";
    m_Window->WriteSaveFile();
    EXPECT_EQ(ReadFile(SavePath()), fitting);
    // One refusal must not block later captures once the state fits again.
    Probe()->bulk = 0;
    EXPECT_TRUE(m_Window->SaveState());
}

TEST_F(SaveFile, TheAutosaveWaitsForTheScriptAndWritesInItsFirstIdleFrame)
{
    Open();
    Frame();
    // Open has already written a first save. It is removed so that the file's return marks a new
    // write.
    fs::remove(SavePath());
    Frame(15, 990);
    EXPECT_FALSE(fs::exists(SavePath())) << "14850 ms: not yet";
    // The sixteenth frame brings the sum to 16 * 990 = 15840 ms and takes the countdown past its
    // end. The write then sets it back to the full interval without carrying over the excess.
    Frame(1, 990);
    ASSERT_TRUE(fs::exists(SavePath())) << "the countdown ran out";
    EXPECT_EQ(m_Window->GetAutosaveCountdown(), CGameWindow::kAutosaveIntervalMs);
    fs::remove(SavePath());
    Press(250, 50);
    std::int32_t lastBusyCountdown = 0;
    int frames = 0;
    // The limit of 100 frames keeps a script that never ends from hanging the test; the file check
    // after the loop would then fail.
    while (Level().IsScriptBusy() && frames < 100)
    {
        EXPECT_FALSE(fs::exists(SavePath())) << "no write while the lamp's action runs, frame " << frames;
        // Read before the frame runs, so after the loop it holds the countdown at the start of the
        // frame in which the script ended. That same frame must do the overdue write.
        lastBusyCountdown = m_Window->GetAutosaveCountdown();
        Frame(1, 1000);
        ++frames;
    }
    EXPECT_LT(lastBusyCountdown, 0) << "the countdown fell below 0 during the action";
    EXPECT_TRUE(fs::exists(SavePath())) << "the first idle frame writes at once";
    EXPECT_EQ(m_Window->GetAutosaveCountdown(), CGameWindow::kAutosaveIntervalMs);
}

TEST_F(SaveFile, TheOpenPopupStopsTheCountdown)
{
    Open();
    Frame();
    m_Window->WriteSaveFile();
    std::vector<unsigned char> damaged = ReadFile(SavePath());
    // One missing byte is enough for the load to be refused and the popup to open over a new game.
    damaged.pop_back();
    m_Window.Reset();
    WriteFile(SavePath(), damaged);
    Open();
    ASSERT_TRUE(m_Window->IsPopupOpen());
    const std::int32_t countdown = m_Window->GetAutosaveCountdown();
    const bool hidden = Hidden("hall0/door");
    // Forty seconds of frames are longer than an autosave interval, so a countdown that still ran
    // would show a different value.
    Frame(40, 1000);
    EXPECT_EQ(m_Window->GetAutosaveCountdown(), countdown);
    ASSERT_NE(Probe(), nullptr);
    EXPECT_EQ(Probe()->updates, 0) << "the minigames do not tick behind the popup";
    m_Window->OnMouseDown({100, 100}, 0, 0, false);
    m_Window->OnMouseDown({100, 100}, 0, 0, true);
    EXPECT_TRUE(m_Window->IsPopupOpen()) << "a press beside the button leaves it open";
    EXPECT_EQ(Hidden("hall0/door"), hidden);
    // The first half of a click, without its second call, already closes the popup.
    m_Window->OnMouseDown({690, 490}, 0, 0, false);
    EXPECT_FALSE(m_Window->IsPopupOpen());
    Frame();
    // Exactly one frame has run since the popup closed, so the count also shows that no held-back
    // updates are made up for.
    EXPECT_EQ(Probe()->updates, 1);
}

TEST_F(SaveFile, AFailedWriteKeepsThePreviousSave)
{
    Open();
    Frame();
    m_Window->WriteSaveFile();
    const std::vector<unsigned char> kept = ReadFile(SavePath());
    // Hiding the door and capturing it makes the image differ from the file; without that, a write
    // that went through would look the same as a failed one.
    Press(50, 50);
    ASSERT_TRUE(m_Window->SaveState());
    // The temporary file cannot be made while a folder holds its name.
    fs::create_directories(SavePath().string() + ".tmp");
    // No dialog is open yet, so the one found after the write can only come from its failure.
    ASSERT_EQ(m_Window->GetModalWindow(), nullptr);
    m_Window->WriteSaveFile();
    EXPECT_EQ(ReadFile(SavePath()), kept);
    // The player is told, once for the program's run, in the game's own dialog.
    Frame();
    RefPtr<gui::CBaseWindow> notice = m_Window->GetModalWindow();
    ASSERT_NE(dynamic_cast<CGenericDialog*>(notice.Get()), nullptr);
    notice->AddFlags(gui::widget_flags::Removed);
    Frame(2);
    // The folder is still in the way, so this write fails as well, but the notice must not come a
    // second time.
    m_Window->WriteSaveFile();
    Frame(2);
    EXPECT_EQ(m_Window->GetModalWindow(), nullptr) << "told once";
    EXPECT_TRUE(Shown().empty()) << "no system box";
    fs::remove_all(SavePath().string() + ".tmp");
    // With the folder gone the write goes through without a new capture, because the image was
    // kept through both failures.
    m_Window->WriteSaveFile();
    EXPECT_EQ(ReadFile(SavePath()), Image());
}

TEST_F(SaveFile, NothingIsWrittenBeforeAFirstCapture)
{
    // The window is made but no game is started in it, so there is no capture, and the write must
    // not create an empty file.
    m_Window = new CGameWindow;
    m_Window->WriteSaveFile();
    m_Window.Reset();
    EXPECT_FALSE(fs::exists(SavePath()));
}

TEST_F(SaveFile, AGameStartedBeforeItsWindowIsShownLogsNoError)
{
    const fs::path log = fs::current_path() / "start.hxlog";
    CLog::Instance().Open(Utf8ToWide(log.string()));
    m_Window = new CGameWindow;
    // Calls the window directly instead of going through Open, since the point is a game that
    // starts before its window is shown.
    m_Window->ContinueOrNewGame();
    Frame();
    // The log is closed before it is read, so that all its lines are in the file.
    CLog::Instance().Close();
    std::ifstream in(log, std::ios::binary);
    // The extra brackets round the first iterator keep the compiler from reading this line as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("cannot be fitted"), std::string::npos) << text;
}

TEST_F(SaveFile, AFirstPlayWritesItsProfileBeforeItsFirstSave)
{
    const std::string uid = Profile().GetUid();
    // With both files gone the folder is as before a first play, and the profile exists in memory
    // only.
    fs::remove(m_Saves / (uid + ".prf"));
    fs::remove(m_Saves / "settings.xml");
    Open();
    ASSERT_TRUE(fs::exists(SavePath()));
    ASSERT_TRUE(fs::exists(m_Saves / (uid + ".prf"))) << "a kill now must not orphan the save";
    // The next start, as after a kill: the same profile, current, finds its save.
    CProfileStore next(WStringView(Utf8ToWide(m_Saves.string())));
    // A second store on the same folder knows only what is on disk, as a newly started program
    // would.
    next.Load();
    ASSERT_NE(next.GetCurrentProfile(), nullptr);
    EXPECT_EQ(std::string(next.GetCurrentProfile()->GetUid()), uid);
    EXPECT_EQ(next.GetCurrentProfile()->GetName().View(), Profile().GetName().View());
    // Written once: a later write leaves the profile file to the quit.
    const auto written = fs::last_write_time(m_Saves / (uid + ".prf"));
    // Two signs of a second profile write are watched: the time stamp of the profile file, and the
    // return of the removed settings.
    fs::remove(m_Saves / "settings.xml");
    m_Window->WriteFreshSave();
    EXPECT_EQ(fs::last_write_time(m_Saves / (uid + ".prf")), written);
    EXPECT_FALSE(fs::exists(m_Saves / "settings.xml"));
}

TEST_F(SaveFile, ARoomEnteredIsWhatTheAutosaveAndTheQuitWrite)
{
    Open();
    Frame();
    Press(50, 50);
    ASSERT_TRUE(Hidden("hall0/door"));
    // A room entered without any script action: only a capture at rest keeps it.
    m_Window->GetSceneStack().OpenSceneByName(NameKey("yard0"));
    Frame();
    // Offset 96 is the second key of the header, which names the scene shown in the main view.
    EXPECT_EQ(qe::test::KeyAt(Image(), 96), "yard0") << "the room entry is a safe point";
    m_Window->WriteSaveFile();
    EXPECT_EQ(qe::test::KeyAt(ReadFile(SavePath()), 96), "yard0");

    // Back in the hall, then a write at once, as the quit hook does before any frame ran.
    m_Window->GetSceneStack().OpenSceneByName(NameKey("hall0"));
    m_Window->WriteFreshSave();
    EXPECT_EQ(qe::test::KeyAt(ReadFile(SavePath()), 96), "hall0") << "the quit takes a capture at rest";

    // The autosave too, while the lamp's action runs only the last safe point is written.
    m_Window->GetSceneStack().OpenSceneByName(NameKey("yard0"));
    // Sixteen frames of 990 ms make 15840 ms, enough to run out the autosave countdown.
    Frame(16, 990);
    EXPECT_EQ(qe::test::KeyAt(ReadFile(SavePath()), 96), "yard0") << "the autosave after the entry";
    // The hall is opened and the lamp pressed with no frame between them, so no capture at rest
    // sees the hall. The last one still names "yard0", and that is what the write below must leave
    // on disk.
    m_Window->GetSceneStack().OpenSceneByName(NameKey("hall0"));
    Press(250, 50);
    ASSERT_TRUE(Level().IsScriptBusy());
    m_Window->WriteFreshSave();
    EXPECT_EQ(qe::test::KeyAt(ReadFile(SavePath()), 96), "yard0") << "no capture while a script runs";
    m_Window.Reset();
    Open();
    // Both halves of the state come back from that older capture: the room at the time of the
    // autosave and the door hidden before it.
    EXPECT_EQ(m_Window->GetSceneStack().GetMainView().GetScene(), Level().FindScene(NameKey("yard0")));
    EXPECT_TRUE(Hidden("hall0/door"));
}

TEST_F(SaveFile, ASaveNamingAMinisceneOpensItOverTheStartSceneAndSavesAgain)
{
    std::string xml = QuestXml(3);
    // The flag is added to the yard's own element in the quest. If the guid were not there,
    // replace would throw, so the test cannot go on with an unchanged quest.
    const std::string yard = "guid=\"L0S2\"";
    xml.replace(xml.find(yard), yard.size(), yard + " flags=\"2\"");
    WriteQuest(xml);
    Open();
    Frame();
    Press(50, 50);
    m_Window->WriteFreshSave();
    std::vector<unsigned char> file = ReadFile(SavePath());
    m_Window.Reset();
    // Only the scene key changes. The sizes and sections still fit, so the load gets as far as
    // opening the scene.
    PutKey(file, 96, "yard0");
    WriteFile(SavePath(), file);
    Open();
    ASSERT_TRUE(Shown().empty());
    ASSERT_FALSE(m_Window->IsPopupOpen());
    const qe::CScene* main = m_Window->GetSceneStack().GetMainView().GetScene();
    EXPECT_EQ(main, Level().FindScene(NameKey("hall0"))) << "the start scene under it";
    ASSERT_NE(m_Window->GetTopView(), nullptr);
    EXPECT_EQ(m_Window->GetTopView()->GetScene(), Level().FindScene(NameKey("yard0")));
    EXPECT_TRUE(Hidden("hall0/door"));
    EXPECT_TRUE(m_Window->SaveState()) << "captures go on";
    // A new capture names the scene of the main view and not the miniscene lying over it.
    EXPECT_EQ(qe::test::KeyAt(Image(), 96), "hall0");
}

// A save that loads, as a quit in the middle of the first level leaves it.
class DamagedSave : public SaveFile
{
protected:
    // Leaves two marks in the save, one press in the probe and the hidden door, so a test can tell
    // a loaded save from a new game, which has neither.
    void SetUp() override
    {
        SaveFile::SetUp();
        Open();
        Frame();
        Press(1010, 10);
        Press(50, 50);
        ASSERT_TRUE(m_Window->SaveState());
        m_Window->WriteSaveFile();
        // Must be read before the window is reset, because the level goes with it. Later offsets
        // come from this copy and need no open window.
        m_LevelSize = LevelSize();
        m_Window.Reset();
        m_Good = ReadFile(SavePath());
        Shown();
    }
    std::size_t Hud() const { return kHeader + m_LevelSize; }
    std::size_t Minigames() const { return Hud() + kHudSection; }

    std::uint32_t m_LevelSize = 0;
    std::vector<unsigned char> m_Good;
};

TEST_F(DamagedSave, TheGoodOneLoadsWithItsState)
{
    Open();
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(m_Window->IsPopupOpen());
    EXPECT_EQ(LevelName(), "Block_0");
    EXPECT_TRUE(Hidden("hall0/door"));
    ASSERT_NE(Probe(), nullptr);
    EXPECT_EQ(Probe()->presses, 1);
    EXPECT_EQ(ReadFile(SavePath()), m_Good) << "a load takes no capture and writes nothing";
}

TEST_F(DamagedSave, EachDamageIsRefusedKeptAsBadAndANewGameGoesOn)
{
    struct Case
    {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    const std::uint32_t l = m_LevelSize;
    const std::size_t minigames = Minigames();
    // Most cases spoil one thing only. Where a size in the header is changed by a few bytes, the
    // file often grows or shrinks with it, so that the total still agrees and the figure itself
    // has to be checked.
    const Case cases[] = {
        {"one byte short", [](auto& b) { b.pop_back(); }},
        {"one byte long", [](auto& b) { b.push_back(0); }},
        {"M is not 7684", [](auto& b) { PutWord(b, 200, kMinigameFigure - 1); }},
        {"M grown with the file to match its size",
         [](auto& b)
         {
             PutWord(b, 200, kMinigameFigure + 4);
             b.resize(b.size() + 4);
         }},
        {"H is not the HUD's figure",
         [](auto& b)
         {
             // One more byte in the figure and one more in the file: the sum fits, and only a
             // comparison with the HUD's fixed figure finds the damage.
             PutWord(b, 196, kHudFigure + 1);
             b.push_back(0);
         }},
        {"S is not the stack's figure",
         [](auto& b)
         {
             // The same from the other side: the figure and the file both lose a byte.
             PutWord(b, 204, kStackFigure - 1);
             b.pop_back();
         }},
        {"L is not the level's size",
         [l](auto& b)
         {
             // The level's size depends on the level, so it can only be checked against the level
             // that the save names.
             PutWord(b, 192, l + 4);
             b.resize(b.size() + 4);
         }},
        {"sizes that wrap around 32 bits", [](auto& b) { PutWord(b, 192, 0xFFFFFFFFu - 100); }},
        {"a level the quest lacks", [](auto& b) { PutKey(b, 0, "Block_9"); }},
        {"a level name of another letter case", [](auto& b) { PutKey(b, 0, "block_0"); }},
        {"a level name longer than its key", [](auto& b) { b[0] = 200; }},
        {"a level name without its terminator",
         [](auto& b)
         {
             // The x's fill all 88 bytes of text, the terminator's place included. Length 87 is
             // the most that fits with a terminator, so the length looks right and only the last
             // byte gives the key away.
             std::memset(b.data() + 8, 'x', 88);
             b[0] = 87;
         }},
        {"a scene the level lacks", [](auto& b) { PutKey(b, 96, "nowhere"); }},
        {"a scene key of another capacity", [](auto& b) { b[96 + 2] = 40; }},
        {"the level section's first guid", [](auto& b) { b[kHeader] ^= 0x5A; }},
        {"a minigame count that the level does not make", [minigames](auto& b) { PutWord(b, minigames, 2); }},
        {"a minigame that refuses its bytes", [minigames](auto& b) { PutWord(b, minigames + 4, 7); }},
        {"an inventory skin of no world", [l](auto& b) { PutWord(b, kHeader + l + 4, 3); }},
        {"more than twenty inventory items", [l](auto& b) { PutWord(b, kHeader + l + 8, 21); }},
        {"a held object the level lacks", [l](auto& b) { PutKey(b, kHeader + l + 1584, "hall0/nothing"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> damaged = m_Good;
        c.damage(damaged);
        m_Window.Reset();
        // With the old copy removed, the name ".save.bad" is free in each round; otherwise the
        // damaged save would be set aside under a numbered name.
        fs::remove(BadPath());
        WriteFile(SavePath(), damaged);
        // Set before Open so that the check below can tell a kept difficulty from one reset by the
        // new game.
        m_Store->SetDifficulty(2);
        Open();
        const std::vector<std::string> shown = Shown();
        EXPECT_EQ(shown, std::vector<std::string>{"Error: Cannot load the game."});
        EXPECT_TRUE(m_Window->IsPopupOpen());
        EXPECT_EQ(ReadFile(BadPath()), damaged) << "kept for the player as it was";
        ASSERT_NE(m_Window->GetLevel(), nullptr) << "a new game goes on";
        EXPECT_EQ(LevelName(), "Block_0");
        EXPECT_FALSE(Hidden("hall0/door"));
        EXPECT_TRUE(fs::exists(SavePath())) << "the new game's first capture";
        EXPECT_NE(ReadFile(SavePath()), damaged);
        EXPECT_EQ(m_Store->GetCurrentDifficulty(), 2) << "behind the popup the new game keeps the difficulty";
        m_Window->OnMouseDown({690, 490}, 0, 0, false);
        EXPECT_FALSE(m_Window->IsPopupOpen());
        Frame();
        // The new game makes its own probe, so nothing held from the refused save may add to the
        // count.
        EXPECT_EQ(m_Window->GetMinigameManager().GetHeldCount(), 1u) << "the game goes on after the popup";
    }
}

TEST_F(DamagedSave, EverySaveSetAsideKeepsANameOfItsOwnAndEmptyOrFolderSavesAreSetAsideToo)
{
    struct Case
    {
        const char* name;
        std::function<void()> make;
        const char* kept;
    };
    const fs::path save = SavePath();
    std::vector<unsigned char> shorter = m_Good;
    shorter.pop_back();
    // The order matters: each case finds the copies of the earlier ones still in the folder and
    // must take the next number.
    const Case cases[] = {
        {"a damaged save", [&] { WriteFile(save, shorter); }, ".save.bad"},
        {"a second one", [&] { WriteFile(save, {1, 2, 3}); }, ".save.2.bad"},
        {"an empty file", [&] { WriteFile(save, {}); }, ".save.3.bad"},
        {"a folder in its place",
         [&]
         {
             fs::create_directories(save / "inside");
             WriteFile(save / "inside" / "x", {7});
         },
         ".save.4.bad"},
    };
    const std::string uid = Profile().GetUid();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Window.Reset();
        // The new game of the round before left a save here. It has to go first, or the folder of
        // the last case could not be made under that name.
        fs::remove_all(save);
        c.make();
        Open();
        EXPECT_EQ(Shown(), std::vector<std::string>{"Error: Cannot load the game."});
        EXPECT_TRUE(m_Window->IsPopupOpen());
        EXPECT_TRUE(fs::exists(m_Saves / (uid + c.kept)));
        ASSERT_NE(m_Window->GetLevel(), nullptr) << "a new game goes on";
        // A regular file here also proves that the folder itself was moved away and not just its
        // contents.
        EXPECT_TRUE(fs::is_regular_file(save)) << "and writes its save in the file's place";
    }
    EXPECT_EQ(ReadFile(m_Saves / (uid + ".save.bad")), shorter) << "the first one kept as it was";
    EXPECT_EQ(ReadFile(m_Saves / (uid + ".save.2.bad")), (std::vector<unsigned char>{1, 2, 3}));
    // The folder is set aside whole, with the file inside it unchanged.
    EXPECT_EQ(ReadFile(m_Saves / (uid + ".save.4.bad") / "inside" / "x"), std::vector<unsigned char>{7});
    for (const char* kept : {".save.bad", ".save.2.bad", ".save.3.bad", ".save.4.bad"})
        fs::remove_all(m_Saves / (uid + kept));
}

// Written by the game before saves kept the looks play gave objects, for the same quest and play
// as the good save: the door hidden and the probe pressed once.
const fs::path kSaveBeforeLooks = fs::path(HX_SOURCE_DIR) / "tests/data/saves/before_looks.save";

TEST_F(DamagedSave, ASaveWrittenBeforeObjectLooksWereKeptLoadsWithItsObjectsAsMade)
{
    const std::vector<unsigned char> before = ReadFile(kSaveBeforeLooks);
    // An absent data file would read as empty; stopping here names its path instead of failing
    // later on the contents.
    ASSERT_FALSE(before.empty()) << kSaveBeforeLooks;
    EXPECT_EQ(before, m_Good) << "where no look changed, a save is written byte for byte as before";
    // What an earlier, longer capture left behind the sections stays in an older save's padding.
    const std::size_t sectionsEnd = Minigames() + 4 + 8 + kStackSection;
    const std::vector<unsigned char> stale = [&]
    {
        std::vector<unsigned char> bytes = before;
        // The filler runs from 0x31 to 0x37 and is never zero, so a load that took the padding for
        // meaningful data would find something in every byte.
        for (std::size_t i = sectionsEnd; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(0x31 + i % 7);
        return bytes;
    }();
    for (const auto* file : {&before, &stale})
    {
        SCOPED_TRACE(file == &before ? "as written" : "with stale padding");
        m_Window.Reset();
        WriteFile(SavePath(), *file);
        Open();
        EXPECT_TRUE(Shown().empty());
        ASSERT_EQ(LevelName(), "Block_0");
        EXPECT_TRUE(Hidden("hall0/door"));
        ASSERT_NE(Probe(), nullptr);
        EXPECT_EQ(Probe()->presses, 1);
        EXPECT_EQ(Level().FindObjectByPath(NameKey("hall0/lamp"))->GetFade(), qe::CSceneObject::kNoFade)
            << "its objects look as their scene made them";
        EXPECT_FALSE(fs::exists(BadPath()));
    }
}

// The record of the looks lies at the very end of the save's padding; the sections and their
// recorded sizes stay as they are. A damaged record costs the looks only, never the save.
TEST_F(DamagedSave, TheLooksPlayGaveObjectsComeBackFromTheEndOfTheSave)
{
    Open();
    Frame();
    qe::CSceneObject* lamp = Level().FindObjectByPath(NameKey("hall0/lamp"));
    ASSERT_TRUE(m_Window->SaveState());
    // The image before the fade is the measure for the comparison below, which shows how much of
    // the file the record may touch.
    const std::vector<unsigned char> asMade = Image();
    // One half is exact in binary, so the value after the load can be compared without a
    // tolerance.
    lamp->SetFade(0.5f);
    ASSERT_TRUE(m_Window->SaveState());
    m_Window->WriteSaveFile();
    const std::vector<unsigned char> file = ReadFile(SavePath());
    ASSERT_EQ(file.size(), asMade.size());
    EXPECT_EQ(Word(file, file.size() - 4), qe::CObjectLooks::kMagic);
    EXPECT_EQ(Word(file, file.size() - 12), 1u) << "one object looks other than made";
    EXPECT_EQ(Word(file, file.size() - 16), 9u) << "its indexes, its fields, its fade";
    // The record is nine bytes of content and four words behind it, 9 + 16 = 25 bytes in all.
    // Everything before them must equal the capture without a changed look.
    EXPECT_TRUE(std::equal(file.begin(), file.end() - 25, asMade.begin())) << "all else as without it";

    Open();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Level().FindObjectByPath(NameKey("hall0/lamp"))->GetFade(), 0.5f);
    EXPECT_TRUE(Hidden("hall0/door"));

    std::vector<unsigned char> damaged = file;
    // Twenty bytes from the end lies inside the nine bytes of content, so the closing words stay
    // whole and only the content is wrong.
    damaged[file.size() - 20] ^= 0x40;
    m_Window.Reset();
    WriteFile(SavePath(), damaged);
    Open();
    EXPECT_TRUE(Shown().empty()) << "the save loads";
    EXPECT_FALSE(m_Window->IsPopupOpen());
    EXPECT_FALSE(fs::exists(BadPath()));
    EXPECT_TRUE(Hidden("hall0/door"));
    // The damaged record is dropped as a whole: the lamp looks as made and does not take on a
    // wrong fade.
    EXPECT_EQ(Level().FindObjectByPath(NameKey("hall0/lamp"))->GetFade(), qe::CSceneObject::kNoFade);
}

TEST_F(DamagedSave, ATruncationAtEveryOffsetIsRefused)
{
    Open();
    ASSERT_TRUE(Shown().empty());
    // Runs from the empty file to one byte short of the full save. The assertions are fatal, so
    // the first size that fails is reported alone with its number.
    for (std::size_t size = 0; size < m_Good.size(); ++size)
    {
        WriteFile(SavePath(),
                  std::vector<unsigned char>(m_Good.begin(), m_Good.begin() + std::ptrdiff_t(size)));
        // Without this the copy from the size before would satisfy the check below, and the folder
        // would fill with numbered ones.
        fs::remove(BadPath());
        // LoadGame is called on the same window each time, without the new game that Open would
        // start, so what a refused load leaves behind can be seen.
        ASSERT_FALSE(m_Window->LoadGame()) << size;
        ASSERT_TRUE(fs::exists(BadPath())) << size;
        ASSERT_EQ(m_Window->GetLevel(), nullptr) << "a refused save leaves no level: " << size;
        ASSERT_EQ(m_Window->GetMinigameManager().GetHeldCount(), 0u);
    }
    WriteFile(SavePath(), m_Good);
    // After refusals at each shorter size, the window must hold nothing that keeps it from loading
    // a whole save.
    ASSERT_TRUE(m_Window->LoadGame()) << "the same window takes the whole save afterwards";
    EXPECT_TRUE(Hidden("hall0/door"));
    EXPECT_EQ(Probe()->presses, 1);
}

TEST_F(DamagedSave, AWriterKilledAtRandomMomentsAlwaysLeavesASaveThatLoads)
{
    Open();
    ASSERT_TRUE(Shown().empty());
    // A fixed seed repeats the same random sequence on each run, though what a child has done by
    // then still depends on the machine.
    std::mt19937 random(77);
    std::set<int> loaded;
    std::chrono::microseconds span{0};
    constexpr int kRounds = 25;
    constexpr int kSavesPerChild = 20;
    for (int round = 0; round < kRounds; ++round)
    {
        // The child gets its own copy of the open game but writes to the same save path as the
        // parent reads.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (int i = 0; i < kSavesPerChild; ++i)
            {
                // Each save carries its own number, so the value loaded later tells which write
                // was the last to land.
                Probe()->presses = i;
                m_Window->SaveState();
                m_Window->WriteSaveFile();
            }
            // Ends the child at once, without destructors or the test framework's own shutdown,
            // which belong to the parent.
            _exit(0);
        }
        int status = 0;
        if (round == 0)
        {
            // The first child runs to its end: its time spans the moments the others are killed at.
            const auto start = std::chrono::steady_clock::now();
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                         start);
        }
        else
        {
            usleep(useconds_t(std::uniform_int_distribution<long>(0, long(span.count()))(random)));
            // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up a write.
            // A child that has already ended stays waitable, so its pid cannot belong to another
            // process yet.
            kill(child, SIGKILL);
            // Only after this wait is the child surely gone, and no write can change the file
            // while it is being checked.
            waitpid(child, &status, 0);
        }
        SCOPED_TRACE(round);
        // A full length means that no partly written file ever stands under the save's name; the
        // load below then checks the contents.
        ASSERT_EQ(ReadFile(SavePath()).size(), m_Good.size());
        // A new window does the reading, so the game in m_Window, which the next child will copy,
        // stays as it was.
        RefPtr<CGameWindow> reader(new CGameWindow);
        ASSERT_TRUE(reader->LoadGame());
        EXPECT_EQ(std::string(reader->GetLevel()->GetName().View()), "Block_0");
        ASSERT_EQ(reader->GetMinigameManager().GetHeldCount(), 1u);
        loaded.insert(static_cast<CProbeMinigame*>(reader->GetMinigameManager().GetHeld(0))->presses);
    }
    // The first child leaves 19, the number of its last save. A child killed before its first
    // write leaves the value from before, so a second value in the set shows that at least one
    // kill came between writes.
    EXPECT_GT(loaded.size(), 1u) << "the children's writes did land between the kills";
}
} // namespace
} // namespace hx::game::test
