#pragma once

#include "engine/misc/FixedString.h"
#include "qe/QuestImageFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The byte layout of the scene image: "properties/quest.bindump", or the same bytes built in memory
// from "properties/quest.xml". Levels hold scenes, scenes hold objects; every record carries its
// own size so readers step over what they do not need. Records are read in place, so these structs
// are the file format; a validated image (ValidateSceneImage) may be walked without further checks.
namespace qe
{
constexpr std::uint32_t kSceneImageMagic = 0x02545351; // "QST" and the format version
constexpr int kSceneImageVersion = 2;

// The record kinds of objects (not the object type codes of the running scene objects).
enum class ObjectKind : std::uint32_t
{
    Group = 1,
    Area = 2,
    Image = 3,
    Clip = 4,
    Video = 5,
};

// Four channels 0-255, stored red, green, blue, alpha.
struct StoredColor
{
    std::uint16_t red;
    std::uint16_t green;
    std::uint16_t blue;
    std::uint16_t alpha;
};

struct StoredPoint
{
    float x;
    float y;
};

struct ObjectRecord;
struct SceneRecord;

struct LevelRecord
{
    hx::NameKey id;
    std::uint32_t sceneCount;
    std::uint32_t recordSize; // from this record's start to the end of its last scene

    const SceneRecord* FirstScene() const;
    const SceneRecord* NextScene(const SceneRecord* scene) const; // null after the last
};

struct SceneRecord
{
    hx::NameKey id;
    StoredGuid guid;
    std::uint32_t flags; // bit 0 start scene, bit 1 minigame scene, bit 2 frameless
    std::int32_t width;
    std::int32_t height;
    std::int32_t workAreaX;
    std::int32_t workAreaY;
    std::int32_t workAreaWidth;
    std::int32_t workAreaHeight;
    std::uint32_t objectCount; // top-level objects
    std::uint32_t recordSize;  // from this record's start to the end of its last object

    const ObjectRecord* FirstObject() const;
    const ObjectRecord* NextObject(const ObjectRecord* object) const; // null after the last
};

struct ObjectRecord
{
    hx::NameKey id;
    hx::NameKey ctype; // custom type name, empty when none
    std::uint32_t flags;
    StoredGuid guid;
    std::uint32_t hintSize; // 0 without a hint, else the text length rounded down to 4, plus 4
    std::uint32_t kind;     // ObjectKind

    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this); }
    // The hint text, NUL-terminated; "" without one.
    const char* Hint() const;
    // The payload of the kind, right after the hint.
    template <typename Payload> const Payload& GetPayload() const
    {
        return *reinterpret_cast<const Payload*>(Bytes() + sizeof(ObjectRecord) + hintSize);
    }
    // The whole record: header, hint, payload (for a group: with all its children).
    std::uint32_t RecordSize() const;
};

// Payload of a group; the child object records follow it.
struct GroupPayload
{
    std::uint32_t payloadSize; // these 8 bytes plus every child record
    std::uint32_t childCount;

    const ObjectRecord* FirstChild() const;
    const ObjectRecord* NextChild(const ObjectRecord* child) const; // null after the last
};

// Payload of an area; pointCount points follow it.
struct AreaPayload
{
    StoredPoint offset;
    StoredPoint size;
    float angle;
    std::uint32_t pointCount;

    const StoredPoint* Points() const { return reinterpret_cast<const StoredPoint*>(this + 1); }
};

struct ImagePayload
{
    hx::NameKey imageId;
    StoredColor color;
    StoredPoint offset;
    StoredPoint size;
    float angle;
    std::uint32_t flipH;
    std::uint32_t flipV;
};

struct ClipPayload
{
    hx::NameKey clipId;
    StoredColor color;
    StoredPoint offset;
    StoredPoint size;
    float angle;
    std::uint32_t useAlpha;
    std::uint32_t animationBit0;
    std::uint32_t flipH;
    std::uint32_t flipV;
};

struct VideoPayload
{
    hx::NameKey videoId;
    hx::NameKey alphaVideoId; // empty for an opaque video
    StoredColor color;
    StoredPoint offset;
    StoredPoint size;
    std::uint32_t animationBit0;
    std::uint32_t animationBit1;
    float angle;
    std::uint32_t flipH;
    std::uint32_t flipV;
};

// Deeper groups than the XML reader's nesting allows cannot come from the builder; refusing them
// keeps every recursive walk of a validated image shallow.
constexpr int kMaxGroupDepth = 60;

// Checks a whole scene image before anything reads it: the magic, every record size against its
// parent and the bytes there, every count against the records found, every key and hint. False
// with the first problem in reason.
bool ValidateSceneImage(const unsigned char* data, std::size_t size, std::string* reason);

// The first level record of a validated image (null when it holds none) and the one after level.
const LevelRecord* FirstLevel(const unsigned char* data, std::size_t size);
const LevelRecord* NextLevel(const unsigned char* data, std::size_t size, const LevelRecord* level);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(StoredColor) == 8 && sizeof(StoredPoint) == 8);
static_assert(sizeof(LevelRecord) == 104 && offsetof(LevelRecord, sceneCount) == 96 &&
              offsetof(LevelRecord, recordSize) == 100);
static_assert(sizeof(SceneRecord) == 140 && offsetof(SceneRecord, guid) == 96 &&
              offsetof(SceneRecord, flags) == 104);
static_assert(offsetof(SceneRecord, width) == 108 && offsetof(SceneRecord, height) == 112);
static_assert(offsetof(SceneRecord, workAreaX) == 116 && offsetof(SceneRecord, workAreaHeight) == 128);
static_assert(offsetof(SceneRecord, objectCount) == 132 && offsetof(SceneRecord, recordSize) == 136);
static_assert(sizeof(ObjectRecord) == 212 && offsetof(ObjectRecord, ctype) == 96 &&
              offsetof(ObjectRecord, flags) == 192);
static_assert(offsetof(ObjectRecord, guid) == 196 && offsetof(ObjectRecord, hintSize) == 204 &&
              offsetof(ObjectRecord, kind) == 208);
static_assert(sizeof(GroupPayload) == 8);
static_assert(sizeof(AreaPayload) == 24 && offsetof(AreaPayload, size) == 8 &&
              offsetof(AreaPayload, angle) == 16 && offsetof(AreaPayload, pointCount) == 20);
static_assert(sizeof(ImagePayload) == 132 && offsetof(ImagePayload, color) == 96 &&
              offsetof(ImagePayload, offset) == 104);
static_assert(offsetof(ImagePayload, size) == 112 && offsetof(ImagePayload, angle) == 120 &&
              offsetof(ImagePayload, flipH) == 124 && offsetof(ImagePayload, flipV) == 128);
static_assert(sizeof(ClipPayload) == 140 && offsetof(ClipPayload, color) == 96 &&
              offsetof(ClipPayload, angle) == 120);
static_assert(offsetof(ClipPayload, useAlpha) == 124 && offsetof(ClipPayload, animationBit0) == 128 &&
              offsetof(ClipPayload, flipH) == 132 && offsetof(ClipPayload, flipV) == 136);
static_assert(sizeof(VideoPayload) == 236 && offsetof(VideoPayload, alphaVideoId) == 96 &&
              offsetof(VideoPayload, color) == 192);
static_assert(offsetof(VideoPayload, offset) == 200 && offsetof(VideoPayload, size) == 208 &&
              offsetof(VideoPayload, animationBit0) == 216 && offsetof(VideoPayload, animationBit1) == 220);
static_assert(offsetof(VideoPayload, angle) == 224 && offsetof(VideoPayload, flipH) == 228 &&
              offsetof(VideoPayload, flipV) == 232);
#pragma GCC diagnostic pop
} // namespace qe
