/*
 * Holds the texture that video frames are uploaded to, reached through an image that the renderer
 * can draw. Create makes both, Upload replaces the pixels, Draw stretches the image over a
 * rectangle, and Release gives both up. Without a texture, sizes read as 0 and uploads and draws
 * do nothing.
 */
#include "engine/video/VideoSurface.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"

#include <cstring>
#include <vector>

namespace hx::graphics
{
CVideoSurface::CVideoSurface() = default;

CVideoSurface::~CVideoSurface()
{
    Release();
}

bool CVideoSurface::Create(int width, int height)
{
    Release();
    if (width <= 0 || height <= 0)
        return false;
    CTexture* texture = CTextureManager::Instance().CreateTexture(static_cast<uint32_t>(width),
                                                                  static_cast<uint32_t>(height));
    if (!texture)
    {
        CTextureManager::Instance().PurgeUnused(); // the failed texture stays listed with no use
        return false;
    }
    m_image = std::make_unique<CImage>();
    m_image->ConstructFromTexture(texture);
    return true;
}

void CVideoSurface::Release()
{
    if (!m_image)
        return;
    // The image must go first: the purge takes only textures without a use, and the image is what
    // uses this one.
    m_image.reset();
    CTextureManager::Instance().PurgeUnused();
}

bool CVideoSurface::Exists() const
{
    return m_image && m_image->GetTexture();
}

CTexture* CVideoSurface::GetTexture() const
{
    return m_image ? m_image->GetTexture() : nullptr;
}

int CVideoSurface::GetWidth() const
{
    return Exists() ? m_image->GetTexture()->GetWidth() : 0;
}

int CVideoSurface::GetHeight() const
{
    return Exists() ? m_image->GetTexture()->GetHeight() : 0;
}

void CVideoSurface::Upload(const uint8_t* pixels)
{
    CTexture* texture = GetTexture();
    if (!texture || !pixels)
        return;
    // Blue, green, red, alpha in memory is the 0xAARRGGBB word the texture takes.
    static_assert(sizeof(uint32_t) == 4);
    // Reading 32-bit words needs an address that is a multiple of 4; other buffers are copied into
    // aligned words first.
    if (reinterpret_cast<uintptr_t>(pixels) % alignof(uint32_t) == 0)
    {
        texture->UploadPixels(reinterpret_cast<const uint32_t*>(pixels));
        return;
    }
    // The caller's buffer must hold width x height x 4 bytes: 640 x 360 makes 230400 words, or
    // 921600 bytes.
    std::vector<uint32_t> words(static_cast<size_t>(texture->GetWidth()) * texture->GetHeight());
    std::memcpy(words.data(), pixels, words.size() * 4);
    texture->UploadPixels(words.data());
}

void CVideoSurface::Draw(CRenderer& renderer, float x, float y, float width, float height,
                         const Color16& colour)
{
    if (!Exists())
        return;
    // Only negative sizes are replaced; 0 is passed on as it is.
    if (width < 0.0f)
        width = static_cast<float>(GetWidth());
    if (height < 0.0f)
        height = static_cast<float>(GetHeight());
    renderer.DrawImageFrame(m_image.get(), FloatRect{x, y, width, height}, 0, &colour);
}
} // namespace hx::graphics
