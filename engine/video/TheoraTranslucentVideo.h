#pragma once

#include "engine/video/TheoraStream.h"
#include "engine/video/Video.h"
#include "engine/video/VideoSurface.h"

#include <string>
#include <vector>

namespace hx::graphics
{
// Plays a colour Theora file and an alpha Theora file together; the alpha file's brightness
// becomes the transparency. A pair whose pictures differ in size opens but is never converted.
class CTheoraTranslucentVideo : public CVideo
{
public:
    CTheoraTranslucentVideo() = default;
    ~CTheoraTranslucentVideo() override;

    bool Open(const std::string& colourPath, const std::string& alphaPath);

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
    // Decodes until the stream's decoded time reaches the video time; true when it decoded.
    bool CatchUp(CTheoraStream& stream);

    CTheoraStream m_colour;
    CTheoraStream m_alpha;
    std::vector<uint8_t> m_pixels;
    uint32_t m_time = 0;
    uint32_t m_duration = 0;
    int32_t m_pauseCount = 0;
    bool m_open = false;
    bool m_loop = false;
    CVideoSurface m_surface;
};
} // namespace hx::graphics
