#pragma once

// Hands a fuzz input to a reader that opens its file by a content path, without changing the
// process's working folder (libFuzzer reads and writes its corpus by relative paths): each input
// becomes a file of a small pack, mounted in place of the previous input's, beside the fixed files
// the harness gives (what the reader needs but is not fuzzed). The pack lies in
// a folder of this run only, so runs side by side never rewrite a pack another one has mapped.
// Any failure to build it traps: the harness is wrong then, not the input.

#include "engine/core/PackFileSystem.h"
#include "tools/pack/PackWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <stdlib.h>

namespace hx::fuzz
{
class CFuzzInputPack
{
public:
    // A fixed file of every pack: its content path and its bytes.
    struct FixedFile
    {
        std::string path;
        std::string bytes;
    };

    // contentPath: the path the reader opens, e.g. "properties/cutscenes.xml".
    explicit CFuzzInputPack(std::string contentPath, std::vector<FixedFile> fixedFiles = {})
        : m_ContentPath(std::move(contentPath)), m_FixedFiles(std::move(fixedFiles))
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "hx-fuzz-input-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            __builtin_trap();
        Folder() = pattern;
        std::atexit(RemoveFolder);
        m_PackPath = (std::filesystem::path(pattern) / "input.pack").string();
    }
    CFuzzInputPack(const CFuzzInputPack&) = delete;
    CFuzzInputPack& operator=(const CFuzzInputPack&) = delete;

    // The input is what the content path now reads; the previous input's mapping is gone.
    void Put(const std::uint8_t* data, std::size_t size)
    {
        hx::CPackFileSystem& files = hx::CPackFileSystem::Instance();
        files.UnmountPack(m_PackPath);
        hx::tools::CPackWriter writer;
        for (const FixedFile& file : m_FixedFiles)
            if (!writer.AddFile(file.path, std::vector<unsigned char>(file.bytes.begin(), file.bytes.end())))
                __builtin_trap();
        if (!writer.AddFile(m_ContentPath, std::vector<unsigned char>(data, data + size)) ||
            !writer.WriteTo(m_PackPath) || !files.MountPack(m_PackPath))
            __builtin_trap();
    }

    const std::filesystem::path& GetFolder() const { return Folder(); }

private:
    static std::filesystem::path& Folder()
    {
        static std::filesystem::path folder;
        return folder;
    }
    static void RemoveFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(Folder(), error);
    }

    std::string m_ContentPath;
    std::vector<FixedFile> m_FixedFiles;
    std::string m_PackPath;
};
} // namespace hx::fuzz
