#pragma once

#include "engine/misc/Color16.h"

#include <cstdint>
#include <memory>

namespace hx
{
class CImage;
class CRenderer;
class CTexture;
} // namespace hx

namespace hx::graphics
{
// The texture a video or movie plays into, made by the texture manager at the frame size, with
// the image handle it is drawn through. Main thread only.
class CVideoSurface
{
public:
    CVideoSurface();
    ~CVideoSurface();
    CVideoSurface(const CVideoSurface&) = delete;
    CVideoSurface& operator=(const CVideoSurface&) = delete;

    // A texture of the size; false (and no texture) when the texture manager cannot make one.
    bool Create(int width, int height);
    // Lets the handle go and has the texture manager release the texture.
    void Release();
    bool Exists() const;
    int GetWidth() const;
    int GetHeight() const;

    // Width x height pixels of 4 bytes, blue, green, red, alpha, top row first.
    void Upload(const uint8_t* pixels);
    // Draws the texture into the rectangle; a negative width or height takes the texture's.
    void Draw(CRenderer& renderer, float x, float y, float width, float height, const Color16& colour);

    CImage* GetImage() const { return m_image.get(); }
    CTexture* GetTexture() const;

private:
    std::unique_ptr<CImage> m_image;
};
} // namespace hx::graphics
