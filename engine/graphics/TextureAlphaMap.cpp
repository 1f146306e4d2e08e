/*
 * Tells whether a pixel of a named image is opaque, from run-length-coded masks read in place in a
 * mapped file. Load has ValidateFile check the file, then keeps a pointer to its bytes and the
 * record count; Find searches the sorted records and HitTestByName walks the runs of the one
 * found. Lookups rely on those checks and do not repeat them. Records returned by Find point into
 * the mapping and are invalid after Release or another Load.
 */
#include "engine/graphics/TextureAlphaMap.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/PackFileViews.h"
#include "engine/misc/ByteReader.h"

namespace hx
{

namespace
{
constexpr size_t kHeaderSize = 8;

bool Fail(std::string* reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}

const TextureAlphaRecord* Records(const uint8_t* data)
{
    return reinterpret_cast<const TextureAlphaRecord*>(data + kHeaderSize);
}

} // namespace

CTextureAlphaMap& CTextureAlphaMap::Instance()
{
    static CTextureAlphaMap* map = []
    {
        auto* created = new CTextureAlphaMap(); // used to the end of the process
        // The result is ignored: after a failed load the map stays empty and every hit test
        // answers transparent.
        created->Load();
        return created;
    }();
    return *map;
}

bool CTextureAlphaMap::Load()
{
    return Load(CPackFileViews::Instance());
}

CTextureAlphaMap::~CTextureAlphaMap()
{
    Release();
}

void CTextureAlphaMap::Release()
{
    m_Mapped.Release();
    m_Data = nullptr;
    m_Size = 0;
    m_Count = 0;
}

bool CTextureAlphaMap::ValidateFile(const uint8_t* data, size_t size, std::string* reason)
{
    CByteReader reader(data, size);
    const uint32_t magic = reader.ReadU32();
    const uint32_t count = reader.ReadU32();
    if (reader.HasFailed())
        return Fail(reason, "shorter than its header");
    if (magic != kTextureAlphaMagic)
        return Fail(reason, "wrong magic");
    const auto* records = reader.TakeRecords<TextureAlphaRecord>(count);
    if (reader.HasFailed())
        return Fail(reason, "record count exceeds the file");
    for (uint32_t k = 0; k < count; ++k)
    {
        const TextureAlphaRecord& rec = records[k];
        const FixedString& name = rec.m_Name;
        // Names are used in place as string objects, so their capacity and length come from the
        // file and are checked before the text is read.
        if (name.Capacity() != NameKey::kCapacity || name.Length() >= NameKey::kCapacity)
            return Fail(reason, "damaged name");
        // A stored hash of 0 passes without comparison.
        if (name.CachedHash() != 0 &&
            name.CachedHash() != FixedString::ComputeHash(name.TextBytes(), name.Length()))
            return Fail(reason, "wrong name hash");
        // Find's binary search depends on this order. Equal neighbours pass.
        if (k > 0 && records[k - 1].m_Name.Compare(rec.m_Name) > 0)
            return Fail(reason, "records out of order");
        // HitTestByName answers uniform records without touching their runs, so offset and length
        // are not checked for them.
        if (rec.m_Uniform == 1)
            continue;
        // Offsets count from the start of the file, so each record gets a fresh reader over all of
        // it.
        CByteReader runs(data, size);
        runs.Seek(rec.m_RunOffset);
        runs.Skip(rec.m_RunLength);
        if (runs.HasFailed())
            return Fail(reason, "runs outside the file");
    }
    return true;
}

bool CTextureAlphaMap::Load(misc::imagelib::CFileViewSource& files, std::string_view path)
{
    // Released first, so a failed load leaves the map empty rather than with the old masks.
    Release();
    if (!m_Mapped.Map(files, path, &ValidateFile, "textures_alpha", "Textures alpha", kTextureAlphaMagic))
        return false;
    m_Data = m_Mapped.Data();
    m_Size = m_Mapped.Size();
    CByteReader header(m_Data, m_Size);
    header.Skip(4); // the magic
    m_Count = header.ReadU32();
    return true;
}

const TextureAlphaRecord* CTextureAlphaMap::Find(const NameKey& name) const
{
    if (!m_Data)
        return nullptr;
    const int count = int(m_Count);
    if (count == 0)
        return nullptr;
    const TextureAlphaRecord* records = Records(m_Data);
    int lo = 0;
    int hi = count - 1;
    // A single record skips the loop and is compared below with lo at 0. With five records and the
    // name at index 3, mid is 2, lo becomes 3, and the next mid, (3 + 4) / 2 = 3, hits.
    if (count >= 2)
    {
        while (lo <= hi)
        {
            const int mid = (lo + hi) / 2;
            if (records[mid].m_Name.Equals(name))
                return &records[mid];
            if (records[mid].m_Name.Compare(name) <= 0)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    }
    // lo stands behind the last record when the name sorts after all of them.
    if (lo < count && records[lo].m_Name.Equals(name))
        return &records[lo];
    return nullptr;
}

bool CTextureAlphaMap::HitTestByName(const NameKey& name, int x, int y) const
{
    const TextureAlphaRecord* rec = Find(name);
    if (!rec)
        return false;
    // A uniform image gives its one value for any point, even outside its size.
    if (rec->m_Uniform == 1)
        return rec->m_UniformValue != 0;
    // Without this an x past the right edge would answer for the next row's pixel.
    if (x < 0 || y < 0 || x >= rec->m_Width || y >= rec->m_Height)
        return false;
    // Position of the pixel in the order the mask was coded. For a 4x3 mask and point (1, 2) that
    // is 2 * 4 + 1 = 9 by rows or 1 * 3 + 2 = 5 by columns.
    const uint32_t index = rec->m_RowOrder == 1 ? uint32_t(y) * rec->m_Width + uint32_t(x)
                                                : uint32_t(x) * rec->m_Height + uint32_t(y);
    CByteReader runs(m_Data + rec->m_RunOffset, rec->m_RunLength);
    uint32_t sum = 0;
    // The low 15 bits of a word are the run's length, the top bit its opacity. With runs 0x0005
    // and 0x8003, index 6 is not below the sum 5 but is below 8, so the second run answers:
    // opaque. Runs that end before the index leave the pixel transparent.
    while (runs.GetRemaining() >= 2)
    {
        const uint16_t run = runs.ReadU16();
        sum += run & 0x7FFFu;
        if (sum > index)
            return (run & 0x8000u) != 0;
    }
    return false;
}

bool CTextureAlphaMap::HitTest(const CImage& image, int x, int y) const
{
    return image.GetInfo() && HitTestByName(image.GetInfo()->m_Id, x, y);
}

} // namespace hx
