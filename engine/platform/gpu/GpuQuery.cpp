/*
 * Tracks GPU progress with one GL fence per query: IssueEnd places it in the command stream and
 * GetData polls it. Issuing again replaces the old fence, and once the shared alive flag is
 * cleared no GL call is made.
 */
#include "engine/platform/gpu/GpuQuery.h"

#include "engine/platform/gpu/GlShared.h"

namespace hx::platform::gpu
{

CGpuQuery::CGpuQuery(std::shared_ptr<GlShared> shared) : m_Shared(std::move(shared)) {}

CGpuQuery::~CGpuQuery()
{
    if (m_Sync != nullptr && m_Shared->alive)
    {
        m_Shared->gl.DeleteSync(static_cast<GLsync>(m_Sync));
    }
}

Result CGpuQuery::IssueEnd()
{
    if (!m_Shared->alive)
    {
        return kInvalidCall;
    }
    if (m_Sync != nullptr)
    {
        m_Shared->gl.DeleteSync(static_cast<GLsync>(m_Sync));
    }
    m_Sync = m_Shared->gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return m_Sync != nullptr ? kOk : kInvalidCall;
}

Result CGpuQuery::GetData(bool flush)
{
    if (!m_Shared->alive || m_Sync == nullptr)
    {
        return kInvalidCall;
    }
    // The timeout of 0 makes this a poll: a fence still pending gives GL_TIMEOUT_EXPIRED, hence
    // kNotReady.
    GLenum status =
        m_Shared->gl.ClientWaitSync(static_cast<GLsync>(m_Sync), flush ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0);
    if (status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED)
    {
        return kOk;
    }
    return status == GL_TIMEOUT_EXPIRED ? kNotReady : kInvalidCall;
}

} // namespace hx::platform::gpu
