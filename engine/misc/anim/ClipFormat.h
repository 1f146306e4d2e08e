#pragma once

#include "engine/misc/Color16.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/FloatPoint.h"

#include <bit>
#include <cstddef>
#include <cstdint>

// The byte layout of the clip image: the file "properties/clips.bindump" and the same bytes built in
// memory from the clip XML. Every record is read in place, so these structs are the file format:
// little-endian, sizes and offsets pinned below. Declarations are 4-byte aligned inside the image.
// In place means in the host's byte order, which is little-endian on every machine this runs on.
namespace hx::misc::anim
{
static_assert(std::endian::native == std::endian::little, "clip records are read in place");

constexpr std::uint32_t kClipMagic = 0x02504C43; // "CLP" and the format version
constexpr int kClipFormatVersion = 2;

enum ObjectType : std::uint32_t
{
    kObjectPath = 1,
    kObjectImage = 2,
    kObjectParticle = 3,
    kObjectClip = 4,
    kObjectText = 5,
};

// Bit 0 of ClipDeclaration::flags.
constexpr std::uint32_t kClipAbsoluteTransform = 1;

using ClipTextKey = TFixedString<char, 56>;

struct ClipDirectoryEntry
{
    NameKey name;
    std::uint32_t offset; // of the declaration, from the image start
};

struct PathPoint
{
    FloatPoint p1; // first handle
    FloatPoint p2; // second handle
    FloatPoint a;  // anchor
};

struct KeyPoint
{
    std::int32_t t = 0;
    FloatPoint p;
    float k = 0.0f;
    float py[8] = {};
    float a = 0.0f;
    Color16 c;
    std::uint32_t fl = 0;
    std::uint32_t cf = 0;
    std::uint8_t itpl = 0;
    std::uint8_t zero[3] = {};
};

// A sound point and a key-point notification share one layout: the key time, then a name.
struct SoundPoint
{
    std::int32_t k;
    NameKey id;
};

struct KeyPointId
{
    std::int32_t k;
    NameKey id;
};

struct PathPart
{
    std::uint8_t closed;
    std::uint8_t pointCount;
    std::uint8_t zero[2];
};

struct ImagePart
{
    NameKey image;
};

struct ParticlePart
{
    NameKey description;
    std::int32_t advTime;
    std::uint8_t fixEmit;
    std::uint8_t scale;
    std::uint8_t zero[2];
};

struct NestedClipPart
{
    NameKey clip;
};

struct TextPart
{
    NameKey font;
    std::uint32_t flags;
    float box[4];
    NameKey background;
    Color16 backgroundColor;
    float insets[4];
    ClipTextKey text;
};

// The common part of every object; the part of its type follows at kObjectCommonSize.
struct ObjectDeclaration
{
    std::uint32_t size;
    std::uint32_t type;
    NameKey id;
    FloatPoint p;
    float py[8];
    float a;
    Color16 c;
    std::uint32_t flip;
    std::uint32_t uflags;
    std::int32_t at;
    std::int32_t ad;
    NameKey path;
    std::uint8_t snap;
    std::uint8_t additive;
    std::uint8_t visible;
    std::uint8_t keyCount;
    std::uint8_t soundCount;
    std::uint8_t keyIdCount;
    std::uint8_t zero[2];

    const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(this); }
    template <typename Part> const Part& TypePart() const;
    // Path points: only path objects have them.
    std::uint32_t PathPointCount() const;
    const PathPoint* PathPoints() const;
    // Offset of the first key point from the object start.
    std::uint32_t KeyStart() const;
    const KeyPoint* Keys() const { return reinterpret_cast<const KeyPoint*>(Bytes() + KeyStart()); }
    const SoundPoint* Sounds() const
    {
        return reinterpret_cast<const SoundPoint*>(Bytes() + KeyStart() + 72u * keyCount);
    }
    const KeyPointId* KeyIds() const
    {
        return reinterpret_cast<const KeyPointId*>(Bytes() + KeyStart() + 72u * keyCount + 100u * soundCount);
    }
    // The size the counts call for.
    std::uint32_t ExpectedSize() const;
};

struct ClipDeclaration
{
    std::uint32_t size; // terminating zero word included
    NameKey name;
    std::uint32_t flags;
    float x;
    float y;
    float w;
    float h;

    const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(this); }
    // The object list: the first object, or null when the list is empty.
    const ObjectDeclaration* FirstObject() const;
    // The object after o, or null at the terminating zero word.
    const ObjectDeclaration* NextObject(const ObjectDeclaration* o) const;
};

constexpr std::uint32_t kClipHeaderSize = 120;
constexpr std::uint32_t kObjectCommonSize = 276;
constexpr std::uint32_t kDirectoryEntrySize = 100;

// The fixed size of an object type (common and type part, path points aside), 0 for unknown types.
std::uint32_t FixedSizeOf(std::uint32_t type);

template <typename Part> const Part& ObjectDeclaration::TypePart() const
{
    return *reinterpret_cast<const Part*>(Bytes() + kObjectCommonSize);
}

// The keys make these records formally non-standard-layout, but both compilers we build with lay
// them out as written; the offsets below are what pins the file layout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(ClipDirectoryEntry) == 100 && offsetof(ClipDirectoryEntry, offset) == 96);
static_assert(sizeof(PathPoint) == 24);
static_assert(sizeof(KeyPoint) == 72);
static_assert(offsetof(KeyPoint, p) == 4 && offsetof(KeyPoint, k) == 12 && offsetof(KeyPoint, py) == 16);
static_assert(offsetof(KeyPoint, a) == 48 && offsetof(KeyPoint, c) == 52 && offsetof(KeyPoint, fl) == 60);
static_assert(offsetof(KeyPoint, cf) == 64 && offsetof(KeyPoint, itpl) == 68);
static_assert(sizeof(SoundPoint) == 100 && offsetof(SoundPoint, id) == 4);
static_assert(sizeof(KeyPointId) == 100 && offsetof(KeyPointId, id) == 4);
static_assert(sizeof(PathPart) == 4);
static_assert(sizeof(ImagePart) == 96 && sizeof(NestedClipPart) == 96);
static_assert(sizeof(ParticlePart) == 104 && offsetof(ParticlePart, advTime) == 96);
static_assert(offsetof(ParticlePart, fixEmit) == 100 && offsetof(ParticlePart, scale) == 101);
static_assert(sizeof(TextPart) == 300);
static_assert(offsetof(TextPart, flags) == 96 && offsetof(TextPart, box) == 100);
static_assert(offsetof(TextPart, background) == 116 && offsetof(TextPart, backgroundColor) == 212);
static_assert(offsetof(TextPart, insets) == 220 && offsetof(TextPart, text) == 236);
static_assert(sizeof(ObjectDeclaration) == kObjectCommonSize);
static_assert(offsetof(ObjectDeclaration, id) == 8 && offsetof(ObjectDeclaration, p) == 104);
static_assert(offsetof(ObjectDeclaration, py) == 112 && offsetof(ObjectDeclaration, a) == 144);
static_assert(offsetof(ObjectDeclaration, c) == 148 && offsetof(ObjectDeclaration, flip) == 156);
static_assert(offsetof(ObjectDeclaration, uflags) == 160 && offsetof(ObjectDeclaration, at) == 164);
static_assert(offsetof(ObjectDeclaration, ad) == 168 && offsetof(ObjectDeclaration, path) == 172);
static_assert(offsetof(ObjectDeclaration, snap) == 268 && offsetof(ObjectDeclaration, keyCount) == 271);
static_assert(offsetof(ObjectDeclaration, keyIdCount) == 273);
static_assert(sizeof(ClipDeclaration) == kClipHeaderSize);
static_assert(offsetof(ClipDeclaration, name) == 4 && offsetof(ClipDeclaration, flags) == 100);
static_assert(offsetof(ClipDeclaration, x) == 104 && offsetof(ClipDeclaration, h) == 116);
#pragma GCC diagnostic pop
} // namespace hx::misc::anim
