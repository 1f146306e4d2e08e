#pragma once

#include "engine/platform/gpu/GpuRef.h"
#include "engine/platform/gpu/GpuTexture.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace hx
{

class CTextureManager;
struct SurfaceRecord;

// Texture flags.
inline constexpr uint8_t kTextureEvictable = 0x02;
inline constexpr uint8_t kTextureWaiting = 0x04; // waiting for its on-demand load
inline constexpr uint8_t kTextureRenderTarget = 0x08;

// One texture of the texture manager: its device texture is made and filled on first use, and can
// be dropped (evicted, released around a device reset) and made again any number of times.
// Main thread only.
class CTexture
{
public:
    CTexture(CTextureManager& manager, uint16_t width, uint16_t height, uint8_t flags);
    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // The only way to the device texture: loads it when missing and marks it used this frame.
    // Null when it cannot be created.
    platform::gpu::CGpuTexture* GetD3DTexture();
    bool UploadPixels(const uint32_t* pixels);
    // data holds size bytes of the top level in the texture's own format; width and height must be
    // the texture's.
    bool Upload(const void* data, size_t size, uint32_t width, uint32_t height);
    bool UploadCpuCopy();
    void AllocatePixels();
    // Fills the pixel copy (when there is one) with the device texture's pixels as 0xAARRGGBB.
    bool ReadPixels();
    bool CreateD3DTexture();
    void ReleaseD3DTexture();
    void Unload();
    void Touch(uint32_t stamp);
    void UnlinkFromUsageList();

    uint16_t GetWidth() const { return m_Width; }
    uint16_t GetHeight() const { return m_Height; }
    uint16_t GetUseCount() const { return m_UseCount; }
    uint8_t GetFlags() const { return m_Flags; }
    uint8_t GetFormat() const { return m_Format; }
    uint32_t GetMemorySize() const { return m_MemorySize; }
    uint32_t GetStamp() const { return m_Stamp; }
    const SurfaceRecord* GetSurface() const { return m_Surface; }
    bool HasDeviceTexture() const { return bool(m_DeviceTexture); }
    platform::gpu::CGpuTexture* PeekDeviceTexture() const { return m_DeviceTexture.Get(); }
    uint32_t* GetPixels() const { return m_Pixels.get(); }
    bool IsInUsageList() const;
    CTexture* GetNext() const { return m_Next; }
    CTexture* GetPrevious() const { return m_Previous; }

    void SetFlags(uint8_t flags) { m_Flags = flags; }
    void SetFormat(uint8_t format) { m_Format = format; }
    void SetSurface(const SurfaceRecord* surface) { m_Surface = surface; }
    void AddUse() { ++m_UseCount; }
    void RemoveUse()
    {
        if (m_UseCount > 0)
            --m_UseCount;
    }
    // Whether creating the device texture failed since the last release; it is not retried
    // until then, so a texture that cannot exist costs one log line, not one per frame.
    bool CreationFailed() const { return m_CreationFailed; }
    void ForgetCreationFailure() { m_CreationFailed = false; }

private:
    friend class CTextureManager;
    friend class CTextureList;
    void EnsureLoaded();
    // Copies into a locked device texture; never loads (so a failed load cannot recurse).
    bool UploadToDevice(const void* data, size_t size, uint32_t width, uint32_t height);

    CTextureManager& m_Manager;
    platform::gpu::GpuRef<platform::gpu::CGpuTexture> m_DeviceTexture;
    std::unique_ptr<uint32_t[]> m_Pixels;
    uint16_t m_Width;
    uint16_t m_Height;
    uint16_t m_UseCount = 0;
    uint8_t m_Flags;
    uint8_t m_Format = 1;
    uint32_t m_MemorySize = 0;
    uint32_t m_Stamp = 0;
    const SurfaceRecord* m_Surface = nullptr; // null: made by code, no file behind it
    CTexture* m_Next = nullptr;
    CTexture* m_Previous = nullptr;
    bool m_CreationFailed = false;
    bool m_Loading = false;
};

} // namespace hx
