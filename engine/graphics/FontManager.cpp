/*
 * Loads declared fonts and finds them by name. A load settles the texture image first and then the
 * glyph table, looking at the tables already held, then the binary cache, then the XML
 * description, so fonts that name one description file share a table. A table either owns its
 * bytes or points into a mapped view, which the destructor hands back to the source that mapped
 * it. Font records are given a pointer into a table, so tables stay in the map until the manager
 * goes.
 */
#include "engine/graphics/FontManager.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/NameLookups.h"

#include <cstdint>
#include <cstring>

namespace hx::core
{
namespace
{
// The length is passed explicitly, so the text does not depend on a terminator; a null key gives
// an empty string.
std::string KeyText(const FixedString* key)
{
    return key != nullptr ? std::string(reinterpret_cast<const char*>(key->TextBytes()), key->Length())
                          : std::string();
}
} // namespace

CFontManager& CFontManager::Instance()
{
    // The object is never deleted, so its destructor does not run at exit and its mapped views
    // stay until the process ends.
    static CFontManager* manager = new CFontManager();
    return *manager;
}

// Both pointers stay null here, which makes Textures() and Files() look up their fallbacks at each
// call.
CFontManager::CFontManager() = default;

CFontManager::CFontManager(CTextureManager& textures, misc::imagelib::CFileViewSource& files)
    : m_Textures(&textures), m_Files(&files)
{
}

CFontManager::~CFontManager()
{
    // Owned tables released their view during loading; only tables used in place still have one to
    // give back.
    for (auto& [path, table] : m_Tables)
        if (!table->owned && table->source != nullptr)
            table->source->UnmapFile(table->view);
}

CTextureManager& CFontManager::Textures() const
{
    return m_Textures != nullptr ? *m_Textures : CTextureManager::Instance();
}

// Can return null when the texture manager has no file source, so callers check before use.
misc::imagelib::CFileViewSource* CFontManager::Files() const
{
    return m_Files != nullptr ? m_Files : Textures().GetFileSource();
}

// Takes the same path as a first load: a description whose table is already held is not read
// again.
bool CFontManager::Reload(const FontDeclaration& declaration, graphics::CFont& record)
{
    LoadFont(declaration, record);
    return true;
}

const CFontManager::GlyphTable* CFontManager::TakeCache(const std::string& file,
                                                        misc::imagelib::CFileViewSource& files)
{
    const std::string cachePath = file + ".bindump";
    // Tested before anything is mapped, so this return has no view to release.
    if (files.HasLanguageVersion(file))
        return nullptr;
    misc::imagelib::FileView view;
    if (!files.MapFile(cachePath, view))
        return nullptr;
    std::string reason;
    // The bytes are checked before any of them is read as a record. On failure the null result
    // sends LoadFont on to the XML.
    if (!graphics::IsValidFontImage(view.m_Data, view.m_Size, &reason))
    {
        CLog::Instance().Write("font", kLogError, "%s: %s", cachePath.c_str(), reason.c_str());
        ShowMessageBox("Error", "'%s' has wrong format version or is corrupted.", cachePath.c_str());
        files.UnmapFile(view);
        return nullptr;
    }
    auto table = std::make_unique<GlyphTable>();
    // A view starting at an address such as 0x1002 leaves remainder 2 against an alignment of 4
    // and takes the copying branch.
    if (reinterpret_cast<std::uintptr_t>(view.m_Data) % alignof(graphics::FontGlyph) == 0)
    {
        table->view = view;
        table->source = &files;
        table->image = reinterpret_cast<const graphics::FontImageHeader*>(view.m_Data);
    }
    else
    {
        // Records are read in place; a view that is not aligned for them is copied once.
        table->owned = true;
        table->bytes.assign(view.m_Data, view.m_Data + view.m_Size);
        table->image = reinterpret_cast<const graphics::FontImageHeader*>(table->bytes.data());
        // Only after the copy, since the bytes are gone once the view is unmapped.
        files.UnmapFile(view);
    }
    // Moving the unique_ptr does not move the GlyphTable, so the returned pointer and the table's
    // image pointer stay good.
    return (m_Tables[file] = std::move(table)).get();
}

// Fills the record step by step: name and colour are already set when a missing image or
// description makes it return false.
bool CFontManager::LoadFont(const FontDeclaration& declaration, graphics::CFont& record)
{
    const std::string id = KeyText(declaration.GetId());
    const std::string imageName = KeyText(declaration.GetImage());
    record.SetName(NameKey(std::string_view(id)));
    record.SetColor(declaration.GetColor());
    CImage* image = Textures().GetImage(imageName.c_str());
    if (image == nullptr)
    {
        CLog::Instance().Write("font", kLogError, "Cannot find '%s' font's texture '%s'", id.c_str(),
                               imageName.c_str());
        return false;
    }
    record.SetImage(*image);

    const std::string& file = declaration.GetFile();
    auto held = m_Tables.find(file);
    const GlyphTable* table = held != m_Tables.end() ? held->second.get() : nullptr;
    misc::imagelib::CFileViewSource* files = Files();
    if (table == nullptr && files != nullptr)
        table = TakeCache(file, *files);
    if (table == nullptr)
    {
        misc::imagelib::FileView view;
        if (files == nullptr || !files->MapFile(file, view))
        {
            CLog::Instance().Write("font", kLogError, "Cannot find '%s' font's properties file '%s'",
                                   id.c_str(), file.c_str());
            return false;
        }
        // Glyph rectangles are texels of the whole texture, so an image of several frames is read as
        // its texture, not as its first frame.
        const CTexture* texture = image->GetTexture();
        if (texture == nullptr)
        {
            // The view is open from here on, so each way out has to unmap it.
            files->UnmapFile(view);
            CLog::Instance().Write("font", kLogError, "Font '%s' has no texture", id.c_str());
            return false;
        }
        auto built = std::make_unique<GlyphTable>();
        built->owned = true;
        const bool ok =
            graphics::BuildFontImage(reinterpret_cast<const char*>(view.m_Data), view.m_Size,
                                     texture->GetWidth(), texture->GetHeight(), built->bytes, file);
        files->UnmapFile(view);
        // Nothing is stored for a failed build, so the next font naming this file tries again.
        if (!ok)
            return false;
        // Taken only once the build is done, because a growing vector may move its bytes.
        built->image = reinterpret_cast<const graphics::FontImageHeader*>(built->bytes.data());
        table = (m_Tables[file] = std::move(built)).get();
    }
    record.UseTable(table->image);
    return true;
}

graphics::CFont* CFontManager::FindFont(std::string_view name)
{
    names::ReportLookup(names::Kind::Font, name);
    if (m_FontList.size() != m_Resources.size())
    {
        // Map nodes never move, so the index may point at their pooled keys and records.
        m_FontIndex.Clear();
        m_FontList.clear();
        for (auto& [key, font] : m_Resources)
        {
            // The list's size before push_back is the position this font is about to get, so Add
            // has to come first.
            m_FontIndex.Add(*key, std::uint32_t(m_FontList.size()));
            m_FontList.push_back(&font);
        }
    }
    // Matched by text as the map is. A name a key holds whole is its own key text, so only a longer
    // one is made into a key, which cuts it as the declared id was cut.
    std::uint32_t found = CNameIndex::kNone;
    if (name.size() < NameKey::kCapacity)
        found = m_FontIndex.FindText(name.data(), name.size());
    else
    {
        const NameKey key(name);
        found = m_FontIndex.FindText(key.TextBytes(), key.Length());
    }
    return found != CNameIndex::kNone ? m_FontList[found] : nullptr;
}
} // namespace hx::core
