#include "tools/pack/PackWriter.h"

#include "engine/core/PackFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace hx::tools
{
namespace
{
void PutU32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value)
{
    std::memcpy(out.data() + at, &value, sizeof(value));
}

std::size_t AlignUp(std::size_t value, std::size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}
} // namespace

bool CPackWriter::AddFile(std::string_view name, std::vector<unsigned char> bytes)
{
    std::string key(name);
    std::replace(key.begin(), key.end(), '\\', '/');
    if (key.empty() || key.size() > kPackMaxNameLength || key.find('\0') != std::string::npos)
    {
        m_Error = "name does not fit a pack name (1 to 111 bytes, no NUL): " + key;
        return false;
    }
    if (!m_Files.emplace(key, std::move(bytes)).second)
    {
        m_Error = "name added twice: " + key;
        return false;
    }
    return true;
}

bool CPackWriter::AddFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error);
    if (error)
    {
        m_Error = "cannot read folder " + folder + ": " + error.message();
        return false;
    }
    for (const fs::directory_entry& entry : it)
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in)
        {
            m_Error = "cannot read " + entry.path().string();
            return false;
        }
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        if (!AddFile(fs::relative(entry.path(), folder).generic_string(), std::move(bytes)))
            return false;
    }
    return true;
}

std::vector<unsigned char> CPackWriter::Build()
{
    const std::size_t directoryEnd = kPackHeaderSize + m_Files.size() * kPackEntrySize;
    std::size_t total = directoryEnd;
    for (const auto& [name, bytes] : m_Files)
        total = AlignUp(total, kDataAlignment) + bytes.size();
    if (total > 0xFFFFFFFFu)
    {
        m_Error = "pack would exceed 4 GiB";
        return {};
    }

    std::vector<unsigned char> image(total, 0);
    PutU32(image, 0, kPackMagic);
    PutU32(image, 4, static_cast<std::uint32_t>(m_Files.size()));
    PutU32(image, 8, static_cast<std::uint32_t>(total));
    std::size_t entryAt = kPackHeaderSize;
    std::size_t dataAt = directoryEnd;
    for (const auto& [name, bytes] : m_Files)
    {
        dataAt = AlignUp(dataAt, kDataAlignment);
        PackNameKey key(name);
        key.UpdateHash();
        // Header, name and terminator only: the bytes behind stay 0, so the same files give the same pack.
        std::memcpy(image.data() + entryAt, static_cast<const void*>(&key),
                    FixedString::kHeaderSize + name.size() + 1);
        PutU32(image, entryAt + offsetof(PackEntry, size), static_cast<std::uint32_t>(bytes.size()));
        PutU32(image, entryAt + offsetof(PackEntry, offset), static_cast<std::uint32_t>(dataAt));
        if (!bytes.empty())
            std::memcpy(image.data() + dataAt, bytes.data(), bytes.size());
        entryAt += kPackEntrySize;
        dataAt += bytes.size();
    }
    return image;
}

bool CPackWriter::WriteTo(const std::string& path)
{
    const std::vector<unsigned char> image = Build();
    if (image.empty())
        return false;
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        out.flush();
        if (!out)
        {
            m_Error = "cannot write " + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        m_Error = "cannot replace " + path;
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
} // namespace hx::tools
