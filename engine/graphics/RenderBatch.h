#pragma once

#include "engine/graphics/RenderVertex.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/gpu/GpuRef.h"

#include <array>
#include <cstdint>
#include <memory>

namespace hx
{

class RenderTrace;

// Blend modes of the render context and the batch.
enum BlendMode : int32_t
{
    BlendNone = 1,
    BlendNormal = 2,
    BlendAdditive = 3,
};

// Collects the vertices of consecutive draws that share device state and sends each run with
// one device draw. Keeps the pending states (what the next draw wants) and the applied ones
// (what the device has), and sends only what changed. A texture named in a pending or applied
// state is held, so it stays alive until the vertices that use it have been drawn. Main thread.
class CRenderBatch
{
public:
    static constexpr uint32_t kStageValueCount = 25;
    static constexpr uint32_t kBufferBytes = 192000;

    struct StageRecord
    {
        platform::gpu::GpuRef<platform::gpu::CGpuTexture> texture;
        std::array<uint32_t, kStageValueCount> values{};
        bool operator==(const StageRecord& other) const
        {
            return texture.Get() == other.texture.Get() && values == other.values;
        }
    };

    CRenderBatch();
    ~CRenderBatch();
    CRenderBatch(const CRenderBatch&) = delete;
    CRenderBatch& operator=(const CRenderBatch&) = delete;

    // After every device creation or reset; false without a device.
    bool InitDeviceStates();
    bool BeginScene();
    bool EndFrame();

    void SetTexture(uint32_t stage, platform::gpu::CGpuTexture* texture);
    void SetBlendMode(int32_t mode);
    void SetPixelShader(platform::gpu::CGpuPixelShader* shader);

    void PushPrimitives(uint32_t type, const RenderVertex* vertices, uint32_t count)
    {
        PushPrimitives(type, vertices, count, kRenderVertexFormat, kRenderVertexStride);
    }
    void PushPrimitives(uint32_t type, const void* vertices, uint32_t count, uint32_t format,
                        uint32_t stride);
    void Flush();
    void ApplyStates(bool force);
    bool StatesDiffer() const;

    // Lets go of every texture held in pending or applied states (before the device goes).
    void ReleaseDeviceObjects();

    // Developer switch: records the next frame and writes its render snapshot at its end.
    void SetTrace(bool on) { m_Trace = on ? 1 : 0; }
    bool IsTracing() const { return m_Trace != 0; }
    uint32_t GetQueuedCount() const { return m_QueuedCount; }
    bool UsesEventQueries() const { return m_UseEventQuery != 0; }

private:
    platform::gpu::CGpuDevice* Device() const;
    void DropPendingTextures();
    void SendStage(platform::gpu::CGpuDevice& device, uint32_t stage, bool force);

    uint8_t m_UseEventQuery = 1;
    static const uint32_t s_VerticesPerPrimitive[7];
    static const uint32_t s_MinimumVertices[7];
    uint8_t m_Dirty = 0;
    uint8_t m_Trace = 0;
    uint32_t m_StageCount = platform::gpu::kStageCount;
    std::array<StageRecord, platform::gpu::kStageCount> m_PendingStages;
    std::array<StageRecord, platform::gpu::kStageCount> m_AppliedStages;
    int32_t m_PendingBlend = 0;
    int32_t m_AppliedBlend = 0;
    platform::gpu::CGpuPixelShader* m_PendingShader = nullptr;
    platform::gpu::CGpuPixelShader* m_AppliedShader = nullptr;
    platform::gpu::GpuRef<platform::gpu::CGpuTexture> m_PendingTarget;
    platform::gpu::GpuRef<platform::gpu::CGpuTexture> m_AppliedTarget;
    uint32_t m_Type = 0;
    uint32_t m_CallerType = 0;
    uint32_t m_Format = 0;
    uint32_t m_Stride = 0;
    uint32_t m_QueuedCount = 0;
    std::unique_ptr<RenderTrace> m_TraceLog;
    std::array<uint8_t, kBufferBytes> m_Buffer{};
};

} // namespace hx
