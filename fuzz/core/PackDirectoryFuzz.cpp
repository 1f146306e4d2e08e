// Pack images from outside: the whole-directory check must refuse every lie, and whatever it lets
// through must be searchable without reading a byte outside the image.
#include "engine/core/GamePack.h"
#include "engine/core/PackFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
void SearchEveryEntry(const unsigned char* base, std::size_t size)
{
    std::uint32_t count;
    std::memcpy(&count, base + 4, sizeof(count));
    const auto* first = reinterpret_cast<const hx::PackEntry*>(base + hx::kPackHeaderSize);
    const hx::PackEntry* end = first + count;
    unsigned sum = 0;
    for (const hx::PackEntry* entry = first; entry != end; ++entry)
    {
        const std::string name(entry->NameText(), entry->Name().Length());
        if (hx::FindPackEntry(name, first, end) != entry)
            __builtin_trap(); // a checked directory must find each of its own names
        hx::FindPackEntry(name + "x", first, end);
        hx::FindPackEntry(name.substr(0, name.size() / 2), first, end);
        const unsigned char* data = base + entry->offset;
        for (std::uint32_t i = 0; i < entry->size; i += 512)
            sum += data[i];
        if (entry->size > 0)
            sum += data[entry->size - 1];
    }
    const hx::PackEntry* rangeFirst = nullptr;
    const hx::PackEntry* rangeEnd = nullptr;
    hx::FindPackRange(base, "!langs/ru/", nullptr, nullptr, rangeFirst, rangeEnd);
    hx::FindPackRange(base, "a", nullptr, nullptr, rangeFirst, rangeEnd);
    (void)size;
    (void)sum;
}

// The same bytes mounted the way the game mounts them: mapped from a file, language known.
void MountFromFile(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/hx-pack-fuzz-" + std::to_string(::getpid()) + ".pack";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    {
        hx::CGamePack pack(path, "ru", true);
        std::size_t found = 0;
        pack.GetFileData("a", found);
        pack.GetFileData("properties/strings.xml", found);
        pack.HasLanguageVersion("a");
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        if (std::FILE* opened = pack.OpenFile("a", offset, length))
            std::fclose(opened);
    }
    std::remove(path.c_str());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A heap copy: aligned as a mapping would be, and ASan sees every byte past the end.
    std::vector<unsigned char> image(data, data + size);
    if (hx::CheckPackImage(image.data(), image.size()).Ok())
        SearchEveryEntry(image.data(), image.size());
    MountFromFile(data, size);
    return 0;
}
