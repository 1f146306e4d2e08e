/*
 * Decodes ahead, publishes the frame count, then converts the current frame into the stream's
 * pixels; the count is stored before the cancellation check, so a cancelled run still reports it.
 */
#include "engine/video/DecodeTask.h"

#include "engine/video/ColorConversion.h"
#include "engine/video/WebMStream.h"

namespace hx::graphics
{
bool CDecodeTask::Run(mt::ThreadPoolWorker& worker)
{
    m_frameCount.store(m_stream.m_decoder.DecodeAhead());
    if (mt::ThreadPoolWorker::IsCancelled(worker))
        return false;
    if (const vpx_image_t* picture = m_stream.m_decoder.GetFrame())
        ConvertVpxImage(*picture,
                        {m_stream.m_pixels.data(), m_stream.m_decoder.GetWidth(), m_stream.m_decoder.GetHeight()});
    return false;
}
} // namespace hx::graphics
