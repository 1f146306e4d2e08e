/*
 * Decodes ahead in the colour stream, the alpha stream or both, publishes each count as soon as it
 * is known, and then converts the two current frames into one BGRA buffer. Prepare clears the
 * counts and the flag, so it belongs before each new run.
 */
#include "engine/video/DecodeTaskTranslucent.h"

#include "engine/video/ColorConversion.h"
#include "engine/video/WebMDecoder.h"

namespace hx::graphics
{
void CDecodeTaskTranslucent::Prepare(Mode mode)
{
    m_mode = mode;
    m_colourCount.store(0);
    m_alphaCount.store(0);
    m_converted.store(false);
}

bool CDecodeTaskTranslucent::Run(mt::ThreadPoolWorker& worker)
{
    if (m_mode != kAlphaOnly)
    {
        m_colourCount.store(m_colour.DecodeAhead());
        if (mt::ThreadPoolWorker::IsCancelled(worker))
            return false;
    }
    if (m_mode != kColourOnly)
    {
        m_alphaCount.store(m_alpha.DecodeAhead());
        if (mt::ThreadPoolWorker::IsCancelled(worker))
            return false;
    }
    // Both frames are fetched in each mode, because a single-stream step still pairs its new frame
    // with the other decoder's current one.
    const vpx_image_t* colour = m_colour.GetFrame();
    const vpx_image_t* alpha = m_alpha.GetFrame();
    if (colour && alpha)
    {
        std::lock_guard<std::mutex> lock(m_bufferLock);
        ConvertVpxImageWithAlpha(*colour, *alpha,
                                 {m_pixels.data(), m_colour.GetWidth(), m_colour.GetHeight()});
        m_converted.store(true);
    }
    return false;
}
} // namespace hx::graphics
