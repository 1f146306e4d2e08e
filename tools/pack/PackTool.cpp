// hx_pack: builds, lists and checks pack files.
//   hx_pack build <folder> <pack>   every file below folder, named by its relative path
//   hx_pack list <pack>             one line per entry: size, offset, name
//   hx_pack check <pack>            the whole pack as the engine checks it before use
#include "engine/core/PackFormat.h"
#include "tools/pack/PackWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: hx_pack build <folder> <pack>\n"
                         "       hx_pack list <pack>\n"
                         "       hx_pack check <pack>\n");
    return 2;
}

bool ReadWhole(const char* path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Reads and checks a pack; prints why when it fails.
bool LoadChecked(const char* path, std::vector<unsigned char>& bytes, hx::PackCheck& check)
{
    if (!ReadWhole(path, bytes))
    {
        std::fprintf(stderr, "%s: cannot read\n", path);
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
    if (!writer.AddFolder(folder) || !writer.WriteTo(pack))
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
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "build") == 0)
        return Build(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return List(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "check") == 0)
        return Check(argv[2]);
    return Usage();
}
