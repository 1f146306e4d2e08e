#pragma once

#include "engine/video/DecodeTaskTranslucent.h"
#include "engine/video/Video.h"
#include "engine/video/VideoSurface.h"
#include "engine/video/WebMDecoder.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace hx::graphics
{
// Plays a colour WebM file and an alpha WebM file of the same frame size in step; the alpha
// file's brightness becomes the picture's transparency. Decodes ahead on the thread pool when it
// runs at construction, as the opaque player does.
class CWebMTranslucentVideo : public CVideo
{
public:
    CWebMTranslucentVideo();
    ~CWebMTranslucentVideo() override;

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
    bool UsesThreadPool() const { return m_usePool; }

private:
    struct Track
    {
        CWebMDecoder decoder;
        FrameWindow shownWindow;
        FrameWindow nextWindow;
    };

    bool FrameDue();
    // Brings one stream's decoder onto the frame whose window contains the time; true when it
    // had to decode.
    bool CatchUp(Track& track);
    void ConvertPair();
    void ShowNewFrame();
    void QueueNextDecode();
    // Waits for the pending task (cancelling it first unless told otherwise) and catches both
    // cursors up with what it decoded. True when it finished and converted the pair.
    bool FinishTask(bool cancel);

    Track m_colour;
    Track m_alpha;
    std::vector<uint8_t> m_pixels;
    std::mutex m_bufferLock;
    bool m_loop = false;
    bool m_ended = false;
    bool m_open = false;
    bool m_restart = false;
    bool m_usePool = false;
    int32_t m_pauseCount = 0;
    uint32_t m_time = 0;
    int32_t m_taskId = -1;
    CDecodeTaskTranslucent::Mode m_taskMode = CDecodeTaskTranslucent::kBoth;
    std::unique_ptr<CDecodeTaskTranslucent> m_task;
    CVideoSurface m_surface;
};
} // namespace hx::graphics
