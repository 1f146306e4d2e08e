#pragma once

#include "engine/graphics/MappedCacheFile.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/imagelib/FileViewSource.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hx
{

class CImage;

inline constexpr uint32_t kTextureAlphaMagic = 0x01485041; // "APH" and version 1

// One opacity mask of the cache.
struct TextureAlphaRecord
{
    NameKey m_Name;
    uint16_t m_Width;
    uint16_t m_Height;
    uint32_t m_RunOffset; // from the start of the file
    uint32_t m_RunLength; // bytes
    uint8_t m_Uniform;
    uint8_t m_UniformValue;
    uint8_t m_RowOrder; // 1 row by row, anything else column by column
    uint8_t m_Unused;
};

// The file is little-endian: the magic, the record count, the records sorted by name, then the
// runs (16-bit words) where the records point. Records are used in place as the struct above, in
// the host's byte order, which is little-endian on every machine this runs on.
static_assert(std::endian::native == std::endian::little, "opacity-mask records are read in place");
static_assert(sizeof(TextureAlphaRecord) == 112, "the record of the opacity-mask cache");

// Opacity masks for pixel-exact hit tests, used in place from "properties/texturesalpha.bindump": per
// image one bit per pixel, run-length coded, or one value for the whole image. The file is checked as
// a whole when it is loaded.
class CTextureAlphaMap
{
public:
    static constexpr const char* kFileName = "properties/texturesalpha.bindump";

    // The process-wide map; the first call loads it through the pack file system.
    static CTextureAlphaMap& Instance();

    CTextureAlphaMap() = default;
    ~CTextureAlphaMap();
    CTextureAlphaMap(const CTextureAlphaMap&) = delete;
    CTextureAlphaMap& operator=(const CTextureAlphaMap&) = delete;

    // False when the file is missing (silently) or refused (logged); a refused file is given back.
    bool Load();
    bool Load(misc::imagelib::CFileViewSource& files, std::string_view path = kFileName);
    void Release();
    bool IsLoaded() const { return m_Data != nullptr; }

    // Whether pixel (x, y) of the named image is opaque. Unknown names and points outside a
    // non-uniform mask are transparent.
    bool HitTestByName(const NameKey& name, int x, int y) const;
    bool HitTest(const CImage& image, int x, int y) const;

    const TextureAlphaRecord* Find(const NameKey& name) const;
    static bool ValidateFile(const uint8_t* data, size_t size, std::string* reason = nullptr);

private:
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    uint32_t m_Count = 0; // records
    CMappedCacheFile m_Mapped;
};

} // namespace hx
