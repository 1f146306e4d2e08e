#pragma once

#include "engine/misc/Color16.h"

#include <cstdint>

namespace hx
{
class CRenderer;
}

namespace hx::graphics
{
// A video that plays into a texture drawn like an image. Owned and driven by its creator: one
// Update per frame advances the video time by the engine clock's frame time, and each Draw shows
// the frame due at that time. A video that is not open reports 0 for its time, duration and size
// and draws nothing. There is no end signal: owners compare GetTime with GetDuration. Main
// thread only.
class CVideo
{
public:
    CVideo() = default;
    CVideo(const CVideo&) = delete;
    CVideo& operator=(const CVideo&) = delete;
    // Each player closes itself in its own destructor.
    virtual ~CVideo() = default;

    // Releases the decoder, the pixels and the texture; the player can be opened again.
    virtual void Close() = 0;
    // Nested: the time is held while the count is not 0. Resume has no lower bound.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Moves to the time (ms) and shows its frame at once; times beyond the end are ignored.
    virtual void Seek(uint32_t time) = 0;
    // Shows the frame due now in {x, y, width, height} tinted by colour; a negative width or
    // height takes the texture's.
    virtual void Draw(CRenderer& renderer, float x, float y, float width, float height,
                      const Color16& colour) = 0;
    virtual void Draw(CRenderer& renderer, float x, float y, float width, float height);
    virtual void Draw(CRenderer& renderer, float x, float y);
    virtual void Update() = 0;
    // Milliseconds since the start; keeps growing after a non-looping video has ended.
    virtual uint32_t GetTime() = 0;
    virtual uint32_t GetDuration() = 0;
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    virtual void SetLooping(bool loop) = 0;

protected:
    // The engine clock's frame time in ms.
    static uint32_t GetFrameTime();
};
} // namespace hx::graphics
