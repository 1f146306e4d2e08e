#pragma once

// The puzzles behind the music room's pictures of the last level, each with the way its solver
// plays it from the board on screen.

#include "tests/game/minigames/CanvasSolver.h"
#include "tests/game/minigames/CellarKeysSolver.h"
#include "tests/game/minigames/CodeLockSolver.h"
#include "tests/game/minigames/FilmFramesSolver.h"
#include "tests/game/minigames/MarkRowsSolver.h"
#include "tests/game/minigames/MusicBoxSolver.h"
#include "tests/game/minigames/ShellPairsSolver.h"
#include "tests/game/minigames/YarnBallsSolver.h"
#include "tests/game/sample/SampleGame.h"

#include <functional>
#include <string_view>
#include <vector>

namespace hx::game::test
{
struct MusicPuzzle
{
    const char* name;  // the picture "pic_<name>", the mark "solved_<name>"
    const char* scene; // its close-up
    std::function<void(SampleGame&)> play;
};
inline const std::vector<MusicPuzzle> kMusicPuzzles = {
    {"klubki", "music_klubki", [](SampleGame& in) { PlayThreadRing(in); }},
    {"klubki2", "music_klubki2", [](SampleGame& in) { PlayLineRingRoom(in); }},
    {"knigi", "music_knigi", [](SampleGame& in) { PlayMarkRows(in); }},
    {"kod", "music_kod", [](SampleGame& in) { PlayCodeLock(in); }},
    {"shkatulka", "music_shkatulka", [](SampleGame& in) { PlayMusicBox(in); }},
    {"sklep", "music_sklep", [](SampleGame& in) { PlayCellar(in); }},
    {"rakushki", "music_rakushki", [](SampleGame& in) { PlayShellPairs(in, 12, in.PressPoints()); }},
    {"polotno", "music_polotno", [](SampleGame& in) { PlayCanvas(in, in.PressPoints()); }},
    {"photo", "music_photo", [](SampleGame& in) { PlayFilm(in, 3, in.PressPoints()); }},
};
// The puzzle of the picture "pic_<name>"; a failure names one that is not there.
inline const MusicPuzzle& MusicPuzzleNamed(std::string_view name)
{
    for (const MusicPuzzle& puzzle : kMusicPuzzles)
        if (name == puzzle.name)
            return puzzle;
    ADD_FAILURE() << "no music puzzle " << name;
    return kMusicPuzzles.front();
}
} // namespace hx::game::test
