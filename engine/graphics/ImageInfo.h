#pragma once

#include "engine/graphics/UVRect.h"
#include "engine/misc/FixedString.h"

#include <cstddef>
#include <cstdint>

namespace hx
{

// Animation types of an image.
enum ImageAnimType : uint32_t
{
    kAnimNone = 0,
    kAnimOnce = 1,
    kAnimLoop = 2,
    kAnimPingPong = 3,
    kAnimBackwardLoop = 4,
    kAnimBackwardPingPong = 5,
};

inline constexpr uint32_t kImageFlagLoadOnDemand = 0x1;
// The record belongs to the resources table: handles neither copy nor free it.
inline constexpr uint32_t kImageFlagShared = 0x2;
inline constexpr int kImageMaxDelays = 32;
inline constexpr int kImageMaxSequence = 32;
inline constexpr uint8_t kSequenceEnd = 255;

// The description of one named image, exactly as the resources cache stores it: 220 bytes followed
// by m_FrameCount frame rectangles. Records live in the table's block or in a handle's own buffer of
// ByteSize() bytes.
struct ImageInfo
{
    NameKey m_Id;
    uint32_t m_AnimType;
    uint32_t m_Flags;
    uint16_t m_Width; // of one frame, in pixels
    uint16_t m_Height;
    int16_t m_Delays[kImageMaxDelays];     // by frame number; -1 ends a shorter list
    uint8_t m_Sequence[kImageMaxSequence]; // frame numbers in playing order; 255 ends a shorter list
    uint32_t m_GroupOffset;
    uint32_t m_SurfaceOffset;
    uint8_t m_Cols;
    uint8_t m_Rows;
    uint8_t m_DelayCount;
    uint8_t m_SequenceLength;
    int16_t m_TotalDuration;
    uint16_t m_FrameCount;

    UVRect* Frames() { return reinterpret_cast<UVRect*>(this + 1); }
    const UVRect* Frames() const { return reinterpret_cast<const UVRect*>(this + 1); }
    static size_t ByteSize(uint32_t frameCount)
    {
        return sizeof(ImageInfo) + size_t(frameCount) * sizeof(UVRect);
    }
    size_t ByteSize() const { return ByteSize(m_FrameCount); }
    bool IsShared() const { return (m_Flags & kImageFlagShared) != 0; }
};

static_assert(sizeof(ImageInfo) == 220, "the image record of the resources cache");

} // namespace hx
