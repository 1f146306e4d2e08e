/*
 * A table ties each framed puzzle to the ids a test needs, a check that its minigame runs and a
 * call that solves it. A test clicks the picture, waits until the room is on top and running
 * holds, calls play, and then looks at the solved mark. That order matters, since some play
 * entries dereference the running minigame without a check of their own. Areas and press points
 * are read when play is called, not when the table is built.
 */
#pragma once

// The puzzles behind the attic's frames of the last level, each with what shows it runs and the
// way its solver plays it from the board on screen.

#include "game/minigames/MGSunduk.h"
#include "game/minigames/MG_Sovi.h"
#include "game/minigames/MG_Steklo.h"
#include "game/minigames/MG_Stolica.h"
#include "game/minigames/MG_Sunduk6.h"
#include "game/minigames/MG_Taynik.h"
#include "game/minigames/MG_Time.h"
#include "game/minigames/MiDoska1.h"
#include "qe/AreaObject.h"
#include "tests/game/minigames/BeetleLegsSolver.h"
#include "tests/game/minigames/ChestBlocksSolver.h"
#include "tests/game/minigames/CoinBoardSolver.h"
#include "tests/game/minigames/FlagsSolver.h"
#include "tests/game/minigames/GlassCuttingSolver.h"
#include "tests/game/minigames/GrowthSlotsSolver.h"
#include "tests/game/minigames/OwlHalvesSolver.h"
#include "tests/game/minigames/ThreeButtonsSolver.h"
#include "tests/game/sample/SampleGame.h"

#include <functional>
#include <string_view>
#include <vector>

namespace hx::game::test
{
struct AtticRoom
{
    // The picture is clicked in the gallery, room is the id of the scene it opens, and solvedMark
    // names the gallery object that stays hidden until the puzzle is solved.
    const char* picture;
    const char* room;
    const char* solvedMark;
    std::function<bool(const SampleGame&)> running;
    std::function<void(SampleGame&)> play;
};

// The bounds of one of the top scene's areas.
inline FloatRect AtticAreaBounds(const SampleGame& game, const char* id)
{
    // The cast gives null both for a missing object and for one that is not an area. Either way
    // the caller gets a default rectangle and no failure is reported here.
    const auto* area = dynamic_cast<const qe::CAreaObject*>(game.Object(id));
    if (area == nullptr)
        return {};
    // The area keeps its edges while the solver takes a corner and a size: left 10, top 20, right
    // 110, bottom 70 becomes {10, 20, 100, 50}.
    const qe::CAreaObject::Bounds b = area->GetBounds();
    return {b.left, b.top, b.right - b.left, b.bottom - b.top};
}

template <typename Minigame> std::function<bool(const SampleGame&)> AtticRunningOf()
{
    return [](const SampleGame& game) { return game.Running<Minigame>() != nullptr; };
}

inline const std::vector<AtticRoom> kAtticRooms = {
    {"pic_chest", "attic_chest", "solved_chest", AtticRunningOf<CMGSunduk>(),
     [](SampleGame& game)
     {
         // The two areas are passed in the order Area0, Area1, with their bounds taken from the
         // scene on top at that moment.
         chest::PlayChestHeap(game, *game.Running<CMGSunduk>(),
                              {AtticAreaBounds(game, "Area0"), AtticAreaBounds(game, "Area1")});
     }},
    {"pic_glass", "attic_glass", "solved_glass", AtticRunningOf<CMG_Steklo>(),
     [](SampleGame& game) { glass::PlayGlassCutting(game); }},
    {"pic_beetle", "attic_beetle", "solved_beetle", AtticRunningOf<CMG_Time>(),
     [](SampleGame& game)
     {
         // The turning direction belongs to the class, not to one running puzzle, so it is reset
         // before the solver makes its first move.
         CMG_Time::ResetTurningDirection();
         beetle::PlayBeetleLegs(game);
     }},
    {"pic_flags", "attic_flags", "solved_flags", AtticRunningOf<CMG_Stolica>(),
     [](SampleGame& game) { flags::PlayFlags(game, game.PressPoints()); }},
    {"pic_buttons", "attic_buttons", "solved_buttons", AtticRunningOf<CMG_Sunduk6>(),
     [](SampleGame& game) { buttons::PlayThreeButtons(game); }},
    {"pic_growth", "attic_growth", "solved_growth", AtticRunningOf<CMG_Taynik>(),
     [](SampleGame& game) { growth::PlayGrowthSlots(game); }},
    {"pic_coins", "attic_coins", "solved_coins", AtticRunningOf<CMiDoska1>(),
     [](SampleGame& game) { coins::PlayCoinBoard(game); }},
    {"pic_owls", "attic_owls", "solved_owls", AtticRunningOf<CMG_Sovi>(),
     [](SampleGame& game) { owls::PlayOwlHalves(game, *game.Running<CMG_Sovi>()); }},
};
// The room of the close-up; a failure names one that is not there.
inline const AtticRoom& AtticRoomOf(std::string_view room)
{
    // The string_view makes this compare the text of the ids, not their addresses.
    for (const AtticRoom& attic : kAtticRooms)
        if (room == attic.room)
            return attic;
    // The failure does not stop the test, and a reference has to be returned, so the caller goes
    // on with the first entry, the chest.
    ADD_FAILURE() << "no attic room " << room;
    return kAtticRooms.front();
}
} // namespace hx::game::test
