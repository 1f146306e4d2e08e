#pragma once

#include "engine/platform/gpu/GpuObject.h"
#include "engine/platform/gpu/GpuTypes.h"

#include <memory>

namespace hx::platform::gpu
{

struct GlShared;

// An event query: issued after a frame's commands, done once the driver has finished them.
class CGpuQuery final : public CGpuObject
{
public:
    // Marks the end of the commands sent so far.
    Result IssueEnd();
    // kOk once done, kNotReady before; flush sends pending commands to the driver first.
    Result GetData(bool flush);

private:
    friend class CGpuDevice;
    explicit CGpuQuery(std::shared_ptr<GlShared> shared);
    ~CGpuQuery() override;

    std::shared_ptr<GlShared> m_Shared;
    void* m_Sync = nullptr;
};

} // namespace hx::platform::gpu
