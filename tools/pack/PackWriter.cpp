/*
 * Collects files in memory under normalized pack names and lays them out as one image: header,
 * fixed-size directory entries, then aligned file data. AddFolder walks a directory tree and hands
 * each accepted file to AddFile, which stores it in a name-ordered map; Build turns that map into
 * the image and WriteTo puts it on disk. Exclusions are consulted during the walk, so ExcludePath
 * has to be called before AddFolder. A step that fails leaves its reason in m_Error and returns
 * false or an empty image, while skipped entries only add a warning.
 */
#include "tools/pack/PackWriter.h"

#include "engine/core/PackFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace hx::tools
{
namespace
{
// Stores the value in the machine's own byte order. Going through memcpy means at needs no
// alignment, but at + 4 bytes must already exist in out.
void PutU32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value)
{
    std::memcpy(out.data() + at, &value, sizeof(value));
}

// Rounds up to a multiple of alignment, which must not be 0. With 16, 17 becomes 32 and 32 stays
// 32.
std::size_t AlignUp(std::size_t value, std::size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Whole file through stdio: a stream iterator would throw on a read error. False with errno set.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (file == nullptr)
        return false;
    unsigned char chunk[65536];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    return !std::ferror(file.get());
}

// Compares whole path components, so /a/packs/x is not below /a/pack, as a plain text prefix test
// would claim. The root itself does not count as below. Both paths must be canonical, since ".."
// is not resolved here.
bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& root)
{
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end() && pathAt != path.end();
}

// Where a link inside root leads, when that is a regular file inside root too.
bool ResolveLink(const std::filesystem::path& root, const std::filesystem::path& link,
                 std::filesystem::path& target, std::string& why)
{
    std::error_code error;
    // Follows the whole chain of links, so the test below judges the final target and not an
    // intermediate link.
    target = std::filesystem::canonical(link, error);
    if (error)
        why = "it leads nowhere (" + error.message() + ")";
    else if (!IsBelow(target, root))
        why = "it points outside the folder, to " + target.string();
    else if (!std::filesystem::is_regular_file(target, error))
        why = "it does not point to a regular file";
    else
        return true;
    return false;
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
    // emplace does not replace an existing entry, so the first file keeps the name. Because of the
    // replacement above, "a\b" and "a/b" count as the same name.
    if (!m_Files.emplace(key, std::move(bytes)).second)
    {
        m_Error = "name added twice: " + key;
        return false;
    }
    return true;
}

void CPackWriter::ExcludePath(const std::string& path)
{
    std::error_code error;
    // Unlike canonical, this accepts a path whose last part does not exist yet, as is usual for a
    // pack about to be written. If it fails, nothing is excluded.
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    if (!error)
        m_Excluded.push_back(full.string());
}

bool CPackWriter::AddFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Entries found under a canonical root can be compared with link targets and excluded paths,
    // which are resolved the same way.
    const fs::path root = fs::canonical(folder, error);
    if (error || !fs::is_directory(root, error))
    {
        m_Error = "cannot read folder " + folder + ": " + (error ? error.message() : "not a folder");
        return false;
    }
    // By default the iterator does not descend into linked folders, so a link back to a parent
    // cannot make the walk endless.
    fs::recursive_directory_iterator it(root, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
    {
        const fs::path path = it->path();
        std::error_code statusError;
        // Looks at the entry itself and not at what it leads to; otherwise a link would pass for a
        // regular file and miss the ResolveLink check.
        const fs::file_status status = it->symlink_status(statusError);
        fs::path source = path;
        if (statusError)
        {
            m_Error = "cannot read " + path.string() + ": " + statusError.message();
            return false;
        }
        // The iterator descends by itself and only files are stored, so an empty folder leaves no
        // trace in the pack.
        if (fs::is_directory(status))
            continue;
        if (fs::is_symlink(status))
        {
            std::string why;
            if (!ResolveLink(root, path, source, why))
            {
                m_Warnings.push_back("skipped the link " + path.string() + ": " + why);
                continue;
            }
        }
        else if (!fs::is_regular_file(status))
        {
            m_Warnings.push_back("skipped " + path.string() + ": not a regular file");
            continue;
        }
        // Tests the target as well, so a link to an excluded file is left out too.
        if (IsExcluded(path) || IsExcluded(source))
            continue;
        std::vector<unsigned char> bytes;
        if (!ReadWholeFile(source, bytes))
        {
            m_Error = "cannot read " + path.string() + ": " + std::strerror(errno);
            return false;
        }
        // Uses the link's own path, not its target's, for the name. Under the root /data,
        // /data/img/a.png is stored as "img/a.png".
        if (!AddFile(path.lexically_relative(root).generic_string(), std::move(bytes)))
            return false;
    }
    // A failed increment also ends the loop, so this tells an aborted walk from a complete one.
    if (error)
    {
        m_Error = "cannot read folder " + folder + ": " + error.message();
        return false;
    }
    return true;
}

bool CPackWriter::IsExcluded(const std::filesystem::path& path) const
{
    return std::find(m_Excluded.begin(), m_Excluded.end(), path.lexically_normal().string()) !=
           m_Excluded.end();
}

// Works in two passes over the map: the first finds the total size, the second fills the image.
// Both must apply the same alignment, or the data would not match the allocated size. With no
// files the image is just the header, so an empty result can only mean failure.
std::vector<unsigned char> CPackWriter::Build()
{
    const std::size_t directoryEnd = kPackHeaderSize + m_Files.size() * kPackEntrySize;
    std::size_t total = directoryEnd;
    // Only the gaps between files are padded. If the data so far ends at 1000, a 5-byte file
    // starts at 1008 and ends at 1013, and the next one starts at 1024.
    for (const auto& [name, bytes] : m_Files)
        total = AlignUp(total, kDataAlignment) + bytes.size();
    // Checked before allocating. Since sizes and offsets cannot exceed total, the 32-bit casts
    // below lose nothing.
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
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // 0 bytes. The entry still gets an aligned offset.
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
    // Lies in the same folder as path, so the rename stays within one file system and the old pack
    // remains in place until the new one is complete.
    const std::string temporary = path + ".tmp";
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(temporary.c_str(), "wb"),
                                                            &std::fclose);
        bool written =
            out != nullptr && std::fwrite(image.data(), 1, image.size(), out.get()) == image.size();
        // A failed close can mean lost buffered data, so it counts as a failed write. The file has
        // to be closed before it is renamed below.
        written = out != nullptr && std::fclose(out.release()) == 0 && written;
        if (!written)
        {
            m_Error = "cannot write " + temporary + ": " + std::strerror(errno);
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        m_Error = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
} // namespace hx::tools
