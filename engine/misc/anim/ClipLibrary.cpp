/*
 * Holds the clip declarations as one byte image and finds them by name. Load maps the packed image
 * or, if it is missing or refused, builds one from the XML sources; AdoptImage takes a ready one.
 * Both begin with Clear, and once m_Image points at the bytes they call BuildIndex, which FindClip
 * depends on. ValidateImage checks a mapped or adopted image first, because lookups read it in
 * place without bounds checks. Results point into the image, so they end with the next Clear, Load
 * or AdoptImage.
 */
#include "engine/misc/anim/ClipLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/PackFileSystem.h"
#include "engine/misc/NameLookups.h"
#include "engine/misc/anim/ClipsLoader.h"

#include <cstring>

namespace hx::misc::anim
{
namespace
{
std::uint32_t ReadU32(const std::uint8_t* p)
{
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

std::uint16_t ReadU16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

bool Fail(std::string* reason, const std::string& text)
{
    if (reason)
        *reason = text;
    return false;
}

// A key as stored: the given capacity, a length below it and a terminator after the text.
bool GoodKey(const std::uint8_t* key, std::uint16_t capacity)
{
    // The order of the tests matters: the text is indexed only after length is known to lie below
    // the capacity. With capacity 88 the longest text is 87 bytes, leaving one for the terminator.
    const std::uint16_t length = ReadU16(key);
    return ReadU16(key + 2) == capacity && length < capacity && key[FixedString::kHeaderSize + length] == 0;
}

bool GoodObject(const ObjectDeclaration& o, std::uint32_t room, std::string* reason)
{
    const std::uint32_t fixed = FixedSizeOf(o.type);
    if (fixed == 0)
        return Fail(reason, "unknown object type");
    // The caller has already taken the clip's terminating word off room. A size divisible by 4
    // keeps the next object aligned.
    if (o.size < fixed || o.size > room || o.size % 4 != 0)
        return Fail(reason, "object size out of bounds");
    // Counts are read only once the fixed part is known to be there.
    if (o.ExpectedSize() != o.size)
        return Fail(reason, "object size does not match its counts");
    const std::uint8_t* b = o.Bytes();
    if (!GoodKey(b + 8, 88) || !GoodKey(b + 172, 88))
        return Fail(reason, "object name malformed");
    const std::uint8_t* part = b + kObjectCommonSize;
    switch (o.type)
    {
    case kObjectImage:
    case kObjectParticle:
    case kObjectClip:
        if (!GoodKey(part, 88))
            return Fail(reason, "resource name malformed");
        break;
    case kObjectText:
        if (!GoodKey(part + 0, 88) || !GoodKey(part + 116, 88) || !GoodKey(part + 236, 56))
            return Fail(reason, "text object names malformed");
        break;
    default:
        break;
    }
    // Sounds and KeyIds find their arrays from the counts, so these loops rely on the size check
    // above.
    for (int i = 0; i < o.soundCount; ++i)
        if (!GoodKey(reinterpret_cast<const std::uint8_t*>(&o.Sounds()[i].id), 88))
            return Fail(reason, "sound point name malformed");
    for (int i = 0; i < o.keyIdCount; ++i)
        if (!GoodKey(reinterpret_cast<const std::uint8_t*>(&o.KeyIds()[i].id), 88))
            return Fail(reason, "notification name malformed");
    return true;
}

bool GoodClip(const std::uint8_t* data, std::size_t size, std::uint32_t offset, std::string* reason)
{
    // An empty clip takes 124 bytes, the header and the zero word, so that much must fit before
    // clip.size may be read.
    if (offset % 4 != 0 || std::size_t(offset) + kClipHeaderSize + 4 > size)
        return Fail(reason, "clip offset out of bounds");
    const auto& clip = *reinterpret_cast<const ClipDeclaration*>(data + offset);
    if (clip.size < kClipHeaderSize + 4 || clip.size % 4 != 0 || std::size_t(offset) + clip.size > size)
        return Fail(reason, "clip size out of bounds");
    if (!GoodKey(data + offset + 4, 88))
        return Fail(reason, "clip name malformed");
    // Take a clip of 496 bytes with one image object that has no keys or sounds, 276 + 96 = 372
    // bytes. The walk reads 372 at 120, allows a room of 496 - 120 - 4 = 372, then finds the zero
    // word at 492, and 492 + 4 equals the clip size.
    std::uint32_t at = kClipHeaderSize;
    // Each object must leave room for the terminating zero word.
    while (at + 4 <= clip.size)
    {
        const std::uint32_t word = ReadU32(clip.Bytes() + at);
        if (word == 0)
            return at + 4 == clip.size ? true : Fail(reason, "clip ends before its size");
        if (at + kObjectCommonSize + 4 > clip.size)
            return Fail(reason, "object cut off");
        const auto& o = *reinterpret_cast<const ObjectDeclaration*>(clip.Bytes() + at);
        if (!GoodObject(o, clip.size - at - 4, reason))
            return false;
        at += o.size;
    }
    return Fail(reason, "clip has no terminating word");
}
} // namespace

// Allocated once and not deleted here, so it remains usable while other statics are destroyed at
// exit.
CClipLibrary& CClipLibrary::Instance()
{
    static CClipLibrary* library = new CClipLibrary();
    return *library;
}

CClipLibrary::~CClipLibrary()
{
    Clear();
}

void CClipLibrary::Clear()
{
    m_Index.Clear();
    m_Offsets.clear();
    if (m_View)
        CPackFileSystem::Instance().UnmapFile(m_View);
    m_View = nullptr;
    m_Storage.clear();
    m_Storage.shrink_to_fit();
    m_Image = nullptr;
    m_Size = 0;
    m_Owned = false;
}

bool CClipLibrary::ValidateImage(const std::uint8_t* data, std::size_t size, std::string* reason)
{
    if (data == nullptr || size < 8)
        return Fail(reason, "shorter than its header");
    if (ReadU32(data) != kClipMagic)
        return Fail(reason, "wrong magic");
    const std::uint32_t count = ReadU32(data + 4);
    // Dividing the space instead of multiplying count keeps a huge count from overflowing: 1008
    // bytes have room for (1008 - 8) / 100 = 10 entries.
    if (count > (size - 8) / kDirectoryEntrySize)
        return Fail(reason, "directory larger than the file");
    const std::size_t declarations = 8 + std::size_t(kDirectoryEntrySize) * count;
    const ClipDirectoryEntry* previous = nullptr;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint8_t* entryBytes = data + 8 + std::size_t(kDirectoryEntrySize) * i;
        if (!GoodKey(entryBytes, 88))
            return Fail(reason, "directory name malformed");
        const auto* entry = reinterpret_cast<const ClipDirectoryEntry*>(entryBytes);
        if (entry->name.CachedHash() != entry->name.HashOrCompute(1) || entry->name.CachedHash() == 0)
            return Fail(reason, "directory hash wrong");
        // SearchEntry halves the directory and needs ascending order; equal neighbours are refused
        // too, so names are unique.
        if (previous && previous->name.Compare(entry->name) >= 0)
            return Fail(reason, "directory not sorted");
        if (entry->offset < declarations)
            return Fail(reason, "clip inside the directory");
        if (!GoodClip(data, size, entry->offset, reason))
            return false;
        const auto& clip = *reinterpret_cast<const ClipDeclaration*>(data + entry->offset);
        if (!clip.name.Equals(entry->name))
            return Fail(reason, "clip name differs from its directory entry");
        previous = entry;
    }
    return true;
}

// A refused image leaves the library empty, since the old one is cleared before validation.
bool CClipLibrary::AdoptImage(std::vector<std::uint8_t> image)
{
    Clear();
    std::string reason;
    if (!ValidateImage(image.data(), image.size(), &reason))
    {
        CLog::Instance().Write("anim", kLogError, "clip image refused: %s", reason.c_str());
        return false;
    }
    m_Storage = std::move(image);
    m_Image = m_Storage.data();
    m_Size = m_Storage.size();
    m_Owned = true;
    BuildIndex();
    return true;
}

// Returns true whichever source was used; GetClipCount tells whether there are clips.
bool CClipLibrary::Load()
{
    Clear();
    CPackFileSystem& files = CPackFileSystem::Instance();
    std::size_t size = 0;
    const unsigned char* view = files.MapFile(kCachePath, size);
    bool useXml = view == nullptr;
    if (view)
    {
        std::string reason;
        if (ValidateImage(view, size, &reason))
        {
            // Records are read in place as aligned fields; a view at an odd place is copied once.
            if (reinterpret_cast<std::uintptr_t>(view) % 4 == 0)
            {
                m_Image = view;
                m_Size = size;
                // Makes Clear unmap the view later. The copying branch unmaps at once and leaves
                // m_View null, so the view is released a single time either way.
                m_View = view;
            }
            else
            {
                m_Storage.assign(view, view + size);
                files.UnmapFile(view);
                m_Image = m_Storage.data();
                m_Size = size;
                m_Owned = true;
            }
        }
        else
        {
            // Read before the view is unmapped below. The top byte holds the version: 0x02504C43
            // >> 24 gives 2. A file under 4 bytes shows 0.
            const std::uint32_t word = size >= 4 ? ReadU32(view) : 0;
            CLog::Instance().Write("anim", kLogError, "'%s' refused: %s", kCachePath, reason.c_str());
            ShowMessageBox("Error",
                           "'properties/clips.bindump' has wrong format version or is corrupted.\nSupported "
                           "format: %i, format in bindump: %i",
                           kClipFormatVersion, int(word >> 24));
            files.UnmapFile(view);
            useXml = true;
        }
    }
    if (useXml)
    {
        ClipsLoader loader;
        loader.LoadSources("");
        m_Storage = loader.BuildImage();
        m_Image = m_Storage.data();
        m_Size = m_Storage.size();
        m_Owned = true;
    }
    BuildIndex();
    CLog::Instance().Write("anim", kLogInfo, "Clips loaded");
    return true;
}

// Zero without an image, which keeps BuildIndex and SearchEntry away from Entries, where m_Image
// must be set.
std::uint32_t CClipLibrary::GetClipCount() const
{
    return m_Image ? ReadU32(m_Image + 4) : 0;
}

const ClipDirectoryEntry* CClipLibrary::Entries() const
{
    return reinterpret_cast<const ClipDirectoryEntry*>(m_Image + 8);
}

const ClipDeclaration* CClipLibrary::DeclarationOf(const ClipDirectoryEntry& entry) const
{
    return reinterpret_cast<const ClipDeclaration*>(m_Image + entry.offset);
}

// m_Offsets runs parallel to the directory, so a number found by m_Index selects the same clip in
// both. Without clips, entries is null and the loop does not run.
void CClipLibrary::BuildIndex()
{
    const ClipDirectoryEntry* entries = GetClipCount() > 0 ? Entries() : nullptr;
    m_Index.Build(
        GetClipCount(), [entries](std::uint32_t i) -> const FixedString& { return entries[i].name; },
        [this](const FixedString& name) { return SearchEntry(name); });
    m_Offsets.resize(GetClipCount());
    for (std::uint32_t i = 0; i < GetClipCount(); ++i)
        m_Offsets[i] = entries[i].offset;
}

const ClipDeclaration* CClipLibrary::FindClip(const FixedString& name) const
{
    // Reported before the search, so names that are not found are reported as well; SearchClip
    // reports nothing and goes past the index.
    names::ReportLookup(names::Kind::Clip, {reinterpret_cast<const char*>(name.TextBytes()), name.Length()});
    const std::uint32_t found = m_Index.Find(name);
    return found == CNameIndex::kNone ? nullptr
                                      : reinterpret_cast<const ClipDeclaration*>(m_Image + m_Offsets[found]);
}

const ClipDeclaration* CClipLibrary::SearchClip(const FixedString& name) const
{
    const std::uint32_t found = SearchEntry(name);
    return found == CNameIndex::kNone ? nullptr : DeclarationOf(Entries()[found]);
}

// Binary search over the inclusive range lo to hi. With names sorting as A, C, E, G, a search for
// G goes mid 1, lo 2, mid 2, lo 3; the loop then stops at a single entry, which the last line
// still has to test. The indexes are unsigned, so hi is held at 0 when mid is 0.
std::uint32_t CClipLibrary::SearchEntry(const FixedString& name) const
{
    const std::uint32_t count = GetClipCount();
    if (count == 0)
        return CNameIndex::kNone;
    const auto* entries = Entries();
    std::uint32_t lo = 0;
    std::uint32_t hi = count - 1;
    while (lo < hi)
    {
        const std::uint32_t mid = (lo + hi) / 2;
        if (entries[mid].name.Equals(name))
            return mid;
        if (entries[mid].name.Compare(name) > 0)
            hi = mid == 0 ? 0 : mid - 1;
        else
            lo = mid + 1;
    }
    return entries[lo].name.Equals(name) ? lo : CNameIndex::kNone;
}

const ClipDeclaration* CClipLibrary::FindClip(const char* name) const
{
    const NameKey key(name);
    return FindClip(key);
}
} // namespace hx::misc::anim
