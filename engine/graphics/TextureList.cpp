/*
 * Owns the texture objects and applies creation, lookup and release across them. Dropping a device
 * texture keeps its object, which can load again later; only PurgeUnused removes objects here.
 */
#include "engine/graphics/TextureList.h"

#include "engine/core/Log.h"

namespace hx
{

CTexture* CTextureList::Add(uint16_t width, uint16_t height, uint8_t flags)
{
    m_Textures.emplace_back(m_Manager, width, height, flags);
    return &m_Textures.back();
}

bool CTextureList::EnsureCreated(CTexture& texture)
{
    if (!texture.m_DeviceTexture)
    {
        if (!texture.CreateD3DTexture())
        {
            // Stops EnsureLoaded from trying again on each use.
            texture.m_CreationFailed = true;
            CLog::Instance().Write("texman", kLogError, "Can't create surface");
            return false;
        }
    }
    // The copy holds 32-bit pixels, which only format 1 takes unchanged.
    if (texture.m_Pixels && texture.m_Format == 1)
        texture.UploadToDevice(texture.m_Pixels.get(), size_t(texture.m_Width) * texture.m_Height * 4,
                               texture.m_Width, texture.m_Height);
    return true;
}

void CTextureList::PurgeUnused()
{
    // The destructor also takes the texture out of the usage list and the memory total.
    m_Textures.remove_if([](const CTexture& texture) { return texture.GetUseCount() == 0; });
}

CTexture* CTextureList::FindByD3DTexture(const platform::gpu::CGpuTexture* texture)
{
    // Without this test, null would match the first texture that is not loaded.
    if (!texture)
        return nullptr;
    for (CTexture& candidate : m_Textures)
        if (candidate.PeekDeviceTexture() == texture)
            return &candidate;
    return nullptr;
}

void CTextureList::ReleaseAll()
{
    for (CTexture& texture : m_Textures)
    {
        texture.ReleaseD3DTexture();
        // Lets the next use try a failed creation again.
        texture.ForgetCreationFailure();
    }
}

void CTextureList::ReleaseRenderTargets()
{
    for (CTexture& texture : m_Textures)
        if (texture.GetFlags() & kTextureRenderTarget)
        {
            texture.ReleaseD3DTexture();
            texture.ForgetCreationFailure();
        }
}

} // namespace hx
