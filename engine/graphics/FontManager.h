#pragma once

#include "engine/graphics/Font.h"
#include "engine/graphics/FontDeclaration.h"
#include "engine/graphics/ResourceManager.h"
#include "engine/misc/NameIndex.h"
#include "engine/misc/imagelib/FileViewSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hx
{
class CTextureManager;
}

namespace hx::core
{
template <>
inline const std::vector<FontDeclaration>&
CResourceManager<graphics::CFont, FontDeclaration>::Declarations(const CDeclarationSet& set)
{
    return set.GetFonts();
}

// Every declared font by name, and the glyph tables they share: one per description file, built
// from its XML or taken in place from its ".bindump" cache (kept mapped for the life of the
// manager). Fonts are looked up by name and handed to the text renderer. Main thread only.
class CFontManager : public CResourceManager<graphics::CFont, FontDeclaration>
{
public:
    // Created empty on first use, kept for the life of the process; it loads through the texture
    // manager's images and file source.
    static CFontManager& Instance();

    // A manager of its own (tests, tools): images from textures, files from files.
    CFontManager(CTextureManager& textures, misc::imagelib::CFileViewSource& files);
    ~CFontManager() override;
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    bool Load(const FontDeclaration& declaration, graphics::CFont& record) override
    {
        return LoadFont(declaration, record);
    }
    // Loads again into the record; always true.
    bool Reload(const FontDeclaration& declaration, graphics::CFont& record) override;

    // Name, colour and image from the declaration, then the description's glyph table: the one
    // already held, else the cache when it is whole and the description has no language version,
    // else the description XML. False (with a log line) without an image or a description.
    bool LoadFont(const FontDeclaration& declaration, graphics::CFont& record);

    // The font of that name, or null. Stays valid for the life of the manager. Found through a
    // hash index over the map's keys, brought up to date when fonts were added since.
    graphics::CFont* FindFont(std::string_view name);

    // How many glyph tables are held (each description file is read once).
    std::size_t GetTableCount() const { return m_Tables.size(); }

private:
    CFontManager();

    struct GlyphTable
    {
        bool owned = false;
        std::vector<std::uint8_t> bytes;                   // owned tables
        misc::imagelib::FileView view;                     // tables used in place
        misc::imagelib::CFileViewSource* source = nullptr; // that mapped view
        const graphics::FontImageHeader* image = nullptr;
    };

    CTextureManager& Textures() const;
    misc::imagelib::CFileViewSource* Files() const;
    const GlyphTable* TakeCache(const std::string& file, misc::imagelib::CFileViewSource& files);

    CTextureManager* m_Textures = nullptr;
    misc::imagelib::CFileViewSource* m_Files = nullptr;
    std::map<std::string, std::unique_ptr<GlyphTable>> m_Tables;
    // Font name -> position in m_FontList; the map only grows, so its size tells when to rebuild.
    CNameIndex m_FontIndex;
    std::vector<graphics::CFont*> m_FontList;
};
} // namespace hx::core
