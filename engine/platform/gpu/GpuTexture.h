#pragma once

#include "engine/platform/gpu/GpuObject.h"
#include "engine/platform/gpu/GpuRef.h"
#include "engine/platform/gpu/GpuTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hx::platform::gpu
{

struct GlShared;
class CGpuSurface;

// One texture of one level. Made by CGpuDevice::CreateTexture; main thread only.
//
// A managed texture keeps a CPU copy only once it is locked (or holds compressed blocks): a
// lock hands out that copy, filled with what the texture shows, an unlock that was not read-only
// sends it to the driver. Upload sends a texture without a copy straight to the driver, so a
// texture filled once from a file costs one transfer and no memory of its own. Its storage is
// defined by the first upload; one drawn or read before that reads blank. A plain texture may
// be made on the storage of a released one of the same size and format, refilled in place.
// Render targets
// (default pool) cannot be locked; they are drawn into through their surface.
// A texture that outlives its device stays a valid object whose calls fail with kInvalidCall.
class CGpuTexture final : public CGpuObject
{
public:
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    Format GetFormat() const { return m_Format; }
    Pool GetPool() const { return m_Pool; }
    bool IsRenderTarget() const { return m_Pool == Pool::Default; }

    // Level 0 only. flags: LockFlags. Fails for render targets and while already locked.
    Result LockRect(LockedRect& out, uint32_t flags);
    Result UnlockRect();
    // Sends a packed image (rows of PackedRowBytes); through the CPU copy when there is one.
    // kInvalidCall while locked, for render targets and for fewer bytes than the level holds.
    Result Upload(const void* data, uint32_t bytes);
    // Whether a CPU copy is held (diagnostics and tests).
    bool HasCpuCopy() const { return !m_Shadow.empty(); }

    // The level-0 surface, to draw into a render target (CGpuDevice::SetRenderTarget).
    GpuRef<CGpuSurface> GetSurfaceLevel();

    // Diagnostics and tests: the pixels as 0xAARRGGBB, top row first; compressed and 16-bit
    // formats are expanded. Render targets are read from the driver.
    bool ReadPixels(std::vector<uint32_t>& argb);

private:
    friend class CGpuDevice;
    CGpuTexture(std::shared_ptr<GlShared> shared, uint32_t width, uint32_t height, Format format, Pool pool,
                uint32_t pitchPadding);
    ~CGpuTexture() override;
    bool CreateGlObjects();
    void DestroyGlObjects();
    // Gives a texture that was never uploaded its blank storage, before it is sampled.
    void EnsureStorage();
    void DefineStorage(const uint8_t* packed);
    void SendPacked(const uint8_t* packed);
    void SendShadow();
    void MakeShadow();
    bool FetchPacked(std::vector<uint8_t>& packed);

    std::shared_ptr<GlShared> m_Shared;
    uint32_t m_Width;
    uint32_t m_Height;
    Format m_Format;
    Pool m_Pool;
    uint32_t m_Pitch;
    std::vector<uint8_t> m_Shadow;
    bool m_Locked = false;
    uint32_t m_LockFlags = 0;
    uint32_t m_GlName = 0;
    uint32_t m_GlFramebuffer = 0;
    bool m_StorageDefined = false;   // the pixels are the texture's own (else it reads blank)
    bool m_StorageAllocated = false; // the driver holds storage of this size and format
};

} // namespace hx::platform::gpu
