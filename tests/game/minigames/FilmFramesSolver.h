#pragma once

// Plays the film: each frame's two loose pieces carried into their gaps, waiting after each full
// frame for the film to move on. The layout is the one of the film's test scene: loose pieces in
// a column at the left, the gaps of frame f in a row across the frame.

#include "tests/game/minigames/MinigameWorld.h"
#include "tests/game/minigames/SceneLookup.h"
#include "tests/game/minigames/SceneObjectsXml.h"

namespace hx::game::test
{
struct FilmPoint
{
    float x, y;
};
inline FilmPoint FilmPiece(int frame, int k)
{
    return {220.0f + 80.0f * float(k), 150.0f + 150.0f * float(frame)};
}
inline FilmPoint FilmGap(int frame, int k)
{
    return {560.0f + 160.0f * float(k), 250.0f + 100.0f * float(frame)};
}
namespace film
{
constexpr FilmPoint kLeft = {100, 490};
constexpr FilmPoint kRight = {930, 490};
constexpr int kMoveOnMs = 1000;
} // namespace film

// The main object is looked up by the empty name, which no scene object carries. Counters
// "k0".."k6", "check", the arrows "aBtnLeft" / "aBtnRight" with their images, the indicators
// "perem0" / "perem1", and the group "photo" of frames "kadr_" + f, each followed by its loose
// pieces "kadrtake" + f + "a"/"b" and its hidden gaps "kadrput" + f + "a"/"b".
inline std::string FilmScene(int frames = 2)
{
    std::string xml;
    for (int i = 0; i < 7; ++i)
        xml += ImageXml("k" + std::to_string(i), "tick", 400.0f + 40.0f * float(i), 40, 20, 20);
    xml += ImageXml("check", "tick", 640, 560, 30, 30);
    for (const auto& [name, at] :
         {std::pair{std::string("Left"), film::kLeft}, std::pair{std::string("Right"), film::kRight}})
        xml += AreaXml("aBtn" + name, at.x, at.y, 100, 60) +
               ImageXml("btn" + name + "Up", "white", at.x, at.y, 100, 60) +
               ImageXml("btn" + name + "Dwn", "block", at.x, at.y, 100, 60);
    xml += ImageXml("perem0", "white", 1200, 700, 20, 20) + ImageXml("perem1", "white", 1240, 700, 20, 20);
    std::string photo;
    for (int f = 0; f < frames; ++f)
    {
        const std::string n = std::to_string(f);
        photo += ImageXml("kadr_" + n, "white", 640, 300, 400, 300);
        for (int k = 0; k < 2; ++k)
            photo += ImageXml("kadrtake" + n + char('a' + k), "block", FilmPiece(f, k).x, FilmPiece(f, k).y,
                              60, 60);
        for (int k = 0; k < 2; ++k)
            photo +=
                ImageXml("kadrput" + n + char('a' + k), "tick", FilmGap(f, k).x, FilmGap(f, k).y, 60, 60);
    }
    return xml + GroupXml("photo", photo);
}

inline void CarryFilmPiece(PuzzleInput& world, int frame, int k)
{
    const FilmPoint from = FilmPiece(frame, k);
    const FilmPoint to = FilmGap(frame, k);
    world.Click(from.x, from.y);
    world.Step();
    world.Move(int(to.x), int(to.y));
    world.Step();
    world.Click(to.x, to.y);
    world.Step();
}

inline void PlayFilm(PuzzleInput& world, int frames = 2)
{
    for (int f = 0; f < frames; ++f)
    {
        CarryFilmPiece(world, f, 0);
        CarryFilmPiece(world, f, 1);
        if (f + 1 < frames)
            world.Wait(film::kMoveOnMs + 100);
    }
}

// The same play wherever the scene lays the film out: each frame's "photo/kadrtake" pieces carried
// onto its "photo/kadrput" gaps.
inline void PlayFilm(PuzzleInput& world, int frames, const PointOf& at)
{
    for (int f = 0; f < frames; ++f)
    {
        for (char k : {'a', 'b'})
        {
            const std::string n = std::to_string(f) + k;
            const FloatPoint from = at("photo/kadrtake" + n);
            const FloatPoint to = at("photo/kadrput" + n);
            world.Click(from.x, from.y);
            world.Step();
            world.Move(int(to.x), int(to.y));
            world.Step();
            world.Click(to.x, to.y);
            world.Step();
        }
        if (f + 1 < frames)
            world.Wait(film::kMoveOnMs + 100);
    }
}

// The solver's refused move: the first loose piece carried to the other hole of its frame.
inline void RefuseFilmPiece(PuzzleInput& world)
{
    const FilmPoint from = FilmPiece(0, 0);
    const FilmPoint wrong = FilmGap(0, 1);
    world.Click(from.x, from.y);
    world.Step();
    world.Move(int(wrong.x), int(wrong.y));
    world.Step();
    world.Click(wrong.x, wrong.y);
    world.Step();
}
} // namespace hx::game::test
