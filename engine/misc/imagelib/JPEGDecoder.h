#pragma once

#include "engine/misc/imagelib/ImageDecoder.h"

#include <array>

namespace hx::misc::imagelib
{

// JPEG through libjpeg, from memory. Colour and greyscale files come out as opaque BGRA; CMYK and
// YCCK files are converted from their inks. Samples of other than 8 bits are refused by the library.
// A file that ends early still yields its picture: the source completes it with an end marker and a
// warning is kept.
class CJPEGDecoder : public CImageDecoder
{
public:
    // Called by the library's callbacks only.
    size_t FillBuffer(const uint8_t*& piece);
    bool NothingRead() const { return m_Position == 0; }

    static constexpr size_t kPieceSize = 4096;

private:
    bool Run(ImageBuffer* image, uint32_t& width, uint32_t& height) override;

    std::array<uint8_t, kPieceSize> m_Piece{};
    std::vector<uint8_t> m_Row;
};

} // namespace hx::misc::imagelib
