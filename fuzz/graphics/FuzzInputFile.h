#pragma once

#include "engine/misc/imagelib/FileViewSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hx::fuzz
{
// Serves a copy of the fuzz input as the one file at path; no other file exists, so a reader that
// reaches for a second file sees it missing.
class CFuzzInputFile : public misc::imagelib::CFileViewSource
{
public:
    CFuzzInputFile(std::string_view path, const uint8_t* data, size_t size)
        : m_Path(path), m_Bytes(data, data + size)
    {
    }

    bool MapFile(std::string_view path, misc::imagelib::FileView& view) override
    {
        if (path != m_Path)
            return false;
        view.m_Data = m_Bytes.data();
        view.m_Size = m_Bytes.size();
        return true;
    }
    void UnmapFile(const misc::imagelib::FileView&) override {}

private:
    std::string m_Path;
    std::vector<uint8_t> m_Bytes;
};
} // namespace hx::fuzz
