// The notepad in the running game window, fed real clicks: the diary shows its pairs in the order
// the script opened them and pages through them, the targets list pages by sixteen and keeps the
// fifty newest, the map tab marks the locations the script revealed and travels to one, and the
// notepad's saved record round-trips byte for byte and refuses damaged values.

#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "game/interface/Interface.h"
#include "game/interface/MapPages.h"
#include "qe/SceneView.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/game/interface/HudAppWorld.h"
#include "tests/game/interface/HudGame.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>

namespace hx::game::test
{
namespace
{
// Each image gets a flat colour of its own where a test has to tell it apart, so one pixel read
// from the window shows which image lies on top there. Alpha is full here; Rgb() strips it before
// a comparison.
constexpr std::uint32_t kBook = 0xFF604020;
constexpr std::uint32_t kPairOne = 0xFF2060A0;   // pages 1-2
constexpr std::uint32_t kPairThree = 0xFF20A060; // pages 5-6
constexpr std::uint32_t kBullet = 0xFF0000FF;
constexpr std::uint32_t kTick = 0xFF00FF00;
constexpr std::uint32_t kMapBackground = 0xFF8080C0;
constexpr std::uint32_t kThumbnail = 0xFFFF00FF;
constexpr std::uint32_t kClosedFrame = 0xFF00FFFF;
constexpr std::uint32_t kPath = 0xFFC0FFC0;
constexpr std::uint32_t kMapCross = 0xFFFF8000;
constexpr std::uint32_t kPortrait = 0xFFA03020;
constexpr std::uint32_t kReplicaFrame = 0xFF20A040;
// The marker of each display state: closed, open, here with something to do, here with nothing,
// open with something to do.
constexpr std::uint32_t kMarkers[] = {0xFF101010, 0xFF303030, 0xFF505050, 0xFF707070, 0xFF909090};
// Press points in window pixels. The diary point hits the icon in the play interface, not anything
// inside the notepad.
constexpr int kDiaryX = 60;
constexpr int kDiaryY = 650;
// Page 0's chips: vavevo at (245, 585), astronomy at (360, 595), koridor at (410, 470).
constexpr int kVavevoX = 255, kVavevoY = 595;
// Chip points lie ten pixels in from the marker's corner, so the 40 by 40 marker covers them:
// astronomy's corner (360, 595) gives (370, 605). The same point serves for pressing, hovering and
// reading the marker's colour.
constexpr int kAstronomyX = 370, kAstronomyY = 605;
constexpr int kKoridorX = 420, kKoridorY = 480;
// Stickers switch tabs inside the open notepad. The map sticker changes the tab only once the
// script has set a map page.
constexpr int kMapStickerX = 100, kMapStickerY = 350;
constexpr int kTargetsStickerX = 490, kTargetsStickerY = 30;
// Both page-turn points share one height. The diary and the targets list turn by the same two
// points.
constexpr int kBackX = 300, kForwardX = 900, kTurnY = 400;

// Fills the lists of stand-alone images and fonts the test world draws with. SetUp calls it for
// each test, so the part that appends must run only once per process.
void DeclareNotepadImages()
{
    DeclareHudImages();
    // The initialiser of a function-local static runs on the first call only. Without it, each
    // further test would append the same images to g_ExtraImages again.
    static const bool added = []
    {
        for (const char* skin : {"son", "real"})
        {
            const std::string p = std::string("gui_gui_velmoria_") + skin + "_";
            g_ExtraImages.push_back({p + "left", 240, 200, 0xFF105010});
            g_ExtraImages.push_back({p + "kabinet", 80, 60, 0xFF999999});
            g_ExtraImages.push_back({p + "menyu", 120, 50, 0xFF2020E0});
        }
        const std::string n = "gui_gui_velmoria_notepad_";
        const std::string m = "gui_gui_velmoria_maps_";
        g_ExtraImages.push_back({"gui_gui_velmoria_diary", 150, 150, 0xFFE0E0A0});
        g_ExtraImages.push_back({n + "fon", 1280, 800, kBook});
        g_ExtraImages.push_back({n + "stranicy_1-2", 1280, 800, kPairOne});
        g_ExtraImages.push_back({n + "stranicy_5-6", 1280, 800, kPairThree});
        g_ExtraImages.push_back({n + "krestik", 40, 40, kMapCross});
        g_ExtraImages.push_back({n + "krestik2", 40, 40, 0xFFFFA000});
        g_ExtraImages.push_back({n + "strelka_nazad", 60, 60, 0xFF404000});
        g_ExtraImages.push_back({n + "strelka_nazad2", 60, 60, 0xFF808000});
        g_ExtraImages.push_back({n + "strelka_vpered", 60, 60, 0xFF404000});
        g_ExtraImages.push_back({n + "strelka_vpered2", 60, 60, 0xFF808000});
        g_ExtraImages.push_back({n + "stiker_karta_rez", 60, 120, 0xFFC08040});
        for (const char* sticker : {"ejednevnik", "dedukciya"})
        {
            g_ExtraImages.push_back({n + "stiker_" + sticker + "_rez", 100, 50, 0xFFC0C040});
            g_ExtraImages.push_back({n + "stiker_" + sticker, 100, 50, 0xFFE0E060});
        }
        g_ExtraImages.push_back({n + "ok", 26, 26, kTick});
        g_ExtraImages.push_back({n + "point", 26, 26, kBullet});
        // Image names count from 1 while display states count from 0, so display 4 (open with
        // something to do) is drawn by the image ending in "5".
        for (int d = 0; d < 5; ++d)
            g_ExtraImages.push_back({m + std::to_string(d + 1), 40, 40, kMarkers[d]});
        g_ExtraImages.push_back({m + "realnost_fon", 1280, 800, kMapBackground});
        g_ExtraImages.push_back({m + "realnost_icons_locations_2", 100, 80, kThumbnail});
        g_ExtraImages.push_back({m + "ramka_podpis", 100, 60, kClosedFrame});
        g_ExtraImages.push_back({m + "realnost_strelki_1_3", 60, 20, kPath}); // at (305, 520)
        g_ExtraImages.push_back({"personazhi_lena", 40, 30, kPortrait});
        g_ExtraImages.push_back({"screens_game_hero_dialog", 16, 16, kReplicaFrame});
        return true;
    }();
    (void)added;
    // Assigned rather than appended, so repeating it for each test leaves the same five fonts.
    g_ExtraFonts = {"interface_real", "interface_son", "forum_18", "font_16", "forum_22"};
}

// One square of the start scene: its object id, its left edge in pixels, and the script XML that a
// press on it runs. Tests name a square by its left edge, through Run().
struct Command
{
    const char* id;
    int x;
    std::string command;
};

// Scenes T1.. of their own; "hut" and "shed" are puzzles (minigame scenes).
std::string Scenes(std::initializer_list<const char*> ids)
{
    std::string xml;
    int n = 0;
    for (const char* id : ids)
    {
        const std::string name = id;
        const bool puzzle = name == "hut" || name == "shed";
        // Guids follow the position in the list: the first id becomes T1, the second T2. Content()
        // is given the same number by hand, so inserting an id in the middle means renumbering the
        // contents after it.
        xml += "<scene id=\"" + name + "\" guid=\"T" + std::to_string(++n) + "\"" +
               (puzzle ? " flags=\"2\"" : "") + " size=\"1280 800\"/>";
    }
    return xml;
}

// A scene with an optional task of its own (a square to press) and passages to other scenes.
std::string Content(int guid, bool ownTask, std::initializer_list<const char*> passages)
{
    // Objects are numbered O0, O1 and so on under the scene's guid, and script blocks B0, B1.
    // Number 0 is kept for the scene's own task and passages start at 1, so the two kinds never
    // share a guid.
    const std::string g = "T" + std::to_string(guid);
    std::string objects = ownTask ? Square("own", g + "O0", 600, 300, 60) : "";
    std::string scripts = ownTask ? Action("own", g + "B0", "<hide object=\"own\"/>") : "";
    int n = 0;
    for (const char* to : passages)
    {
        const std::string id = "to_" + std::string(to);
        ++n;
        // Passage squares stand in a row at height 500, a hundred pixels apart, clear of the
        // own-task square at (600, 300).
        objects += Square(id, g + "O" + std::to_string(n), 100 * n, 500, 60);
        scripts += "<scene_block id=\"" + id + "\" guid=\"" + g + "B" + std::to_string(n) + "\" object=\"" +
                   id + "\" scene=\"" + to + "\"/>";
    }
    return "<scene_content guid=\"" + g + "\"><objects>" + objects + "</objects><scripts>" + scripts +
           "</scripts></scene_content>\n";
}

// The woodcutter's hall counts only its puzzles' tasks, not its own; the deck counts the one
// location "Pirat" beside its puzzles; the shore's cove has no chip, so it is a room of the shore's
// place, but the pier's passage leads to the observatory, a place with a chip of its own; the loft's
// puzzle leads on to a puzzle with a task.
std::string LinkedContent()
{
    // The numbers match the list given to Scenes() in NotepadQuest(): 1 HOG_Drovosek, 2 hut, 3
    // MainPaluba, 4 Pirat, 5 MainBereg, 6 cove, 7 shed, 8 loft, 9 pier. The loft has no task
    // itself but leads to the shed, which leads to the hut, which has one.
    return Content(1, true, {}) + Content(2, true, {}) + Content(3, false, {"Pirat"}) + Content(4, true, {}) +
           Content(5, false, {"cove"}) + Content(6, true, {}) + Content(7, false, {"hut"}) +
           Content(8, false, {"shed"}) + Content(9, false, {"astronomy"});
}

// Three locations of the first map page and a close-up without a chip; squares along the top of
// the start scene run one command each. The corridor has nothing to do, the observatory a lamp.
std::string NotepadQuest()
{
    // Squares are 60 wide and 70 apart, so they do not overlap and a press 30 pixels in from x
    // hits the middle of exactly one. Changing an x here breaks the Run() calls that use it.
    const std::vector<Command> squares = {
        {"map", 0, "<set_map name=\"Realnost\"/>"},
        {"reveal", 70,
         "<sequence><open_check_point a=\"vavevo\" b=\"FishkaOk\"/>"
         "<open_check_point a=\"astronomy\" b=\"FishkaOk\"/>"
         "<open_check_point a=\"koridor\" b=\"FishkaClose\"/></sequence>"},
        {"pages", 140, "<sequence><open_note_page name=\"5-6\"/><open_note_page name=\"1-2\"/></sequence>"},
        {"task", 210, "<print_hog text=\"2601\"/>"},
        {"lock", 280, "<open_check_point a=\"vavevo\" b=\"FishkaClose\"/>"},
        {"odd", 350,
         "<sequence><open_check_point a=\"astronomy\" b=\"Fishka\"/>"
         "<open_check_point a=\"astronomy\"/><open_check_point a=\"\" b=\"FishkaOk\"/></sequence>"},
        {"look", 420, "<open_scene scene=\"close_up\"/>"},
    };
    // The coin is what the corridor's slot asks for as "vavevo/coin". Its guid Q99 stays clear of
    // the counter below, which reaches Q13 with seven squares.
    std::string objects = Square("coin", "Q99", 900, 300, 40);
    std::string scripts;
    // One counter serves objects and script blocks alike, two steps per square: the first square
    // takes Q0 and Q1, the second Q2 and Q3.
    int guid = 0;
    for (const Command& square : squares)
    {
        objects += Square(square.id, "Q" + std::to_string(guid++), square.x, 100, 60);
        scripts += Action(square.id, "Q" + std::to_string(guid++), square.command);
    }
    const std::string structure =
        "<Structure><level id=\"Block_0\"><scene id=\"vavevo\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/>"
        "<scene id=\"astronomy\" guid=\"S2\" size=\"1280 800\"/><scene id=\"koridor\" guid=\"S3\" "
        "size=\"1280 800\"/><scene id=\"close_up\" guid=\"S4\" flags=\"2\" size=\"1280 800\"/>" +
        Scenes({"HOG_Drovosek", "hut", "MainPaluba", "Pirat", "MainBereg", "cove", "shed", "loft", "pier"}) +
        "</level></Structure>\n";
    // The contents refer to scenes by guid, S1 to S4 here and T1 to T9 from LinkedContent(). The
    // corridor's slot has only correct_commands tied to the coin, which is why it offers nothing
    // to do until the coin is carried.
    return qe::test::QuestXml(
        structure + "<scene_content guid=\"S1\"><objects>" + objects + "</objects><scripts>" + scripts +
        "</scripts></scene_content>\n<scene_content guid=\"S2\"><objects>" +
        Square("lamp", "O1", 600, 300, 60) + "</objects><scripts>" +
        Action("lamp", "O2", "<hide object=\"lamp\"/>") +
        "</scripts></scene_content>\n<scene_content guid=\"S3\"><objects>" +
        Square("slot", "O3", 600, 300, 60) +
        "</objects><scripts><action_block id=\"slot\" guid=\"O4\" object=\"slot\" "
        "active_object=\"vavevo/coin\">"
        "<correct_commands><hide "
        "object=\"slot\"/></correct_commands></action_block></scripts></scene_content>\n"
        "<scene_content guid=\"S4\"><objects/><scripts/></scene_content>\n" +
        LinkedContent());
}

// Runs the quest above in a real game window. Tests act through clicks and frames, and look at the
// result through window pixels and the notepad's getters.
class NotepadPlay : public HudAppWorld
{
protected:
    // The order matters: images are declared before the world starts, old scene and script data
    // are freed before the new quest is written, and the window opens last so that it starts on
    // this quest. It calls GameAppWorld::SetUp() directly and does the rest of the preparation
    // itself.
    void SetUp() override
    {
        DeclareNotepadImages();
        GameAppWorld::SetUp();
        // Tips are switched off so that the help frame does not come up among the clicks of tests
        // that are not about it.
        CHelpFrame::SetTipsOn(false);
        RegisterGameCommands();
        GetSceneData().Free();
        qe::GetScriptData().Free();
        WriteQuest(NotepadQuest());
        BeforeOpen();
        OpenFresh();
    }
    // Hook for a derived fixture to put files in place after the quest is written and before the
    // window opens and reads them.
    virtual void BeforeOpen() {}
    void TearDown() override
    {
        // The tips switch is static and outlives the fixture, so it is put back for whatever test
        // runs next in this process.
        CHelpFrame::SetTipsOn(true);
        GameAppWorld::TearDown();
    }
    CNotepad& Book() { return Hud().GetNotepad(); }
    CNotepadMap& Map() { return Book().GetMap(); }
    // A press on the command square at x, the script given its frames.
    void Run(int x)
    {
        // x is the square's left edge from NotepadQuest(); adding 30 on both axes from (x, 100)
        // gives the middle. The four frames after it let the script's commands take effect before
        // the test looks.
        Click(x + 30, 130);
        Frame(4);
    }
    // Needs a map page already set, by Run(0), and the notepad closed. A failed ASSERT leaves only
    // this helper, so the calling test goes on with its next line.
    void OpenMap()
    {
        Click(kDiaryX, kDiaryY);
        ASSERT_TRUE(Book().IsOpen());
        Click(kMapStickerX, kMapStickerY);
        ASSERT_EQ(Book().GetTab(), CNotepad::kTabMap);
    }
    // Writes the notepad's record into a buffer and keeps just the bytes written. 8192 is ample:
    // the record is 1532 bytes plus 8 per opened pair, so all 62 pairs make 2028.
    std::vector<unsigned char> Saved()
    {
        qe::CStateWriter writer;
        writer.Allocate(8192);
        Book().SaveState(writer);
        return std::vector<unsigned char>(writer.GetData(), writer.GetData() + writer.GetPosition());
    }
    // Returns what LoadState() reports. A refused record gives false and, as the round-trip test
    // checks, leaves the notepad as it was.
    bool Load(const std::vector<unsigned char>& bytes)
    {
        qe::CStateReader reader(bytes.data(), std::uint32_t(bytes.size()));
        return Book().LoadState(reader);
    }
};

// Pixel() and Pixels() give colours without alpha, so the declared constants must lose theirs
// before they can compare equal.
constexpr std::uint32_t Rgb(std::uint32_t argb)
{
    return argb & 0xFFFFFFu;
}

// Overwrites one 32-bit field of a saved record in place. The offset is in bytes, and the copy
// goes through memcpy so the position needs no alignment. The bounds check comes first, so a wrong
// offset fails the test instead of writing past the buffer.
void PutInt(std::vector<unsigned char>& bytes, std::size_t at, std::int32_t value)
{
    ASSERT_LE(at + 4, bytes.size());
    std::memcpy(bytes.data() + at, &value, 4);
}

// A character's line put up while the notepad is open takes every press, so it must be seen over
// the notepad; pressed away, the notepad's cross works again.
TEST_F(NotepadPlay, ALinePutUpOverTheNotepadIsSeenAndPressedAway)
{
    Click(kDiaryX, kDiaryY);
    ASSERT_TRUE(Book().IsOpen());
    Hud().GetSayBox().ShowPortrait("lena", 11, 12);
    Frame();
    EXPECT_EQ(Pixel(270, 15), Rgb(kPortrait)) << "the portrait over the notepad";
    // The line's middle: the replica centre (640, 320) moved by a tenth and a fifteenth of the screen.
    constexpr int kLineX = 640 + 128, kLineY = 320 + 53;
    EXPECT_EQ(Pixel(kLineX, kLineY - 20), Rgb(kReplicaFrame)) << "the line's frame over the notepad";
    // The point (1160, 120) is the notepad's close cross. With the line up the press must not
    // reach it; the same press at the end of the test closes the notepad.
    Click(1160, 120);
    EXPECT_TRUE(Book().IsOpen()) << "the line took the press on the cross";
    Move(kLineX, kLineY); // the line lights under the pointer, and a press there takes it away
    Click(kLineX, kLineY);
    EXPECT_FALSE(Hud().GetSayBox().IsPortraitShown());
    Click(1160, 120);
    EXPECT_FALSE(Book().IsOpen());
}

// Pairs are numbered by their printed pages, so 1-2 is pair 0 and 5-6 is pair 2, but the diary is
// paged by order of opening. The test opens them out of order to keep the two numberings apart.
TEST_F(NotepadPlay, TheDiaryShowsItsPairsInOpeningOrderAndPagesThroughThem)
{
    Click(kDiaryX, kDiaryY);
    ASSERT_TRUE(Book().IsOpen());
    EXPECT_EQ(Pixel(640, 300), Rgb(kBook)) << "no pair yet: the book alone";
    Click(kBackX, kTurnY);
    Click(kForwardX, kTurnY);
    EXPECT_EQ(Book().GetShownPair(), -1) << "page turns find nothing to show";
    Click(1160, 120);
    ASSERT_FALSE(Book().IsOpen());

    Run(140); // 5-6, then 1-2
    ASSERT_EQ(Book().GetOpenedCount(), 2);
    // GetOpeningNumber() takes a pair and tells its place in the diary. Pair 2 was opened first,
    // so its place is 0 and it fills the diary's first two pages; pair 0 has place 1 and fills the
    // next two.
    EXPECT_EQ(Book().GetOpeningNumber(2), 0) << "pages 1 and 2 of the diary";
    EXPECT_EQ(Book().GetOpeningNumber(0), 1) << "pages 3 and 4";
    Click(kDiaryX, kDiaryY);
    EXPECT_EQ(Book().GetShownPair(), 0) << "the pair opened last shows";
    EXPECT_EQ(Pixel(640, 300), Rgb(kPairOne));

    // Going back moves one place in opening order, from place 1 to place 0, and that shows pair 2.
    // Paging by pair number would find nothing before pair 0.
    Click(kBackX, kTurnY);
    EXPECT_EQ(Book().GetShownPair(), 2);
    EXPECT_EQ(Pixel(640, 300), Rgb(kPairThree));
    Click(kBackX, kTurnY);
    EXPECT_EQ(Book().GetShownPair(), 2) << "nothing before the first opened pair";
    EXPECT_EQ(Book().GetDiaryPosition(), 0);
    // The first press returns to place 1, the second meets the end and must change nothing.
    Click(kForwardX, kTurnY);
    Click(kForwardX, kTurnY);
    EXPECT_EQ(Book().GetShownPair(), 0) << "nothing after the last";
    EXPECT_EQ(Book().GetDiaryPosition(), 1);
}

TEST_F(NotepadPlay, TargetsListInPagesOfSixteenAndShowWhichAreDone)
{
    Run(210);
    ASSERT_TRUE(Book().HasFirstTarget());
    // Together with 2601 from the script this makes twenty targets, listed 0 to 19. Target 2617 is
    // listed 16 and so becomes the first entry of page 1 (16 / 16 = 1).
    for (int i = 1; i < 20; ++i)
        Book().PushTarget(2601 + i);
    Book().CloseTarget(2601 + 16);
    Click(kDiaryX, kDiaryY);
    Click(kTargetsStickerX, kTargetsStickerY);
    ASSERT_EQ(Book().GetTab(), CNotepad::kTabTargets);
    EXPECT_EQ(Book().GetTargetsPage(), 1) << "the page of the newest";
    // Page 1: listed 16..19 in the left column, rows 0..3.
    EXPECT_EQ(Pixel(172, 210), Rgb(kTick)) << "listed 16 is done";
    EXPECT_EQ(Pixel(172, 275), Rgb(kBullet)) << "listed 17 is open";
    // Rows are 65 pixels apart, starting at 210, so the fifth row is at 470. It would hold listed
    // 20, which does not exist.
    EXPECT_NE(Pixel(172, 210 + 4 * 65), Rgb(kBullet)) << "nothing past the newest";
    EXPECT_NE(Pixel(682, 90), Rgb(kBullet)) << "the right column is empty";

    Click(kForwardX, kTurnY);
    EXPECT_EQ(Book().GetTargetsPage(), 1) << "no page after the newest";
    // One press reaches page 0, and a second one below must stay there rather than go negative.
    Click(kBackX, kTurnY);
    EXPECT_EQ(Book().GetTargetsPage(), 0);
    EXPECT_EQ(Pixel(682, 90), Rgb(kBullet)) << "page 0 fills the right column";
    Click(kBackX, kTurnY);
    EXPECT_EQ(Book().GetTargetsPage(), 0);

    Click(170, 20); // the diary sticker
    EXPECT_EQ(Book().GetTab(), CNotepad::kTabDiary);
    Click(1160, 120);
    EXPECT_FALSE(Book().IsOpen());
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);
    Click(kDiaryX, kDiaryY);
    EXPECT_EQ(Book().GetTab(), CNotepad::kTabDiary) << "it reopens on the tab it showed";
}

// Pushes one target more than the ring has slots, so the write position wraps. Both the indexed
// access and the walk over open targets must come out right across the wrap.
TEST_F(NotepadPlay, TheRingKeepsTheFiftyNewestTargetsForTheListAndTheTaskLine)
{
    EXPECT_EQ(Book().NextOpenTarget(true), -1) << "an empty list";
    for (int i = 0; i < 51; ++i)
        Book().PushTarget(3000 + i);
    EXPECT_EQ(Book().GetTargetCount(), 50);
    // Index 0 is the oldest target still kept, not the first slot of the ring: after 51 pushes,
    // 3000 is overwritten and the list runs from 3001 to 3050.
    EXPECT_EQ(Book().GetTargetId(0), 3001) << "the oldest left";
    EXPECT_EQ(Book().GetTargetId(49), 3050) << "the newest";
    Book().CloseTarget(3049);
    std::vector<int> walked;
    // Passing true starts the walk at the newest target, false continues towards older ones, and
    // -1 ends it. Closed targets are skipped, so 3048 follows 3050 and the walk yields 50 - 1 = 49
    // ids.
    for (int id = Book().NextOpenTarget(true); id != -1; id = Book().NextOpenTarget(false))
        walked.push_back(id);
    ASSERT_EQ(walked.size(), 49u) << "every open one, none lost to the wrap";
    EXPECT_EQ(walked.front(), 3050);
    EXPECT_EQ(walked[1], 3048);
    EXPECT_EQ(walked.back(), 3001);
    Book().Open();
    // Opening goes to the page of the newest target: index 49 / 16 = 3, counted from 0.
    EXPECT_EQ(Book().GetTargetsPage(), 3) << "fifty targets take four pages";
}

// Follows one player's path through the map: no page set, a page with no chips revealed, then
// three revealed ones that are hovered, pressed and travelled to. The steps build on one another,
// so their order cannot be changed freely.
TEST_F(NotepadPlay, TheMapMarksRevealedLocationsAndTravelsToOne)
{
    Click(kDiaryX, kDiaryY);
    Click(kMapStickerX, kMapStickerY);
    EXPECT_EQ(Book().GetTab(), CNotepad::kTabDiary) << "without a map page the sticker only clicks";
    Click(1160, 120);

    Run(0);
    ASSERT_EQ(Map().GetCurrentPageIndex(), 0);
    OpenMap();
    EXPECT_EQ(Pixel(640, 100), Rgb(kMapBackground));
    EXPECT_EQ(Pixel(kVavevoX, kVavevoY), Rgb(kMapBackground)) << "no chip revealed yet: the page alone";
    EXPECT_EQ(Pixel(330, 530), Rgb(kMapBackground));
    EXPECT_EQ(Pixel(1130, 40), Rgb(kMapCross)) << "with its close cross";
    // The map draws a close cross of its own at (1130, 40), apart from the book's cross at (1160,
    // 120). It closes the whole notepad, not just the map tab.
    Click(1130, 40);
    EXPECT_FALSE(Book().IsOpen()) << "the map's cross closes the notepad";
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);

    Run(70);
    OpenMap();
    EXPECT_EQ(Pixel(kVavevoX, kVavevoY), Rgb(kMarkers[2])) << "here, with squares still to press";
    EXPECT_EQ(Pixel(kAstronomyX, kAstronomyY), Rgb(kMarkers[4])) << "open, its lamp still to press";
    EXPECT_EQ(Pixel(kKoridorX, kKoridorY), Rgb(kMarkers[0])) << "closed";
    EXPECT_EQ(Pixel(330, 530), Rgb(kPath)) << "a closed location draws its paths";
    EXPECT_NE(Pixel(215, 310), Rgb(kMarkers[1])) << "a chip never revealed stays hidden";

    Move(kAstronomyX, kAstronomyY);
    // A reference, not a copy, because the loop below watches hoverMs grow from frame to frame.
    const MapChip& astronomy = Map().GetPage(0).GetChip(1);
    ASSERT_TRUE(astronomy.hovered);
    // Stops while one more 16 ms step would still reach the limit, so the hover time is just under
    // it and the thumbnail must not be there yet. The two frames that follow carry it over.
    while (astronomy.hoverMs + 16 < CNotepadMap::kHoverShowMs)
        Frame();
    EXPECT_NE(Pixel(335, 520), Rgb(kThumbnail)) << "not before half a second";
    Frame(2);
    EXPECT_EQ(Pixel(335, 520), Rgb(kThumbnail)) << "the thumbnail above the marker, its caption on it";
    {
        // A caption keeps the font's own spacing: it spans its measured width, glyphs apart.
        const FloatRect& thumb = astronomy.thumbnail.box;
        const int x0 = int(thumb.x) + 5;
        const int y0 = int(thumb.y);
        // Reads a strip 217 pixels wide and 60 high, row by row, so i % 217 is the column. The
        // loop finds the leftmost and rightmost columns holding pure white, the caption's colour.
        const std::vector<std::uint32_t> caption = Pixels(x0, y0, 217, 60);
        // The starting values are crossed on purpose: if no white pixel is found, right stays
        // below left and the ASSERT after the loop reports a caption that was not drawn.
        int left = 217;
        int right = -1;
        for (std::size_t i = 0; i < caption.size(); ++i)
            if (caption[i] == 0xFFFFFFu)
            {
                left = std::min(left, int(i % 217));
                right = std::max(right, int(i % 217));
            }
        ASSERT_GE(right, left) << "the caption is drawn";
        const auto ownWidth = int(astronomy.font->GetTextWidth(WStringView(astronomy.caption)));
        // The drawn span may fall up to four pixels short of the measured width, as the outer
        // glyphs need not fill their advance to the edge. Squeezed spacing would lose far more
        // than that.
        EXPECT_GE(right - left + 1, ownWidth - 4) << "at the font's own spacing, not squeezed";
        EXPECT_LE(right - left + 1, ownWidth);
    }
    Move(kKoridorX, kKoridorY);
    // Forty frames of about 16 ms make some 640 ms, past the half second a hover needs.
    Frame(40);
    EXPECT_EQ(Pixel(kKoridorX, kKoridorY - 30), Rgb(kClosedFrame)) << "a closed one shows its caption frame";

    Click(kKoridorX, kKoridorY);
    EXPECT_EQ(Book().GetTab(), CNotepad::kTabMap) << "a closed location takes no press";
    // The chip of the scene already on top changes no scene; it only closes the notepad and
    // returns to play.
    Click(kVavevoX, kVavevoY);
    EXPECT_FALSE(Book().IsOpen()) << "the location shown already closes the notepad";
    EXPECT_EQ(TopScene(), "vavevo");
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);

    OpenMap();
    Click(kAstronomyX, kAstronomyY);
    EXPECT_FALSE(Book().IsOpen());
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay) << "one mode popped, the bottom kept";
    // Travelling must remove the notepad's mode exactly once. A second pop would take away the
    // play mode beneath it.
    EXPECT_EQ(Hud().GetDepth(), 1);
    EXPECT_EQ(TopScene(), "astronomy") << "the chip travels to its scene";
    Click(kDiaryX, kDiaryY);
    EXPECT_EQ(Book().GetTab(), CNotepad::kTabDiary) << "the map went back to the tab it came from";
    Click(kMapStickerX, kMapStickerY);
    // The two chips have swapped roles: astronomy is the current location with its lamp left to
    // press, and vavevo is merely open with something to do.
    EXPECT_EQ(Pixel(kAstronomyX, kAstronomyY), Rgb(kMarkers[2])) << "now the current location";
    EXPECT_EQ(Pixel(kVavevoX, kVavevoY), Rgb(kMarkers[4]));
}

TEST_F(NotepadPlay, ACloseUpKeepsTheLastLocationMarkedWhileItIsStillOpen)
{
    Run(0);
    Run(70);
    Run(420);
    ASSERT_EQ(TopScene(), "close_up");
    CMapPage& page = Map().GetPage(0);
    // The close-up has no chip, so refreshing finds no chip for the top scene and must keep the
    // mark on vavevo, the last location that had one.
    page.Refresh();
    EXPECT_EQ(page.GetChip(0).display, 2) << "vavevo stays the current location";
    // The display is read right after the call, with no Refresh() between, so locking a chip has
    // to update its marker at once. Being closed wins over being current.
    Map().OpenCheckPoint("vavevo", "FishkaClose");
    EXPECT_EQ(page.GetChip(0).display, 0) << "a locked location is not shown as current";
}

TEST_F(NotepadPlay, OpenCheckPointTakesTheFirstChipOfTheSceneAndOnlyTheThreeStates)
{
    Run(350);
    EXPECT_EQ(Map().GetPage(0).GetChip(1).state, MapChip::kHidden) << "an unknown state and a missing pair";
    EXPECT_EQ(Map().GetPage(1).GetChip(0).state, MapChip::kOpen) << "the empty name: page 1's first chip";
    EXPECT_EQ(Map().GetPage(2).GetChip(0).state, MapChip::kHidden) << "only the first match";
    EXPECT_TRUE(Shown().empty());

    // One call to OpenCheckPoint() and the place where its effect must show: page and chip are
    // indices from 0.
    struct Case
    {
        const char* scene;
        const char* state;
        int page;
        int chip;
        int expected;
    };
    // The first three cases act on the same chip in turn, so each state must also replace the one
    // before it. The last two check chips on later pages, which are found although no map page is
    // current.
    const Case cases[] = {
        {"kabinet_zhurnalista", "FishkaOk", 0, 9, MapChip::kOpen},
        {"kabinet_zhurnalista", "FishkaClose", 0, 9, MapChip::kClosed},
        {"kabinet_zhurnalista", "FishkaHide", 0, 9, MapChip::kHidden},
        {"bashnya_centralnyi_zal", "FishkaOk", 9, 5, MapChip::kOpen},
        {"detskaya", "FishkaClose", 6, 3, MapChip::kClosed},
    };
    for (const Case& c : cases)
    {
        Map().OpenCheckPoint(c.scene, c.state);
        EXPECT_EQ(Map().GetPage(c.page).GetChip(c.chip).state, c.expected) << c.scene << " " << c.state;
    }
}

// No chip has been revealed at this point, so the answer depends on the scenes and their scripts
// and not on the state of the map.
TEST_F(NotepadPlay, SomethingToDoFollowsTheHintsOfTheLocation)
{
    CMapPage& page = Map().GetPage(0);
    EXPECT_TRUE(page.HasSomethingToDo(NameKey("astronomy"))) << "its lamp";
    EXPECT_FALSE(page.HasSomethingToDo(NameKey("koridor"))) << "nothing in it";
    EXPECT_FALSE(page.HasSomethingToDo(NameKey("6"))) << "no such scene in the level";
    m_Window->GetSceneStack().OpenSceneByName(NameKey("astronomy"));
    Frame(2);
    // The middle of the lamp's 60-pixel square at (600, 300). Hiding the lamp was the only thing
    // to do there, so the answer turns to false.
    Click(630, 330); // the lamp hides
    Frame(4);
    EXPECT_FALSE(page.HasSomethingToDo(NameKey("astronomy"))) << "the lamp is done";
}

TEST_F(NotepadPlay, WhatIsLeftToDoCountsPuzzlesLinkedLocationsAndCarriedItems)
{
    const CMapPage& page = Map().GetPage(0);
    // Each row tests one way in which tasks count or do not count through passages. Where a scene
    // has no task of its own, the answer depends wholly on what its passages lead to, as laid out
    // in LinkedContent().
    const std::pair<const char*, bool> cases[] = {
        {"HOG_Drovosek", false},                     // its own task does not count
        {"MainPaluba", true},                        // through "Pirat"
        {"MainBereg", true},                         // its cove, a room without a chip
        {"pier", false},                             // the observatory has a chip of its own
        {"loft", true},                              // a puzzle of its puzzle
        {"shed", true},          {"koridor", false}, // its slot wants a coin nobody carries
    };
    for (const auto& [scene, expected] : cases)
        EXPECT_EQ(page.HasSomethingToDo(NameKey(scene)), expected) << scene;
    // The same path the slot names as its active object. Carrying the coin opens work in the
    // corridor without any change in the corridor itself.
    qe::CSceneObject* coin = Level().FindObjectByPath(NameKey("vavevo/coin"));
    ASSERT_NE(coin, nullptr);
    ASSERT_TRUE(Hud().GetInventory().AddItem(coin, 2601, false));
    EXPECT_TRUE(page.HasSomethingToDo(NameKey("koridor"))) << "the coin is carried now";
    EXPECT_FALSE(page.HasSomethingToDo(NameKey("HOG_Drovosek")));
}

// The notepad is first given some of everything it saves: a map page, chip states, two pairs, one
// closed and one open target. Otherwise many fields would be zero and a swapped or lost one would
// pass unseen.
TEST_F(NotepadPlay, TheSavedRecordRoundTripsAndDamagedOnesAreRefused)
{
    Run(0);
    Run(70);
    Run(140);
    Run(210);
    Book().PushTarget(2602);
    Book().CloseTarget(2601);
    const std::vector<unsigned char> bytes = Saved();
    ASSERT_EQ(bytes.size(), Book().GetRecordLength());
    // The fixed part is 24 + 248 + 400 + 8 + 40 + 812 = 1532 bytes. Each opened pair adds an entry
    // of two ints, its index and its opening number, so two pairs add 16.
    EXPECT_EQ(bytes.size(), 1532u + 16u) << "two opened pairs";
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(Saved(), bytes) << "loaded and saved again, byte for byte";
    EXPECT_EQ(Map().GetCurrentPageIndex(), 0);
    EXPECT_EQ(Book().GetShownPair(), 0);
    EXPECT_EQ(Book().GetTargetId(1), 2602);
    EXPECT_FALSE(Book().IsTargetOpen(0));

    // Offsets: 6 ints, the order (16 bytes), 62 flags, 50 ids, 50 flags, ring, reserved, the
    // help frame's 40 bytes, then the map: 200 chip states, tip, help flag, page.
    const std::size_t order = 24;
    // With two entries the offsets come to flags 40, ids 288, ring 688, map 736 and page 1544, and
    // the record ends at 1548. They hold only for two opened pairs, as the order part grows with
    // their count.
    const std::size_t flags = order + 16;
    const std::size_t ids = flags + 4 * 62;
    const std::size_t ring = ids + 4 * 100;
    const std::size_t map = ring + 8 + 40;
    const std::size_t page = map + 4 * 202;
    ASSERT_EQ(page + 4, bytes.size());
    // Each function changes a good record in one spot. The two order entries read (0, 1) and (2,
    // 0): pair 0 opened second, pair 2 opened first. So writing 0 at order + 8 repeats a pair, and
    // writing 1 at order + 12 repeats an opening number.
    const std::pair<const char*, std::function<void(std::vector<unsigned char>&)>> damaged[] = {
        {"a shown pair past the diary", [](auto& b) { PutInt(b, 0, 62); }},
        {"a shown pair not opened", [](auto& b) { PutInt(b, 0, 5); }},
        {"a diary position past the opened", [](auto& b) { PutInt(b, 4, 2); }},
        {"an opened count not the entries'", [](auto& b) { PutInt(b, 8, 3); }},
        {"a tips state past 2", [](auto& b) { PutInt(b, 12, 3); }},
        {"a help flag not 0 or 1", [](auto& b) { PutInt(b, 16, 2); }},
        {"more entries than pairs", [](auto& b) { PutInt(b, 20, 63); }},
        {"a negative entry count", [](auto& b) { PutInt(b, 20, -1); }},
        {"a pair index out of range", [](auto& b) { PutInt(b, order, 62); }},
        {"one pair twice", [](auto& b) { PutInt(b, order + 8, 0); }},
        {"one opening number twice", [](auto& b) { PutInt(b, order + 12, 1); }},
        {"an opening number past the entries", [](auto& b) { PutInt(b, order + 4, 2); }},
        {"an opened flag without its entry", [](auto& b) { PutInt(b, flags + 4 * 7, 1); }},
        {"an opened flag not 0 or 1", [](auto& b) { PutInt(b, flags, 2); }},
        {"a target flag not 0 or 1", [](auto& b) { PutInt(b, ids + 4 * 50, 7); }},
        {"a ring past its slots", [](auto& b) { PutInt(b, ring, 50); }},
        {"a ring below -1", [](auto& b) { PutInt(b, ring, -2); }},
        {"a chip state of no meaning", [](auto& b) { PutInt(b, map + 4 * 17, 3); }},
        {"a map tip state past 1", [](auto& b) { PutInt(b, map + 4 * 200, 2); }},
        {"a map page past the ten", [](auto& b) { PutInt(b, page, 10); }},
        {"a map page below -1", [](auto& b) { PutInt(b, page, -2); }},
        {"cut inside the map", [](auto& b) { b.resize(page); }},
        {"cut inside the order", [](auto& b) { b.resize(order + 4); }},
    };
    for (const auto& [what, damage] : damaged)
    {
        // A fresh copy each time, so the damages do not add up and a refusal can be laid to the
        // one field changed.
        std::vector<unsigned char> bad = bytes;
        damage(bad);
        EXPECT_FALSE(Load(bad)) << what;
        // Saving again shows that a refused record leaves no trace, even when the bad value comes
        // near the end, after many good fields have been read.
        EXPECT_EQ(Saved(), bytes) << what << ": nothing applied";
    }

    std::vector<unsigned char> none = bytes;
    // -1 is the one negative page that is valid and stands for no current page, while -2 is
    // refused above.
    PutInt(none, page, -1);
    ASSERT_TRUE(Load(none));
    EXPECT_EQ(Map().GetCurrentPageIndex(), -1) << "a save without a map page leaves none current";
}

TEST_F(NotepadPlay, TheFirstOpenTipsAdvanceAlsoWithTipsOff)
{
    Click(kDiaryX, kDiaryY);
    Frame(2);
    // The tips' progress counts frames with the notepad open, whether or not the frame is shown.
    // With tips off it still reaches its final state, 2.
    EXPECT_EQ(Book().GetTipsState(), 2) << "two frames with tips off run both";
    // Switching tips on only now proves that the finished state holds them back on the second
    // opening, and not the switch.
    CHelpFrame::SetTipsOn(true);
    Click(1160, 120);
    Book().GetHelpFrame().Hide();
    Click(kDiaryX, kDiaryY);
    EXPECT_FALSE(Book().GetHelpFrame().IsShown()) << "the tips run once per game";
}

// A game that describes its map in its files: the pages take the file's order, names, worlds,
// backgrounds and chips in place of the pages built in code, a slot it leaves is never selected, and
// what does not fit is left out with a line in the log.
class OwnMapPlay : public NotepadPlay
{
protected:
    void BeforeOpen() override
    {
        // The application's start opened its own log; the pages are read when the window opens.
        m_Log.emplace("own_map.hxlog");
        const std::string m = "gui_gui_velmoria_maps_";
        std::string chips = "<chip scene=\"astronomy\" x=\"700\" y=\"300\" caption=\"2601\" thumbnail=\"" +
                            m + "realnost_icons_locations_2\">";
        // Offers one path more than a chip can hold; the last must be dropped. They start at (100,
        // 200) and step by 70, so the first one covers the point (105, 205) read in the test.
        for (int i = 0; i < MapChip::kMaxPaths + 1; ++i)
            chips += "<path image=\"" + m + "realnost_strelki_1_3\" x=\"" + std::to_string(100 + 70 * i) +
                     "\" y=\"200\"/>";
        chips += "</chip><chip scene=\"koridor\" x=\"900\" y=\"500\"/><chip scene=\"vavevo\" x=\"500\" "
                 "y=\"600\"/>";
        // Three chips are written already, so numbering from 3 makes each name tell its index. The
        // loop runs one past the limit of twenty: spare19 fills the last slot and spare20 is left
        // over.
        for (int i = 3; i < CMapPage::kChips + 1; ++i)
            chips += "<chip scene=\"spare" + std::to_string(i) + "\" x=\"0\" y=\"0\"/>";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the window opens and reads it.
        std::ofstream("properties/map_pages.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map_pages><page name=\"Realnost\" world=\"1\" "
               "background=\"" +
                   m + "realnost_fon\">" + chips + "</page><page name=\"Dream\" world=\"3\" background=\"" +
                   m + "realnost_fon\"/></map_pages>\n";
    }
    // Optional because the capture has to begin in BeforeOpen(), not when the fixture is
    // constructed.
    std::optional<hx::test::CLogCapture> m_Log;
};

// The file is laid out so that chips stand in another order and at other points than in the
// built-in page. Had the built-in page stayed in use, both the indices and the pixels would
// differ.
TEST_F(OwnMapPlay, TheGamesOwnPagesReplaceTheBuiltInOnesAndWhatDoesNotFitIsLogged)
{
    EXPECT_TRUE(Map().GetPage(0).IsBuilt());
    EXPECT_EQ(Map().GetPage(0).GetWorld(), 1);
    EXPECT_TRUE(Map().GetPage(1).IsBuilt()) << "a page of a world past the two still draws";
    // The file asks for world 3, which is past the last one, so the page falls back to world 2 and
    // a line goes to the log.
    EXPECT_EQ(Map().GetPage(1).GetWorld(), 2) << "in the dream world's skin";
    for (std::int32_t slot = 2; slot < kMapPageCount; ++slot)
        EXPECT_FALSE(Map().GetPage(slot).IsBuilt()) << "slot " << slot << " is none of the game's";
    EXPECT_EQ(Map().GetPage(0).GetChip(0).pathCount, MapChip::kMaxPaths);
    EXPECT_EQ(Map().GetPage(0).GetChip(CMapPage::kChips - 1).scene.View(), "spare19");
    EXPECT_TRUE(m_Log->Contains("left out")) << m_Log->Text();
    EXPECT_TRUE(m_Log->Contains("spare20")) << "the chip past the twentieth named";
    EXPECT_TRUE(m_Log->Contains("'Dream' has world '3'"));

    // The script names the page "Realnost", and the name is now looked up among the file's pages,
    // where it is the first.
    Run(0);
    ASSERT_EQ(Map().GetCurrentPageIndex(), 0);
    Run(70);
    OpenMap();
    EXPECT_EQ(Pixel(640, 100), Rgb(kMapBackground));
    EXPECT_EQ(Pixel(710, 310), Rgb(kMarkers[4])) << "the observatory where the file puts it";
    EXPECT_EQ(Pixel(910, 510), Rgb(kMarkers[0])) << "the corridor closed";
    EXPECT_EQ(Pixel(510, 610), Rgb(kMarkers[2])) << "here";
    EXPECT_EQ(Pixel(kAstronomyX, kAstronomyY), Rgb(kMapBackground))
        << "nothing where the built-in page has it";
    EXPECT_EQ(Pixel(105, 205), Rgb(kPath)) << "its own paths";
    Click(710, 310);
    EXPECT_FALSE(Book().IsOpen());
    Frame(30);
    EXPECT_EQ(TopScene(), "astronomy") << "and its chip travels";
}

// Needs no fixture or window, since the texts and rectangles come from static functions of the
// notepad.
TEST(NotepadPairs, EveryPairHasItsTextAndRectangle)
{
    // The samples sit where the run of text ids breaks. Pairs 0 to 22 span 319 to 341 without a
    // gap, pair 23 jumps to 978, and pair 24 resumes at 342. In the same way pairs 25 and 58 span
    // 1898 to 1931, pair 59 stands apart at 1988, and pair 60 goes on at 1932.
    const std::pair<int, int> texts[] = {{0, 319},   {22, 341},  {23, 978},  {24, 342}, {25, 1898},
                                         {58, 1931}, {59, 1988}, {60, 1932}, {61, 1933}};
    for (const auto& [pair, id] : texts)
        EXPECT_EQ(CNotepad::GetTextId(pair), id) << pair;
    // A width of zero would leave a pair with no room for its text, so a pair added without a
    // rectangle fails here by its number.
    for (int pair = 0; pair < CNotepad::kPagePairs; ++pair)
        EXPECT_GT(CNotepad::GetTextRect(pair).width, 0.0f) << pair << " has a rectangle";
    const FloatRect rect = CNotepad::GetTextRect(47);
    EXPECT_EQ(rect.x, 205.0f);
    EXPECT_EQ(rect.y, 176.0f);
}
} // namespace
} // namespace hx::game::test
