#pragma once

#include "engine/misc/IdIndex.h"
#include "engine/misc/NameLookups.h"
#include "engine/misc/WideChar.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace hx
{
// The localized string table: player-visible texts by integer id, and the expansion of "$<id>"
// references inside texts. The image comes from the prebuilt "properties/strings.bindump", else
// "properties/strings.xml.bin_utf16le", else it is built from "properties/strings.xml".
//
// Image layout (little-endian, the same in both prebuilt files and in memory): u32 magic, u32 count
// n, n entries {i32 id, u32 byte offset of the text from the image start} sorted by id, then the
// UTF-16LE texts, each ending in a zero unit. Main thread only.
class CStringTable
{
public:
    static constexpr std::uint32_t kBindumpMagic = 0x01363153; // "S16" and version 1
    static constexpr std::uint32_t kUtf16Magic = 0x4C363153;   // "S16L"
    static constexpr std::size_t kImageHeaderBytes = 8;
    static constexpr std::size_t kImageEntryBytes = 8;
    static constexpr const char* kBindumpPath = "properties/strings.bindump";
    static constexpr const char* kUtf16Path = "properties/strings.xml.bin_utf16le";
    static constexpr const char* kXmlPath = "properties/strings.xml";

    // The process-wide table, empty until Load.
    static CStringTable& Instance();

    CStringTable();
    ~CStringTable();
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;

    // Takes the first prebuilt file that exists when its whole image checks out; a damaged one
    // shows "strings.bindump is corrupted or contains wrong encoding." and the XML source is used.
    // With no usable file the table stays empty (log "Failed to load StringTable data").
    void Load();

    // The zero-terminated text of id, inside the image; for an unknown id the miss text
    // "! string <id> is not found !", which the next miss overwrites. With duplicate ids the first
    // in file order is found.
    const WChar* GetString(int id) const
    {
        names::ReportLookup(id);
        // Inline up to the text: a hit is the index's load and the entry's.
        const std::uint32_t found = m_Index.Find(id);
        if (found == CIdIndex::kNone)
            return MissText(id);
        const unsigned char* offset = m_Image + kImageHeaderBytes + std::size_t(found) * kImageEntryBytes + 4;
        return reinterpret_cast<const WChar*>(
            m_Image + (std::uint32_t(offset[0]) | (std::uint32_t(offset[1]) << 8) |
                       (std::uint32_t(offset[2]) << 16) | (std::uint32_t(offset[3]) << 24)));
    }
    // The position of id's entry as the binary search over the sorted entries finds it (the first
    // of duplicates), or -1; GetString answers the same through a hash index on the ids.
    std::int64_t SearchEntry(int id) const;
    std::int64_t FindEntry(int id) const;

    // "$12" becomes string 12, "$$" one "$", "$" not followed by a digit string 0. Expanded strings
    // are not expanded again.
    WString ExpandReferences(WStringView text) const;
    // The same for narrow text, which is taken in the ANSI code page (UTF-8 here).
    WString ExpandReferencesNarrow(std::string_view text) const;

    std::size_t GetCount() const { return m_Count; }

    // Takes bytes as the table's image when they hold a whole, valid image with that magic; false
    // leaves the table as it was. In place: the bytes must outlive the table (a pack file view).
    bool UseImageInPlace(const unsigned char* bytes, std::size_t size, std::uint32_t magic);
    bool UseImage(std::vector<unsigned char> image, std::uint32_t magic);

    // Builds the image (magic kUtf16Magic) of a strings XML document; false when the document is
    // broken. Shared with the content baker, so the cache files match what the engine would build.
    static bool BuildImageFromXml(const char* xml, std::size_t size, std::vector<unsigned char>& image);
    // Whether bytes hold a whole, consistent image with that magic: counts, offsets, terminators and
    // the order of the ids are checked against the bytes there.
    static bool IsValidImage(const unsigned char* bytes, std::size_t size, std::uint32_t magic);

private:
    // The miss text of id, in the buffer the next miss overwrites.
    static const WChar* MissText(int id);
    void Clear();
    void BuildIndex();

    const unsigned char* m_Image = nullptr;
    std::size_t m_Count = 0;
    // The image when the table built or copied it itself; empty for one used in place.
    std::vector<unsigned char> m_OwnedImage;
    // The file view Load used in place, released with the table.
    const unsigned char* m_View = nullptr;
    // Entry id -> entry position.
    CIdIndex m_Index;
};
} // namespace hx
