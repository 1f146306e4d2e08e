/*
 * Builds byte vectors in the layout of the scene data, so that tests can feed made-up scenes to
 * the real loading code. Work goes from the inside out: finished object records are wrapped by a
 * group or a scene, whose counts and sizes are taken from the bytes gathered so far. The finished
 * vector is then viewed in place as a record.
 */
#pragma once

// Scene, group, area and video records laid out as the scene data stores them, on top of the
// object records of ObjectRecords.h.

#include "tests/qe/ObjectRecords.h"

#include <initializer_list>
#include <utility>

namespace qe::test
{
inline void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

inline std::vector<std::uint8_t> AreaRecord(const char* id, std::uint64_t guid, std::uint32_t flags,
                                            std::initializer_list<std::pair<float, float>> points)
{
    std::vector<std::uint8_t> b = Header(id, guid, flags, 2);
    for (int i = 0; i < 5; ++i)
        PutFloat(b, 0.0f);
    // The count precedes the points and decides the record's length: four points take 4 + 4 * 8 =
    // 36 bytes from here on.
    PutU32(b, std::uint32_t(points.size()));
    for (const auto& [x, y] : points)
    {
        PutFloat(b, x);
        PutFloat(b, y);
    }
    return b;
}

inline std::vector<std::uint8_t> GroupRecord(const char* id, std::uint64_t guid, std::uint32_t flags,
                                             const std::vector<std::vector<std::uint8_t>>& children)
{
    std::vector<std::uint8_t> b = Header(id, guid, flags, 1);
    // Gathered apart, because the size and the count stand ahead of the children.
    std::vector<std::uint8_t> body;
    for (const auto& child : children)
        Append(body, child);
    // The size includes itself and the count, 4 bytes each: an empty group stores 8, and two
    // children of 50 bytes store 108.
    PutU32(b, std::uint32_t(8 + body.size()));
    PutU32(b, std::uint32_t(children.size()));
    Append(b, body);
    return b;
}

inline std::vector<std::uint8_t> VideoRecord(const char* id, std::uint64_t guid, const char* video,
                                             const char* alpha, Placement at, bool playOnOpen, bool loop,
                                             bool flipH = false, bool flipV = false)
{
    std::vector<std::uint8_t> b = Header(id, guid, 0, 5);
    PutKey(b, video);
    PutKey(b, alpha);
    PutColor(b, {255, 255, 255, 255});
    for (float v : {at.x, at.y, at.width, at.height})
        PutFloat(b, v);
    PutU32(b, playOnOpen ? 1 : 0);
    PutU32(b, loop ? 1 : 0);
    // The angle follows the two switches instead of the other placement values; moving it would
    // shift the fields around it.
    PutFloat(b, at.angle);
    PutU32(b, flipH ? 1 : 0);
    PutU32(b, flipV ? 1 : 0);
    return b;
}

// A 140-byte scene header and its objects.
inline std::vector<std::uint8_t> SceneBytes(const char* id, std::uint64_t guid, std::uint32_t flags,
                                            const std::vector<std::vector<std::uint8_t>>& objects)
{
    std::vector<std::uint8_t> b;
    PutKey(b, id);
    PutU32(b, std::uint32_t(guid));
    PutU32(b, std::uint32_t(guid >> 32));
    PutU32(b, flags);
    for (std::int32_t v : {1280, 800, 10, 20, 1000, 700})
        PutU32(b, std::uint32_t(v));
    std::vector<std::uint8_t> body;
    for (const auto& object : objects)
        Append(body, object);
    PutU32(b, std::uint32_t(objects.size()));
    // The total includes the header, so an empty scene stores 140 and one with 200 bytes of
    // objects stores 340.
    PutU32(b, std::uint32_t(140 + body.size()));
    Append(b, body);
    return b;
}

// Nothing is copied: the pointer holds only while the vector lives and is not resized or
// reassigned.
inline const SceneRecord* AsScene(const std::vector<std::uint8_t>& bytes)
{
    return reinterpret_cast<const SceneRecord*>(bytes.data());
}
} // namespace qe::test
