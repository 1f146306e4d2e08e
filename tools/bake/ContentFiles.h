#pragma once

#include "engine/misc/imagelib/FileViewSource.h"
#include "tools/bake/BakeOutput.h"

#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hx::bake
{
// The loose files of a content folder, served to the engine's readers the way the pack file system
// serves them: content paths may use either separator. Each view holds its own copy of the file
// until it is given back.
class CContentFiles : public misc::imagelib::CFileViewSource
{
public:
    explicit CContentFiles(std::filesystem::path root) : m_Root(std::move(root)) {}

    bool MapFile(std::string_view path, misc::imagelib::FileView& view) override
    {
        std::string relative(path);
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        std::vector<unsigned char> bytes;
        if (!ReadSourceFile(m_Root / relative, bytes))
            return false;
        m_Open.push_back(std::move(bytes));
        view.m_Data = m_Open.back().data();
        view.m_Size = m_Open.back().size();
        view.m_Handle = &m_Open.back();
        return true;
    }

    void UnmapFile(const misc::imagelib::FileView& view) override
    {
        m_Open.remove_if([&](const std::vector<unsigned char>& bytes) { return &bytes == view.m_Handle; });
    }

private:
    std::filesystem::path m_Root;
    // A list, so that mapping another file never moves the bytes of a view that is out.
    std::list<std::vector<unsigned char>> m_Open;
};
} // namespace hx::bake
