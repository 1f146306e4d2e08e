// hx_pack: builds, lists and checks pack files.
//   hx_pack build <folder> <pack>   every file below folder, named by its relative path
//   hx_pack list <pack>             one line per entry: size, offset, name
//   hx_pack check <pack>            the whole pack as the engine checks it before use
//   hx_pack --help
#include "engine/core/PackFormat.h"
#include "tools/pack/PackWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr const char* kUsage = "usage: hx_pack build <folder> <pack>\n"
                               "       hx_pack list <pack>\n"
                               "       hx_pack check <pack>\n"
                               "       hx_pack --help\n";

int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// False with the reason in why; a folder or a device is refused before it is opened.
bool ReadWhole(const char* path, std::vector<unsigned char>& bytes, std::string& why)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
    {
        why = "no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status))
    {
        why = std::filesystem::is_directory(status) ? "a folder, not a pack file" : "not a regular file";
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (file == nullptr)
    {
        why = std::strerror(errno);
        return false;
    }
    unsigned char chunk[65536];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    if (std::ferror(file.get()))
    {
        why = "read error";
        return false;
    }
    return true;
}

// Reads and checks a pack; prints why when it fails.
bool LoadChecked(const char* path, std::vector<unsigned char>& bytes, hx::PackCheck& check)
{
    std::string why;
    if (!ReadWhole(path, bytes, why))
    {
        std::fprintf(stderr, "%s: cannot read: %s\n", path, why.c_str());
        return false;
    }
    check = hx::CheckPackImage(bytes.data(), bytes.size());
    if (!check.Ok())
    {
        std::fprintf(stderr, "%s: invalid: %s (entry %u)\n", path, hx::DescribePackProblem(check.problem),
                     check.entry);
        return false;
    }
    return true;
}

const hx::PackEntry* Entries(const std::vector<unsigned char>& bytes)
{
    return reinterpret_cast<const hx::PackEntry*>(bytes.data() + hx::kPackHeaderSize);
}

std::uint32_t Count(const std::vector<unsigned char>& bytes)
{
    std::uint32_t count;
    std::memcpy(&count, bytes.data() + 4, sizeof(count));
    return count;
}

int Build(const char* folder, const char* pack)
{
    hx::tools::CPackWriter writer;
    // A pack written into the folder it packs must not swallow its previous self.
    writer.ExcludePath(pack);
    writer.ExcludePath(std::string(pack) + ".tmp");
    const bool ok = writer.AddFolder(folder) && writer.WriteTo(pack);
    for (const std::string& warning : writer.GetWarnings())
        std::fprintf(stderr, "hx_pack: warning: %s\n", warning.c_str());
    if (!ok)
    {
        std::fprintf(stderr, "hx_pack: %s\n", writer.GetError().c_str());
        return 1;
    }
    std::printf("%s: %zu files\n", pack, writer.GetFileCount());
    return 0;
}

int List(const char* pack)
{
    std::vector<unsigned char> bytes;
    hx::PackCheck check;
    if (!LoadChecked(pack, bytes, check))
        return 1;
    const hx::PackEntry* entries = Entries(bytes);
    for (std::uint32_t i = 0; i < Count(bytes); ++i)
        std::printf("%10u %10u %s\n", entries[i].size, entries[i].offset, entries[i].NameText());
    return 0;
}

int Check(const char* pack)
{
    std::vector<unsigned char> bytes;
    hx::PackCheck check;
    if (!LoadChecked(pack, bytes, check))
        return 1;
    std::printf("%s: valid, %u entries, %zu bytes\n", pack, Count(bytes), bytes.size());
    return 0;
}

int Run(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "build") == 0)
        return Build(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return List(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "check") == 0)
        return Check(argv[2]);
    return Usage();
}
} // namespace

int main(int argc, char** argv)
{
    // The paths above report their failures; this only keeps a fault of ours from ending in abort.
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "hx_pack: unexpected failure: %s\n", error.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "hx_pack: unexpected failure\n");
    }
    return 1;
}
