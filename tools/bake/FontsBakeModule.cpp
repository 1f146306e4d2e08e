/*
 * Turns each font description named by the declarations document into a cache image. The
 * declarations pair a description path with the name of a texture image; the resources table leads
 * from that name to a texture, whose width and height the font reader needs beside the
 * description's XML. The work goes in three passes over the paths: check them, build the images in
 * memory, then write them. A failure in the first two passes leaves the existing caches untouched.
 */
#include "tools/bake/FontsBakeModule.h"

#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/FontImage.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "tools/bake/BakeOutput.h"
#include "tools/bake/ContentFiles.h"
#include "tools/bake/NameCuts.h"

#include <map>
#include <string>

namespace hx::bake
{
namespace
{
constexpr const char* kFontsPath = "properties/fonts.xml";
constexpr const char* kResourcesPath = "properties/resources.bindump";

std::string KeyText(const FixedString* key)
{
    return key != nullptr ? std::string(reinterpret_cast<const char*>(key->TextBytes()), key->Length()) : "";
}

// Description path -> texture image name, the first declaration of each path winning.
void CollectDescriptions(const CDeclarationSet& set, std::map<std::string, std::string>& out,
                         std::vector<std::string>& order)
{
    // Nested sets come first, so when a child and its parent both name a description, the child's
    // image is the one kept.
    for (const CDeclarationSet& child : set.GetChildren())
        CollectDescriptions(child, out, order);
    // The insertion succeeds only for a new path, so order lists each path once. Two fonts on
    // a.xml with images A and B give one entry, a.xml with A, and one cache.
    for (const core::FontDeclaration& font : set.GetFonts())
        if (out.emplace(font.GetFile(), KeyText(font.GetImage())).second)
            order.push_back(font.GetFile());
}
} // namespace

const char* CFontsBakeModule::Description() const
{
    return "properties/fonts.xml and each font description -> <description>.bindump";
}

bool CFontsBakeModule::Bake(const BakeContext& context)
{
    const std::filesystem::path source = context.contentRoot / kFontsPath;
    if (!SourceExists(context, "fonts", source))
        return true;
    std::vector<unsigned char> declarations;
    if (!ReadModuleSource(context, "fonts", source, declarations))
        return false;
    CDeclarationSet set;
    if (!set.Parse(reinterpret_cast<const char*>(declarations.data()), declarations.size()))
    {
        context.ReportProblem("fonts: " + std::string(kFontsPath) +
                              " cannot be read as a declarations document");
        return false;
    }
    // Ids and image names become interned name keys; a cut image name finds no texture.
    ReportNameCuts(context, "fonts", source.string(), declarations,
                   {{nullptr, "id", NameKey::kCapacity}, {"font", "image", NameKey::kCapacity}}, true);
    // The map finds an image by path but sorts its keys; order keeps the sequence in which paths
    // were found, and every path in it has an entry in images.
    std::map<std::string, std::string> images;
    std::vector<std::string> order;
    CollectDescriptions(set, images, order);
    // Declarations without fonts are a success, settled before a resources table is needed.
    if (order.empty())
        return true;

    for (const std::string& file : order)
    {
        // The cache goes next to the description: a name outside the content folder would put it
        // outside the output folder.
        if (!IsContainedContentPath(file))
        {
            context.ReportProblem("fonts: " + std::string(kFontsPath) + " names the description \"" + file +
                                  "\", which is absolute or climbs out of the content folder: refused");
            return false;
        }
    }

    // Declared before the table and the texture manager, so it is destroyed after them; the
    // manager is given its address.
    CContentFiles files(context.contentRoot);
    CResourcesTable table;
    if (!table.LoadBindump(files, kResourcesPath))
    {
        context.ReportProblem("fonts: no usable resources table for the font textures");
        return false;
    }
    CTextureManager textures;
    textures.SetFileSource(&files);
    textures.CreateTextureInfo(table);

    std::vector<std::pair<std::filesystem::path, std::vector<unsigned char>>> caches;
    for (const std::string& file : order)
    {
        const std::string& imageName = images[file];
        CImage* image = textures.GetImage(imageName.c_str());
        if (image == nullptr || image->GetTexture() == nullptr)
        {
            context.ReportProblem("fonts: " + file + ": no texture image '" + imageName + "'");
            return false;
        }
        std::vector<unsigned char> xml;
        if (!ReadModuleSource(context, "fonts", context.contentRoot / file, xml))
            return false;
        std::vector<std::uint8_t> image8;
        if (!graphics::BuildFontImage(reinterpret_cast<const char*>(xml.data()), xml.size(),
                                      image->GetTexture()->GetWidth(), image->GetTexture()->GetHeight(),
                                      image8, file) ||
            !graphics::IsValidFontImage(image8.data(), image8.size()))
        {
            context.ReportProblem("fonts: " + file + " cannot be read as a font description");
            return false;
        }
        // The suffix goes after the whole name: fonts/body.xml becomes fonts/body.xml.bindump
        // under the output folder.
        caches.emplace_back(context.outputRoot / (file + ".bindump"),
                            std::vector<unsigned char>(image8.begin(), image8.end()));
    }
    // Writing stops at the first failure; caches already replaced by this loop stay in place.
    for (const auto& [path, bytes] : caches)
        if (!WriteModuleCache(context, "fonts", path, bytes, std::to_string(bytes.size()) + " bytes"))
            return false;
    return true;
}
} // namespace hx::bake
