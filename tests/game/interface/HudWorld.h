#pragma once

// A small world for HUD tests on a real GL device at the game's design size: solid-colour images
// under the names the HUD looks up, the block font (every glyph a white 6 x 8 block, lines 12
// apart) declared under the HUD's font names, and a string table written as the game's
// "properties/strings.xml". Set up once per test program, before any HUD part is constructed.

#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/dialog/Dialog.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/graphics/RendererFixture.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace hx::test
{
struct HudImage
{
    std::string id;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t colour;
};

// Declares the images, the fonts (each name a block font) and the strings {id, UTF-8 text}.
inline void SetUpHudWorld(const std::vector<HudImage>& images, const std::vector<std::string>& fontNames,
                          const std::vector<std::pair<int, std::string>>& strings)
{
    static CMemoryFiles* files = new CMemoryFiles();
    static CResourcesTable* table = new CResourcesTable();
    static CDeclarationSet* fonts = new CDeclarationSet();
    platform::ForceDialogHeadless(true);

    std::string resources = "<?xml version=\"1.0\"?>\n<resources><surfaces>";
    std::string group = "<group id=\"hud\">";
    for (const HudImage& image : images)
    {
        const std::string path = image.id + ".png";
        files->Add(path, EncodePng(image.width, image.height,
                                   std::vector<std::uint32_t>(std::size_t(image.width) * image.height, image.colour),
                                   6));
        resources += "<surface path=\"" + path + "\"/>";
        group += "<image id=\"" + image.id + "\" path=\"" + path + "\"/>";
    }
    files->Add("block.png", EncodePng(kBlockTextureSize, kBlockTextureSize, BlockFontPixels(), 6));
    const std::string fontXml = BlockFontXml();
    files->Add("block.xml", std::vector<std::uint8_t>(fontXml.begin(), fontXml.end()));
    resources += "<surface path=\"block.png\"/></surfaces>" + group +
                 "<image id=\"block_tex\" path=\"block.png\"/></group></resources>";
    ASSERT_TRUE(table->BuildFromXmlText(*files, resources.data(), resources.size(), "resources.xml"));
    CTextureManager::Instance().SetFileSource(files);
    CTextureManager::Instance().CreateTextureInfo(*table);

    std::string declarations = "<?xml version=\"1.0\"?><fonts>";
    for (const std::string& name : fontNames)
        declarations += "<font id=\"" + name + "\" image=\"block_tex\" file=\"block.xml\"/>";
    declarations += "</fonts>";
    ASSERT_TRUE(fonts->Parse(declarations.data(), declarations.size()));
    core::CFontManager::Instance().LoadAll(*fonts, nullptr);

    std::filesystem::create_directories("properties");
    std::ofstream out("properties/strings.xml", std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings>\n";
    for (const auto& [id, text] : strings)
        out << "  <string id=\"" << id << "\">" << text << "</string>\n";
    out << "</strings>\n";
    out.close();
    CStringTable::Instance().Load();
}

// A renderer at the game's design size of 1280 x 800 on a window of that size, so one design unit
// is one read-back pixel.
class HudRendererFixture : public RendererFixture
{
protected:
    HudRendererFixture()
    {
        m_WindowWidth = 1280;
        m_WindowHeight = 800;
    }
    void SetUp() override
    {
        RendererFixture::SetUp();
        if (IsSkipped())
            return;
        m_Renderer.SetSourceSize(1280, 800);
        CTextureManager::Instance().SetDevice(Device());
    }
    void TearDown() override
    {
        CTextureManager::Instance().ReleaseAllTextures();
        CTextureManager::Instance().SetDevice(nullptr);
        RendererFixture::TearDown();
    }

    // The pixels of one frame drawn by draw, read back before the frame ends.
    template <typename Draw> void Frame(Draw&& draw)
    {
        ASSERT_TRUE(m_Renderer.BeginFrame());
        draw(m_Renderer);
        m_Renderer.GetBatch().Flush();
        ReadBack();
        m_Renderer.EndFrame();
    }

    // How many pixels of the rectangle have that colour.
    int Count(int x0, int y0, int x1, int y1, std::uint32_t colour) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(std::uint32_t(x), std::uint32_t(y)) == colour ? 1 : 0;
        return n;
    }

    struct Bounds
    {
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1; // lit pixels span [x0, x1] x [y0, y1]
        bool Empty() const { return x1 < 0; }
    };
    // Where pixels of that colour lie in the rectangle.
    Bounds Find(int x0, int y0, int x1, int y1, std::uint32_t colour) const
    {
        Bounds b;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(std::uint32_t(x), std::uint32_t(y)) == colour)
                {
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x);
                    b.y1 = std::max(b.y1, y);
                }
        return b;
    }
};
} // namespace hx::test
