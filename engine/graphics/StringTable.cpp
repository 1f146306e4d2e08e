#include "engine/graphics/StringTable.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/PackFileSystem.h"
#include "engine/misc/ByteReader.h"
#include "engine/misc/TextConversion.h"
#include "engine/misc/XmlReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace hx
{
namespace
{
constexpr std::size_t kHeaderBytes = CStringTable::kImageHeaderBytes;
constexpr std::size_t kEntryBytes = CStringTable::kImageEntryBytes;
constexpr std::size_t kMissCapacity = 255;

// The id of entry i of a checked image.
std::int32_t EntryId(const unsigned char* image, std::size_t i)
{
    return static_cast<std::int32_t>(LoadLittle32(image + kHeaderBytes + i * kEntryBytes));
}

// Checks an image against its bytes, top to bottom: the header, the entries sorted by id, and each
// entry's text inside the image behind the entries, aligned and terminated. count is the image's
// entry count when it holds.
bool CheckImage(const unsigned char* bytes, std::size_t size, std::uint32_t magic, std::size_t& count)
{
    CByteReader reader(bytes, size);
    const std::uint32_t storedMagic = reader.ReadU32();
    const std::uint32_t entryCount = reader.ReadU32();
    CByteReader entries = reader.TakeReader(entryCount, kEntryBytes);
    if (reader.HasFailed() || storedMagic != magic)
        return false;
    const std::size_t textsBegin = reader.GetPosition();
    std::int32_t previousId = 0;
    for (std::uint32_t i = 0; i < entryCount; ++i)
    {
        const std::int32_t id = entries.ReadI32();
        const std::uint32_t offset = entries.ReadU32();
        if (i > 0 && id < previousId)
            return false;
        previousId = id;
        // Texts are handed out in place as 16-bit units, so they must be aligned and terminated.
        if (offset < textsBegin || offset % 2 != 0)
            return false;
        CByteReader text(bytes, size);
        text.Seek(offset);
        while (text.ReadU16() != 0)
        {
        }
        if (text.HasFailed())
            return false;
    }
    count = entryCount;
    return true;
}

// The decimal conversion of the id attribute: optional blanks and sign, then digits; 0 when there
// are none. Values beyond the 32-bit range stop at its ends rather than wrapping.
std::int32_t ParseId(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t(1) << 32);
    if (negative)
        value = -value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

struct XmlCollector
{
    // A separate flag rather than a sentinel id, so that id -1 is a string like any other.
    bool haveId = false;
    std::int32_t currentId = 0;
    // The text delivered for the element open at each depth (valid until the next element starts).
    std::array<std::string, kXmlMaxDepth> texts;
    std::array<bool, kXmlMaxDepth> hasText{};
    std::vector<std::pair<std::int32_t, WString>> pairs;
};

bool IsIdName(XmlSpan name)
{
    return name.length == 2 && (name.data[0] == 'i' || name.data[0] == 'I') &&
           (name.data[1] == 'd' || name.data[1] == 'D');
}

void OnStart(void* user, XmlStackEntry*, int depth)
{
    static_cast<XmlCollector*>(user)->hasText[static_cast<std::size_t>(depth)] = false;
}

void OnAttribute(void* user, XmlStackEntry*, int, XmlSpan name, XmlSpan value, bool)
{
    if (!IsIdName(name))
        return;
    auto& collector = *static_cast<XmlCollector*>(user);
    // The id is read as a standard 88-byte name key would hold it.
    collector.currentId = ParseId(std::string_view(value.data, std::min<std::size_t>(value.length, 87)));
    collector.haveId = true;
}

void OnText(void* user, XmlStackEntry* stack, int depth, bool)
{
    auto& collector = *static_cast<XmlCollector*>(user);
    const auto d = static_cast<std::size_t>(depth);
    collector.texts[d].assign(stack[depth].text, stack[depth].textLength);
    collector.hasText[d] = true;
}

// Line breaks inside a text read as LF, whichever way the file ends its lines.
WString TextToWide(const std::string& utf8)
{
    WString wide = Utf8ToWide(utf8);
    std::size_t out = 0;
    for (std::size_t i = 0; i < wide.size(); ++i)
        if (!(wide[i] == u'\r' && i + 1 < wide.size() && wide[i + 1] == u'\n'))
            wide[out++] = wide[i];
    wide.resize(out);
    return wide;
}

void OnEnd(void* user, XmlStackEntry*, int depth)
{
    auto& collector = *static_cast<XmlCollector*>(user);
    if (!collector.haveId)
        return;
    const auto d = static_cast<std::size_t>(depth);
    collector.pairs.emplace_back(collector.currentId,
                                 collector.hasText[d] ? TextToWide(collector.texts[d]) : WString());
    collector.haveId = false;
}

WChar* MissBuffer()
{
    static WChar buffer[kMissCapacity + 1] = {};
    return buffer;
}

} // namespace

CStringTable& CStringTable::Instance()
{
    static CStringTable* table = new CStringTable();
    return *table;
}

CStringTable::CStringTable() = default;

CStringTable::~CStringTable()
{
    Clear();
}

void CStringTable::Clear()
{
    m_Index.Clear();
    m_Image = nullptr;
    m_Count = 0;
    m_OwnedImage.clear();
    if (m_View != nullptr)
        CPackFileSystem::Instance().UnmapFile(m_View);
    m_View = nullptr;
}

bool CStringTable::IsValidImage(const unsigned char* bytes, std::size_t size, std::uint32_t magic)
{
    std::size_t count = 0;
    return CheckImage(bytes, size, magic, count);
}

bool CStringTable::BuildImageFromXml(const char* xml, std::size_t size, std::vector<unsigned char>& image)
{
    XmlCollector collector;
    if (!ParseXml(xml, size, &collector, &OnStart, &OnAttribute, nullptr, &OnEnd, &OnText))
        return false;
    std::stable_sort(collector.pairs.begin(), collector.pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t total = kHeaderBytes + collector.pairs.size() * kEntryBytes;
    for (const auto& pair : collector.pairs)
        total += (pair.second.size() + 1) * 2;
    if (total > std::numeric_limits<std::uint32_t>::max())
        return false;
    image.assign(total, 0);
    StoreLittle32(image.data(), kUtf16Magic);
    StoreLittle32(image.data() + 4, static_cast<std::uint32_t>(collector.pairs.size()));
    std::size_t offset = kHeaderBytes + collector.pairs.size() * kEntryBytes;
    for (std::size_t i = 0; i < collector.pairs.size(); ++i)
    {
        const auto& [id, text] = collector.pairs[i];
        unsigned char* entry = image.data() + kHeaderBytes + i * kEntryBytes;
        StoreLittle32(entry, static_cast<std::uint32_t>(id));
        StoreLittle32(entry + 4, static_cast<std::uint32_t>(offset));
        for (const WChar unit : text)
        {
            image[offset++] = static_cast<unsigned char>(unit & 0xFF);
            image[offset++] = static_cast<unsigned char>(unit >> 8);
        }
        offset += 2;
    }
    return true;
}

bool CStringTable::UseImageInPlace(const unsigned char* bytes, std::size_t size, std::uint32_t magic)
{
    // Texts are handed out as pointers to 16-bit units inside the image.
    std::size_t count = 0;
    if (reinterpret_cast<std::uintptr_t>(bytes) % alignof(WChar) != 0 ||
        !CheckImage(bytes, size, magic, count))
        return false;
    Clear();
    m_Image = bytes;
    m_Count = count;
    BuildIndex();
    return true;
}

bool CStringTable::UseImage(std::vector<unsigned char> image, std::uint32_t magic)
{
    std::size_t count = 0;
    if (!CheckImage(image.data(), image.size(), magic, count))
        return false;
    Clear();
    m_OwnedImage = std::move(image);
    m_Image = m_OwnedImage.data();
    m_Count = count;
    BuildIndex();
    return true;
}

void CStringTable::Load()
{
    Clear();
    CPackFileSystem& files = CPackFileSystem::Instance();
    std::size_t size = 0;
    std::uint32_t magic = kBindumpMagic;
    const unsigned char* view = files.MapFile(kBindumpPath, size);
    if (view == nullptr)
    {
        magic = kUtf16Magic;
        view = files.MapFile(kUtf16Path, size);
    }
    if (view != nullptr)
    {
        // Texts are handed out in place as 16-bit units; a file that a pack stores at an odd offset
        // is copied instead.
        const bool aligned = reinterpret_cast<std::uintptr_t>(view) % alignof(WChar) == 0;
        if (aligned && UseImageInPlace(view, size, magic))
        {
            m_View = view; // used in place for as long as the table lives
            return;
        }
        if (!aligned && UseImage(std::vector<unsigned char>(view, view + size), magic))
        {
            files.UnmapFile(view);
            return;
        }
        ShowMessage("Error", "strings.bindump is corrupted or contains wrong encoding.");
        files.UnmapFile(view);
    }
    const unsigned char* xml = files.MapFile(kXmlPath, size);
    std::vector<unsigned char> image;
    const bool built = xml != nullptr && BuildImageFromXml(reinterpret_cast<const char*>(xml), size, image);
    if (xml != nullptr)
        files.UnmapFile(xml);
    if (!built || !UseImage(std::move(image), kUtf16Magic))
        CLog::Instance().Write("StringTable", kLogError, "Failed to load StringTable data");
}

void CStringTable::BuildIndex()
{
    m_Index.Build(
        std::uint32_t(m_Count > CIdIndex::kMaxValue ? CIdIndex::kMaxValue : m_Count),
        [this](std::uint32_t i) { return EntryId(m_Image, i); },
        [this](std::int32_t id)
        {
            const std::int64_t found = SearchEntry(id);
            return found >= 0 && std::uint64_t(found) <= CIdIndex::kMaxValue ? std::uint32_t(found)
                                                                               : CIdIndex::kNone;
        });
}

std::int64_t CStringTable::SearchEntry(int id) const
{
    if (m_Count == 0)
        return -1;
    // The first entry not below id, so duplicates resolve to the first in file order.
    std::size_t lo = 0;
    std::size_t hi = m_Count;
    while (lo < hi)
    {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (EntryId(m_Image, mid) < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < m_Count && EntryId(m_Image, lo) == id)
        return std::int64_t(lo);
    return -1;
}

std::int64_t CStringTable::FindEntry(int id) const
{
    const std::uint32_t found = m_Index.Find(id);
    return found == CIdIndex::kNone ? -1 : std::int64_t(found);
}

const WChar* CStringTable::MissText(int id)
{
    char narrow[kMissCapacity + 1];
    std::snprintf(narrow, sizeof(narrow), "! string %i is not found !", id);
    WChar* miss = MissBuffer();
    std::size_t i = 0;
    for (; narrow[i] != '\0'; ++i)
        miss[i] = static_cast<WChar>(static_cast<unsigned char>(narrow[i]));
    miss[i] = 0;
    return miss;
}

WString CStringTable::ExpandReferences(WStringView text) const
{
    WString out;
    out.reserve(text.size());
    bool inReference = false;
    std::int64_t value = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        const WChar c = text[i];
        if (inReference)
        {
            if (c >= u'0' && c <= u'9')
            {
                // Long digit runs stop at the largest id instead of overflowing.
                value =
                    std::min<std::int64_t>(value * 10 + (c - u'0'), std::numeric_limits<std::int32_t>::max());
                ++i;
                continue;
            }
            out += GetString(static_cast<int>(value));
            inReference = false;
            continue; // the same character again, outside a reference
        }
        if (c == u'$' && i + 1 < text.size() && text[i + 1] == u'$')
        {
            out += u'$';
            i += 2;
            continue;
        }
        if (c == u'$')
        {
            inReference = true;
            value = 0;
        }
        else
            out += c;
        ++i;
    }
    if (inReference)
        out += GetString(static_cast<int>(value));
    return out;
}

WString CStringTable::ExpandReferencesNarrow(std::string_view text) const
{
    return ExpandReferences(AnsiToWide(text));
}
} // namespace hx
