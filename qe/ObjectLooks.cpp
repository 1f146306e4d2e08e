/*
 * Records how a level's live objects differ from the as-loaded ones and puts those differences
 * back. Save pairs the two sets scene by scene, compares their looks field by field and writes the
 * changed fields at the end of the writer's buffer. Load starts from the footer, checks the whole
 * record against the level and only then passes the looks to Give, which sets what differs. Both
 * number objects through LookPairsOf, so its walk order is part of the save format, as is the
 * order the fields are written in.
 */
#include "qe/ObjectLooks.h"

#include "engine/core/Log.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/VideoObject.h"

#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace qe
{
namespace
{
// An as-loaded object and the live one cloned from it.
struct LookPair
{
    // Never null; its position in the list is the object's index in the save.
    const CSceneObject* built;
    // Null when no live object carries the same record, for example after it was removed from the
    // scene.
    CSceneObject* live;
};

// Lists a group before its members, depth first: a group G with members a and b, followed by an
// image c, gives G, a, b, c with the indexes 0 to 3.
void CollectBuiltLooks(const CSceneObject& built, std::vector<const CSceneObject*>& out)
{
    out.push_back(&built);
    if (built.GetType() == CSceneObject::kTypeGroup)
        for (const auto& child : static_cast<const CGroupObject&>(built).GetChildren())
            CollectBuiltLooks(*child, out);
}

// Keys live objects by the scene data record they came from, so a pair is still found when the
// live order has changed. Objects without a record are left out, and of two with the same record
// the first one met stays, as emplace does not overwrite.
void MapLiveLooks(CSceneObject& live, std::unordered_map<const ObjectRecord*, CSceneObject*>& out)
{
    if (live.GetRecord() != nullptr)
        out.emplace(live.GetRecord(), &live);
    if (live.GetType() == CSceneObject::kTypeGroup)
        for (const auto& child : static_cast<CGroupObject&>(live).GetChildren())
            MapLiveLooks(*child, out);
}

// In the order the record's indexes count: as-loaded order, members right after their group.
std::vector<LookPair> LookPairsOf(const CScene& scene)
{
    std::vector<const CSceneObject*> built;
    for (const auto& object : scene.GetBuiltObjects())
        CollectBuiltLooks(*object, built);
    std::unordered_map<const ObjectRecord*, CSceneObject*> live;
    for (const auto& object : scene.GetObjects())
        MapLiveLooks(*object, live);
    std::vector<LookPair> pairs;
    pairs.reserve(built.size());
    for (const CSceneObject* object : built)
    {
        // An object with no live partner still takes its place with a null; dropping it would
        // shift the index of everything after it.
        const auto found = live.find(object->GetRecord());
        pairs.push_back({object, found != live.end() ? found->second : nullptr});
    }
    return pairs;
}

// The kinds whose position, size, angle, colour and pose are compared; for the others, such as
// groups, only the fade counts.
bool LookHasPlace(const CSceneObject& object)
{
    const int type = object.GetType();
    return type == CSceneObject::kTypeImage || type == CSceneObject::kTypeClip ||
           type == CSceneObject::kTypeVideo;
}

bool LookSameColour(const hx::Color16& a, const hx::Color16& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Returns the mask of fields in which the two looks differ, limited to what the object's kind has.
// An image that was moved and faded gives kPlace | kFade, 1 + 8 = 9. The comparison is exact, so
// even a tiny change in a float counts.
std::uint8_t LookChangedFields(const CSceneObject& object, const ObjectLook& from, const ObjectLook& to)
{
    std::uint8_t fields = 0;
    if (LookHasPlace(object))
    {
        if (to.position.x != from.position.x || to.position.y != from.position.y)
            fields |= CObjectLooks::kPlace;
        if (to.size.x != from.size.x || to.size.y != from.size.y)
            fields |= CObjectLooks::kSize;
        if (to.angle != from.angle)
            fields |= CObjectLooks::kTurn;
        if (!LookSameColour(to.colour, from.colour))
            fields |= CObjectLooks::kColour;
        if (to.pose != from.pose)
            fields |= CObjectLooks::kPose;
    }
    if (to.fade != from.fade)
        fields |= CObjectLooks::kFade;
    return fields;
}

// Must match byte for byte what Save writes for the same mask, since Save uses it to decide
// whether an entry still fits.
std::uint32_t LookEntrySize(std::uint8_t fields)
{
    // The id word takes 4 bytes and the field mask 1. With place and fade an entry comes to 5 + 8
    // + 4 = 17 bytes.
    std::uint32_t size = 5;
    size += (fields & CObjectLooks::kPlace) ? 8 : 0;
    size += (fields & CObjectLooks::kSize) ? 8 : 0;
    size += (fields & CObjectLooks::kTurn) ? 4 : 0;
    size += (fields & CObjectLooks::kFade) ? 4 : 0;
    size += (fields & CObjectLooks::kColour) ? 8 : 0;
    size += (fields & CObjectLooks::kPose) ? 4 : 0;
    return size;
}

// FNV-1a: each byte is mixed in before the multiplication. Load has to compute the same value over
// the same bytes, so changing this makes the records in existing saves fail their check.
std::uint32_t LooksChecksum(const std::uint8_t* data, std::uint32_t size)
{
    std::uint32_t hash = 2166136261u;
    for (std::uint32_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

std::uint32_t LookColourWord(std::int16_t low, std::int16_t high)
{
    // The step through uint16 keeps a negative low half from spreading its sign into the high one:
    // low -1 and high 2 give 0x0002FFFF.
    return std::uint32_t(std::uint16_t(low)) | std::uint32_t(std::uint16_t(high)) << 16;
}

// One changed object, as Save gathers it and Load reads it back. The scene and object indexes
// share one word in the save, so each has to fit in 16 bits.
struct LookEntry
{
    std::int32_t scene;
    std::uint32_t object;
    std::uint8_t fields;
    // Holds a full look, though only the parts named in fields are written or read.
    ObjectLook look;
    // Used by Save for ordering only; it is not stored.
    bool drawn = false;
};
} // namespace

ObjectLook CObjectLooks::Of(const CSceneObject& object)
{
    ObjectLook look;
    look.fade = object.GetFade();
    if (LookHasPlace(object))
    {
        look.position = object.GetPosition();
        look.size = object.GetSize();
        look.angle = object.GetAngle();
    }
    // Only clips have their pose read. Images and videos keep the default -1, so comparing two
    // looks of such an object never reports kPose.
    switch (object.GetType())
    {
    case CSceneObject::kTypeImage:
        look.colour = static_cast<const CImageObject&>(object).GetColor();
        break;
    case CSceneObject::kTypeClip:
        look.colour = static_cast<const CClipObject&>(object).GetClip().GetColor();
        look.pose = static_cast<const CClipObject&>(object).GetPose();
        break;
    case CSceneObject::kTypeVideo:
        look.colour = static_cast<const CVideoObject&>(object).GetColor();
        break;
    default:
        break;
    }
    return look;
}

void CObjectLooks::Give(CSceneObject& object, const ObjectLook& look)
{
    // Only what differs: a clip placed in absolute coordinates moves and scales its pieces on
    // every call, and a set to the same value must leave them as they are.
    const ObjectLook now = Of(object);
    const std::uint8_t fields = LookChangedFields(object, now, look);
    if (fields & kFade)
        object.SetFade(look.fade);
    if (fields & kPlace)
        object.SetPosition(look.position.x, look.position.y);
    if (fields & kSize)
        object.SetSize(look.size.x, look.size.y);
    if (fields & kTurn)
        object.SetAngle(look.angle);
    if (fields & kPose)
    {
        // A playing clip runs on from where its play put it.
        auto& clip = static_cast<CClipObject&>(object);
        // The cast relies on kPose being set for clips alone: Of gives other kinds -1 and Load
        // refuses a pose for them. A new caller has to keep to that.
        if (!clip.IsPlaying())
        {
            // Zero is a real time to pose at; a negative pose means none, so the clip's own is
            // cleared.
            if (look.pose >= 0)
                clip.SetTime(look.pose);
            else
                clip.ClearPose();
        }
    }
    if ((fields & kColour) == 0)
        return;
    switch (object.GetType())
    {
    case CSceneObject::kTypeImage:
        static_cast<CImageObject&>(object).SetColor(look.colour);
        break;
    case CSceneObject::kTypeClip:
        static_cast<CClipObject&>(object).SetColor(look.colour);
        break;
    case CSceneObject::kTypeVideo:
        // The video setter takes its colour as two packed words, red with green and blue with
        // alpha, the same pairing the save uses.
        static_cast<CVideoObject&>(object).SetColor(LookColourWord(look.colour.r, look.colour.g),
                                                    LookColourWord(look.colour.b, look.colour.a));
        break;
    default:
        break;
    }
}

void CObjectLooks::GiveBuiltLook(CSceneObject& object)
{
    const CScene* scene = object.GetScene();
    // Goes through Give, so an object that still looks as its scene made it gets no setter call.
    if (const CSceneObject* built = scene != nullptr ? scene->FindBuiltObject(object) : nullptr)
        Give(object, Of(*built));
}

void CObjectLooks::Save(const CLevel& level, CStateWriter& writer)
{
    const std::uint32_t start = writer.GetPosition();
    const std::uint32_t capacity = writer.GetCapacity();
    // Without a buffer there is nothing to write to, and a position past the capacity would make
    // the unsigned subtraction below wrap to a huge room.
    if (writer.GetData() == nullptr || start > capacity)
        return;
    const std::uint32_t room = capacity - start;
    if (room < kFooterSize)
    {
        // No record fits; what is left of an earlier one's footer must not be read as one.
        const std::array<std::uint8_t, kFooterSize> zeros = {};
        writer.WriteBytes(zeros.data(), room);
        return;
    }
    constexpr std::uint16_t kNotDrawn = CSceneObject::kHidden | CSceneObject::kDisabled;
    std::vector<LookEntry> entries;
    // Scene and object indexes stop at 0xFFFF, the largest value that fits their 16 bits in the
    // entry's id word.
    for (std::int32_t s = 0; s < level.GetSceneCount() && s <= 0xFFFF; ++s)
    {
        const CScene* scene = level.GetScene(s);
        if (scene == nullptr)
            continue;
        const std::vector<LookPair> pairs = LookPairsOf(*scene);
        for (std::uint32_t i = 0; i < pairs.size() && i <= 0xFFFF; ++i)
        {
            if (pairs[i].live == nullptr)
                continue;
            const ObjectLook live = Of(*pairs[i].live);
            // Compares from the as-loaded look to the live one, so the mask names what play has
            // changed; an object with an empty mask gets no entry.
            const std::uint8_t fields = LookChangedFields(*pairs[i].live, Of(*pairs[i].built), live);
            if (fields != 0)
                entries.push_back({s, i, fields, live, (pairs[i].live->GetState() & kNotDrawn) == 0});
        }
    }
    // What the player sees now goes first, should the room run out.
    std::vector<const LookEntry*> order;
    // Pointers into entries, which must not grow from here on. The two passes keep the gathered
    // order within the drawn and the undrawn objects.
    order.reserve(entries.size());
    for (const bool drawn : {true, false})
        for (const LookEntry& entry : entries)
            if (entry.drawn == drawn)
                order.push_back(&entry);
    // The entries go into a buffer of their own first: the record has to end at the last byte, so
    // where it starts is known only once its length is.
    CStateWriter block;
    block.Allocate(room - kFooterSize);
    std::uint32_t kept = 0;
    for (const LookEntry* entry : order)
    {
        // Skips this entry rather than stopping, as a later one with fewer fields may still fit.
        if (LookEntrySize(entry->fields) > block.GetCapacity() - block.GetPosition())
            continue;
        // Scene 2 and object 5 become 0x00020005; Load splits the word again with a shift and a
        // mask.
        block.WriteInt(std::int32_t(std::uint32_t(entry->scene) << 16 | entry->object));
        block.WriteByte(entry->fields);
        const ObjectLook& look = entry->look;
        if (entry->fields & kPlace)
        {
            block.WriteFloat(look.position.x);
            block.WriteFloat(look.position.y);
        }
        if (entry->fields & kSize)
        {
            block.WriteFloat(look.size.x);
            block.WriteFloat(look.size.y);
        }
        if (entry->fields & kTurn)
            block.WriteFloat(look.angle);
        if (entry->fields & kFade)
            block.WriteFloat(look.fade);
        if (entry->fields & kColour)
        {
            block.WriteInt(std::int32_t(LookColourWord(look.colour.r, look.colour.g)));
            block.WriteInt(std::int32_t(LookColourWord(look.colour.b, look.colour.a)));
        }
        if (entry->fields & kPose)
            block.WriteInt(look.pose);
        ++kept;
    }
    if (kept < order.size())
        hx::CLog::Instance().Write(
            "state", hx::kLogWarning,
            "the save keeps the looks of %u of %zu changed objects; the rest look as made", kept,
            order.size());
    const std::uint32_t used = block.GetPosition();
    // With a capacity of 1000 and 40 bytes of entries, the entries start at 944 and the footer at
    // 984. This cannot fall before the writer's position, because the block was given only the
    // room left after the footer.
    writer.SkipTo(capacity - kFooterSize - used);
    if (kept == 0)
    {
        const std::array<std::uint8_t, kFooterSize> zeros = {};
        writer.WriteBytes(zeros.data(), kFooterSize);
        return;
    }
    writer.WriteBytes(block.GetData(), used);
    writer.WriteInt(std::int32_t(used));
    writer.WriteInt(std::int32_t(kept));
    writer.WriteInt(std::int32_t(LooksChecksum(block.GetData(), used)));
    writer.WriteInt(std::int32_t(kMagic));
}

bool CObjectLooks::Load(CLevel& level, const std::uint8_t* data, std::uint32_t size)
{
    if (data == nullptr || size < kFooterSize)
        return false;
    CStateReader footer(data + size - kFooterSize, kFooterSize);
    const std::uint32_t used = std::uint32_t(footer.ReadInt());
    const std::uint32_t count = std::uint32_t(footer.ReadInt());
    const std::uint32_t checksum = std::uint32_t(footer.ReadInt());
    // A save without the record ends here quietly, without the log line that a damaged record
    // gets.
    if (std::uint32_t(footer.ReadInt()) != kMagic)
        return false;
    const auto refuse = [](const char* why)
    {
        hx::CLog::Instance().Write("state", hx::kLogWarning,
                                   "the save's object looks are left out (%s); its objects look as made",
                                   why);
        return false;
    };
    // Checked before the block's start is worked out, which would otherwise lie before the data:
    // of 1000 bytes, at most 984 can be entries.
    if (used > size - kFooterSize)
        return refuse("longer than the save");
    const std::uint8_t* block = data + size - kFooterSize - used;
    if (LooksChecksum(block, used) != checksum)
        return refuse("checksum");
    // Each entry takes 5 bytes at least.
    if (count > used / 5)
        return refuse("count");
    // Pairs are built once per scene and kept, because drawn objects come first in the record and
    // a scene's entries may therefore be split up.
    std::unordered_map<std::int32_t, std::vector<LookPair>> scenes;
    // Looks wait here until the whole record has been read, so a refusal at any entry leaves the
    // level's objects untouched.
    std::vector<std::pair<CSceneObject*, LookEntry>> found;
    found.reserve(count);
    CStateReader reader(block, used);
    for (std::uint32_t k = 0; k < count; ++k)
    {
        const std::uint32_t id = std::uint32_t(reader.ReadInt());
        LookEntry entry{std::int32_t(id >> 16), id & 0xFFFF, reader.ReadByte(), {}, false};
        // Save writes no entry with an empty mask, and a bit above kAllFields would stand for data
        // of unknown length, after which nothing could be read in step.
        if (reader.HasFailed() || entry.fields == 0 || (entry.fields & ~kAllFields) != 0)
            return refuse("fields");
        const CScene* scene = level.GetScene(entry.scene);
        if (entry.scene >= level.GetSceneCount() || scene == nullptr)
            return refuse("scene");
        auto pairs = scenes.find(entry.scene);
        if (pairs == scenes.end())
            pairs = scenes.emplace(entry.scene, LookPairsOf(*scene)).first;
        if (entry.object >= pairs->second.size() || pairs->second[entry.object].live == nullptr)
            return refuse("object");
        CSceneObject* live = pairs->second[entry.object].live;
        // The fields the entry lacks stay as the object has them.
        entry.look = Of(*live);
        ObjectLook& look = entry.look;
        if (entry.fields & kPlace)
        {
            look.position.x = reader.ReadFloat();
            look.position.y = reader.ReadFloat();
        }
        if (entry.fields & kSize)
        {
            look.size.x = reader.ReadFloat();
            look.size.y = reader.ReadFloat();
        }
        if (entry.fields & kTurn)
            look.angle = reader.ReadFloat();
        if (entry.fields & kFade)
            look.fade = reader.ReadFloat();
        if (entry.fields & kColour)
        {
            const std::uint32_t redGreen = std::uint32_t(reader.ReadInt());
            const std::uint32_t blueAlpha = std::uint32_t(reader.ReadInt());
            // The casts back to int16 restore the sign that LookColourWord dropped, so 0xFFFF
            // becomes -1 again.
            look.colour = {std::int16_t(redGreen & 0xFFFF), std::int16_t(redGreen >> 16),
                           std::int16_t(blueAlpha & 0xFFFF), std::int16_t(blueAlpha >> 16)};
        }
        if (entry.fields & kPose)
        {
            look.pose = reader.ReadInt();
            // A pose of -1 is valid: it is saved when the scene made the clip with a pose and play
            // cleared it.
            if (live->GetType() != CSceneObject::kTypeClip || look.pose < -1)
                return refuse("a pose of no clip");
        }
        if (reader.HasFailed())
            return refuse("ends early");
        // The checksum shows only that the bytes are as written; NaN and infinities are kept out
        // of the objects here.
        if (!std::isfinite(look.position.x) || !std::isfinite(look.position.y) ||
            !std::isfinite(look.size.x) || !std::isfinite(look.size.y) || !std::isfinite(look.angle) ||
            !std::isfinite(look.fade))
            return refuse("a value out of range");
        found.emplace_back(live, entry);
    }
    // Entries that end short of the recorded length mean that count and length disagree, so the
    // record is refused as a whole.
    if (reader.GetPosition() != used)
        return refuse("length");
    // Give compares with the live object again, so a field its kind lacks, such as a place for a
    // group, has no effect.
    for (const auto& [live, entry] : found)
        Give(*live, entry.look);
    return true;
}
} // namespace qe
