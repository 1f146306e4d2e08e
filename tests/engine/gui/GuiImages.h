#pragma once

// Named images for widget tests, registered once per process with the texture manager: solid
// colours so that a read-back pixel tells which image lies there.

#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <string>
#include <vector>

namespace hx::test
{
inline constexpr std::uint32_t kPanelColour = 0xFF2060A0;  // "panel", 16 x 12
inline constexpr std::uint32_t kMarkColour = 0xFFE0C020;   // "mark", 4 x 4
inline constexpr std::uint32_t kDialogColour = 0xFF40B040; // "dialog", 10 x 8
// "frame90", 90 x 60, for tile steps.

inline void RegisterGuiImages()
{
    static CMemoryFiles* files = nullptr;
    static CResourcesTable* table = nullptr;
    if (table != nullptr)
        return;
    files = new CMemoryFiles();
    table = new CResourcesTable();
    const auto solid = [](std::uint32_t w, std::uint32_t h, std::uint32_t colour)
    { return EncodePng(w, h, std::vector<std::uint32_t>(std::size_t(w) * h, colour), 6); };
    files->Add("panel.png", solid(16, 12, kPanelColour));
    files->Add("mark.png", solid(4, 4, kMarkColour));
    files->Add("dialog.png", solid(10, 8, kDialogColour));
    files->Add("frame90.png", solid(90, 60, 0xFF808080));
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"panel.png\"/><surface "
        "path=\"mark.png\"/>"
        "<surface path=\"dialog.png\"/><surface path=\"frame90.png\"/></surfaces><group id=\"gui\">"
        "<image id=\"panel\" path=\"panel.png\"/><image id=\"mark\" path=\"mark.png\"/>"
        "<image id=\"dialog\" path=\"dialog.png\"/><image id=\"frame90\" path=\"frame90.png\"/>"
        "</group></resources>";
    table->BuildFromXmlText(*files, xml.data(), xml.size(), "gui-images.xml");
    CTextureManager::Instance().SetFileSource(files);
    CTextureManager::Instance().CreateTextureInfo(*table);
}
} // namespace hx::test
