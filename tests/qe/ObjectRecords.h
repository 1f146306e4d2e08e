/*
 * Builds the raw bytes of scene object records for tests, without any XML. The Put helpers each
 * append one field to a growing byte vector; Header writes the part common to the records, and
 * ImageRecord and ClipRecord append their payload to what it returns. AsRecord then views the
 * finished vector as a record. The order of the calls is the layout, so a moved or dropped one
 * shifts the fields after it.
 */
#pragma once

// Object records of the scene data, laid out by hand as the quest data image stores them: a
// 212-byte header (id, ctype, flags, guid, hint size, kind), the padded hint, then the payload.

#include "engine/misc/Color16.h"
#include "engine/misc/FixedString.h"
#include "qe/SceneDataFormat.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qe::test
{
// Low byte first whatever the host's order: 0x0102 becomes 02 01 00 00.
inline void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}
inline void PutFloat(std::vector<std::uint8_t>& b, float v)
{
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    PutU32(b, u);
}
inline void PutKey(std::vector<std::uint8_t>& b, const char* text)
{
    // The key object is copied whole, cached hash included, so the hash must be up to date before
    // the bytes are taken.
    hx::NameKey key(text);
    key.UpdateHash();
    const auto* p = reinterpret_cast<const std::uint8_t*>(&key);
    b.insert(b.end(), p, p + sizeof(key));
}
inline void PutColor(std::vector<std::uint8_t>& b, hx::Color16 c)
{
    for (std::int16_t channel : {c.r, c.g, c.b, c.a})
    {
        b.push_back(std::uint8_t(channel));
        b.push_back(std::uint8_t(std::uint16_t(channel) >> 8));
    }
}

// The bytes seen as the record the scene data holds (vector storage is aligned for it).
inline const ObjectRecord* AsRecord(const std::vector<std::uint8_t>& bytes)
{
    // The pointer looks into the vector's storage and dies with it, or as soon as the vector
    // reallocates.
    return reinterpret_cast<const ObjectRecord*>(bytes.data());
}

struct Placement
{
    float x = 0, y = 0, width = 0, height = 0, angle = 0;
};

inline std::vector<std::uint8_t> Header(const char* id, std::uint64_t guid, std::uint32_t flags,
                                        std::uint32_t kind, const std::string& hint = "")
{
    std::vector<std::uint8_t> b;
    PutKey(b, id);
    PutKey(b, "");
    PutU32(b, flags);
    PutU32(b, std::uint32_t(guid));
    PutU32(b, std::uint32_t(guid >> 32));
    // Rounds up so that at least one zero byte follows the text: 5 characters give 4 + 4 = 8, and
    // 4 characters also give 4 + 4 = 8. An empty hint takes no bytes at all.
    const std::uint32_t hintSize = hint.empty() ? 0 : std::uint32_t((hint.size() & ~std::size_t(3)) + 4);
    PutU32(b, hintSize);
    PutU32(b, kind);
    b.insert(b.end(), hint.begin(), hint.end());
    b.resize(b.size() + (hintSize - hint.size()), 0);
    return b;
}

inline std::vector<std::uint8_t> ImageRecord(const char* id, std::uint64_t guid, std::uint32_t flags,
                                             const char* image, hx::Color16 colour, Placement at,
                                             bool flipH = false, bool flipV = false,
                                             const std::string& hint = "")
{
    std::vector<std::uint8_t> b = Header(id, guid, flags, 3, hint);
    PutKey(b, image);
    PutColor(b, colour);
    for (float v : {at.x, at.y, at.width, at.height, at.angle})
        PutFloat(b, v);
    PutU32(b, flipH ? 1 : 0);
    PutU32(b, flipV ? 1 : 0);
    return b;
}

inline std::vector<std::uint8_t> ClipRecord(const char* id, std::uint64_t guid, std::uint32_t flags,
                                            const char* clip, hx::Color16 colour, Placement at, bool useAlpha,
                                            bool playing, bool flipH = false, bool flipV = false)
{
    // A clip is kind 4 and has two words more than an image, alpha and playing, ahead of the
    // flips: 96 + 8 + 20 + 16 = 140 payload bytes.
    std::vector<std::uint8_t> b = Header(id, guid, flags, 4);
    PutKey(b, clip);
    PutColor(b, colour);
    for (float v : {at.x, at.y, at.width, at.height, at.angle})
        PutFloat(b, v);
    PutU32(b, useAlpha ? 1 : 0);
    PutU32(b, playing ? 1 : 0);
    PutU32(b, flipH ? 1 : 0);
    PutU32(b, flipV ? 1 : 0);
    return b;
}
} // namespace qe::test
