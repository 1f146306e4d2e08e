#pragma once

#include "engine/misc/imagelib/FileViewSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hx::test
{

// Encoders for fixtures made by the tests themselves, through the real libraries.
// Pixels are 0xAARRGGBB. colorType is a PNG colour type (0 grey, 2 RGB, 3 palette, 4 grey+alpha,
// 6 RGBA); palette images take their colours from the distinct pixels (at most 256).
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                               int colorType = 6, bool interlaced = false);
// components: 3 RGB, 1 grey (from the green channel), 4 CMYK (inverted inks, as written with an
// Adobe marker).
std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                                int components = 3, int quality = 95);

std::vector<uint8_t> ReadBytes(const std::string& path);

// Serves files from memory, counting the views that are out.
class CMemoryFiles : public misc::imagelib::CFileViewSource
{
public:
    void Add(const std::string& path, std::vector<uint8_t> bytes) { m_Files[path] = std::move(bytes); }
    bool MapFile(std::string_view path, misc::imagelib::FileView& view) override;
    void UnmapFile(const misc::imagelib::FileView& view) override;
    int OpenViews() const { return m_Open; }

private:
    std::map<std::string, std::vector<uint8_t>, std::less<>> m_Files;
    int m_Open = 0;
};

} // namespace hx::test
