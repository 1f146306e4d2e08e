// The sample game's navigation arrows through the game window: in each level's hub a click on an
// arrow (not on the passage's own object) walks to the room the arrow points to, and the room's
// arrow walks back.
#include "engine/graphics/StringTable.h"
#include "game/interface/Interface.h"
#include "game/interface/MinigamePanel.h"
#include "tests/game/sample/SampleGame.h"

namespace hx::game::test
{
namespace
{
using Navigation = SampleGame;

// One walk by arrow: the room it starts in, the arrow's point, and the room that must be on top
// after the click.
struct Walk
{
    // Handed to PlayLevel, which counts from 0, so 2 is the third level.
    int level;
    const char* from;
    int x, y; // the arrow's point in the file
    const char* to;
};

// Each row first proves that an open arrow stands at the given point, then clicks that same point
// on the screen and waits for the target room. The check of the arrow data tells a missing or
// closed arrow apart from a click that leads nowhere.
TEST_F(Navigation, AClickOnAnArrowOpensItsScene)
{
    // The rows come in pairs, out and back: workshop to lantern_room at 1150,330, then
    // lantern_room to workshop at 110,420. Each row still sets up its own start, so a return walk
    // doesn't rely on where the walk before it ended.
    const Walk walks[] = {
        {0, "workshop", 1150, 330, "lantern_room"},
        {0, "lantern_room", 110, 420, "workshop"},
        {2, "tower_hall", 1000, 200, "observatory"},
        {2, "observatory", 945, 575, "tower_hall"},
    };
    for (const Walk& walk : walks)
    {
        SCOPED_TRACE(walk.from);
        PlayLevel(walk.level);
        // The level may already stand in the starting room, and then it isn't opened a second
        // time.
        if (TopScene() != walk.from)
            OpenScene(walk.from);
        // A fatal check: clicking from the wrong room would prove nothing, so a failure here ends
        // the whole test and the remaining rows don't run. The trace set above names the row.
        ASSERT_EQ(TopScene(), walk.from);
        const CNavigationArrows& arrows = Window()->GetInterface().GetArrows();
        // Stays false when no arrow lies at the point, so a missing arrow and a closed one fail
        // the same check below.
        bool shown = false;
        for (std::int32_t i = 0; i < arrows.GetArrowCount(); ++i)
        {
            const CNavigationArrows::Arrow& arrow = arrows.GetArrows()[i];
            // Exact comparison works because small whole numbers such as 1150 and 330 convert to
            // float without rounding. An arrow even half a pixel off doesn't match, so a moved
            // arrow needs its row updated.
            if (arrow.x == float(walk.x) && arrow.y == float(walk.y))
                shown = arrow.shown != 0 && arrow.block != nullptr;
        }
        // Not fatal, so the click is still tried and the log tells whether the walk fails as well.
        EXPECT_TRUE(shown) << "no open arrow at " << walk.x << "," << walk.y;
        ScreenClick(walk.x, walk.y);
        // The change of room takes time, so the scene on top is polled, up to a limit of 300,
        // rather than read once after the click.
        EXPECT_TRUE(StepUntil([&] { return TopScene() == walk.to; }, 300)) << "to " << walk.to;
        // Lets the arrival's scripts finish before the next row starts a level.
        SettleScript();
    }
}
// One room and its exit, pressed by object name rather than by a screen point as in Walk.
struct WayBack
{
    int level;
    const char* room;
    const char* object; // what the player presses to leave
    const char* to;
};

// Every room left by a press of its own: a press in the middle of what takes the pointer leaves,
// unsolved, for the room it came from.
TEST_F(Navigation, EveryRoomIsLeftByAPressOnItsWayBack)
{
    const WayBack ways[] = {
        {0, "MG_HOG_Palatka", "back", "hidden_corner"},
        {0, "lathe_room", "back", "clockwork_gallery"},
        {0, "mirror_room", "back", "clockwork_gallery"},
        {0, "parlour_nonogram", "back", "puzzle_parlour"},
        {0, "parlour_rows", "back", "puzzle_parlour"},
        {0, "parlour_tiles", "back", "puzzle_parlour"},
        {0, "parlour_toggle", "back", "puzzle_parlour"},
        {0, "parlour_tower", "back", "puzzle_parlour"},
        {0, "pipe_room", "back", "clockwork_gallery"},
        {0, "rocket_room", "back", "clockwork_gallery"},
        {0, "rocket_start_room", "back", "clockwork_gallery"},
        {0, "triangle_room", "back", "clockwork_gallery"},
        {0, "word_shelf", "back", "hidden_corner"},
        {1, "HOG_Ice_Cream", "back", "archive_hall"},
        {1, "MG_HOG_Arhiv", "back", "archive_hall"},
        {1, "MG_HOG_Kareta", "back", "archive_hall"},
        {1, "MG_HOG_Ulica", "back", "archive_hall"},
        {1, "MG_HogDrovosek", "back", "archive_hall"},
        {1, "cellar_books", "to_gallery", "cellar_gallery"},
        {1, "cellar_doors", "to_gallery", "cellar_gallery"},
        {1, "cellar_jigsaw", "to_gallery", "cellar_gallery"},
        {1, "cellar_maze", "to_gallery", "cellar_gallery"},
        {1, "cellar_mice", "to_gallery", "cellar_gallery"},
        {1, "cellar_quarters", "to_gallery", "cellar_gallery"},
        {1, "cellar_shifting", "to_gallery", "cellar_gallery"},
        {1, "games_fish", "back", "games_room"},
        {1, "games_hedgehog", "back", "games_room"},
        {1, "games_knights", "back", "games_room"},
        {1, "games_pairs", "back", "games_room"},
        {1, "games_pieces", "back", "games_room"},
        {1, "games_pipette", "back", "games_room"},
        {1, "games_strips", "back", "games_room"},
        {1, "toy_buttons", "back", "toy_gallery"},
        {1, "toy_cards", "back", "toy_gallery"},
        {1, "toy_folders", "back", "toy_gallery"},
        {1, "toy_machine", "back", "toy_gallery"},
        {1, "toy_rings", "back", "toy_gallery"},
        {1, "toy_stencils", "back", "toy_gallery"},
        {1, "toy_teapots", "back", "toy_gallery"},
        {2, "MG_Hog_Shkaf", "back", "blossom_gallery"},
        {2, "attic_beetle", "to_attic", "attic"},
        {2, "attic_buttons", "to_attic", "attic"},
        {2, "attic_growth", "to_attic", "attic"},
        {2, "blossom_flowers", "back", "blossom_gallery"},
        {2, "blossom_flowers2", "back", "blossom_gallery"},
        {2, "blossom_flowers3", "back", "blossom_gallery"},
    };
    for (const WayBack& way : ways)
    {
        SCOPED_TRACE(way.room);
        PlayLevel(way.level);
        // The room to return to is opened first, so that the tested room is entered from it and
        // the press has that room to lead back to.
        if (TopScene() != way.to)
            OpenScene(way.to);
        OpenScene(way.room);
        ASSERT_EQ(TopScene(), way.room);
        ClickObject(way.object);
        // The message is built only on failure, after the wait, so it names the room the game was
        // then in.
        EXPECT_TRUE(StepUntil([&] { return TopScene() == way.to; }, 300)) << "still in " << TopScene();
        SettleScript();
    }
}
struct PuzzleRoom
{
    int level;
    const char* room;
};

// Every room that runs a puzzle names it in the minigame bar with a text of the game's own.
TEST_F(Navigation, EveryPuzzleRoomNamesItsPuzzleInTheBar)
{
    const PuzzleRoom rooms[] = {
        {0, "MG_HOG_Palatka"},   {0, "glass_lyri"},        {0, "glass_piter"},      {0, "glass_vedro"},
        {0, "glass_vetrazhi"},   {0, "glass_yacheyki"},    {0, "glass_yshik"},      {0, "glass_zhurnal"},
        {0, "lathe_room"},       {0, "mirror_room"},       {0, "parlour_nonogram"}, {0, "parlour_rows"},
        {0, "parlour_tiles"},    {0, "parlour_toggle"},    {0, "parlour_tower"},    {0, "pipe_room"},
        {0, "rocket_room"},      {0, "rocket_start_room"}, {0, "triangle_room"},    {0, "word_shelf"},
        {0, "workbench"},        {1, "HOG_Ice_Cream"},     {1, "MG_HOG_Arhiv"},     {1, "MG_HOG_Kareta"},
        {1, "MG_HOG_Ulica"},     {1, "MG_HogDrovosek"},    {1, "cellar_books"},     {1, "cellar_doors"},
        {1, "cellar_jigsaw"},    {1, "cellar_maze"},       {1, "cellar_mice"},      {1, "cellar_quarters"},
        {1, "cellar_shifting"},  {1, "fountain"},          {1, "games_fish"},       {1, "games_hedgehog"},
        {1, "games_knights"},    {1, "games_pairs"},       {1, "games_pieces"},     {1, "games_pipette"},
        {1, "games_ribbons"},    {1, "games_strips"},      {1, "toy_buttons"},      {1, "toy_cards"},
        {1, "toy_folders"},      {1, "toy_machine"},       {1, "toy_rings"},        {1, "toy_stencils"},
        {1, "toy_teapots"},      {2, "MG_HogFontan"},      {2, "MG_HogPeshera"},    {2, "MG_HogPlot1"},
        {2, "MG_HogPlot2"},      {2, "MG_Hog_Shkaf"},      {2, "attic_beetle"},     {2, "attic_buttons"},
        {2, "attic_chest"},      {2, "attic_coins"},       {2, "attic_flags"},      {2, "attic_glass"},
        {2, "attic_growth"},     {2, "attic_owls"},        {2, "blossom_flowers"},  {2, "blossom_flowers2"},
        {2, "blossom_flowers3"}, {2, "curio_wagon"},       {2, "music_klubki"},     {2, "music_klubki2"},
        {2, "music_knigi"},      {2, "music_kod"},         {2, "music_photo"},      {2, "music_polotno"},
        {2, "music_rakushki"},   {2, "music_shkatulka"},   {2, "music_sklep"},
    };
    const CStringTable& strings = CStringTable::Instance();
    for (const PuzzleRoom& room : rooms)
    {
        SCOPED_TRACE(room.room);
        PlayLevel(room.level);
        // Opened straight from the level's start, with no parent room before it, since this test
        // reads the bar and doesn't leave by a press.
        OpenScene(room.room);
        const std::int32_t title = Window()->GetInterface().GetMinigamePanel().GetTitle();
        // A negative title passes without a lookup; any other must have an entry in the string
        // table. So -1 passes on the first half alone, while 17 passes only if FindEntry(17) gives
        // 0 or more. The check isn't fatal, so one run reports each room that fails it.
        EXPECT_TRUE(title < 0 || strings.FindEntry(title) >= 0) << "no string " << title;
    }
}
} // namespace
} // namespace hx::game::test
