/*
 * Serves surfaces, groups and images out of one read-only block: a header, three record arrays and
 * the image records behind them. The block is either a mapped cache file or, when that is refused,
 * one built from XML and owned by the table. ValidateBlock must accept a block before UseBlock
 * adopts it, since the getters cast straight into the memory and rely on those checks. Ids are
 * looked up through m_ImageIndex, which is built with a binary search over the sorted index
 * records. Release ends the life of every pointer handed out.
 */
#include "engine/graphics/ResourcesTable.h"

#include "engine/core/Log.h"
#include "engine/graphics/PackFileViews.h"
#include "engine/graphics/ResourcesXml.h"
#include "engine/misc/ByteReader.h"

#include <cmath>
#include <cstring>

namespace hx
{

namespace
{
// Filled field by field in the order the values stand in the block; the three counts fix where
// each later part begins.
struct BlockHeader
{
    uint32_t magic = 0;
    uint32_t surfaceCount = 0;
    uint32_t groupCount = 0;
    uint32_t imageCount = 0;
};

BlockHeader ReadBlockHeader(CByteReader& reader)
{
    BlockHeader header;
    header.magic = reader.ReadU32();
    header.surfaceCount = reader.ReadU32();
    header.groupCount = reader.ReadU32();
    header.imageCount = reader.ReadU32();
    return header;
}

struct Layout
{
    uint64_t surfaces = 0;
    uint64_t groups = 0;
    uint64_t index = 0;
    uint64_t images = 0; // first byte behind the index
};

// The sums are done in 64 bits, so large counts from a damaged file cannot wrap round to a small
// offset that looks valid.
Layout ComputeLayout(uint32_t s, uint32_t g, uint32_t i)
{
    Layout l;
    l.surfaces = kResourcesHeaderSize;
    l.groups = l.surfaces + uint64_t(s) * sizeof(SurfaceRecord);
    l.index = l.groups + uint64_t(g) * sizeof(GroupRecord);
    l.images = l.index + uint64_t(i) * sizeof(ImageIndexRecord);
    return l;
}

// Returns false so that a check can record its reason and leave in one statement. reason may be
// null.
bool Fail(std::string* reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}

// Accepts only the exact start of a record. With first 100, count 3 and size 40, the offsets 100,
// 140 and 180 pass, 120 fails the remainder and 220 lies past the end. Testing offset >= first
// comes first, which keeps the unsigned subtraction from wrapping.
bool IsRecordOffset(uint64_t offset, uint64_t first, uint32_t count, size_t recordSize)
{
    return offset >= first && offset < first + uint64_t(count) * recordSize &&
           (offset - first) % recordSize == 0;
}

// The caller must already have checked that the frames lie within the block, because the last loop
// reads them all. An offset of 0 means that the image has no surface or no group.
bool ImageIsSound(const ImageInfo& info, const Layout& l, uint32_t s, uint32_t g)
{
    if (!info.m_Id.IsWellFormedNarrow(NameKey::kCapacity, true))
        return false;
    if (info.m_SurfaceOffset != 0 &&
        !IsRecordOffset(info.m_SurfaceOffset, l.surfaces, s, sizeof(SurfaceRecord)))
        return false;
    if (info.m_GroupOffset != 0 && !IsRecordOffset(info.m_GroupOffset, l.groups, g, sizeof(GroupRecord)))
        return false;
    // Must come before the loop below, which trusts m_SequenceLength as the bound for reading
    // m_Sequence.
    if (info.m_DelayCount > kImageMaxDelays || info.m_SequenceLength > kImageMaxSequence)
        return false;
    // Delays are indexed by frame number, so every frame the sequence names needs a delay slot.
    for (int k = 0; k < info.m_SequenceLength; ++k)
        if (info.m_Sequence[k] >= kImageMaxDelays)
            return false;
    const UVRect* frames = info.Frames();
    for (uint32_t f = 0; f < info.m_FrameCount; ++f)
        if (!std::isfinite(frames[f].left) || !std::isfinite(frames[f].top) ||
            !std::isfinite(frames[f].right) || !std::isfinite(frames[f].bottom))
            return false;
    return true;
}
} // namespace

CResourcesTable& CResourcesTable::Instance()
{
    static CResourcesTable table;
    return table;
}

CResourcesTable::~CResourcesTable()
{
    Release();
}

void CResourcesTable::Release()
{
    // The index was built over records inside the block, so it goes before the memory they lie in.
    m_ImageIndex.Clear();
    m_Mapped.Release();
    m_Owned.reset();
    m_Data = nullptr;
    m_Size = 0;
    m_SurfaceCount = 0;
    m_GroupCount = 0;
    m_ImageCount = 0;
}

bool CResourcesTable::ValidateBlock(const uint8_t* data, size_t size, std::string* reason)
{
    CByteReader reader(data, size);
    const BlockHeader header = ReadBlockHeader(reader);
    if (reader.HasFailed())
        return Fail(reason, "shorter than its header");
    if (header.magic != kResourcesMagic)
        return Fail(reason, "wrong magic");
    const uint32_t s = header.surfaceCount;
    const uint32_t g = header.groupCount;
    const uint32_t n = header.imageCount;
    // The three takes follow the order of the arrays in the block. The reader remembers a failure,
    // so one check after the last covers them all, and no record is read before it.
    const auto* surfaces = reader.TakeRecords<SurfaceRecord>(s);
    const auto* groups = reader.TakeRecords<GroupRecord>(g);
    const auto* index = reader.TakeRecords<ImageIndexRecord>(n);
    if (reader.HasFailed())
        return Fail(reason, "record counts exceed the file");
    const Layout l = ComputeLayout(s, g, n);

    for (uint32_t k = 0; k < s; ++k)
    {
        if (!surfaces[k].m_Path.IsWellFormedNarrow(SurfacePathKey::kCapacity, true))
            return Fail(reason, "damaged surface path");
        // Equal neighbouring paths are allowed here. The image index below is stricter: its ids
        // must rise at every step, since SearchImage relies on sorted ids and an id must name one
        // image.
        if (k > 0 && surfaces[k - 1].m_Path.Compare(surfaces[k].m_Path) > 0)
            return Fail(reason, "surfaces out of order");
    }
    for (uint32_t k = 0; k < g; ++k)
    {
        if (!groups[k].m_Id.IsWellFormedNarrow(NameKey::kCapacity, true))
            return Fail(reason, "damaged group id");
        if (groups[k].m_ParentOffset != 0 &&
            !IsRecordOffset(groups[k].m_ParentOffset, l.groups, g, sizeof(GroupRecord)))
            return Fail(reason, "group parent outside the groups");
    }
    for (uint32_t k = 0; k < n; ++k)
    {
        const ImageIndexRecord& rec = index[k];
        if (!rec.m_Id.IsWellFormedNarrow(NameKey::kCapacity, true))
            return Fail(reason, "damaged image id");
        if (k > 0 && index[k - 1].m_Id.Compare(rec.m_Id) >= 0)
            return Fail(reason, "image index out of order");
        if (rec.m_GroupOffset != 0 && !IsRecordOffset(rec.m_GroupOffset, l.groups, g, sizeof(GroupRecord)))
            return Fail(reason, "image group outside the groups");
        // A second reader, because each image is reached by an absolute offset and not by reading
        // on.
        CByteReader image(data, size);
        image.Seek(rec.m_ImageOffset);
        const auto* info = image.TakeRecords<ImageInfo>(1);
        // Also guards the use of info below, which may only be read if the take succeeded. The
        // record must lie behind the index and start at a multiple of 4, as ImageAt casts the
        // address directly.
        if (rec.m_ImageOffset < l.images || rec.m_ImageOffset % 4 != 0 || image.HasFailed())
            return Fail(reason, "image record outside the file");
        // The frames follow the record directly. Their count comes from the file, so their extent
        // is proved before ImageIsSound walks them.
        image.TakeArray(info->m_FrameCount, sizeof(UVRect));
        if (image.HasFailed())
            return Fail(reason, "image frames outside the file");
        if (!ImageIsSound(*info, l, s, g))
            return Fail(reason, "damaged image record");
    }
    return true;
}

bool CResourcesTable::Load()
{
    return LoadBindump(kBindumpPath);
}

bool CResourcesTable::LoadBindump(std::string_view path)
{
    return LoadBindump(CPackFileViews::Instance(), path);
}

bool CResourcesTable::LoadBindump(misc::imagelib::CFileViewSource& files, std::string_view path)
{
    // The old block goes first, so pointers taken from the table before a load are invalid
    // afterwards, even if the load fails.
    Release();
    // A refused cache is as good as none: the XML source still describes the game.
    if (!m_Mapped.Map(files, path, &ValidateBlock, "texman", "Textures", kResourcesMagic))
        return BuildFromXml(files, kXmlPath);
    UseBlock(m_Mapped.Data(), m_Mapped.Size());
    return true;
}

bool CResourcesTable::BuildFromXml(misc::imagelib::CFileViewSource& files, std::string_view path)
{
    Release();
    misc::imagelib::FileView view;
    if (!files.MapFile(path, view))
        return false;
    const bool ok = BuildFromXmlText(files, reinterpret_cast<const char*>(view.m_Data), view.m_Size, path);
    // Unmapped after success and failure alike; the table keeps its own copy of the built block,
    // not the XML text.
    files.UnmapFile(view);
    return ok;
}

bool CResourcesTable::BuildFromXmlText(misc::imagelib::CFileViewSource& files, const char* text, size_t size,
                                       std::string_view nameForLog)
{
    Release();
    std::vector<uint8_t> block;
    CResourcesXmlBuilder builder(files, nameForLog);
    if (!builder.Build(text, size, block))
        return false;
    std::string reason;
    if (!ValidateBlock(block.data(), block.size(), &reason))
    {
        // The builder only makes sound blocks; this guards against its own faults.
        CLog::Instance().Write("texman", kLogError, "resources built from %.*s are inconsistent: %s",
                               int(nameForLog.size()), nameForLog.data(), reason.c_str());
        return false;
    }
    // The vector dies with this function, so the block is copied into memory that the table owns
    // until Release.
    m_Owned.reset(new uint8_t[block.size()]);
    std::memcpy(m_Owned.get(), block.data(), block.size());
    UseBlock(m_Owned.get(), block.size());
    return true;
}

// data must have passed ValidateBlock and must stay in place until Release; the header is read
// here without another check. The counts are set before BuildImageIndex, which finds the records
// through them.
void CResourcesTable::UseBlock(const uint8_t* data, size_t size)
{
    m_Data = data;
    m_Size = size;
    CByteReader reader(data, size);
    const BlockHeader header = ReadBlockHeader(reader);
    m_SurfaceCount = header.surfaceCount;
    m_GroupCount = header.groupCount;
    m_ImageCount = header.imageCount;
    BuildImageIndex();
}

const SurfaceRecord* CResourcesTable::GetSurface(uint32_t index) const
{
    // An empty table has a count of 0, so every index is refused before the null m_Data is used.
    if (index >= GetSurfaceCount())
        return nullptr;
    return reinterpret_cast<const SurfaceRecord*>(m_Data + kResourcesHeaderSize) + index;
}

const GroupRecord* CResourcesTable::GetGroup(uint32_t index) const
{
    if (index >= GetGroupCount())
        return nullptr;
    const Layout l = ComputeLayout(GetSurfaceCount(), GetGroupCount(), GetImageCount());
    return reinterpret_cast<const GroupRecord*>(m_Data + l.groups) + index;
}

const ImageIndexRecord* CResourcesTable::GetIndexRecord(uint32_t index) const
{
    if (index >= GetImageCount())
        return nullptr;
    const Layout l = ComputeLayout(GetSurfaceCount(), GetGroupCount(), GetImageCount());
    return reinterpret_cast<const ImageIndexRecord*>(m_Data + l.index) + index;
}

// Turns a stored byte offset back into a record number: two record sizes past l.surfaces gives 2.
// Offset 0, used for no surface, lies in front of the array and gives -1.
int CResourcesTable::SurfaceIndexAt(uint32_t offset) const
{
    const Layout l = ComputeLayout(GetSurfaceCount(), GetGroupCount(), GetImageCount());
    if (!m_Data || !IsRecordOffset(offset, l.surfaces, GetSurfaceCount(), sizeof(SurfaceRecord)))
        return -1;
    return int((offset - l.surfaces) / sizeof(SurfaceRecord));
}

const SurfaceRecord* CResourcesTable::SurfaceAt(uint32_t offset) const
{
    const int index = SurfaceIndexAt(offset);
    return index < 0 ? nullptr : GetSurface(uint32_t(index));
}

const GroupRecord* CResourcesTable::GroupAt(uint32_t offset) const
{
    const Layout l = ComputeLayout(GetSurfaceCount(), GetGroupCount(), GetImageCount());
    if (!m_Data || !IsRecordOffset(offset, l.groups, GetGroupCount(), sizeof(GroupRecord)))
        return nullptr;
    return reinterpret_cast<const GroupRecord*>(m_Data + offset);
}

// Does not check the offset. The index record must come from the block now loaded, where
// ValidateBlock has proved it.
const ImageInfo* CResourcesTable::ImageAt(const ImageIndexRecord& index) const
{
    return m_Data ? reinterpret_cast<const ImageInfo*>(m_Data + index.m_ImageOffset) : nullptr;
}

void CResourcesTable::BuildImageIndex()
{
    const ImageIndexRecord* records = GetIndexRecord(0);
    // The first callback gives the id of record i, the second finds an id by binary search and
    // returns its record number or kNone. Both hold the current records pointer, so every new
    // block needs a new build.
    m_ImageIndex.Build(
        GetImageCount(), [records](uint32_t i) -> const FixedString& { return records[i].m_Id; },
        [this, records](const FixedString& id)
        {
            const ImageIndexRecord* found = SearchImage(id);
            return found ? uint32_t(found - records) : CNameIndex::kNone;
        });
}

// The usual way to look up an id; null when the block has no such image.
const ImageIndexRecord* CResourcesTable::FindImage(const FixedString& id) const
{
    const uint32_t found = m_ImageIndex.Find(id);
    return found == CNameIndex::kNone ? nullptr : GetIndexRecord(0) + found;
}

const ImageIndexRecord* CResourcesTable::SearchImage(const FixedString& id) const
{
    const uint32_t count = GetImageCount();
    if (count == 0)
        return nullptr;
    const ImageIndexRecord* records = GetIndexRecord(0);
    int lo = 0;
    int hi = int(count) - 1;
    // A single record skips the loop and is compared once below. With ids a, c, e and the search
    // for d, mid 1 moves lo to 2, mid 2 moves hi to 1, and the last comparison of e with d gives
    // null.
    if (count >= 2)
    {
        while (lo <= hi)
        {
            const int mid = (lo + hi) / 2;
            if (records[mid].m_Id.Equals(1, id))
                return &records[mid];
            if (records[mid].m_Id.Compare(1, id) <= 0)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    }
    // lo can stand one past the last record when the id sorts behind all of them.
    if (lo < int(count) && records[lo].m_Id.Equals(1, id))
        return &records[lo];
    return nullptr;
}

// The number is the position in the sorted index. Null, an empty table or a pointer outside the
// current index gives -1.
int CResourcesTable::GetImageNumber(const ImageIndexRecord* record) const
{
    const ImageIndexRecord* first = GetIndexRecord(0);
    if (!record || !first || record < first || record >= first + GetImageCount())
        return -1;
    return int(record - first);
}

} // namespace hx
