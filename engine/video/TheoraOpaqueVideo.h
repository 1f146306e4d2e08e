#pragma once

#include "engine/video/TheoraStream.h"
#include "engine/video/Video.h"
#include "engine/video/VideoSurface.h"

#include <string>
#include <vector>

namespace hx::graphics
{
// Plays one Theora stream from an Ogg file. Decodes on the main thread inside Draw, just enough
// frames to reach the video time: at each draw it shows the first frame whose display ends at or
// after the video time.
class CTheoraOpaqueVideo : public CVideo
{
public:
    CTheoraOpaqueVideo() = default;
    ~CTheoraOpaqueVideo() override;

    // Opens the file (closing what was open) and shows its first frame.
    bool Open(const std::string& path);

    using CVideo::Draw;
    void Close() override;
    void Pause() override;
    void Resume() override;
    void Seek(uint32_t time) override;
    void Draw(CRenderer& renderer, float x, float y, float width, float height,
              const Color16& colour) override;
    void Update() override;
    uint32_t GetTime() override;
    uint32_t GetDuration() override;
    int32_t GetWidth() override;
    int32_t GetHeight() override;
    void SetLooping(bool loop) override;

    const CVideoSurface& GetSurface() const { return m_surface; }

private:
    bool EnsureSurface();
    void ConvertAndUpload();

    CTheoraStream m_stream;
    std::vector<uint8_t> m_pixels;
    uint32_t m_time = 0;
    uint32_t m_duration = 0;
    int32_t m_pauseCount = 0;
    bool m_open = false;
    bool m_loop = false;
    CVideoSurface m_surface;
};
} // namespace hx::graphics
