/*
 * Small helpers that write, wrap and delete the clip sources of the tests. Paths are relative to
 * the current folder, and a write creates missing parent folders and replaces an older file whole.
 */
#pragma once

// Clip sources written into the test's own working folder, where the library looks for them.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hx::misc::anim::test
{
inline void WriteFile(const std::string& path, const std::string& text)
{
    const std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    // Binary mode keeps line ends as given on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void RemoveClipSources()
{
    // Removing a folder that does not exist is no error, so this may run before anything was
    // written.
    std::filesystem::remove_all("properties");
    std::filesystem::remove_all("clips");
}

inline std::string ClipXml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body + "\n";
}
} // namespace hx::misc::anim::test
