#pragma once

// The scene objects each puzzle of the attic binds, as small quest XML: what its room must hold.
// The layouts are the solvers' (the rooms in the sample game use the same ones).

#include "tests/game/minigames/BeetleLegsSolver.h"
#include "tests/game/minigames/ChestBlocksSolver.h"
#include "tests/game/minigames/FlagsSolver.h"
#include "tests/game/minigames/GlassCuttingSolver.h"
#include "tests/game/minigames/GrowthSlotsSolver.h"
#include "tests/game/minigames/MinigameWorld.h"
#include "tests/game/minigames/SceneXmlParts.h"
#include "tests/game/minigames/ThreeButtonsSolver.h"

#include <string>

namespace hx::game::test
{
// Blocks are written from 22 down to 0, so a higher block lies further in front. A wide block 3
// reaches under block 4.
inline std::string ChestScene(int leaveOut = -1, bool wideThree = false)
{
    using namespace chest;
    std::string xml;
    for (int block = 23 - 1; block >= 0; --block)
    {
        if (block == leaveOut)
            continue;
        const Cell cell = StartCell(block);
        const float w = block == 3 && wideThree ? 2 * kBlock : kBlock;
        // A few pixels off its cell: the start snaps it.
        xml += ImageXml("Object" + std::to_string(block), "block", CellX(cell.area, cell.column) + w / 2 - 18,
                        CellY(cell.row) - 6, w, kBlock);
    }
    xml += BoxAreaXml("Area0", kAreaLeft[0], kAreaTop, kAreaLeft[0] + kAreaWidth, kAreaTop + kAreaHeight);
    xml += BoxAreaXml("Area1", kAreaLeft[1], kAreaTop, kAreaLeft[1] + kAreaWidth, kAreaTop + kAreaHeight);
    xml += ImageXml("BtnReset", "white", kResetX, kResetY, 80, 40);
    xml += ImageXml("iconRing", "white", 640, 60, 8, 8);
    return xml;
}

// The four glass groups "gg0".."gg3" (the class draws "ts", "tg" and "tc"; "tv" shows when done),
// the cutter, the pipette and its holder, and the four slot groups "c0".."c3".
inline std::string GlassScene(const char* leaveOut = "")
{
    using namespace glass;
    std::string xml = ImageXml("Texture_Fon", "white", 640, 20, 8, 8) +
                      ImageXml("Texture_Line", "tick", 0, 0, 8, 8, true) +
                      ImageXml("Texture_Steklorez", "block", kCutter.x, kCutter.y, 60, 60) +
                      ImageXml("Texture_Pipetka", "white", 0, 0, 20, 80, true) +
                      ImageXml("Texture_Pipetka_Paz", "block", kHolder.x, kHolder.y, 60, 100);
    const std::vector<PieceLayout> pieces = Pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        const PieceLayout& piece = pieces[i];
        const float x = piece.centre.x, y = piece.centre.y, w = piece.glassWidth, h = piece.glassHeight;
        std::string children =
            ImageXml("ts", "white", x, y, w, h, true) + ImageXml("tg", "white", x, y, w, h, true) +
            ImageXml("tc", "mark", x, y, w, h, true) + ImageXml("tv", "tile160", x, y, w, h, true);
        for (std::size_t j = 0; j < piece.anchors.size(); ++j)
            children +=
                CentredAreaXml("ap" + std::to_string(j), piece.anchors[j].x, piece.anchors[j].y, 20, 20);
        const std::string id = "gg" + std::to_string(i);
        if (id != leaveOut)
            xml += GroupXml(id, children);
    }
    for (int i = 0; i < 4; ++i)
    {
        const Point slot = Slot(i), source = Source(i);
        std::string children = CentredAreaXml("a", slot.x, slot.y, 80, 60) +
                               CentredAreaXml("ac", source.x, source.y, 60, 60) +
                               ImageXml("tp", "tick", 0, 0, 20, 80);
        for (int v = 0; v < 4; ++v)
            children += ImageXml("t" + std::to_string(v), "mark", slot.x, slot.y, 80, 60);
        xml += GroupXml("c" + std::to_string(i), children);
    }
    return xml;
}

// The beetle, twelve leg segments (the first ones at their roots, the others anywhere: the puzzle
// places them), the four hour areas and their hidden lights.
inline std::string BeetleScene()
{
    using namespace beetle;
    std::string xml =
        ImageXml("Texture_Fon", "white", 640, 20, 8, 8) + ImageXml("Textire_Juk", "tile", 640, 400, 100, 160);
    for (int leg = 0; leg < 4; ++leg)
    {
        for (int s = 1; s <= 3; ++s)
            xml += ImageXml(std::string("Texture_Lapa_") + kLegs[leg] + std::to_string(s), "block",
                            s == 1 ? kRootX[leg] : 100.0f * float(s), s == 1 ? kRootY[leg] : 700.0f, kWidth,
                            kHeight);
        const Point hour = HourCentre(leg);
        xml += CentredAreaXml(kAreas[leg], std::trunc(hour.x), std::trunc(hour.y), kAreaSize, kAreaSize);
        xml += ImageXml(kHours[leg], "tick", std::trunc(hour.x), std::trunc(hour.y), 30, 30, true);
    }
    return xml;
}

// The nine flags with shadows and outlines, and the groups of the countries' drop areas
// ("Area_Flag"), flag pictures ("Flags", hidden) and drop points ("Area_End").
inline std::string FlagsScene()
{
    using namespace flags;
    std::string xml = ImageXml("Texture_Fon", "white", 640, 20, 8, 8);
    for (int f = 0; f < 9; ++f)
    {
        const Point home = FlagHome(f);
        const std::string name = kCountries[f];
        xml += ImageXml("Shadow_" + name, "white", home.x + 10, home.y + 10, 80, 50);
        xml += ImageXml("Texture_" + name, "mark", home.x, home.y, 80, 50);
        xml += ImageXml("Contur_" + name, "tick", home.x, home.y, 90, 60);
    }
    std::string drops, pictures, points;
    for (int c = 0; c < 12; ++c)
    {
        const Point centre = CountryCentre(c);
        const std::string name = kCountries[c];
        drops += CentredAreaXml("Area_" + name, centre.x, centre.y, kFieldWidth, kFieldHeight);
        pictures += ImageXml("Texture_" + name, "tick", 0, 0, 80, 50, true);
        points += CentredAreaXml("Area_Draw_" + name, centre.x, centre.y - 20, 10, 10);
    }
    return xml + GroupXml("Area_Flag", drops) + GroupXml("Flags", pictures) + GroupXml("Area_End", points);
}

// Three buttons of three pictures each (red, green, blue) over their areas.
inline std::string ThreeButtonsScene()
{
    using namespace buttons;
    constexpr const char* kLooks[3] = {"mark", "tick", "block"};
    std::string xml = ImageXml("BackGround", "white", 640, 20, 8, 8);
    for (int b = 0; b < 3; ++b)
    {
        for (int j = 0; j < 3; ++j)
            xml += ImageXml(kPictures[b] + std::to_string(j), kLooks[j], kX[b], kY, 120, 120, j > 0);
        xml += CentredAreaXml(kAreas[b], kX[b], kY, kSize, kSize);
    }
    return xml;
}

// The four slot areas "a0".."a3"; overlap moves area 1 half over area 0.
inline std::string GrowthSlotsScene(bool overlap = false)
{
    using namespace growth;
    std::string xml;
    for (int slot = 0; slot < 4; ++slot)
    {
        const float x = overlap && slot == 1 ? SlotX(0) + kSize / 2 : SlotX(slot);
        xml += CentredAreaXml("a" + std::to_string(slot), x, kY, kSize, kSize);
    }
    return xml;
}
} // namespace hx::game::test
