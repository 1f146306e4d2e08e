// The font declarations ("properties/fonts.xml", read at every start) over arbitrary bytes, read
// as the game reads them: through the file layer into the root set, once more into a named group,
// then every declared font loaded (each fails for want of its texture, so what runs is the walk
// over every set) and looked up by its id. Whatever the reader took, no id is declared twice by
// one reading, and a copy of the sets is the same tree. Ids are interned for the life of the
// process, so a long run grows by the ids it has seen.
#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/TextureManager.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

namespace
{
constexpr std::string_view kPath = "properties/fonts.xml";

// The one file there is: the input.
class CInputFile : public hx::misc::imagelib::CFileViewSource
{
public:
    CInputFile(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool MapFile(std::string_view path, hx::misc::imagelib::FileView& view) override
    {
        if (path != kPath)
            return false;
        view.m_Data = m_Data;
        view.m_Size = m_Size;
        return true;
    }
    void UnmapFile(const hx::misc::imagelib::FileView&) override {}

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Ids of one reading: the sets it filled, the fonts in them.
void CollectIds(const hx::CDeclarationSet& set, std::set<const hx::FixedString*>& ids)
{
    for (const hx::core::FontDeclaration& font : set.GetFonts())
        Check(ids.insert(font.GetId()).second);
    for (const hx::CDeclarationSet& child : set.GetChildren())
        CollectIds(child, ids);
}

bool SameTree(const hx::CDeclarationSet& a, const hx::CDeclarationSet& b)
{
    if (a.GetName() != b.GetName() || a.GetFonts().size() != b.GetFonts().size() ||
        a.GetChildren().size() != b.GetChildren().size())
        return false;
    for (std::size_t i = 0; i < a.GetFonts().size(); ++i)
    {
        const hx::core::FontDeclaration& x = a.GetFonts()[i];
        const hx::core::FontDeclaration& y = b.GetFonts()[i];
        if (x.GetId() != y.GetId() || x.GetImage() != y.GetImage() || x.GetFile() != y.GetFile() ||
            !(x.GetColor() == y.GetColor()))
            return false;
    }
    auto child = b.GetChildren().begin();
    for (const hx::CDeclarationSet& mine : a.GetChildren())
        if (!SameTree(mine, *child++))
            return false;
    return true;
}

void LoadAndFind(hx::CDeclarationSet& root, hx::misc::imagelib::CFileViewSource& files)
{
    hx::CTextureManager textures;
    textures.SetFileSource(&files);
    hx::core::CFontManager fonts(textures, files);
    std::uint32_t counted = 0;
    fonts.LoadAll(root, &counted);
    std::set<const hx::FixedString*> ids;
    CollectIds(root, ids);
    for (const hx::FixedString* id : ids)
        if (id != nullptr)
            Check(fonts.FindFont({reinterpret_cast<const char*>(id->TextBytes()), id->Length()}) == nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CInputFile files(data, size);
    hx::CDeclarationSet root;
    root.LoadFile(files, kPath);
    std::set<const hx::FixedString*> ids;
    CollectIds(root, ids);
    // The same document into a group of a set of its own: that reading declares the same ids.
    hx::CDeclarationSet grouped;
    grouped.LoadFile(files, kPath, "again");
    Check(grouped.GetChildren().size() == 1 && grouped.FindChild("again") != nullptr);
    std::set<const hx::FixedString*> groupedIds;
    CollectIds(grouped, groupedIds);
    Check(groupedIds == ids);
    const hx::CDeclarationSet copy = root;
    Check(SameTree(root, copy));
    LoadAndFind(root, files);
    return 0;
}
