#include "engine/graphics/TextureAlphaMap.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/PackFileViews.h"

#include <cstring>

namespace hx
{

namespace
{
constexpr size_t kHeaderSize = 8;

uint32_t ReadU32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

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
}

bool CTextureAlphaMap::ValidateFile(const uint8_t* data, size_t size, std::string* reason)
{
    if (!data || size < kHeaderSize)
        return Fail(reason, "shorter than its header");
    if (ReadU32(data) != kTextureAlphaMagic)
        return Fail(reason, "wrong magic");
    const uint64_t count = ReadU32(data + 4);
    const uint64_t recordsEnd = kHeaderSize + count * sizeof(TextureAlphaRecord);
    if (recordsEnd > size)
        return Fail(reason, "record count exceeds the file");
    const TextureAlphaRecord* records = Records(data);
    for (uint64_t k = 0; k < count; ++k)
    {
        const TextureAlphaRecord& rec = records[k];
        const FixedString& name = rec.m_Name;
        if (name.Capacity() != NameKey::kCapacity || name.Length() >= NameKey::kCapacity)
            return Fail(reason, "damaged name");
        if (name.CachedHash() != 0 &&
            name.CachedHash() != FixedString::ComputeHash(name.TextBytes(), name.Length()))
            return Fail(reason, "wrong name hash");
        if (k > 0 && records[k - 1].m_Name.Compare(rec.m_Name) > 0)
            return Fail(reason, "records out of order");
        if (rec.m_Uniform != 1 && uint64_t(rec.m_RunOffset) + rec.m_RunLength > size)
            return Fail(reason, "runs outside the file");
    }
    return true;
}

bool CTextureAlphaMap::Load(misc::imagelib::CFileViewSource& files, std::string_view path)
{
    Release();
    if (!m_Mapped.Map(files, path, &ValidateFile, "textures_alpha", "Textures alpha", kTextureAlphaMagic))
        return false;
    m_Data = m_Mapped.Data();
    m_Size = m_Mapped.Size();
    return true;
}

const TextureAlphaRecord* CTextureAlphaMap::Find(const NameKey& name) const
{
    if (!m_Data)
        return nullptr;
    const int count = int(ReadU32(m_Data + 4));
    if (count == 0)
        return nullptr;
    const TextureAlphaRecord* records = Records(m_Data);
    int lo = 0;
    int hi = count - 1;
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
    if (rec->m_Uniform == 1)
        return rec->m_UniformValue != 0;
    // Without this an x past the right edge would answer for the next row's pixel.
    if (x < 0 || y < 0 || x >= rec->m_Width || y >= rec->m_Height)
        return false;
    const uint32_t index = rec->m_RowOrder == 1 ? uint32_t(y) * rec->m_Width + uint32_t(x)
                                                : uint32_t(x) * rec->m_Height + uint32_t(y);
    const uint8_t* runs = m_Data + rec->m_RunOffset;
    uint32_t sum = 0;
    for (uint32_t at = 0; at + 2 <= rec->m_RunLength; at += 2)
    {
        const uint16_t run = uint16_t(runs[at] | runs[at + 1] << 8);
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
