#include "engine/video/DecodeTask.h"

#include "engine/video/ColorConversion.h"
#include "engine/video/WebMStream.h"

namespace hx::graphics
{
bool CDecodeTask::Run(mt::ThreadPoolWorker& worker)
{
    m_frameCount.store(m_stream.decoder.DecodeAhead());
    if (mt::ThreadPoolWorker::IsCancelled(worker))
        return false;
    if (const vpx_image_t* picture = m_stream.decoder.GetFrame())
        ConvertVpxImage(*picture,
                        {m_stream.pixels.data(), m_stream.decoder.GetWidth(), m_stream.decoder.GetHeight()});
    return false;
}
} // namespace hx::graphics
