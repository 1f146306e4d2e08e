#pragma once

// The scene objects of the toy-gallery puzzles, as small quest XML for the test world.

#include "tests/game/minigames/CorridorButtonsSolver.h"
#include "tests/game/minigames/FolderCardsSolver.h"
#include "tests/game/minigames/FolderPairsSolver.h"
#include "tests/game/minigames/MinigameWorld.h"
#include "tests/game/minigames/SixRingsSolver.h"
#include "tests/game/minigames/StencilSolver.h"
#include "tests/game/minigames/TeapotSolver.h"

#include <string>

namespace hx::game::test
{
// A rectangular area of the scene, w x h from its top-left corner.
inline std::string CornerAreaXml(const std::string& id, float x, float y, float w, float h)
{
    static int guid = 0;
    const auto point = [](float px, float py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"AR" + std::to_string(++guid) + "\">" + point(x, y) +
           point(x + w, y) + point(x + w, y + h) + point(x, y + h) + "</area>";
}

inline std::string WithAngle(std::string xml, float angle)
{
    xml.insert(xml.size() - 2, " angle=\"" + std::to_string(angle) + "\"");
    return xml;
}

// Six 159 x 159 tiles as rings in two rows, none at zero; the grab circle lies well inside each.
constexpr RingLayout kTestRings = {{
    {300, 250, 0.5f, 60},
    {640, 250, 1.0f, 60},
    {980, 250, 2.0f, 60},
    {300, 560, 3.0f, 60},
    {640, 560, 4.0f, 60},
    {980, 560, -1.3f, 60},
}};

// A background without an id (the main object), "circle0..5" at the layout's angles, their
// hidden lights "light0..5"; angles may be replaced.
inline std::string SixRingsScene(const RingLayout& layout = kTestRings)
{
    std::string xml = ImageXml("", "white", 640, 780, 8, 8);
    for (int i = 0; i < CMG_Krugi::kRingCount; ++i)
    {
        const RingPlace& ring = layout[std::size_t(i)];
        xml +=
            WithAngle(ImageXml("circle" + std::to_string(i), "tile", ring.x, ring.y, 159, 159), ring.angle);
        xml += ImageXml("light" + std::to_string(i), "mark", ring.x, ring.y - 100, 40, 40, true);
    }
    return xml;
}

// A 480 px panel (slots of 80 from y 160) at the right, six 60 x 60 teapots from x 200 in steps of
// 140, their chains above them and their marks beside them at their own heights; reset at the
// bottom right.
constexpr TeapotLayout kTestTeapots = {{200, 340, 480, 620, 760, 900}, 160, 80, {2, 4, 1, 3, 4, 5}};
constexpr float kTeapotResetX = 1180.0f;
constexpr float kTeapotResetY = 720.0f;

inline std::string TeapotScene(const TeapotLayout& layout = kTestTeapots)
{
    std::string xml = ImageXml("imgBackGround", "white", 640, 40, 8, 8) +
                      ImageXml("imgPanelPolozhenie", "white", 1100, layout.panelTop + layout.slotHeight * 3,
                               40, layout.slotHeight * 6) +
                      ImageXml("imgBtnReset", "block", kTeapotResetX, kTeapotResetY, 60, 60);
    for (int i = 0; i < CMGChainiki::kTeapotCount; ++i)
    {
        const std::string n = std::to_string(i);
        const float x = layout.x[std::size_t(i)];
        const float y = TeapotSlotY(layout, layout.start[std::size_t(i)]);
        xml += ImageXml("imgCh" + n, "block", x, y, 60, 60);
        xml += ImageXml("imgCep" + n, "white", x, y - 80, 8, 100);
        xml += ImageXml("imgCorrect" + n, "tick", x + 50,
                        TeapotSlotY(layout, CMGChainiki::kTargetSlot[std::size_t(i)]), 30, 30, true);
    }
    return xml;
}

// The stencil and colour areas around the layout's click points, the roller and the reset.
inline std::string StencilScene(const StencilLayout& layout = DefaultStencilLayout())
{
    std::string xml;
    for (std::size_t i = 0; i < layout.stencil.size(); ++i)
        xml += CornerAreaXml(kStencilAreas[i], layout.stencil[i].x - 15, layout.stencil[i].y - 10, 30, 20);
    for (std::size_t c = 0; c < layout.colour.size(); ++c)
        xml += CornerAreaXml(kColourAreas[c], layout.colour[c].x - 30, layout.colour[c].y - 25, 60, 50);
    xml += CornerAreaXml("Area_Valik", layout.roller.x - 160, layout.roller.y - 30, 340, 60);
    xml += CornerAreaXml("Area_Reset", layout.reset.x - 40, layout.reset.y - 25, 80, 50);
    return xml;
}

// Folders 100 x 120 every 130 x 150 from (185, 110): click areas "X11".."X48", and in the groups
// "OPENS", "CLOSES" and "Shadows" the open pictures (hidden), the closed ones and the shadows.
constexpr FolderGrid kTestFolders = {185, 110, 130, 150};

inline std::string FolderScene(const FolderGrid& grid = kTestFolders)
{
    std::string clicks;
    std::string opens;
    std::string closes;
    std::string shadows;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 8; ++c)
        {
            const std::string rc = std::to_string(r) + std::to_string(c);
            const float x = grid.X(c);
            const float y = grid.Y(r);
            clicks += CornerAreaXml("X" + rc, x - 50, y - 60, 100, 120);
            opens += ImageXml("P" + rc, "block", x, y, 100, 120, true);
            closes += ImageXml("C" + rc, "tile", x, y, 100, 120);
            shadows += ImageXml("S" + rc, "mark", x + 8, y + 8, 100, 120);
        }
    return "<group id=\"Shadows\" guid=\"GS\">" + shadows + "</group><group id=\"CLOSES\" guid=\"GC\">" +
           closes + "</group><group id=\"OPENS\" guid=\"GO\">" + opens + "</group>" + clicks;
}

// Six 80 x 80 button areas in a row from x 240, each with its hidden light, and the objects the
// solved lock hides.
constexpr ButtonPlaces kTestButtons = {
    {{240, 400}, {400, 400}, {560, 400}, {720, 400}, {880, 400}, {1040, 400}}};

inline std::string CorridorButtonsScene(const ButtonPlaces& buttons = kTestButtons)
{
    std::string xml = ImageXml("minigame", "white", 640, 200, 600, 40) +
                      ImageXml("emptybutton", "white", 640, 600, 40, 40) +
                      ImageXml("closeYashikOsnovnoi", "white", 640, 700, 40, 40) +
                      ImageXml("winLight", "tick", 640, 100, 30, 30, true);
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        xml += CornerAreaXml("areaClick" + std::to_string(i), buttons[i].x - 40, buttons[i].y - 40, 80, 80);
        xml += ImageXml("ZelenyaKnopka" + std::to_string(i), "tick", buttons[i].x, buttons[i].y - 60, 30, 30);
    }
    return xml;
}

// Twelve 60 x 60 cards in a row at y 200 from x 100 every 90, their destinations in a row at y 600.
inline CardPlaces TestCardStarts()
{
    CardPlaces places{};
    for (std::size_t i = 0; i < places.size(); ++i)
        places[i] = {100 + 90 * float(i), 200};
    return places;
}

inline std::string FolderCardsScene(const CardPlaces& starts = TestCardStarts())
{
    std::string xml = ImageXml("Line", "white", 640, 40, 600, 8);
    for (std::size_t i = 0; i < starts.size(); ++i)
    {
        const std::string name = CVavevoKorridorShkafPapka::kCardNames[i];
        xml += ImageXml("s_" + name, "block", starts[i].x, starts[i].y, 60, 60);
        xml += ImageXml("e_" + name, "white", starts[i].x, 600, 8, 8, true);
    }
    return xml;
}
} // namespace hx::game::test
