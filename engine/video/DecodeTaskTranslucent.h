#pragma once

#include "engine/mt/ThreadPool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace hx::graphics
{
class CWebMDecoder;

// Decodes a translucent video's next frames on a worker (colour and alpha, or only the stream
// whose next frame comes first) and converts the pair into the shared pixels under the buffer
// lock. Leaves both cursors where they were; the main thread catches up by the frame counts.
class CDecodeTaskTranslucent : public mt::CThreadPool::CTask
{
public:
    enum Mode : int
    {
        kBoth = 0,
        kColourOnly = 1,
        kAlphaOnly = 2,
    };

    CDecodeTaskTranslucent(CWebMDecoder& colour, CWebMDecoder& alpha, std::vector<uint8_t>& pixels,
                           std::mutex& bufferLock)
        : m_colour(colour), m_alpha(alpha), m_pixels(pixels), m_bufferLock(bufferLock)
    {
    }
    bool Run(mt::ThreadPoolWorker& worker) override;

    // Called by the main thread only while the task is neither queued nor running.
    void Prepare(Mode mode);
    int GetColourCount() const { return m_colourCount.load(); }
    int GetAlphaCount() const { return m_alphaCount.load(); }
    bool HasConverted() const { return m_converted.load(); }

private:
    CWebMDecoder& m_colour;
    CWebMDecoder& m_alpha;
    std::vector<uint8_t>& m_pixels;
    std::mutex& m_bufferLock;
    Mode m_mode = kBoth;
    std::atomic<int> m_colourCount{0};
    std::atomic<int> m_alphaCount{0};
    std::atomic<bool> m_converted{false};
};
} // namespace hx::graphics
