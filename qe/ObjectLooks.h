#pragma once

#include "engine/misc/Color16.h"
#include "engine/misc/FloatPoint.h"

#include <cstdint>

namespace qe
{
class CLevel;
class CSceneObject;
class CStateReader;
class CStateWriter;

// What play gives an object beyond its state word and depth: where it stands, its size and
// turn, its fade, its colour and, for a clip, the time it was posed at (-1 none). A group's place
// is its members', so a group has a fade only; so has an area, which never moves.
struct ObjectLook
{
    hx::FloatPoint position;
    hx::FloatPoint size;
    float angle = 0.0f;
    float fade = -1.0f;
    hx::Color16 colour;
    std::int32_t pose = -1;
};

// The looks of a level's objects that differ from how their scenes were made, kept in a save
// after every part's state: a solved puzzle is not made again on a load, and what it moved and
// left shown would otherwise stand where the scene made it. The record sits at the very end of
// the save, in the padding the sections leave, so the sections and their recorded sizes stay as
// they are and a save without it (an older one) loads as before: its objects look as made.
//
// Layout, little-endian, ending at the last byte: the entries, then a 16-byte footer (entry bytes,
// entry count, FNV-1a checksum of the entry bytes, magic "LOOK"). An entry is the scene's index
// in the level and the object's index among the scene's as-loaded objects, members in place after
// their group (16 bits each, as one word), a byte of which fields follow (bit 0 place, 1 size,
// 2 turn, 3 fade, 4 colour, 5 pose), then those fields: two floats, two floats, a float, a float,
// the colour as two words (red | green << 16, blue | alpha << 16) and the pose as a word. A clip
// that plays again is not posed from the record. Main thread only.
class CObjectLooks
{
public:
    static constexpr std::uint32_t kMagic = 0x4B4F4F4C; // "LOOK"
    static constexpr std::uint32_t kFooterSize = 16;
    enum Field : std::uint8_t
    {
        kPlace = 1,
        kSize = 2,
        kTurn = 4,
        kFade = 8,
        kColour = 16,
        kPose = 32,
        kAllFields = 63,
    };

    static ObjectLook Of(const CSceneObject& object);
    // The fields the object's kind has, where they differ from its own.
    static void Give(CSceneObject& object, const ObjectLook& look);
    // The look the object's scene made it with; nothing for an object its scene was not built with.
    static void GiveBuiltLook(CSceneObject& object);

    // The record in the room from the writer's position to its end, placed at the end. Objects
    // drawn now go first; what does not fit is left out, with a log line. With nothing to keep,
    // the footer's place is cleared, so that no earlier record stays.
    static void Save(const CLevel& level, CStateWriter& writer);
    // The record at the end of the bytes, given to the level's objects. False, with nothing
    // changed, when there is none; a damaged one is also left out, with a log line.
    static bool Load(CLevel& level, const std::uint8_t* data, std::uint32_t size);
};
} // namespace qe
