#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Stands in for the Flash control that the movie host drives. No Flash runtime exists on this
// platform, so the host asks this layer for a player and gets none unless one was installed: that
// is the host's "no control" path, in which movies load nothing and stay silent. Tests install
// the scripted player (ScriptedFlashPlayer.h). A player promises what the host needs of a movie:
// load a file, play, stop, seek to frame 0, say whether it plays, read and write movie variables,
// and draw its current frame over a BGRA picture of the size it was given without clearing it
// (the background is transparent). Main thread only.

namespace hx::platform
{
class CFlashPlayer
{
public:
    virtual ~CFlashPlayer() = default;

    // ---- Movie ----

    // Loads the movie file (an absolute UTF-8 path). False when the player refuses it; the
    // previous movie then stays.
    virtual bool LoadMovie(const std::string& path) = 0;
    // The rectangle the movie fills, in pixels; the movie is stretched to it whatever its aspect.
    virtual void SetRect(int width, int height) = 0;

    // ---- Playback ----

    virtual void Play() = 0;
    virtual void StopPlay() = 0;
    virtual void GotoFrame(int frame) = 0;
    // False once the movie reached its end (or never played).
    virtual bool IsPlaying() = 0;

    // ---- Variables ----

    // An empty text for a variable the movie does not have.
    virtual std::u16string GetVariable(const std::u16string& name) = 0;
    virtual void SetVariable(const std::u16string& name, const std::u16string& value) = 0;

    // ---- Drawing ----

    // Draws the current frame over width x height BGRA pixels (rows top first), leaving what the
    // movie does not cover as it was.
    virtual void Draw(uint8_t* pixels, int width, int height) = 0;
};

using FlashPlayerFactory = std::function<std::unique_ptr<CFlashPlayer>()>;

// A new player for one movie host, or null when none can be had (the default).
std::unique_ptr<CFlashPlayer> CreateFlashPlayer();
// Installs where players come from; null restores the default (none). For tests.
void SetFlashPlayerFactory(FlashPlayerFactory factory);
} // namespace hx::platform
