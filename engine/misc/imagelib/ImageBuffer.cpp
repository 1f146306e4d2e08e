#include "engine/misc/imagelib/ImageBuffer.h"

#include <new>

namespace hx
{

bool ImageBuffer::Allocate(uint32_t width, uint32_t height)
{
    return Reserve(width, height, true);
}

bool ImageBuffer::AllocateUnfilled(uint32_t width, uint32_t height)
{
    return Reserve(width, height, false);
}

bool ImageBuffer::Reserve(uint32_t width, uint32_t height, bool zeroed)
{
    Clear();
    if (width == 0 || height == 0 || width > misc::imagelib::kMaxImageSide ||
        height > misc::imagelib::kMaxImageSide)
        return false;
    const size_t count = size_t(width) * size_t(height);
    m_Pixels.reset(zeroed ? new (std::nothrow) uint32_t[count]() : new (std::nothrow) uint32_t[count]);
    if (!m_Pixels)
        return false;
    m_Width = width;
    m_Height = height;
    return true;
}

void ImageBuffer::Clear()
{
    m_Pixels.reset();
    m_Width = 0;
    m_Height = 0;
}

} // namespace hx
