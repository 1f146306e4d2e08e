/*
 * Ties a counted texture to an image description and answers which frame to show, where it lies in
 * the texture and where its pixels are. The description is read through m_Info, which points
 * either at a shared record or at the bytes in m_Owned; setting a new one goes through DropInfo
 * first, so an old owned record never lingers beside it. The queries accept a handle without a
 * description, and pixel access also needs a pixel copy held by the texture.
 */
#include "engine/graphics/Image.h"

#include "engine/graphics/Texture.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace hx
{

namespace
{
// Copies ByteSize() bytes and not sizeof, because a record's length depends on its number of
// frames.
std::unique_ptr<uint8_t[]> CopyRecord(const ImageInfo& info)
{
    const size_t size = info.ByteSize();
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size]);
    std::memcpy(copy.get(), static_cast<const void*>(&info), size);
    return copy;
}
} // namespace

CImage::~CImage()
{
    SetTexture(nullptr);
}

void CImage::DropInfo()
{
    m_Info = nullptr;
    m_Owned.reset();
}

// The member initialisers have already set the texture and the description to null, so Assign
// finds nothing to release.
void CImage::CopyConstruct(const CImage& other)
{
    Assign(other);
}

void CImage::Assign(const CImage& other)
{
    if (this == &other)
        return;
    SetTexture(other.m_Texture);
    std::unique_ptr<uint8_t[]> copy;
    // The record's own flag decides: a shared record is pointed at, any other is duplicated. The
    // copy is made before DropInfo, so a failed allocation leaves the old description in place.
    if (other.m_Info && !other.m_Info->IsShared())
        copy = CopyRecord(*other.m_Info);
    DropInfo();
    if (copy)
    {
        m_Owned = std::move(copy);
        m_Info = reinterpret_cast<const ImageInfo*>(m_Owned.get());
    }
    else
    {
        m_Info = other.m_Info;
    }
}

void CImage::ConstructFromTexture(CTexture* texture)
{
    SetTexture(texture);
    SetSingleFrameInfo(NameKey(), texture ? texture->GetWidth() : 0, texture ? texture->GetHeight() : 0);
}

void CImage::SetTexture(CTexture* texture)
{
    if (texture == m_Texture)
        return;
    // The new use is counted before the old one is given up, so whatever that release sets off,
    // the incoming texture is already held.
    if (texture)
        texture->AddUse();
    if (m_Texture)
        m_Texture->RemoveUse();
    m_Texture = texture;
}

// The record must not be the one this handle owns, since DropInfo frees that first.
void CImage::SetSharedInfo(const ImageInfo* info)
{
    DropInfo();
    m_Info = info;
}

// The id must not refer into this handle's own record, which is freed before the id is read.
void CImage::SetSingleFrameInfo(const NameKey& id, uint16_t width, uint16_t height)
{
    DropInfo();
    m_Owned.reset(new uint8_t[ImageInfo::ByteSize(1)]());
    auto* info = reinterpret_cast<ImageInfo*>(m_Owned.get());
    // The buffer is raw zeroed bytes, so the key is constructed in place instead of assigned to.
    new (&info->m_Id) NameKey(id);
    info->m_AnimType = kAnimNone;
    info->m_Flags = 0; // owned, not shared
    info->m_Width = width;
    info->m_Height = height;
    std::fill(std::begin(info->m_Delays), std::end(info->m_Delays), int16_t(-1));
    std::fill(std::begin(info->m_Sequence), std::end(info->m_Sequence), kSequenceEnd);
    info->m_Delays[0] = 0;
    info->m_Sequence[0] = 0;
    info->m_Cols = 1;
    info->m_Rows = 1;
    info->m_DelayCount = 1;
    info->m_SequenceLength = 1;
    info->m_TotalDuration = 0;
    info->m_FrameCount = 1;
    info->Frames()[0] = UVRect{0, 0, 1, 1};
    m_Info = info;
}

// Walks the sequence, taking each frame's delay off the time until it goes negative. With delays
// 100 and 50, sequence 0, 1, 0 and total 250, a looping image at 370 ms wraps to 120; 100 leaves
// 20, 50 leaves -30, so frame 1 shows.
int CImage::GetFrameIndex(int32_t elapsedMs) const
{
    if (!m_Info)
        return -1;
    const ImageInfo& info = *m_Info;
    const int d = info.m_DelayCount;
    const int n = std::min<int>(info.m_SequenceLength, kImageMaxSequence);
    if (d == 0)
        return -1;
    if (d == 1)
        return 0;
    if (n == 0)
        return -1;
    if (n == 1)
        return info.m_Sequence[0];
    const int32_t total = info.m_TotalDuration;
    // All-zero delays leave nothing to wait for: show the first entry instead of dividing by zero.
    if (total <= 0)
        return info.m_Sequence[0];
    int32_t t = std::max<int32_t>(elapsedMs, 0);
    if (t >= total)
    {
        if (info.m_AnimType == kAnimOnce)
            return info.m_Sequence[n - 1];
        t %= total;
    }
    for (int k = 0; k < n; ++k)
    {
        const uint8_t frame = info.m_Sequence[k];
        // The entry is about to index m_Delays, so one outside the array ends the search.
        if (frame >= kImageMaxDelays)
            return -1;
        t -= info.m_Delays[frame];
        if (t < 0)
            return frame;
    }
    // Reached when the delays along the sequence add up to less than the stored total.
    return -1;
}

// x and y count from the frame's top left corner. In a texture 256 wide, a frame whose left is
// 0.25 starts at column 64, so x = 10 reads column 74. The result points into the texture's own
// pixel copy.
uint32_t* CImage::GetPixel(uint32_t x, uint32_t y, int frame) const
{
    if (!m_Texture || !m_Texture->GetPixels() || !m_Info || x >= m_Info->m_Width || y >= m_Info->m_Height)
        return nullptr;
    UVRect uv{};
    if (m_Info->m_FrameCount > 0)
        uv = m_Info->Frames()[frame >= 0 && frame < m_Info->m_FrameCount ? frame : 0];
    // Coordinates from content can lie outside the texture; clamped, they stay convertible.
    const float left = std::clamp(uv.left, 0.f, 1.f);
    const float top = std::clamp(uv.top, 0.f, 1.f);
    const uint32_t column = x + uint32_t(float(m_Texture->GetWidth()) * left);
    const uint32_t row = y + uint32_t(float(m_Texture->GetHeight()) * top);
    // A frame that reaches past the texture (content error) must not reach past the copy.
    if (column >= m_Texture->GetWidth() || row >= m_Texture->GetHeight())
        return nullptr;
    return m_Texture->GetPixels() + size_t(row) * m_Texture->GetWidth() + column;
}

void CImage::AllocatePixels()
{
    if (m_Texture && !m_Texture->GetPixels())
        m_Texture->AllocatePixels();
}

void CImage::ReadPixels()
{
    if (m_Texture)
        m_Texture->ReadPixels();
}

// A frame number out of range falls back to frame 0.
UVRect CImage::GetFrameUV(unsigned frame) const
{
    if (!m_Info || m_Info->m_FrameCount == 0)
        return UVRect{};
    return m_Info->Frames()[frame < m_Info->m_FrameCount ? frame : 0];
}

UVRect CImage::GetFirstFrameUV() const
{
    return GetFrameUV(0);
}

} // namespace hx
