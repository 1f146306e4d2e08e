/*
 * Turns the string table XML into two binary caches that share one image. The engine's
 * CStringTable builds the image once; Bake writes it as built to one path, and a copy with another
 * magic in its first four bytes to the other. A broken document stops the bake before either cache
 * is written.
 */
#include "tools/bake/StringsBakeModule.h"

#include "engine/graphics/StringTable.h"
#include "engine/misc/FixedString.h"
#include "tools/bake/BakeOutput.h"
#include "tools/bake/NameCuts.h"

namespace hx::bake
{
const char* CStringsBakeModule::Description() const
{
    return "properties/strings.xml -> properties/strings.xml.bin_utf16le and properties/strings.bindump";
}

bool CStringsBakeModule::Bake(const BakeContext& context)
{
    const std::filesystem::path source = context.contentRoot / CStringTable::kXmlPath;
    if (!SourceExists(context, "strings", source))
        return true;
    std::vector<unsigned char> xml;
    if (!ReadModuleSource(context, "strings", source, xml))
        return false;
    std::vector<unsigned char> image;
    if (!CStringTable::BuildImageFromXml(reinterpret_cast<const char*>(xml.data()), xml.size(), image))
    {
        context.ReportProblem("strings: " + source.string() + " is not a complete XML document");
        return false;
    }
    // Ids are read as an 88-byte name key holds them, on whichever element carries one.
    ReportNameCuts(context, "strings", source.string(), xml, {{nullptr, "id", NameKey::kCapacity}}, true);
    // The two caches differ only in their magic.
    std::vector<unsigned char> bindump = image;
    // Stores the magic lowest byte first whatever the host's byte order: a value of 0x11223344
    // would become 44 33 22 11. The image must hold at least these four bytes.
    for (int i = 0; i < 4; ++i)
        bindump[static_cast<std::size_t>(i)] =
            static_cast<unsigned char>(CStringTable::kBindumpMagic >> (8 * i));

    const std::pair<const char*, const std::vector<unsigned char>*> outputs[] = {
        {CStringTable::kUtf16Path, &image},
        {CStringTable::kBindumpPath, &bindump},
    };
    // The caches are written in turn, and the first failure ends the bake, so a failure on the
    // second leaves the first already written.
    for (const auto& [relative, bytes] : outputs)
        if (!WriteModuleCache(context, "strings", context.outputRoot / relative, *bytes,
                              std::to_string(bytes->size()) + " bytes"))
            return false;
    return true;
}
} // namespace hx::bake
