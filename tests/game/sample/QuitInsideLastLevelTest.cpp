// A quit inside each puzzle and hidden-object scene of the last level, continued by a new start.
#include "tests/game/sample/AtticRooms.h"
#include "tests/game/sample/BlossomRooms.h"
#include "tests/game/sample/CurioRooms.h"
#include "tests/game/sample/MusicRooms.h"
#include "tests/game/sample/QuitInside.h"

#include <string_view>

namespace hx::game::test
{
namespace
{
class QuitInsideLastLevel : public QuitInside
{
};

PuzzlePlay Music(const char* minigame, const char* name)
{
    return {minigame, [name](SampleGame& game) { MusicPuzzleNamed(name).play(game); }};
}
PuzzlePlay Attic(const char* minigame, const char* room)
{
    return {minigame, [room](SampleGame& game) { AtticRoomOf(room).play(game); }};
}
PuzzlePlay Curio(const char* minigame, std::string_view scene)
{
    for (const CurioRoom& room : kCurioRooms)
        if (scene == room.scene)
            return {minigame, [&room](SampleGame& game) { room.play(game); }};
    ADD_FAILURE() << "no curio room " << scene;
    return {minigame, [](SampleGame&) {}};
}

const std::vector<PuzzlePlay> kPlays = {
    Music("MG_Klubki", "klubki"),
    Music("MG_Klubki2", "klubki2"),
    Music("MG_Knigi", "knigi"),
    []
    {
        // It hides every number as it opens.
        PuzzlePlay play = Music("mg_kod_vagon", "kod");
        play.clearedWhenSolved = true;
        return play;
    }(),
    Music("MG_Shkatulka", "shkatulka"),
    Music("MG_Sklep", "sklep"),
    Music("MG_Rakushki", "rakushki"),
    Music("MG_Polotno", "polotno"),
    Music("MG_Photo", "photo"),
    Attic("MG_Sunduk", "attic_chest"),
    [] {
        // A cut, pressed at both its ends, is one decision.
        PuzzlePlay play = Attic("MG_Steklo", "attic_glass");
        play.pressesPerDecision = 2;
        return play;
    }(),
    Attic("MG_Time", "attic_beetle"),
    Attic("MG_Stolica", "attic_flags"),
    // Its third press opens the lock.
    // Its rules start every light at the first and want the left, second and third: three turns,
    // the thought in the riddle that names them.
    {.minigame = "MG_Sunduk6",
     .play = [](SampleGame& game) { AtticRoomOf("attic_buttons").play(game); },
     .presses = 2,
     .fewestDecisions = 3},
    Attic("MG_Taynik", "attic_growth"),
    // The next stage is laid out by the drawing after a win.
    {.minigame = "MiDoska1",
     .play = [](SampleGame& game) { AtticRoomOf("attic_coins").play(game); },
     .drawn = true},
    Attic("MG_Sovi", "attic_owls"),
    {"HOG_Vagon", [](SampleGame& game) { PlayWagon(game); }},
    // The cave waits for the room's script to clear its leaves.
    []
    {
        PuzzlePlay cave = Curio("MG_HogPeshera", "MG_HogPeshera");
        cave.opening = [](SampleGame& game)
        {
            const HogPoint leaves = RoomPoint("leaves");
            game.Click(leaves.x, leaves.y);
            game.SettleScript();
            // A press closes the words it says.
            game.ScreenClick(640, 20);
            game.Frames(30);
        };
        // Its strip slides from the first press after the leaves are gone, so a fresh cave shows
        // it where a new one does, not where a few moments of play had slid it.
        cave.stillPicture = false;
        return cave;
    }(),
    // A stone flies to its socket for two seconds, then glows there.
    []
    {
        PuzzlePlay fountain = Curio("MG_HogFontan", "MG_HogFontan");
        fountain.restMs = 4000;
        return fountain;
    }(),
    Curio("MG_HogPlot2", "MG_HogPlot2"),
    Curio("MG_HogPlot1", "MG_HogPlot1"),
    {"mg_hog_romashka", [](SampleGame& game) { PlayFlowerRoom(game); }},
    {"mg_hog_romashka2", [](SampleGame& game) { PlayFlowerRoom(game); }},
    {"mg_hog_romashka3", [](SampleGame& game) { PlayFlowerRoom(game); }},
    {"MG_Hog_Shkaf", [](SampleGame& game) { PlayCabinet(game); }},
};

TEST_F(QuitInsideLastLevel, EveryMinigameContinuesAsItsRulesKeepIt)
{
    QuitInsideEvery(2, kPlays);
}
} // namespace
} // namespace hx::game::test
