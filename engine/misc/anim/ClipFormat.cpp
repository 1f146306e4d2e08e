/*
 * Computes the sizes of packed clip objects and walks them in place. Objects follow the clip
 * header back to back until a zero word.
 */
#include "engine/misc/anim/ClipFormat.h"

#include <cstring>

namespace hx::misc::anim
{
std::uint32_t FixedSizeOf(std::uint32_t type)
{
    switch (type)
    {
    case kObjectPath:
        return 280;
    case kObjectImage:
    case kObjectClip:
        return 372;
    case kObjectParticle:
        return 380;
    case kObjectText:
        return 576;
    default:
        return 0;
    }
}

std::uint32_t ObjectDeclaration::PathPointCount() const
{
    return type == kObjectPath ? TypePart<PathPart>().pointCount : 0;
}

const PathPoint* ObjectDeclaration::PathPoints() const
{
    return reinterpret_cast<const PathPoint*>(Bytes() + 280);
}

// Path points sit between the fixed part and the keys: a path with 2 points has its keys at 280 +
// 48 = 328.
std::uint32_t ObjectDeclaration::KeyStart() const
{
    return FixedSizeOf(type) + 24u * PathPointCount();
}

std::uint32_t ObjectDeclaration::ExpectedSize() const
{
    return KeyStart() + 72u * keyCount + 100u * soundCount + 100u * keyIdCount;
}

const ObjectDeclaration* ClipDeclaration::FirstObject() const
{
    std::uint32_t word = 0;
    std::memcpy(&word, Bytes() + kClipHeaderSize, 4);
    return word == 0 ? nullptr : reinterpret_cast<const ObjectDeclaration*>(Bytes() + kClipHeaderSize);
}

const ObjectDeclaration* ClipDeclaration::NextObject(const ObjectDeclaration* o) const
{
    // Steps by the stored size, not ExpectedSize, so a wrong size misplaces every later object.
    // The word is copied out, which needs no alignment.
    const std::uint8_t* next = o->Bytes() + o->size;
    std::uint32_t word = 0;
    std::memcpy(&word, next, 4);
    return word == 0 ? nullptr : reinterpret_cast<const ObjectDeclaration*>(next);
}
} // namespace hx::misc::anim
