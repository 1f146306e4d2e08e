// The HUD composite on a running game window: the interface-mode stack, which parts take the
// pointer and the left button in each mode, the local scene list, and the HUD's section of the save
// at an empty, a half and a full inventory, with damaged sections refused and the HUD left as it was.

#include "game/interface/Interface.h"
#include "game/minigames/kit/MinigameHud.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "tests/game/interface/HudGame.h"

#include <cstring>
#include <functional>

namespace hx::game::test
{
namespace
{
// A host whose top scene may or may not belong to an active minigame.
class CFakeHost : public CInterface::IHost
{
public:
    // The null top view, null main scene and zero miniscene count stand for a window with no
    // scene, so a HUD on this host has only the minigame flag to react to.
    qe::CSceneView* GetTopView() const override { return nullptr; }
    const qe::CScene* GetMainScene() const override { return nullptr; }
    std::uint32_t GetMinisceneCount() const override { return 0; }
    bool IsTopSceneInMinigame() const override { return minigame; }
    // Set before the HUD is used. It decides whether a pop that uncovers a minigame mode keeps
    // that mode or falls back to play.
    bool minigame = false;
};

// Writes relative to the current directory and replaces the list of an earlier case. A HUD reads
// the file in Init or LoadLocalScenes, so the call has to come before those.
void WriteLocalScenes(const std::string& xml)
{
    fs::create_directories("properties");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // HUD set up next reads the whole file.
    std::ofstream("properties/local_scenes.xml", std::ios::binary | std::ios::trunc) << xml;
}

std::string ScenesXml(const std::string& inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<local>" + inner + "</local>\n";
}

// Runs the HUD inside a real game window with a level. Section and Load turn the HUD's state into
// bytes and back, so a test can check offsets, damage single fields and compare whole states.
class HudGame : public GameWorld
{
protected:
    void SetUp() override
    {
        DeclareHudImages();
        GameWorld::SetUp();
        UseHudQuest(&GameWorld::WriteQuest);
        // Open continues from a save if there is one, so a file left by an earlier test would fill
        // the inventory before this test starts.
        fs::remove(SavePath());
        Open();
        Frame();
        // The result is dropped on purpose: messages from opening the window must not count in
        // tests that later expect Shown() to be empty.
        Shown();
    }
    // Asked of m_Window on each call rather than kept, so it still reaches the right HUD after a
    // test calls Open() a second time.
    CInterface& Hud() { return m_Window->GetInterface(); }
    CInventoryPanel& Inventory() { return Hud().GetInventory(); }
    // Takes an id without its scene: "i3" is looked up as "hall0/i3", the same path the saved item
    // records carry.
    qe::CSceneObject* Object(const std::string& id)
    {
        return Level().FindObjectByPath(NameKey(("hall0/" + id).c_str()));
    }
    // The first n small items straight into the inventory, text ids 2500 + i.
    void Fill(int n)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so the caller goes on
        // with fewer items. The text id differs from the index, which shows up a record that
        // stores one in place of the other.
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(Inventory().AddItem(Object("i" + std::to_string(i)), 2500 + i, false));
    }
    std::vector<unsigned char> Section()
    {
        qe::CStateWriter writer;
        // Fixed room well above the longest section the tests build, 4320 bytes. If the section
        // outgrows it, the overflow check below fails instead of a cut section being compared.
        writer.Allocate(8192);
        Hud().SaveState(writer);
        EXPECT_FALSE(writer.HasOverflowed());
        return std::vector<unsigned char>(writer.GetData(), writer.GetData() + writer.GetPosition());
    }
    // Returns false when the section is refused. The level is passed along because the section
    // stores objects as path keys, which have to be found again in the level. An empty vector is
    // allowed and gives a reader of length 0.
    bool Load(const std::vector<unsigned char>& bytes)
    {
        qe::CStateReader reader(bytes.data(), std::uint32_t(bytes.size()));
        return Hud().LoadState(reader, Level());
    }
};

using qe::test::KeyAt;
using qe::test::WordAt;

// Reads the word as signed, so the stored "none" value 0xFFFFFFFF compares as -1.
std::int32_t IntAt(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return std::int32_t(WordAt(bytes, at));
}

void PutInt(std::vector<unsigned char>& bytes, std::size_t at, std::int32_t value)
{
    // Copies bytes because the offset need not be aligned for an int. The caller keeps at + 4
    // within the vector; nothing here checks it.
    std::memcpy(bytes.data() + at, &value, 4);
}
} // namespace

TEST(InterfaceModes, TheStackPushesPopsAndFallsBackFromAMinigameWithoutOne)
{
    // A valid but empty list, so that Init finds its file and the cases depend on the mode stack
    // alone.
    WriteLocalScenes(ScenesXml("<scenes id=\"scenes\"/>"));
    struct Case
    {
        const char* name;
        bool minigameOnTop;
        // Modes start at 1, which leaves 0 and negative numbers free for the other two actions.
        std::vector<int> steps; // a mode to push, 0 a pop, -1 a level start
        std::int32_t mode;
        std::int32_t depth;
    };
    // Depth counts the play entry at the bottom. {3, 5, 6, 8, 4} fills entries two to five with
    // its first four pushes, so the 4 is dropped and 8 stays on top. In {5, 3, 6, 0} without a
    // minigame, popping 6 uncovers 3 and the whole stack goes back to play, the 5 included: depth
    // 1, not 2. A level start instead takes out only the minigame entries, so {3, 5, -1} keeps 5
    // at depth 2.
    const std::vector<Case> cases = {
        {"fresh", false, {}, 1, 1},
        {"the same mode twice is one entry", false, {3, 3}, 3, 2},
        {"a pop returns to play", true, {3, 3, 0}, 1, 1},
        {"five entries fill the stack, a sixth push is ignored", true, {3, 5, 6, 8, 4}, 8, 5},
        {"the bottom entry is never popped", false, {0, 0}, 1, 1},
        {"a minigame mode uncovered without its minigame falls back to play", false, {5, 3, 6, 0}, 1, 1},
        {"the same with the inventory live", false, {7, 6, 0}, 1, 1},
        {"with its minigame on the top scene the mode stays", true, {5, 3, 6, 0}, 3, 3},
        {"a dialog over play pops back to play", false, {5, 6, 0}, 5, 2},
        {"a level start drops a minigame mode", true, {3, -1}, 1, 1},
        {"and the minigame inventory's", true, {3, 7, -1}, 1, 1},
        {"a minigame under a dialog goes, the dialog stays", true, {3, 5, -1}, 5, 2},
        {"a level start keeps the other modes", false, {5, 6, -1}, 6, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFakeHost host;
        host.minigame = c.minigameOnTop;
        // A new HUD for each case, so every list of steps starts from play at depth 1.
        CInterface hud;
        hud.Init(host);
        for (int step : c.steps)
        {
            if (step == 0)
                hud.PopMode();
            else if (step < 0)
                hud.ResetLevel();
            else
                hud.PushMode(step);
        }
        EXPECT_EQ(hud.GetMode(), c.mode);
        EXPECT_EQ(hud.GetDepth(), c.depth);
    }
}

TEST(InterfaceModes, APopEnablesTheHintButtonUnlessTheNotepadSaysOtherwise)
{
    WriteLocalScenes(ScenesXml("<scenes id=\"scenes\"/>"));
    CFakeHost host;
    CInterface hud;
    hud.Init(host);
    // Switched off first, since otherwise the button could be enabled already and the check after
    // the pop would prove nothing.
    hud.GetHintButton().SetEnabled(false);
    hud.PushMode(CInterface::kModeNotepad);
    hud.PopMode();
    EXPECT_TRUE(hud.GetHintButton().IsEnabled());
    hud.PushMode(CInterface::kModeNotepad);
    // The caller's value replaces the enabling a plain pop does, so the button, on since the first
    // pop, goes off.
    hud.PopModeWithHint(false);
    EXPECT_FALSE(hud.GetHintButton().IsEnabled());
}

// A take popup or a person dialog opened and closed inside a running puzzle gives back the hint
// button as that puzzle left it; only the puzzle's own end switches it on again.
TEST(InterfaceModes, APopIntoARunningMinigameKeepsTheHintItSet)
{
    WriteLocalScenes(ScenesXml("<scenes id=\"scenes\"/>"));
    for (std::int32_t mode : {CInterface::kModeMinigame, CInterface::kModeMinigameInventory})
    {
        for (std::int32_t over : {CInterface::kModeTakePopup, CInterface::kModePersonDialog})
        {
            for (bool puzzleHint : {false, true})
            {
                SCOPED_TRACE(std::to_string(mode) + " under " + std::to_string(over) +
                             (puzzleHint ? ", hint on" : ", hint off"));
                CFakeHost host;
                // Needed for the first pop to stay in the puzzle's mode; without a minigame on top
                // the stack would fall back to play and enable the button.
                host.minigame = true;
                CInterface hud;
                hud.Init(host);
                hud.PushMode(mode);
                // Set after the puzzle's mode is pushed and before the popup covers it, as a
                // running puzzle would do.
                hud.GetHintButton().SetEnabled(puzzleHint);
                hud.PushMode(over);
                hud.PopMode();
                ASSERT_EQ(hud.GetMode(), mode);
                EXPECT_EQ(hud.GetHintButton().IsEnabled(), puzzleHint);
                // This pop ends the puzzle itself and returns to play, so the button comes on even
                // where puzzleHint is false.
                hud.PopMode();
                ASSERT_EQ(hud.GetMode(), CInterface::kModePlay);
                EXPECT_TRUE(hud.GetHintButton().IsEnabled()) << "the puzzle's end";
            }
        }
    }
}

TEST(InterfaceLocalScenes, TheListComesFromItsFileAndABadFileOnlyTellsTheAuthor)
{
    // Keeps the expected author messages from opening real dialogs; they are collected and read
    // back with TakeShownDialogs.
    platform::ForceDialogHeadless(true);
    struct Case
    {
        const char* name;
        std::string xml; // "" : no file
        std::vector<std::string> scenes;
        bool message;
    };
    std::string many;
    // Sixty names against a limit of fifty: room0 to room49 must be kept and room50 to room59
    // dropped, without a message.
    for (int i = 0; i < 60; ++i)
        many += "<s id=\"room" + std::to_string(i) + "\"/>";
    std::vector<std::string> fifty;
    for (int i = 0; i < 50; ++i)
        fifty.push_back("room" + std::to_string(i));
    const std::vector<Case> cases = {
        {"no file", "", {}, true},
        {"no scenes element", ScenesXml("<other id=\"scenes\"/>"), {}, true},
        {"a scenes element of another id",
         ScenesXml("<scenes id=\"rooms\"><s id=\"a\"/></scenes>"),
         {},
         true},
        {"an empty list", ScenesXml("<scenes id=\"scenes\"/>"), {}, false},
        {"children of any name, in order, without an id as empty",
         ScenesXml("<x/><scenes id=\"scenes\"><s id=\"hall\"/><room id=\"yard\"/><s/></scenes>"),
         {"hall", "yard", ""},
         false},
        {"more than fifty stop at fifty", ScenesXml("<scenes id=\"scenes\">" + many + "</scenes>"), fifty,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The "no file" case needs the file to be really absent, and every other case writes its
        // own.
        fs::remove_all("properties");
        if (!c.xml.empty())
            WriteLocalScenes(c.xml);
        // Empties the record of dialogs before Init, so that the count below covers this case
        // alone.
        platform::TakeShownDialogs();
        CFakeHost host;
        CInterface hud;
        hud.Init(host);
        std::vector<std::string> scenes;
        for (int i = 0; i < hud.GetLocalSceneCount(); ++i)
            scenes.emplace_back(hud.GetLocalScene(i).View());
        EXPECT_EQ(scenes, c.scenes);
        // Without the game's fonts the say box tells the author too; only the list's message counts here.
        int messages = 0;
        for (const auto& shown : platform::TakeShownDialogs())
            messages += shown.text == "Can't find scenes_info 'LocalScenes' in local_scenes.xml" ? 1 : 0;
        EXPECT_EQ(messages, c.message ? 1 : 0);
        // The fake host has no main scene, so the answer is false even when the list has names in
        // it.
        EXPECT_FALSE(hud.IsLocalScene()) << "no main scene";
    }
    fs::remove_all("properties");
}

// Each load replaces the list. The main scene is hall0, so the first list matches; after the
// second, which holds only HALL0 and yard, a match would mean that case was ignored or the old
// entry had survived.
TEST_F(HudGame, TheMainSceneIsLocalWhileNoMinisceneIsOpen)
{
    WriteLocalScenes(ScenesXml("<scenes id=\"scenes\"><s id=\"hall0\"/></scenes>"));
    Hud().LoadLocalScenes();
    EXPECT_TRUE(Hud().IsLocalScene());
    WriteLocalScenes(ScenesXml("<scenes id=\"scenes\"><s id=\"HALL0\"/><s id=\"yard\"/></scenes>"));
    Hud().LoadLocalScenes();
    EXPECT_FALSE(Hud().IsLocalScene()) << "names compare exactly";
}

TEST_F(HudGame, EachModeOffersTheButtonAndThePointerToItsOwnParts)
{
    CTakePopup& popup = Hud().GetTakePopup();
    // The popup takes a press anywhere only once it has fully faded in. The 25 frames complete the
    // fade, and the popup keeps its fade time after the mode is popped, so the take-popup cases
    // below find it ready.
    popup.Show(2401);
    Hud().PushMode(CInterface::kModeTakePopup);
    Frame(25);
    Hud().PopMode();
    ASSERT_EQ(popup.GetFadeTime(), CTakePopup::kFadeMs);
    struct Case
    {
        std::int32_t mode;
        bool press;
        int x;
        int y;
        bool taken;
        const char* why;
    };
    // (640, 780) lies on the closed inventory's strip, (640, 200) on nothing of the HUD.
    const std::vector<Case> cases = {
        {1, false, 640, 780, true, "play: the inventory takes the pointer near its strip"},
        {2, false, 640, 780, true, "play without arrows: the same"},
        {1, false, 640, 200, false, "play: nothing over the scene"},
        {1, true, 640, 200, false, "play: a press on the scene goes on to it"},
        {3, false, 640, 780, true, "minigame: the inventory is not asked; the minigame panel's bar takes it"},
        {7, false, 640, 780, true, "minigame with the inventory live: the minigame panel's bar takes it"},
        {4, true, 640, 200, true, "notepad: every press is taken"},
        {4, false, 640, 200, true, "notepad: every movement too"},
        {5, true, 640, 200, true, "dialog: every press is taken, none reaches the scene below"},
        {6, true, 10, 10, true, "take popup: once shown, a press anywhere"},
        {6, false, 10, 10, false, "take popup: the pointer only over its button"},
        {8, false, 640, 200, true, "hidden: every movement is taken"},
        {8, true, 640, 780, false, "hidden: only the hint button may take a press"},
        {9, true, 640, 780, false, "a mode of no meaning: nothing"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        Inventory().Close(); // a panel still sliding takes no pointer
        Frame(40);
        Hud().PushMode(c.mode);
        // A push does not ask whether a minigame is running, so modes 3 and 7 can be entered here
        // without one.
        ASSERT_EQ(Hud().GetMode(), c.mode);
        EXPECT_EQ(c.press ? Hud().OnMouseDown(c.x, c.y) : Hud().OnMouseMove(c.x, c.y), c.taken);
        Hud().PopMode();
        // Clears whatever is left above the bottom entry, so the next case starts from play. Mode
        // 1 was never added as a second entry, since play was on top already.
        while (Hud().GetDepth() > 1)
            Hud().PopMode();
    }
}

// CMinigameHud::Get() leads to the open window's HUD, so each call made through it is checked on
// the HUD itself.
TEST_F(HudGame, AMinigameSwitchesTheHintButtonThroughTheGameWindow)
{
    CMinigameHud::Get().SetHintButtonEnabled(false);
    EXPECT_FALSE(Hud().GetHintButton().IsEnabled());
    CMinigameHud::Get().PushMode(CInterface::kModeMinigame);
    EXPECT_EQ(Hud().GetMode(), CInterface::kModeMinigame);
    CMinigameHud::Get().PopMode();
    EXPECT_TRUE(Hud().GetHintButton().IsEnabled()) << "a pop enables it again";
}

// The hidden-object scenes reach the same HUD through the minigames' one seam: its input, its
// inventory and the object on its pointer.
TEST_F(HudGame, AHiddenObjectSceneReachesTheInventoryAndPointerThroughTheGameWindow)
{
    CMinigameHud& hud = CMinigameHud::Get();
    hud.SetInputBlocked(true);
    EXPECT_TRUE(Hud().IsInputBlocked());
    hud.SetInputBlocked(false);
    EXPECT_FALSE(Hud().IsInputBlocked());

    ASSERT_TRUE(hud.AddToInventory(Object("i0")));
    ASSERT_EQ(Inventory().GetCount(), 1);
    EXPECT_EQ(Inventory().GetItem(0), Object("i0"));

    EXPECT_FALSE(hud.ReleaseHeldObject()) << "nothing held";
    // Placed on the pointer directly, so that the release through the minigames' side has
    // something to let go of. It returns true only when an object was held, and leaves the pointer
    // empty.
    Hud().GetActiveObject().TakeObject(Object("i1"), true);
    EXPECT_TRUE(hud.ReleaseHeldObject());
    EXPECT_TRUE(Hud().GetActiveObject().IsEmpty());
}

TEST_F(HudGame, TheSectionHasThePartsRecordsInOrderAtAnyInventory)
{
    for (int n : {0, 10, 20})
    {
        SCOPED_TRACE(n);
        // Empties the inventory that the previous round filled and loaded, so Fill(n) gives
        // exactly n items.
        Hud().ResetLevel();
        Fill(n);
        const std::vector<unsigned char> bytes = Section();
        // Everything but the items takes 1824 bytes while no diary pair is open: 12 up to the item
        // count, 12 for the rest of the inventory, 4 for the minigame panel, 16 for the hint
        // button, 1532 for the notepad, 8 for the side panel and 240 after it. Each item adds a
        // 96-byte key and a 4-byte text id, so ten items give 2824.
        ASSERT_EQ(bytes.size(), 1824u + 100u * unsigned(n));
        EXPECT_EQ(Hud().GetSectionLength(), bytes.size());
        EXPECT_EQ(Hud().GetStateSize(), 2909u) << "the header's figure does not follow the inventory";
        EXPECT_EQ(IntAt(bytes, 0), -1) << "no task";
        EXPECT_EQ(IntAt(bytes, 4), 2) << "the dream-world skin";
        EXPECT_EQ(IntAt(bytes, 8), n);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ(KeyAt(bytes, 12 + 100 * std::size_t(i)), "hall0/i" + std::to_string(i));
            EXPECT_EQ(IntAt(bytes, 12 + 100 * std::size_t(i) + 96), 2500 + i);
        }
        const std::size_t tail = 12 + 100 * std::size_t(n);
        EXPECT_EQ(IntAt(bytes, tail), std::int32_t(CInventoryPanel::SlideState::kClosed));
        EXPECT_EQ(IntAt(bytes, tail + 4), 0) << "keep-open";
        EXPECT_EQ(IntAt(bytes, tail + 8), 0) << "pinned";
        EXPECT_EQ(IntAt(bytes, tail + 12), -1) << "the minigame panel, never titled";
        const std::size_t hint = tail + 12 + 4;
        EXPECT_EQ(IntAt(bytes, hint + 4), 2) << "hint button skin";
        const std::size_t notepad = hint + 16;
        EXPECT_EQ(IntAt(bytes, notepad), -1) << "no diary pair shown";
        const std::size_t side = notepad + 1532;
        EXPECT_EQ(IntAt(bytes, side), 2) << "side panel world";
        EXPECT_EQ(KeyAt(bytes, side + 8), "") << "nothing on the pointer";
        EXPECT_EQ(bytes.size(), side + 8 + 192 + 40 + 8);

        // Empties the HUD first, so that the items checked below can only have come from the
        // loaded bytes.
        Hud().ResetLevel();
        ASSERT_TRUE(Load(bytes));
        ASSERT_EQ(Inventory().GetCount(), n);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ(Inventory().GetItem(i), Object("i" + std::to_string(i)));
            EXPECT_EQ(Inventory().GetCell(i).textId, 2500 + i);
        }
        EXPECT_EQ(Section(), bytes) << "saved again, the same bytes";
    }
}

TEST_F(HudGame, TwentyItemsAndEveryDiaryPageMakeTheLongestSection)
{
    Fill(20);
    // Opens the pairs "1-2", "3-4" and so on up to "123-124".
    for (int i = 0; i < CNotepad::kPagePairs; ++i)
        Hud().GetNotepad().OpenPage((std::to_string(2 * i + 1) + "-" + std::to_string(2 * i + 2)).c_str());
    const std::vector<unsigned char> bytes = Section();
    // 1824 fixed bytes, 2000 for twenty items and 8 for each of the 62 opened diary pairs: 1824 +
    // 2000 + 496 = 4320. A new field in any record changes this sum and the offsets in the other
    // tests.
    EXPECT_EQ(bytes.size(), 4320u);
    EXPECT_EQ(Hud().GetStateSize(), 2909u);
    ASSERT_TRUE(m_Window->SaveState()) << "the longest section still fits the save image";
    m_Window->WriteSaveFile();
    // Opening again continues from the file just written, so the counts below have been through
    // the whole save and load.
    Open();
    EXPECT_EQ(Hud().GetInventory().GetCount(), 20) << "the save continues with its twenty items";
    EXPECT_EQ(Hud().GetNotepad().GetOpenedCount(), 62);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(HudGame, TheMinigamePanelsRecordIsItsTitleAndComesBack)
{
    // With no items the title follows the 12 bytes up to the item count and the inventory's 12
    // closing bytes, at offset 24.
    const std::size_t title = 12 + 12;
    const struct
    {
        std::int32_t saved;
        std::int32_t loaded;
    } cases[] = {{917, 917}, {-1, -1}, {0, 0}, {-5, -1}};
    // A title below zero loads as -1, the value for no title, so -5 is accepted and corrected
    // rather than refused; 0 is kept as it is.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.saved);
        Hud().GetMinigamePanel().SetTitle(311);
        Hud().GetMinigamePanel().SetSkipElapsed(4000);
        std::vector<unsigned char> bytes = Section();
        EXPECT_EQ(IntAt(bytes, title), 311) << "the title id, not the skip time";
        PutInt(bytes, title, c.saved);
        // A title that none of the cases expects, so a load that left the panel alone would be
        // noticed.
        Hud().GetMinigamePanel().SetTitle(1000);
        ASSERT_TRUE(Load(bytes));
        EXPECT_EQ(Hud().GetMinigamePanel().GetTitle(), c.loaded);
        EXPECT_FALSE(Hud().GetMinigamePanel().IsRunning());
    }
}

TEST_F(HudGame, ADamagedSectionIsRefusedAndTheHudKeepsWhatItHad)
{
    Fill(3);
    Hud().GetNotepad().OpenPage("1-2");
    const std::vector<unsigned char> good = Section();
    // These offsets hold only for the state built above, three items and one opened diary pair.
    // The pair adds 8 bytes to the notepad's 1532, hence 1540 up to the side panel. Change the
    // items or pages and they must follow.
    const std::size_t tail = 12 + 300;
    const std::size_t hint = tail + 16;
    const std::size_t notepad = hint + 16;
    const std::size_t side = notepad + 1540;
    struct Case
    {
        const char* name;
        // Changes a copy of the good section in place, by overwriting a field or by cutting the
        // end off.
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    // The damage is spread from the first record to the last byte. The late cases matter most: by
    // then the earlier records have read well, and the load must still leave the HUD unchanged.
    const std::vector<Case> cases = {
        {"an inventory skin of no world", [](auto& b) { PutInt(b, 4, 3); }},
        {"twenty-one items", [](auto& b) { PutInt(b, 8, 21); }},
        {"a negative item count", [](auto& b) { PutInt(b, 8, -1); }},
        {"an item the level lacks", [](auto& b) { b[12 + 100 + 14] = 'x'; }},
        {"an item key longer than its room", [](auto& b) { b[12] = 200; }},
        {"a slide state of no meaning", [tail](auto& b) { PutInt(b, tail, 4); }},
        {"a keep-open flag of 2", [tail](auto& b) { PutInt(b, tail + 4, 2); }},
        {"a hint skin of no world", [hint](auto& b) { PutInt(b, hint + 4, 0); }},
        {"a hint state of no meaning", [hint](auto& b) { PutInt(b, hint + 8, 3); }},
        {"more diary entries than pairs", [notepad](auto& b) { PutInt(b, notepad + 20, 63); }},
        {"a diary pair out of range", [notepad](auto& b) { PutInt(b, notepad + 24, 62); }},
        {"a target ring past its slots", [notepad](auto& b) { PutInt(b, notepad + 24 + 8 + 4 * 162, 50); }},
        {"a side panel world of no world", [side](auto& b) { PutInt(b, side, 3); }},
        {"a held object the level lacks",
         [side](auto& b)
         {
             // A well-formed key for an object that hall0 does not have, so the refusal has to
             // come from looking it up in the level.
             const NameKey key("hall0/nothing");
             std::memcpy(b.data() + side + 8, &key, 96);
         }},
        {"cut before the first record ends", [](auto& b) { b.resize(20); }},
        {"cut inside the notepad", [notepad](auto& b) { b.resize(notepad + 100); }},
        {"cut one byte short", [](auto& b) { b.pop_back(); }},
        {"nothing at all", [](auto& b) { b.clear(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> damaged = good;
        c.damage(damaged);
        // Guards the case itself: a damage that wrote the value already there would leave a good
        // section, and its load would rightly succeed.
        ASSERT_NE(damaged, good);
        EXPECT_FALSE(Load(damaged));
        // Compares the whole saved state and not single fields, so a change in any saved part of
        // the HUD is noticed. It also means each case starts from the same state.
        EXPECT_EQ(Section(), good) << "the HUD is as it was before the refused load";
    }
    EXPECT_TRUE(Shown().empty()) << "a refused section shows the player nothing of its own";
}

} // namespace hx::game::test
