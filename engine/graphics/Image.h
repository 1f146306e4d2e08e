#pragma once

#include "engine/graphics/ImageInfo.h"
#include "engine/graphics/UVRect.h"

#include <cstdint>
#include <memory>

namespace hx
{

class CTexture;

// The handle everything draws a picture through: a texture, whose use it counts, and the image's
// description, either a record of the resources table (shared, never copied or freed) or one the
// handle owns.
class CImage
{
public:
    CImage() = default;
    CImage(const CImage& other) { CopyConstruct(other); }
    CImage& operator=(const CImage& other)
    {
        Assign(other);
        return *this;
    }
    ~CImage();

    void CopyConstruct(const CImage& other);
    void Assign(const CImage& other);
    void ConstructFromTexture(CTexture* texture);
    void SetTexture(CTexture* texture);
    // Points at a record someone else keeps alive (the resources table).
    void SetSharedInfo(const ImageInfo* info);
    // Takes a record of its own: a single frame over the whole texture, of the given size.
    void SetSingleFrameInfo(const NameKey& id, uint16_t width, uint16_t height);

    // Frame to show after elapsedMs of animation, or -1.
    int GetFrameIndex(int32_t elapsedMs) const;
    uint32_t* GetPixel(uint32_t x, uint32_t y, int frame) const;
    void AllocatePixels();
    void ReadPixels();
    UVRect GetFrameUV(unsigned frame) const;
    UVRect GetFirstFrameUV() const;

    CTexture* GetTexture() const { return m_Texture; }
    const ImageInfo* GetInfo() const { return m_Info; }
    bool OwnsInfo() const { return bool(m_Owned); }
    uint16_t GetWidth() const { return m_Info ? m_Info->m_Width : 0; }
    uint16_t GetHeight() const { return m_Info ? m_Info->m_Height : 0; }
    uint8_t GetDelayCount() const { return m_Info ? m_Info->m_DelayCount : 0; }

private:
    void DropInfo();

    CTexture* m_Texture = nullptr;
    const ImageInfo* m_Info = nullptr;
    std::unique_ptr<uint8_t[]> m_Owned; // holds m_Info when the handle owns it
};

} // namespace hx
