/*
 * Checks a scene image and walks it in place, without copying or unpacking. ValidateSceneImage
 * goes through the whole buffer once and proves that each record lies inside its parent; the First
 * and Next functions then just cast and add sizes, so they must be used only on an image that
 * passed. The records they return point into the caller's buffer and are valid only as long as it
 * is. Levels, scenes and groups store their own size, while an object's size is worked out from
 * its hint and its kind.
 */
#include "qe/SceneDataFormat.h"

#include "engine/misc/ByteReader.h"

namespace qe
{
namespace
{
// Stored sizes are in bytes, so steps from one record to the next are taken on byte pointers.
const unsigned char* BytesOf(const void* record)
{
    return static_cast<const unsigned char*>(record);
}

// Length of what follows the hint. A group stores it, an area derives it from its point count, and
// the other kinds have a fixed size. The fields are taken at their word, so the object must have
// been checked before.
std::uint32_t PayloadSize(const ObjectRecord& object)
{
    switch (static_cast<ObjectKind>(object.kind))
    {
    case ObjectKind::Group:
        return object.GetPayload<GroupPayload>().payloadSize;
    case ObjectKind::Area:
        return std::uint32_t(sizeof(AreaPayload) +
                             sizeof(StoredPoint) * object.GetPayload<AreaPayload>().pointCount);
    case ObjectKind::Image:
        return sizeof(ImagePayload);
    case ObjectKind::Clip:
        return sizeof(ClipPayload);
    case ObjectKind::Video:
        return sizeof(VideoPayload);
    }
    return 0;
}

// Returns false in every case, so a check can report and leave in one statement, or stand behind
// ||. The offset counts from the start of the image.
bool Fail(std::string* reason, const std::string& what, std::size_t at)
{
    if (reason != nullptr)
        *reason = what + " at offset " + std::to_string(at);
    return false;
}

// Walks one image; every read is checked against [begin, end) of its parent first.
class CSceneImageChecker
{
public:
    CSceneImageChecker(const unsigned char* data, std::string* reason) : m_Data(data), m_Reason(reason) {}

    // Expects at to be no greater than end, since the differences are unsigned. On true, the
    // level's recordSize can be used to step to the next level.
    bool CheckLevel(std::size_t at, std::size_t end)
    {
        // Comparing the bytes left, instead of adding to at, cannot wrap around. The header fields
        // may be read only after this test.
        if (end - at < sizeof(LevelRecord))
            return Fail(m_Reason, "level record header past the end", at);
        const auto& level = *reinterpret_cast<const LevelRecord*>(m_Data + at);
        if (!IsValidStoredKey(level.id))
            return Fail(m_Reason, "bad level id key", at);
        // The lower bound makes each step move forward, the upper one keeps the level inside the
        // image, and the multiple of 4 keeps the next record aligned.
        if (level.recordSize < sizeof(LevelRecord) || level.recordSize > end - at ||
            level.recordSize % 4 != 0)
            return Fail(m_Reason, "bad level record size", at);
        const std::size_t levelEnd = at + level.recordSize;
        std::size_t pos = at + sizeof(LevelRecord);
        std::uint32_t scenes = 0;
        // Each scene ends at or before levelEnd, so the loop stops exactly there; leftover bytes
        // are checked as one more scene.
        while (pos < levelEnd)
        {
            std::size_t sceneEnd = 0;
            if (!CheckScene(pos, levelEnd, sceneEnd))
                return false;
            pos = sceneEnd;
            ++scenes;
        }
        if (scenes != level.sceneCount)
            return Fail(m_Reason, "level scene count differs from its scene records", at);
        return true;
    }

private:
    bool CheckScene(std::size_t at, std::size_t end, std::size_t& sceneEnd)
    {
        if (end - at < sizeof(SceneRecord))
            return Fail(m_Reason, "scene record header past its level", at);
        const auto& scene = *reinterpret_cast<const SceneRecord*>(m_Data + at);
        if (!IsValidStoredKey(scene.id))
            return Fail(m_Reason, "bad scene id key", at);
        if (scene.recordSize < sizeof(SceneRecord) || scene.recordSize > end - at ||
            scene.recordSize % 4 != 0)
            return Fail(m_Reason, "bad scene record size", at);
        // Set before the objects are checked, so the caller may use it only when the result is
        // true.
        sceneEnd = at + scene.recordSize;
        if (!CheckObjectRun(at + sizeof(SceneRecord), sceneEnd, scene.objectCount, 0))
            return false;
        return true;
    }

    // Objects back to back filling [at, end) exactly, count of them.
    bool CheckObjectRun(std::size_t at, std::size_t end, std::uint32_t count, int depth)
    {
        // An empty range is valid if count is 0. A checked object never ends beyond end, so pos
        // cannot overshoot.
        std::size_t pos = at;
        std::uint32_t found = 0;
        while (pos < end)
        {
            std::size_t objectEnd = 0;
            if (!CheckObject(pos, end, depth, objectEnd))
                return false;
            pos = objectEnd;
            ++found;
        }
        if (found != count)
            return Fail(m_Reason, "object count differs from the object records", at);
        return true;
    }

    // Checks the header, the hint and the payload in the order they are stored, each before the
    // next is located. Groups lead back to CheckObjectRun with a greater depth. objectEnd is
    // meaningful only on true.
    bool CheckObject(std::size_t at, std::size_t end, int depth, std::size_t& objectEnd)
    {
        if (end - at < sizeof(ObjectRecord))
            return Fail(m_Reason, "object record header past its parent", at);
        const auto& object = *reinterpret_cast<const ObjectRecord*>(m_Data + at);
        if (!IsValidStoredKey(object.id) || !IsValidStoredKey(object.ctype))
            return Fail(m_Reason, "bad object key", at);
        if (object.kind < 1 || object.kind > 5)
            return Fail(m_Reason, "unknown object kind", at);
        std::size_t pos = at + sizeof(ObjectRecord);
        if (object.hintSize % 4 != 0 || object.hintSize > end - pos)
            return Fail(m_Reason, "bad hint size", at);
        // One zero in the last byte is enough to stop a string read inside the hint: for a hint
        // size of 8, that is byte 7.
        if (object.hintSize > 0 && m_Data[pos + object.hintSize - 1] != 0)
            return Fail(m_Reason, "hint without terminator", at);
        pos += object.hintSize;
        switch (static_cast<ObjectKind>(object.kind))
        {
        case ObjectKind::Group:
            return CheckGroup(pos, end, depth, objectEnd);
        case ObjectKind::Area:
            return CheckArea(pos, end, objectEnd);
        case ObjectKind::Image:
        {
            if (end - pos < sizeof(ImagePayload))
                return Fail(m_Reason, "image payload past its parent", pos);
            const auto& image = *reinterpret_cast<const ImagePayload*>(m_Data + pos);
            objectEnd = pos + sizeof(ImagePayload);
            // Fail runs only for a bad key and yields false, so the result is the validity of the
            // key.
            return IsValidStoredKey(image.imageId) || Fail(m_Reason, "bad image id key", pos);
        }
        case ObjectKind::Clip:
        {
            if (end - pos < sizeof(ClipPayload))
                return Fail(m_Reason, "clip payload past its parent", pos);
            const auto& clip = *reinterpret_cast<const ClipPayload*>(m_Data + pos);
            objectEnd = pos + sizeof(ClipPayload);
            return IsValidStoredKey(clip.clipId) || Fail(m_Reason, "bad clip id key", pos);
        }
        case ObjectKind::Video:
        {
            if (end - pos < sizeof(VideoPayload))
                return Fail(m_Reason, "video payload past its parent", pos);
            const auto& video = *reinterpret_cast<const VideoPayload*>(m_Data + pos);
            objectEnd = pos + sizeof(VideoPayload);
            return (IsValidStoredKey(video.videoId) && IsValidStoredKey(video.alphaVideoId)) ||
                   Fail(m_Reason, "bad video id key", pos);
        }
        }
        return false;
    }

    bool CheckGroup(std::size_t at, std::size_t end, int depth, std::size_t& objectEnd)
    {
        if (end - at < sizeof(GroupPayload))
            return Fail(m_Reason, "group payload past its parent", at);
        // Bounds the recursion and thus the stack use. Objects directly in a scene have depth 0,
        // so a chain of at most kMaxGroupDepth nested groups passes.
        if (depth >= kMaxGroupDepth)
            return Fail(m_Reason, "groups nested too deeply", at);
        const auto& group = *reinterpret_cast<const GroupPayload*>(m_Data + at);
        if (group.payloadSize < sizeof(GroupPayload) || group.payloadSize > end - at ||
            group.payloadSize % 4 != 0)
            return Fail(m_Reason, "bad group payload size", at);
        objectEnd = at + group.payloadSize;
        // The children must fill the payload exactly, as FirstChild and NextChild use its size as
        // their end.
        return CheckObjectRun(at + sizeof(GroupPayload), objectEnd, group.childCount, depth + 1);
    }

    bool CheckArea(std::size_t at, std::size_t end, std::size_t& objectEnd)
    {
        if (end - at < sizeof(AreaPayload))
            return Fail(m_Reason, "area payload past its parent", at);
        const auto& area = *reinterpret_cast<const AreaPayload*>(m_Data + at);
        // Divides the room left instead of multiplying the count, which a huge count could
        // overflow. With 8-byte points and 20 bytes left, 20 / 8 is 2, so a count of 3 is refused.
        if (area.pointCount > (end - at - sizeof(AreaPayload)) / sizeof(StoredPoint))
            return Fail(m_Reason, "area points past its parent", at);
        objectEnd = at + sizeof(AreaPayload) + sizeof(StoredPoint) * std::size_t(area.pointCount);
        return true;
    }

    const unsigned char* m_Data;
    // May be null; Fail then drops the text and the result alone tells of the failure.
    std::string* m_Reason;
};
} // namespace

// The text lies right behind the header, inside the image, and ends at the zero byte that
// validation requires.
const char* ObjectRecord::Hint() const
{
    return hintSize == 0 ? "" : reinterpret_cast<const char*>(Bytes() + sizeof(ObjectRecord));
}

// Objects store no total size, so it is added up from the header, the padded hint and the payload.
// It has to agree with the objectEnd that the checker computes, or NextObject would land between
// records.
std::uint32_t ObjectRecord::RecordSize() const
{
    return std::uint32_t(sizeof(ObjectRecord)) + hintSize + PayloadSize(*this);
}

// Null for a level that is nothing but its header.
const SceneRecord* LevelRecord::FirstScene() const
{
    if (recordSize <= sizeof(LevelRecord))
        return nullptr;
    return reinterpret_cast<const SceneRecord*>(BytesOf(this) + sizeof(LevelRecord));
}

// The scene must be one of this level's, as the end is measured from the level's own start. Null
// after the last one.
const SceneRecord* LevelRecord::NextScene(const SceneRecord* scene) const
{
    const unsigned char* next = BytesOf(scene) + scene->recordSize;
    return next < BytesOf(this) + recordSize ? reinterpret_cast<const SceneRecord*>(next) : nullptr;
}

const ObjectRecord* SceneRecord::FirstObject() const
{
    if (recordSize <= sizeof(SceneRecord))
        return nullptr;
    return reinterpret_cast<const ObjectRecord*>(BytesOf(this) + sizeof(SceneRecord));
}

const ObjectRecord* SceneRecord::NextObject(const ObjectRecord* object) const
{
    const unsigned char* next = object->Bytes() + object->RecordSize();
    return next < BytesOf(this) + recordSize ? reinterpret_cast<const ObjectRecord*>(next) : nullptr;
}

const ObjectRecord* GroupPayload::FirstChild() const
{
    if (payloadSize <= sizeof(GroupPayload))
        return nullptr;
    return reinterpret_cast<const ObjectRecord*>(BytesOf(this) + sizeof(GroupPayload));
}

// Bounded by the group's payload and not by the scene, so an object that follows the group is not
// taken for its child.
const ObjectRecord* GroupPayload::NextChild(const ObjectRecord* child) const
{
    const unsigned char* next = child->Bytes() + child->RecordSize();
    return next < BytesOf(this) + payloadSize ? reinterpret_cast<const ObjectRecord*>(next) : nullptr;
}

// Tests the buffer as a whole before any record is cast, then each level in turn. The first
// failure ends the check and is the one described in reason; on success reason is left untouched.
bool ValidateSceneImage(const unsigned char* data, std::size_t size, std::string* reason)
{
    hx::CByteReader image(data, size);
    const std::uint32_t magic = image.ReadU32();
    if (image.HasFailed())
        return Fail(reason, "image shorter than its magic", 0);
    if (magic != kSceneImageMagic)
        return Fail(reason, "wrong magic or version", 0);
    // Records are made of 4-byte words and keep their sizes in 32 bits.
    if (size % 4 != 0 || size > 0xFFFFFFFFu)
        return Fail(reason, "image size not whole records", 0);
    // The records are read through casts, so the buffer itself must be aligned; offsets that are
    // multiples of 4 would not be enough.
    if (reinterpret_cast<std::uintptr_t>(data) % 4 != 0)
        return Fail(reason, "image not 4-byte aligned in memory", 0);
    CSceneImageChecker checker(data, reason);
    for (std::size_t pos = 4; pos < size;)
    {
        if (!checker.CheckLevel(pos, size))
            return false;
        // Read only after CheckLevel has passed, which rules out a size of 0 that would keep the
        // loop in place.
        pos += reinterpret_cast<const LevelRecord*>(data + pos)->recordSize;
    }
    return true;
}

const LevelRecord* FirstLevel(const unsigned char* data, std::size_t size)
{
    // An image of 4 bytes holds only the magic; it is valid and has no levels.
    if (data == nullptr || size <= 4)
        return nullptr;
    return reinterpret_cast<const LevelRecord*>(data + 4);
}

// Takes the same data and size as FirstLevel, and null marks the end of the image.
const LevelRecord* NextLevel(const unsigned char* data, std::size_t size, const LevelRecord* level)
{
    const unsigned char* next = BytesOf(level) + level->recordSize;
    return next < data + size ? reinterpret_cast<const LevelRecord*>(next) : nullptr;
}
} // namespace qe
