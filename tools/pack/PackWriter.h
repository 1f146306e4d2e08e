#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hx::tools
{
// Builds pack files: a sorted directory of stored name keys with their hashes, then the file data,
// each file starting on a 16-byte boundary so that readers using data in place find it aligned.
class CPackWriter
{
public:
    static constexpr std::size_t kDataAlignment = 16;

    // Adds a file under its pack name ("\" becomes "/"); false (see GetError) for an empty name,
    // one of 112 bytes or more, one holding a NUL, or one added before.
    bool AddFile(std::string_view name, std::vector<unsigned char> bytes);
    // Adds every file below folder, named by its path relative to folder; false when the folder
    // cannot be read or a name is refused. Links are never followed out of the folder: a link to a
    // file inside it is stored as that file under the link's name; links that point outside, to a
    // folder or nowhere, and anything that is not a regular file, are skipped with a warning (see
    // GetWarnings). Excluded paths are left out silently.
    bool AddFolder(const std::string& folder);
    // Leaves a file out of AddFolder: the pack being written, and its temporary, when they lie in
    // the folder packed.
    void ExcludePath(const std::string& path);

    // The whole pack image; empty (see GetError) when it would not fit 32-bit sizes.
    std::vector<unsigned char> Build();
    // Writes the image to a temporary file beside path and renames it over path.
    bool WriteTo(const std::string& path);

    std::size_t GetFileCount() const { return m_Files.size(); }
    const std::string& GetError() const { return m_Error; }
    const std::vector<std::string>& GetWarnings() const { return m_Warnings; }

private:
    bool IsExcluded(const std::filesystem::path& path) const;

    // Ordered by name bytes: the order of the directory.
    std::map<std::string, std::vector<unsigned char>> m_Files;
    std::string m_Error;
    std::vector<std::string> m_Warnings;
    std::vector<std::string> m_Excluded; // as absolute, normal paths
};
} // namespace hx::tools
