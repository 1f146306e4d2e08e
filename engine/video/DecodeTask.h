#pragma once

#include "engine/mt/ThreadPool.h"

#include <atomic>

namespace hx::graphics
{
class CWebMStream;

// Decodes an opaque video's next frame on a worker and converts it into the stream's pixels.
// Leaves the cursor where it was; the main thread catches up by the frame count.
class CDecodeTask : public mt::CThreadPool::CTask
{
public:
    explicit CDecodeTask(CWebMStream& stream) : m_stream(stream) {}
    bool Run(mt::ThreadPoolWorker& worker) override;

    int GetFrameCount() const { return m_frameCount.load(); }
    void ResetFrameCount() { m_frameCount.store(0); }

private:
    CWebMStream& m_stream;
    std::atomic<int> m_frameCount{0};
};
} // namespace hx::graphics
