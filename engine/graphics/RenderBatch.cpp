/*
 * Queues vertices and delays device state changes until a draw needs them. The setters only alter
 * the pending records and raise the dirty flag; PushPrimitives compares pending with applied and,
 * on a difference, draws the queue under the old state before sending the new one.
 * InitDeviceStates has to run first on a new or reset device, because later calls trust the
 * applied records to describe it. A frame then runs from BeginScene through setters and pushes to
 * EndFrame, which draws what is left and presents.
 */
#include "engine/graphics/RenderBatch.h"

#include "engine/core/Log.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/RenderTrace.h"

#include <cstring>
#include <thread>

namespace hx
{

using namespace platform::gpu;

namespace
{

// Stage record indices that reach the device, and how.
struct SentIndex
{
    // Position in StageRecord::values, not a device state number.
    uint32_t index;
    // Selects the sampler call over the stage call, and with it the enum that state is cast back
    // to.
    bool sampler;
    uint32_t state;
};

constexpr SentIndex kSentIndices[] = {
    {1, false, uint32_t(StageState::ColorOp)},
    {2, false, uint32_t(StageState::ColorArg1)},
    {3, false, uint32_t(StageState::ColorArg2)},
    {4, false, uint32_t(StageState::AlphaOp)},
    {5, false, uint32_t(StageState::AlphaArg1)},
    {6, false, uint32_t(StageState::AlphaArg2)},
    {11, false, uint32_t(StageState::TexCoordIndex)},
    // The record keeps the older numbering in which addressing and filtering were stage states.
    {13, true, uint32_t(SamplerState::AddressU)},
    {14, true, uint32_t(SamplerState::AddressV)},
    {16, true, uint32_t(SamplerState::MagFilter)},
    {17, true, uint32_t(SamplerState::MinFilter)},
    {18, true, uint32_t(SamplerState::MipFilter)},
};

// Stage 0 multiplies its texture with the incoming colour and alpha, while the later stages start
// disabled.
void SetStageDefaults(CRenderBatch::StageRecord& record, bool first)
{
    record.texture.Reset();
    record.values = {};
    record.values[1] = first ? kOpModulate : kOpDisable;
    record.values[2] = kArgTexture;
    record.values[3] = kArgCurrent;
    record.values[4] = first ? kOpModulate : kOpDisable;
    record.values[5] = kArgTexture;
    record.values[6] = kArgCurrent;
    record.values[11] = 0;
    record.values[13] = kAddressClamp;
    record.values[14] = kAddressClamp;
    record.values[16] = kFilterLinear;
    record.values[17] = kFilterLinear;
    record.values[18] = kFilterNone;
}

} // namespace

// Indexed by primitive type 1..6 (point list, line list, line strip, triangle list, strip, fan).
const uint32_t CRenderBatch::s_VerticesPerPrimitive[7] = {1, 1, 2, 1, 3, 1, 1};
// Fewest vertices that form one primitive; smaller pieces are not copied when a draw is split at
// the end of the buffer.
const uint32_t CRenderBatch::s_MinimumVertices[7] = {1, 1, 2, 2, 3, 3, 3};

CRenderBatch::CRenderBatch() = default;
CRenderBatch::~CRenderBatch() = default;

CGpuDevice* CRenderBatch::Device() const
{
    return CRenderDevice::Instance().GetDevice();
}

bool CRenderBatch::InitDeviceStates()
{
    CGpuDevice* device = Device();
    if (device == nullptr)
    {
        return false;
    }
    m_Dirty = 0;
    m_PendingBlend = BlendNormal;
    m_AppliedBlend = 0;
    m_PendingShader = nullptr;
    m_AppliedShader = nullptr;
    m_PendingTarget.Reset();
    m_AppliedTarget.Reset();

    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
    device->SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::SpecularEnable, 0);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    // With depth testing and depth writes off, draw order alone decides what covers what.
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetRenderState(RenderState::CullMode, kCullNone);
    device->SetRenderState(RenderState::Clipping, 0);
    device->SetRenderState(RenderState::DitherEnable, 0);
    device->SetVertexFormat(kRenderVertexFormat);

    for (uint32_t stage = 0; stage < m_StageCount; ++stage)
    {
        SetStageDefaults(m_PendingStages[stage], stage == 0);
    }
    // Forced, because the applied records may still describe the device as it was before the
    // reset.
    ApplyStates(true);
    return true;
}

// Leaves the applied records alone, so their textures stay held until ApplyStates replaces them.
// The flag makes the next push compare states.
void CRenderBatch::DropPendingTextures()
{
    for (uint32_t stage = 0; stage < m_StageCount; ++stage)
    {
        if (m_PendingStages[stage].texture)
        {
            m_Dirty = 1;
        }
        m_PendingStages[stage].texture.Reset();
    }
}

bool CRenderBatch::BeginScene()
{
    CGpuDevice* device = Device();
    // CheckD3DResult returns true on failure, so a refused scene ends here before anything is
    // cleared.
    if (device == nullptr || CheckD3DResult(device->BeginScene(), "Begin scene", kLogDetail))
    {
        return false;
    }
    device->Clear(0xFF000000u);
    if (m_Trace != 0)
    {
        m_TraceLog = std::make_unique<RenderTrace>();
        m_TraceLog->Begin();
    }
    DropPendingTextures();
    ApplyStates(true);
    m_QueuedCount = 0;
    // PushPrimitives refuses type 0, so the first accepted push of a scene always differs from it
    // and records its own type, format and stride.
    m_Type = 0;
    return true;
}

bool CRenderBatch::EndFrame()
{
    CGpuDevice* device = Device();
    // Must precede EndScene, as the queued vertices still belong to this scene.
    Flush();
    DropPendingTextures();
    if (device == nullptr)
    {
        return true;
    }
    device->EndScene();
    GpuRef<CGpuQuery> query;
    if (m_UseEventQuery != 0)
    {
        if (!CheckD3DResult(device->CreateQuery(query), "Create query", kLogWarning) && query)
        {
            query->IssueEnd();
        }
        else
        {
            // One failed creation turns queries off for the life of the batch, since nothing sets
            // the flag again.
            m_UseEventQuery = 0;
        }
    }
    bool presentFailed = CheckD3DResult(device->Present(), "Present", kLogDetail);
    // Only a failed presentation waits for the driver; a good one never blocks the frame.
    if (presentFailed && query)
    {
        // The poll limit bounds the wait if the driver never signals, and a result other than
        // kNotReady ends it too.
        for (int polls = 0; polls < 100000 && query->GetData(true) == kNotReady; ++polls)
        {
            std::this_thread::yield();
        }
    }
    query.Reset();
    if (m_Trace != 0)
    {
        if (m_TraceLog)
        {
            m_TraceLog->WriteSnapshot();
        }
        m_TraceLog.reset();
        // Tracing covers one frame and has to be switched on again for another.
        m_Trace = 0;
    }
    return true;
}

void CRenderBatch::SetTexture(uint32_t stage, CGpuTexture* texture)
{
    if (stage >= m_StageCount)
    {
        return;
    }
    StageRecord& record = m_PendingStages[stage];
    // The flag is a hint and is not lowered here. Setting texture A, then B, then A again between
    // two pushes leaves it raised, but StatesDiffer then finds no difference and the batch goes on
    // unbroken.
    if (m_Dirty != 0 || record.texture.Get() != texture)
    {
        m_Dirty = 1;
    }
    record.texture = GpuRef<CGpuTexture>::Share(texture);
}

void CRenderBatch::SetBlendMode(int32_t mode)
{
    if (m_Dirty != 0 || m_PendingBlend != mode)
    {
        m_Dirty = 1;
    }
    m_PendingBlend = mode;
}

// The shader is kept as a plain pointer without a reference, so it must outlive its use as pending
// or applied state.
void CRenderBatch::SetPixelShader(CGpuPixelShader* shader)
{
    if (m_Dirty != 0 || m_PendingShader != shader)
    {
        m_Dirty = 1;
    }
    m_PendingShader = shader;
}

void CRenderBatch::SendStage(CGpuDevice& device, uint32_t stage, bool force)
{
    StageRecord& pending = m_PendingStages[stage];
    StageRecord& applied = m_AppliedStages[stage];
    for (const SentIndex& sent : kSentIndices)
    {
        uint32_t value = pending.values[sent.index];
        if (force || value != applied.values[sent.index])
        {
            if (sent.sampler)
            {
                device.SetSamplerState(stage, SamplerState(sent.state), value);
            }
            else
            {
                device.SetTextureStageState(stage, StageState(sent.state), value);
            }
            applied.values[sent.index] = value;
        }
    }
    // Copies the positions missing from kSentIndices as well; otherwise StatesDiffer, which
    // compares whole records, would go on reporting a difference.
    applied.values = pending.values;
    if (force || pending.texture.Get() != applied.texture.Get())
    {
        device.SetTexture(stage, pending.texture.Get());
        applied.texture = pending.texture;
        if (m_Trace != 0 && m_TraceLog)
        {
            m_TraceLog->TextureChange(pending.texture.Get());
        }
    }
}

// Vertices already queued must be flushed before this runs, as they would otherwise be drawn with
// the new state. With force set, everything is sent without regard to the applied records.
void CRenderBatch::ApplyStates(bool force)
{
    CGpuDevice* device = Device();
    if (device == nullptr)
    {
        return;
    }
    for (uint32_t stage = 0; stage < m_StageCount; ++stage)
    {
        SendStage(*device, stage, force);
    }
    if (force || m_PendingTarget.Get() != m_AppliedTarget.Get())
    {
        // A null target stands for the back buffer.
        if (m_PendingTarget)
        {
            GpuRef<CGpuSurface> surface = m_PendingTarget->GetSurfaceLevel();
            device->SetRenderTarget(surface.Get());
        }
        else
        {
            device->SetRenderTarget(CRenderDevice::Instance().GetBackBuffer());
        }
        m_AppliedTarget = m_PendingTarget;
    }
    if (force || m_PendingShader != m_AppliedShader)
    {
        device->SetPixelShader(m_PendingShader);
        m_AppliedShader = m_PendingShader;
    }
    if (force || m_PendingBlend != m_AppliedBlend)
    {
        uint32_t src = 0;
        uint32_t dst = 0;
        switch (m_PendingBlend)
        {
        case BlendNone:
            src = kBlendOne;
            dst = kBlendZero;
            break;
        case BlendNormal:
            src = kBlendSrcAlpha;
            dst = kBlendInvSrcAlpha;
            break;
        case BlendAdditive:
            src = kBlendSrcAlpha;
            dst = kBlendOne;
            break;
        default:
            break;
        }
        // An unknown mode leaves src at 0, so the device keeps its previous factors, yet the mode
        // is still recorded as applied and not tried again.
        if (src != 0)
        {
            device->SetRenderState(RenderState::DestBlend, dst);
            device->SetRenderState(RenderState::SrcBlend, src);
            if (m_Trace != 0 && m_TraceLog)
            {
                m_TraceLog->BlendChange(m_PendingBlend);
            }
        }
        m_AppliedBlend = m_PendingBlend;
    }
}

bool CRenderBatch::StatesDiffer() const
{
    for (uint32_t stage = 0; stage < m_StageCount; ++stage)
    {
        if (!(m_PendingStages[stage] == m_AppliedStages[stage]))
        {
            return true;
        }
    }
    return m_PendingBlend != m_AppliedBlend || m_PendingShader != m_AppliedShader ||
           m_PendingTarget.Get() != m_AppliedTarget.Get();
}

void CRenderBatch::PushPrimitives(uint32_t type, const void* vertices, uint32_t count, uint32_t format,
                                  uint32_t stride)
{
    if (type < 1 || type > 6 || stride == 0 || stride > kBufferBytes || vertices == nullptr || count == 0)
    {
        return;
    }
    // The dirty flag spares the full comparison on pushes that follow no setter call.
    if ((m_Dirty != 0 && StatesDiffer()) || type != m_Type || format != m_Format || stride != m_Stride)
    {
        // The order matters: Flush draws with the old type and stride under the old device state,
        // so both may change only afterwards.
        Flush();
        ApplyStates(false);
        m_Type = type;
        m_Format = format;
        m_Stride = stride;
    }
    m_CallerType = type;
    const auto* source = static_cast<const uint8_t*>(vertices);
    // Counted in whole vertices; a stride of 24 bytes gives 8000.
    const uint32_t capacity = kBufferBytes / stride;
    // Without this check the loop below would never end, because even an empty buffer could not
    // take one primitive.
    if (capacity < s_MinimumVertices[type])
    {
        return;
    }
    while (count > capacity - m_QueuedCount)
    {
        uint32_t fit = capacity - m_QueuedCount;
        // Rounds down so that a list is not cut inside a primitive. With room for 8000 and 9000
        // triangle list vertices to add, 8000 % 3 is 2, so 7998 go out now and 1002 stay queued.
        fit -= fit % s_VerticesPerPrimitive[type];
        if (fit >= s_MinimumVertices[type])
        {
            std::memcpy(m_Buffer.data() + size_t(m_QueuedCount) * stride, source, size_t(fit) * stride);
            m_QueuedCount += fit;
            source += size_t(fit) * stride;
            count -= fit;
        }
        Flush();
    }
    std::memcpy(m_Buffer.data() + size_t(m_QueuedCount) * stride, source, size_t(count) * stride);
    // Pending and applied states agree at this point, whether or not a flush was needed.
    m_Dirty = 0;
    m_QueuedCount += count;
}

void CRenderBatch::Flush()
{
    if (m_QueuedCount == 0)
    {
        return;
    }
    uint32_t primitives = m_QueuedCount;
    if (m_Type == uint32_t(PrimitiveType::TriangleList))
    {
        // Twelve vertices make 4 triangles, or 6 lines in the branch below; the division drops an
        // incomplete last primitive.
        primitives = m_QueuedCount / 3;
    }
    else if (m_Type == uint32_t(PrimitiveType::LineList))
    {
        primitives = m_QueuedCount / 2;
    }
    CGpuDevice* device = Device();
    if (device != nullptr && primitives != 0)
    {
        device->DrawPrimitiveUP(PrimitiveType(m_Type), primitives, m_Buffer.data(), m_Stride);
    }
    // The buffer is read as RenderVertex here, so draws with another stride are left out of the
    // trace.
    if (m_Trace != 0 && m_TraceLog && m_Stride == kRenderVertexStride)
    {
        m_TraceLog->Draw(m_Type, reinterpret_cast<const RenderVertex*>(m_Buffer.data()), m_QueuedCount);
    }
    // Emptied even without a device, so the vertices are dropped and not drawn later.
    m_QueuedCount = 0;
}

// Discards queued vertices without drawing them. Stage values, blend and shader remain in the
// records until InitDeviceStates sets them anew.
void CRenderBatch::ReleaseDeviceObjects()
{
    m_QueuedCount = 0;
    for (uint32_t stage = 0; stage < m_StageCount; ++stage)
    {
        m_PendingStages[stage].texture.Reset();
        m_AppliedStages[stage].texture.Reset();
    }
    m_PendingTarget.Reset();
    m_AppliedTarget.Reset();
    m_TraceLog.reset();
}

} // namespace hx
