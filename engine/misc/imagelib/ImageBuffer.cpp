/*
 * Holds the storage behind a decoded picture: both allocation calls share one routine that checks
 * the size, makes room for the pixels and only then records the dimensions.
 */
#include "engine/misc/imagelib/ImageBuffer.h"

#include <algorithm>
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
    if (width == 0 || height == 0 || width > misc::imagelib::kMaxImageSide ||
        height > misc::imagelib::kMaxImageSide)
    {
        Clear();
        return false;
    }
    const size_t count = size_t(width) * size_t(height);
    // Capacity can exceed the current picture: after 100 x 100, a 50 x 50 request keeps the
    // 10000-pixel block and m_Capacity stays 10000.
    if (!m_Pixels || count > m_Capacity)
    {
        Clear(); // the old block goes first so both are never held at once
        m_Pixels.reset(new (std::nothrow) uint32_t[count]);
        if (!m_Pixels)
            return false;
        m_Capacity = count;
    }
    if (zeroed)
        std::fill_n(m_Pixels.get(), count, 0u);
    m_Width = width;
    m_Height = height;
    return true;
}

void ImageBuffer::Clear()
{
    m_Pixels.reset();
    m_Capacity = 0;
    m_Width = 0;
    m_Height = 0;
}

} // namespace hx
