#pragma once

#include "engine/graphics/Texture.h"

#include <cstdint>
#include <list>

namespace hx
{

class CTextureManager;

// The manager's textures in creation order; addresses stay valid until PurgeUnused drops them.
class CTextureList
{
public:
    explicit CTextureList(CTextureManager& manager) : m_Manager(manager) {}

    CTexture* Add(uint16_t width, uint16_t height, uint8_t flags);
    // Creates the device texture when missing ("Can't create surface" on failure) and uploads the
    // pixel copy when there is one. False when there is no device texture afterwards.
    bool EnsureCreated(CTexture& texture);
    void PurgeUnused();
    CTexture* FindByD3DTexture(const platform::gpu::CGpuTexture* texture);
    void ReleaseAll();
    void ReleaseRenderTargets();

    std::list<CTexture>& Textures() { return m_Textures; }
    const std::list<CTexture>& Textures() const { return m_Textures; }

private:
    CTextureManager& m_Manager;
    std::list<CTexture> m_Textures;
};

} // namespace hx
