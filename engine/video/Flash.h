#pragma once

#include "engine/misc/FixedString.h"
#include "engine/misc/WideChar.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace hx
{
class CImage;
}

namespace hx::platform
{
class CFlashPlayer;
}

namespace hx::graphics
{
// Plays one Flash movie without a window into a texture, with a companion sound that plays while
// the movie plays. The movie itself comes from the platform's Flash player; where there is none,
// the host has no control: nothing loads, nothing plays, nothing is reported. Every live movie
// is in one process-wide list so that the application can pause and resume them all at once.
// Main thread only.
class CFlash
{
public:
    static constexpr int32_t kPaused = 0;
    static constexpr int32_t kPlaying = 1;
    static constexpr int32_t kStopped = 2;

    // Builds the host and loads the movie (an empty path loads nothing yet).
    CFlash(const WString& path, uint32_t width, uint32_t height, const NameKey& soundName);
    CFlash(const CFlash&) = delete;
    CFlash& operator=(const CFlash&) = delete;
    // Leaves the movie list; the companion sound stops with the movie.
    virtual ~CFlash();

    // Stops what plays, loads the movie (a relative path from the current folder), starts it
    // with its companion sound and makes a texture of the given size. False without a control,
    // for an empty path or a movie the player refuses; the old movie's size, sound and texture
    // then stay.
    bool LoadMovie(const WString& path, uint32_t width, uint32_t height, const NameKey& soundName);
    // From the stopped state only: the movie and its sound start; the pause depth is reset.
    void Play();
    // From playing or paused: back to frame 0, the sound stops.
    void Stop();
    // Once per frame: a movie that reached its end is stopped.
    void Update();
    // With redraw, the movie draws its current frame over the texture's contents first.
    CImage* RenderToTexture(bool redraw);
    std::pair<uint32_t, uint32_t> GetSize() const { return {m_width, m_height}; }
    // An empty text without a control.
    WString GetVariable(const WString& name);

    // Pauses (nested) or resumes every live movie; each movie can follow through its own
    // "pause_count" variable.
    static void PauseAll(bool pause);

    int32_t GetState() const { return m_state; }
    int32_t GetPauseDepth() const { return m_pauseDepth; }
    int32_t GetSoundHandle() const { return m_soundHandle; }
    bool HasControl() const { return m_player != nullptr; }
    platform::CFlashPlayer* GetPlayer() const { return m_player.get(); }

private:
    void PauseOne(bool pause);
    void StepPauseCount(int delta);

    std::unique_ptr<platform::CFlashPlayer> m_player;
    int32_t m_state = kStopped;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int32_t m_pauseDepth = 0;
    std::unique_ptr<CImage> m_image;
    std::vector<uint8_t> m_pixels;
    NameKey m_soundName;
    int32_t m_soundHandle = -1;
};
} // namespace hx::graphics
