#pragma once

// A folder of this benchmark run's own under the temporary directory, made with mkdtemp and
// removed when the program ends, so runs side by side never read or clobber each other's files.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace hx::bench
{
class CBenchTempFolder
{
public:
    // The run's folder, made on first use. A benchmark cannot run without it, so failing to make
    // it ends the program with a message.
    static const std::filesystem::path& Path()
    {
        static CBenchTempFolder folder;
        return folder.m_Path;
    }

    CBenchTempFolder(const CBenchTempFolder&) = delete;
    CBenchTempFolder& operator=(const CBenchTempFolder&) = delete;

    ~CBenchTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }

private:
    CBenchTempFolder()
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::string pattern = (base / "hx-bench-XXXXXX").string();
        if (error || mkdtemp(pattern.data()) == nullptr)
        {
            std::fprintf(stderr, "cannot make a temporary folder under %s\n", base.c_str());
            std::exit(1);
        }
        m_Path = pattern;
    }

    std::filesystem::path m_Path;
};
} // namespace hx::bench
