#pragma once

#include "engine/video/DecodeTask.h"
#include "engine/video/Video.h"
#include "engine/video/VideoSurface.h"
#include "engine/video/WebMStream.h"

#include <memory>
#include <string>

namespace hx::graphics
{
// Plays one WebM file with a VP8 video track. When the engine's thread pool runs at
// construction, the frame after the one on screen is decoded ahead on a worker; otherwise every
// frame is decoded inside Draw.
class CWebMOpaqueVideo : public CVideo
{
public:
    CWebMOpaqueVideo();
    ~CWebMOpaqueVideo() override;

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
    bool UsesThreadPool() const { return m_stream->m_usePool; }

private:
    bool FrameDue();
    void ConvertLatest();
    void QueueNextDecode();
    // Cancels the pending task, waits for it and catches the cursor up with what it decoded.
    void CancelTask();
    void ShowNewFrame();

    std::unique_ptr<CWebMStream> m_stream;
    std::unique_ptr<CDecodeTask> m_task;
    CVideoSurface m_surface;
};
} // namespace hx::graphics
