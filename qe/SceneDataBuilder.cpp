/*
 * Flattens the parsed quest elements into one binary scene image: a magic word, then levels, their
 * scenes, and the objects of each scene, depth first. All the writers append to the shared output,
 * so the order of the write calls is the file layout and must match the record structs and
 * payloads that the reader casts onto the bytes. Sizes and counts are known only once the children
 * are written, so a record starts with zero words that are patched afterwards. Groups recurse
 * through WriteObjects, which lets them hold the same kinds of object as a scene.
 */
#include "qe/SceneDataBuilder.h"

#include "engine/core/Log.h"
#include "engine/gui/BaseWidget.h"
#include "engine/misc/TextConversion.h"
#include "qe/QuestGuid.h"
#include "qe/SceneDataFormat.h"

// The record structs hold keys, which makes them formally non-standard-layout; both compilers lay
// them out as written and the format headers pin every offset used here.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace qe
{
using hx::core::CSettingsGroup;

namespace
{
// Matches the element name against the table. The result 0 stands for "no known kind" and makes
// WriteObjects skip the element.
std::uint32_t KindOf(const CSettingsGroup& element)
{
    static constexpr struct
    {
        const char* name;
        ObjectKind kind;
    } kKinds[] = {{"group", ObjectKind::Group},
                  {"area", ObjectKind::Area},
                  {"image", ObjectKind::Image},
                  {"clip", ObjectKind::Clip},
                  {"video", ObjectKind::Video}};
    for (const auto& entry : kKinds)
        if (CQuestSource::IsNamed(element, entry.name))
            return static_cast<std::uint32_t>(entry.kind);
    return 0;
}

// Flags take a whole word each, which keeps the payload sizes multiples of 4.
std::uint32_t Bit(bool set)
{
    return set ? 1u : 0u;
}
} // namespace

// The builder lives only for this call, and its finished bytes are moved on to the caller. The
// magic has to go first, because the reader expects the first level at offset 4.
std::vector<unsigned char> CSceneDataBuilder::Build(const CSettingsGroup& root,
                                                    std::vector<std::string>* problems)
{
    CSceneDataBuilder builder(root, problems);
    builder.m_Out.WriteWord(kSceneImageMagic);
    for (const CSettingsGroup* level : builder.m_Source.Levels())
        builder.WriteLevel(*level);
    return builder.m_Out.Take();
}

void CSceneDataBuilder::WriteLevel(const CSettingsGroup& level)
{
    const std::size_t start = m_Out.Offset();
    m_Out.WriteKey(m_Source.KeyText(level, "id"));
    // Placeholders for the record size and the scene count. They are patched by offsetof below, so
    // the values land in the right field whichever of the two comes first in the struct.
    m_Out.WriteWord(0);
    m_Out.WriteWord(0);
    std::uint32_t sceneCount = 0;
    for (const CSettingsGroup* scene : CQuestSource::Scenes(level))
    {
        WriteScene(*scene);
        ++sceneCount;
    }
    m_Out.PatchWord(start + offsetof(LevelRecord, sceneCount), sceneCount);
    // Has to follow the last scene: the size counts the level's header and everything written
    // since, and readers step to the next level by it.
    m_Out.PatchWord(start + offsetof(LevelRecord, recordSize), m_Out.SizeSince(start));
}

void CSceneDataBuilder::WriteScene(const CSettingsGroup& scene)
{
    const std::size_t start = m_Out.Offset();
    m_Out.WriteKey(m_Source.KeyText(scene, "id"));
    m_Out.WriteGuid(DecodeGuid(scene.GetAttribute("guid")));
    m_Out.WriteWord(static_cast<std::uint32_t>(scene.GetAttributeInt("flags")));
    // Starts at zero, so a value that the scan does not fill in is written as 0.
    std::int32_t size[2] = {0, 0};
    CQuestSource::ScanInts(scene.GetAttribute("size"), size, 2);
    std::int32_t workArea[4] = {0, 0, 0, 0};
    CQuestSource::ScanInts(scene.GetAttribute("work_area"), workArea, 4);
    for (std::int32_t value : size)
        m_Out.WriteWord(static_cast<std::uint32_t>(value));
    for (std::int32_t value : workArea)
        m_Out.WriteWord(static_cast<std::uint32_t>(value));
    m_Out.WriteWord(0);
    m_Out.WriteWord(0);

    // Stays 0 when the scene has no content or no "objects" element. The record is then just its
    // header, for which FirstObject returns null.
    std::uint32_t objectCount = 0;
    if (const CSettingsGroup* content = m_Source.FindSceneContent(scene))
    {
        const CSettingsGroup* objects = content->FindChildOrNull("objects");
        if (objects != nullptr)
            objectCount = WriteObjects(CQuestSource::Children(*objects));
        else
            m_Source.Report("quest.xml: scene_content of scene \"" + scene.GetAttribute("id") +
                            "\" has no objects");
    }
    m_Out.PatchWord(start + offsetof(SceneRecord, objectCount), objectCount);
    m_Out.PatchWord(start + offsetof(SceneRecord, recordSize), m_Out.SizeSince(start));
}

// Serves scenes and groups alike. The result counts the records written and not the elements seen,
// since the checker refuses an image whose stored count differs: three children with one unknown
// give 2.
std::uint32_t CSceneDataBuilder::WriteObjects(const std::vector<const CSettingsGroup*>& children)
{
    std::uint32_t written = 0;
    for (const CSettingsGroup* child : children)
    {
        const std::uint32_t kind = KindOf(*child);
        // A record of no known kind could only become a level without an object for it.
        if (kind == 0)
        {
            m_Source.Report("quest.xml: object \"" + child->GetAttribute("id") + "\" of unknown kind <" +
                            reinterpret_cast<const char*>(child->GetName().TextBytes()) + "> left out");
            continue;
        }
        WriteObject(*child, kind);
        ++written;
    }
    return written;
}

// Writes the header shared by all kinds, then the padded hint, then the payload of the kind. The
// kind must be one that KindOf returned, as the switch has no default and would leave the object
// without a payload.
void CSceneDataBuilder::WriteObject(const CSettingsGroup& object, std::uint32_t kind)
{
    m_Out.WriteKey(m_Source.KeyText(object, "id"));
    m_Out.WriteKey(m_Source.KeyText(object, "ctype"));
    m_Out.WriteWord(static_cast<std::uint32_t>(object.GetAttributeInt("object_flags")));
    m_Out.WriteGuid(DecodeGuid(object.GetAttribute("guid")));
    const std::string hint = hx::Utf8ToAnsi(object.GetAttribute("hint"));
    // The hint is read back as a C string, so it is cut at the first zero byte.
    const std::size_t length = hint.find('\0') == std::string::npos ? hint.size() : hint.find('\0');
    // Rounds up to whole words with room for at least one terminating zero: length 3 gives 4,
    // length 4 gives 8, and length 5 gives 8 with three zeros of padding. An empty hint takes no
    // bytes at all.
    const std::uint32_t hintSize = length == 0 ? 0 : std::uint32_t((length & ~std::size_t(3)) + 4);
    m_Out.WriteWord(hintSize);
    m_Out.WriteWord(kind);
    m_Out.WriteBytes(hint.data(), length);
    m_Out.WriteZeros(hintSize - length);
    switch (static_cast<ObjectKind>(kind))
    {
    case ObjectKind::Group:
        WriteGroup(object);
        break;
    case ObjectKind::Area:
        WriteArea(object);
        break;
    case ObjectKind::Image:
        WriteImage(object);
        break;
    case ObjectKind::Clip:
        WriteClip(object);
        break;
    case ObjectKind::Video:
        WriteVideo(object);
        break;
    }
}

void CSceneDataBuilder::WriteGroup(const CSettingsGroup& group)
{
    // Taken after the object's header and hint, so the patched size covers the two group words and
    // the children only. ObjectRecord::RecordSize adds the rest.
    const std::size_t start = m_Out.Offset();
    m_Out.WriteWord(0);
    m_Out.WriteWord(0);
    const std::uint32_t childCount = WriteObjects(CQuestSource::Children(group));
    m_Out.PatchWord(start + offsetof(GroupPayload, payloadSize), m_Out.SizeSince(start));
    m_Out.PatchWord(start + offsetof(GroupPayload, childCount), childCount);
}

void CSceneDataBuilder::WriteArea(const CSettingsGroup& area)
{
    WritePoint(area, "offset");
    WritePoint(area, "size");
    m_Out.WriteFloat(area.GetAttributeFloat("angle"));
    const auto points = CQuestSource::ChildrenNamed(area, "point");
    // The count goes before the points because the reader derives the payload's length from it.
    m_Out.WriteWord(static_cast<std::uint32_t>(points.size()));
    for (const CSettingsGroup* point : points)
        WritePoint(*point, "offset");
}

void CSceneDataBuilder::WriteImage(const CSettingsGroup& image)
{
    m_Out.WriteKey(m_Source.KeyText(image, "image_id"));
    WriteColor(image);
    WritePoint(image, "offset");
    WritePoint(image, "size");
    m_Out.WriteFloat(image.GetAttributeFloat("angle"));
    m_Out.WriteWord(Bit(CQuestSource::IsTrue(image, "flip_h")));
    m_Out.WriteWord(Bit(CQuestSource::IsTrue(image, "flip_v")));
}

void CSceneDataBuilder::WriteClip(const CSettingsGroup& clip)
{
    m_Out.WriteKey(m_Source.KeyText(clip, "clip_id"));
    WriteColor(clip);
    WritePoint(clip, "offset");
    WritePoint(clip, "size");
    m_Out.WriteFloat(clip.GetAttributeFloat("angle"));
    m_Out.WriteWord(Bit(CQuestSource::IsTrue(clip, "use_alpha")));
    // A clip plays unless told otherwise: an absent attribute means 1.
    const int animationFlags =
        clip.HasAttribute("animation_flags") ? clip.GetAttributeInt("animation_flags") : 1;
    // Only bit 0 is stored: 3 becomes 1 and 2 becomes 0.
    m_Out.WriteWord(static_cast<std::uint32_t>(animationFlags) & 1u);
    m_Out.WriteWord(Bit(CQuestSource::IsTrue(clip, "flip_h")));
    m_Out.WriteWord(Bit(CQuestSource::IsTrue(clip, "flip_v")));
}

void CSceneDataBuilder::WriteVideo(const CSettingsGroup& video)
{
    m_Out.WriteKey(m_Source.KeyText(video, "video_id"));
    m_Out.WriteKey(m_Source.KeyText(video, "alpha_video_id"));
    WriteColor(video);
    WritePoint(video, "offset");
    WritePoint(video, "size");
    const auto animationFlags = static_cast<std::uint32_t>(video.GetAttributeInt("animation_flags"));
    // Bits 0 and 1 become two separate words, so a value of 2 is stored as 0 and then 1. Unlike in
    // an image or a clip, the angle comes after these words, not right after the size.
    m_Out.WriteWord(animationFlags & 1u);
    m_Out.WriteWord((animationFlags >> 1) & 1u);
    m_Out.WriteFloat(video.GetAttributeFloat("angle"));
    m_Out.WriteWord(Bit(CQuestSource::IsTrue(video, "flip_h")));
    m_Out.WriteWord(Bit(CQuestSource::IsTrue(video, "flip_v")));
}

// Four 16-bit channels make 8 bytes, so the fields after the color stay on 4-byte boundaries.
void CSceneDataBuilder::WriteColor(const CSettingsGroup& element)
{
    const hx::Color16 color = hx::gui::ParseColor(element.GetAttribute("color"));
    m_Out.WriteHalf(static_cast<std::uint16_t>(color.r));
    m_Out.WriteHalf(static_cast<std::uint16_t>(color.g));
    m_Out.WriteHalf(static_cast<std::uint16_t>(color.b));
    m_Out.WriteHalf(static_cast<std::uint16_t>(color.a));
}

// Writes two floats, x first. A coordinate that the scan does not set goes out as 0.
void CSceneDataBuilder::WritePoint(const CSettingsGroup& element, const char* attribute)
{
    float x = 0.0f;
    float y = 0.0f;
    CQuestSource::ScanPoint(element.GetAttribute(attribute), x, y);
    m_Out.WriteFloat(x);
    m_Out.WriteFloat(y);
}
} // namespace qe
