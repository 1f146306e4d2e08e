// The string table's readers over arbitrary bytes. The first byte picks the form: the bindump cache,
// the UTF-16 cache or the strings XML; the rest is the file. Whatever is accepted is then looked up
// and expanded whole.
#include "engine/graphics/StringTable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int form = data[0] % 3;
    std::vector<unsigned char> file(data + 1, data + size);
    hx::CStringTable table;
    bool loaded = false;
    if (form == 2)
    {
        std::vector<unsigned char> image;
        loaded = hx::CStringTable::BuildImageFromXml(reinterpret_cast<const char*>(file.data()), file.size(),
                                                     image) &&
                 table.UseImage(std::move(image), hx::CStringTable::kUtf16Magic);
    }
    else
    {
        const std::uint32_t magic =
            form == 0 ? hx::CStringTable::kBindumpMagic : hx::CStringTable::kUtf16Magic;
        loaded = table.UseImageInPlace(file.data(), file.size(), magic);
    }
    if (!loaded)
        return 0;
    // Every stored id, its neighbours, and the texts expanded as references.
    unsigned sum = 0;
    std::vector<std::int32_t> ids;
    for (std::int32_t id = -3; id < 40; ++id)
        ids.push_back(id);
    for (std::size_t i = 0; form != 2 && i < table.GetCount(); ++i)
    {
        std::uint32_t id = 0;
        std::memcpy(&id, file.data() + 8 + 8 * i, 4);
        for (const std::uint32_t probe : {id, id - 1u, id + 1u})
            ids.push_back(static_cast<std::int32_t>(probe));
    }
    for (const std::int32_t id : ids)
    {
        const hx::WString text = table.GetString(id);
        sum += static_cast<unsigned>(table.ExpandReferences(text).size());
    }
    return sum == 0xFFFFFFFF ? 1 : 0;
}
