/*
 * Keeps the device side of one texture: it is made and filled when first needed, counted against
 * the manager's memory total, and dropped again on eviction or release. Calls that need the device
 * texture go through EnsureLoaded, which hands over to CTextureManager::LoadSurface; that comes
 * back into CreateD3DTexture and UploadToDevice. The usage list shared with the manager holds
 * loaded textures from least to most recently used, so releasing one also has to unlink it.
 */
#include "engine/graphics/Texture.h"

#include "engine/core/Log.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/imagelib/PvrContainer.h"
#include "engine/platform/gpu/GpuDevice.h"

#include <cstring>

namespace hx
{

namespace
{
// Translates a format code to the device's format. A code without a case returns false and leaves
// format unset, so callers must test the result before reading it.
bool DeviceFormat(uint8_t code, platform::gpu::Format& format)
{
    using platform::gpu::Format;
    switch (code)
    {
    case 1:
        format = Format::A8R8G8B8;
        return true;
    case 3:
        format = Format::A4R4G4B4;
        return true;
    case 5:
        format = Format::R5G6B5;
        return true;
    case 6:
        format = Format::A1R5G5B5;
        return true;
    case 11:
        format = Format::Dxt1;
        return true;
    case 13:
        format = Format::Dxt3;
        return true;
    case 15:
        format = Format::Dxt5;
        return true;
    default:
        return false;
    }
}
} // namespace

CTexture::CTexture(CTextureManager& manager, uint16_t width, uint16_t height, uint8_t flags)
    : m_Manager(manager), m_Width(width), m_Height(height), m_Flags(flags)
{
}

CTexture::~CTexture()
{
    ReleaseD3DTexture();
    m_Pixels.reset();
}

bool CTexture::IsInUsageList() const
{
    // The first texture in the list has no previous one, so it is recognised by the head pointer
    // instead.
    return m_Previous != nullptr || m_Manager.GetUsageHead() == this;
}

void CTexture::EnsureLoaded()
{
    // A failed creation blocks further attempts until ForgetCreationFailure, and m_Loading keeps a
    // call made during the load from starting a second one.
    if (!m_DeviceTexture && !m_CreationFailed && !m_Loading)
    {
        m_Loading = true;
        m_Manager.LoadSurface(*this);
        m_Loading = false;
        // Cleared whether or not the load worked.
        m_Flags &= uint8_t(~kTextureWaiting);
    }
}

platform::gpu::CGpuTexture* CTexture::GetD3DTexture()
{
    EnsureLoaded();
    if (!m_DeviceTexture)
        return nullptr;
    // Releasing a texture unlinks it but keeps m_Stamp, so one released and loaded again under the
    // same stamp is caught by the list test, not by the stamp.
    const uint32_t stamp = m_Manager.CurrentStamp();
    // One move per frame; a texture that was never linked (just made) always gets linked.
    if (m_Stamp != stamp || !IsInUsageList())
        Touch(stamp);
    return m_DeviceTexture.Get();
}

bool CTexture::UploadPixels(const uint32_t* pixels)
{
    EnsureLoaded();
    // The size is computed, not measured: pixels must hold width times height values. Widening to
    // size_t first keeps the product from overflowing int.
    return Upload(pixels, size_t(m_Width) * m_Height * 4, m_Width, m_Height);
}

bool CTexture::Upload(const void* data, size_t size, uint32_t width, uint32_t height)
{
    EnsureLoaded();
    return UploadToDevice(data, size, width, height);
}

bool CTexture::UploadToDevice(const void* data, size_t size, uint32_t width, uint32_t height)
{
    if (!m_DeviceTexture || !data || width != m_Width || height != m_Height)
        return false;
    platform::gpu::Format format;
    if (!DeviceFormat(m_Format, format))
        return false;
    const uint32_t rowBytes = platform::gpu::PackedRowBytes(format, width);
    // Block-compressed formats have fewer packed rows than pixel rows, hence the helper instead of
    // height itself.
    const uint32_t rows = platform::gpu::PackedRowCount(format, height);
    // The caller's bytes must cover the whole level: a short file is refused, not read past.
    if (size < size_t(rowBytes) * rows || size > UINT32_MAX)
        return false;
    // Straight to the driver: a texture that its file can fill again keeps no copy of its own.
    const platform::gpu::Result result = m_DeviceTexture->Upload(data, uint32_t(size));
    return !CheckD3DResult(result, "Upload texture", kLogError);
}

bool CTexture::UploadCpuCopy()
{
    EnsureLoaded();
    if (!m_Pixels)
        return false;
    if (m_Format != 1)
        return false; // the copy is 32-bit; only an A8R8G8B8 texture takes it as it is
    return UploadToDevice(m_Pixels.get(), size_t(m_Width) * m_Height * 4, m_Width, m_Height);
}

void CTexture::AllocatePixels()
{
    // The old copy goes before the load, because LoadSurface does not read the file for a texture
    // that has a copy. The new one starts zeroed.
    m_Pixels.reset();
    EnsureLoaded();
    m_Pixels.reset(new uint32_t[size_t(m_Width) * m_Height]());
}

bool CTexture::ReadPixels()
{
    EnsureLoaded();
    if (!m_Pixels || !m_DeviceTexture)
        return false;
    // The device hands every format back as 0xAARRGGBB, so the copy is always 32-bit pixels
    // whatever the texture stores, and rows can never be longer than the copy's.
    std::vector<uint32_t> argb;
    // The size test guarantees that the copy below fills m_Pixels exactly.
    if (!m_DeviceTexture->ReadPixels(argb) || argb.size() != size_t(m_Width) * m_Height)
        return false;
    std::memcpy(m_Pixels.get(), argb.data(), argb.size() * 4);
    return true;
}

bool CTexture::CreateD3DTexture()
{
    // Gives back the memory count of an earlier device texture, so that recreating one does not
    // count it twice.
    ReleaseD3DTexture();
    platform::gpu::Format format;
    if (!DeviceFormat(m_Format, format))
    {
        CLog::Instance().Write("texman", kLogError, "unknown format for windows texture: %d", int(m_Format));
        return false;
    }
    platform::gpu::CGpuDevice* device = m_Manager.GetDevice();
    if (!device || m_Width == 0 || m_Height == 0)
        return false;
    const bool target = (m_Flags & kTextureRenderTarget) != 0;
    platform::gpu::GpuRef<platform::gpu::CGpuTexture> created;
    // One level only. Direct3D 9 accepts render targets only in the default pool, so just the
    // other textures can be managed.
    const platform::gpu::Result result = device->CreateTexture(
        m_Width, m_Height, 1, target ? platform::gpu::kUsageRenderTarget : platform::gpu::kUsageNone, format,
        target ? platform::gpu::Pool::Default : platform::gpu::Pool::Managed, created);
    if (CheckD3DResult(result, "Create texture", kLogError) || !created)
        return false;
    m_DeviceTexture = std::move(created);
    // The 64-bit product avoids overflow. At 32 bits per pixel, 256x128 gives 256 * 128 * 32 / 8 =
    // 131072 bytes.
    m_MemorySize = uint32_t(uint64_t(m_Width) * m_Height * FormatBitsPerPixel(m_Format) / 8);
    // This may start an eviction. The new texture is not linked yet, so it cannot be the one
    // evicted.
    m_Manager.AddMemory(m_MemorySize);
    return true;
}

void CTexture::ReleaseD3DTexture()
{
    // Makes a repeated release harmless: nothing is subtracted twice, and a pixel copy without a
    // device texture survives.
    if (!m_DeviceTexture)
        return;
    m_DeviceTexture.Reset();
    m_Manager.SubtractMemory(m_MemorySize);
    m_MemorySize = 0;
    UnlinkFromUsageList();
    m_Pixels.reset();
}

void CTexture::Unload()
{
    ReleaseD3DTexture();
    m_Flags |= kTextureWaiting;
}

void CTexture::Touch(uint32_t stamp)
{
    m_Stamp = stamp;
    // LinkAtTail overwrites both links, so the texture has to leave its old place first. Touching
    // A in A, B, C gives B, C, A.
    m_Manager.Unlink(*this);
    m_Manager.LinkAtTail(*this);
}

void CTexture::UnlinkFromUsageList()
{
    m_Manager.Unlink(*this);
}

} // namespace hx
