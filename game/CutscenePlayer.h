#pragma once

#include "engine/misc/FixedString.h"

#include <cstdint>

namespace hx
{
class CRenderer;
}

namespace hx::game
{
// Plays the cut-scenes of "properties/cutscenes.xml" over everything else, takes all mouse input
// while it plays and silences the level's background sounds meanwhile. For now it plays no video:
// a cut-scene shows as a black screen that lasts until it is stopped or clicked away, which is
// enough for the game window's gates; the films, sounds, subtitles and skip label come later.
// Held by the game window; main thread only.
class CCutscenePlayer
{
public:
    void Init() { Stop(); }
    // True when the first video started.
    bool Play(const char* name);
    bool IsPlaying() const { return m_Playing; }
    void Update() {}
    void Draw(CRenderer& renderer);
    // While playing every click and move is taken; a click ends this stand-in's only video.
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);
    void Stop();
    bool PlayNext();
    const NameKey& GetName() const { return m_Name; }

private:
    NameKey m_Name;
    bool m_Playing = false;
};
} // namespace hx::game
