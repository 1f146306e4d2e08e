#pragma once

#include "engine/graphics/ImageInfo.h"
#include "engine/graphics/MappedCacheFile.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/NameIndex.h"
#include "engine/misc/imagelib/FileViewSource.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace hx
{

using SurfacePathKey = TFixedString<char, 120>;

inline constexpr uint32_t kResourcesMagic = 0x01584554; // "TEX" and version 1
inline constexpr uint32_t kResourcesHeaderSize = 16;

// Surface flags.
inline constexpr uint16_t kSurfaceNearest = 0x10;
inline constexpr uint16_t kSurfaceSizeFromFile = 0x20;
inline constexpr uint16_t kSurfaceKeepStored = 0x40;

// One texture file.
struct SurfaceRecord
{
    SurfacePathKey m_Path;
    uint16_t m_Width;
    uint16_t m_Height;
    uint16_t m_Format;
    uint16_t m_Flags;
};

struct GroupRecord
{
    NameKey m_Id;
    uint32_t m_LoadOnDemand;
    uint32_t m_ParentOffset; // 0 for a top-level group
};

struct ImageIndexRecord
{
    NameKey m_Id;
    uint32_t m_ImageOffset;
    uint32_t m_GroupOffset;
};

// The block is little-endian: a 16-byte header (magic, surface, group and image counts), the
// surfaces, the groups, the index, then the image records at the offsets the index gives. Records
// are used in place as the structs above, in the host's byte order, which is little-endian on
// every machine this runs on.
static_assert(std::endian::native == std::endian::little, "resource records are read in place");
static_assert(sizeof(SurfaceRecord) == 136);
static_assert(sizeof(GroupRecord) == 104);
static_assert(sizeof(ImageIndexRecord) == 104);

// Every surface, load group and named image of the game in one block: the cache file used in place,
// or the same block built from the XML source. The block is checked as a whole before use, so every
// offset, count and name in it can be followed without further checks.
class CResourcesTable
{
public:
    static CResourcesTable& Instance();

    CResourcesTable() = default;
    ~CResourcesTable();
    CResourcesTable(const CResourcesTable&) = delete;
    CResourcesTable& operator=(const CResourcesTable&) = delete;

    static constexpr const char* kBindumpPath = "properties/resources.bindump";
    static constexpr const char* kXmlPath = "properties/resources.xml";

    // LoadBindump of the cache through the pack file system; the game calls it once while loading.
    bool Load();
    bool LoadBindump(std::string_view path);
    // The cache; without it, or when it is refused (logged), the XML source. Files come through the
    // given source.
    bool LoadBindump(misc::imagelib::CFileViewSource& files, std::string_view path);
    bool BuildFromXml(misc::imagelib::CFileViewSource& files, std::string_view path);
    // Builds from XML text already in memory; files serves the surfaces' headers.
    bool BuildFromXmlText(misc::imagelib::CFileViewSource& files, const char* text, size_t size,
                          std::string_view nameForLog);
    void Release();

    bool IsLoaded() const { return m_Data != nullptr; }
    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }

    uint32_t GetSurfaceCount() const { return m_SurfaceCount; }
    uint32_t GetGroupCount() const { return m_GroupCount; }
    uint32_t GetImageCount() const { return m_ImageCount; }
    const SurfaceRecord* GetSurface(uint32_t index) const;
    const GroupRecord* GetGroup(uint32_t index) const;
    const ImageIndexRecord* GetIndexRecord(uint32_t index) const;
    // The record at a checked offset; null for 0 or an offset that is not a record of that kind.
    const SurfaceRecord* SurfaceAt(uint32_t offset) const;
    const GroupRecord* GroupAt(uint32_t offset) const;
    const ImageInfo* ImageAt(const ImageIndexRecord& index) const;
    // Position of the surface record at offset among the surfaces, or -1.
    int SurfaceIndexAt(uint32_t offset) const;

    // The record of id, or null when the id is not there. Answers as SearchImage does, through a
    // hash index built when the table is taken.
    const ImageIndexRecord* FindImage(const FixedString& id) const;
    // Binary search of the sorted index records by id: the reference FindImage keeps to.
    const ImageIndexRecord* SearchImage(const FixedString& id) const;
    // Position of an index record (the image's number), or -1.
    int GetImageNumber(const ImageIndexRecord* record) const;

    // Whether a block holds a whole, consistent table; reason (when given) says what is wrong.
    static bool ValidateBlock(const uint8_t* data, size_t size, std::string* reason = nullptr);

private:
    // Takes a checked block: its counts, then the index over its images.
    void UseBlock(const uint8_t* data, size_t size);
    void BuildImageIndex();

    const uint8_t* m_Data = nullptr;
    uint32_t m_SurfaceCount = 0;
    uint32_t m_GroupCount = 0;
    uint32_t m_ImageCount = 0;
    CNameIndex m_ImageIndex;
    size_t m_Size = 0;
    std::unique_ptr<uint8_t[]> m_Owned;
    CMappedCacheFile m_Mapped;
};

} // namespace hx
