#pragma once

// The scenes of the lyre, the seven pieces, the key and cells and the two buckets for the tests,
// laid out as their solvers expect, and the clips they play.

#include "tests/game/minigames/KeyCellsSolver.h"
#include "tests/game/minigames/LyreSolver.h"
#include "tests/game/minigames/PaintBucketsSolver.h"
#include "tests/game/minigames/SceneObjectsXml.h"
#include "tests/game/minigames/SevenPiecesSolver.h"

#include <string>

namespace hx::game::test
{
// "light" blinks over an empty place, "keyclip" plays in a cell, "bucket" pours.
inline std::string WorkshopClips()
{
    return OnceClipXml("light", "tick", 1000) + OnceClipXml("keyclip", "tick", keycells::kClipMs) +
           OnceClipXml("bucket", "tick", buckets::kClipMs);
}

inline std::string LyreScene()
{
    using namespace lyre;
    std::string xml = ImageXml("Object1", "white", 640, 780, 8, 8);
    for (int k = 0; k < 9; ++k)
    {
        const std::string n = std::to_string(k + 1);
        xml += ImageXml("glow" + n, "tick", GlowX(k), GlowY(k), kDetailSize, kDetailSize, true) +
               ImageXml("object" + n, "block", HeapX(k), HeapY(k), kDetailSize, kDetailSize) +
               ImageXml("detail" + n, "mark", GlowX(k), GlowY(k), kDetailSize, kDetailSize, true);
    }
    return xml;
}

inline std::string SevenPiecesScene()
{
    using namespace pieces;
    // PlaceX is named in full: the nine pieces' solver has one of its own in the enclosing
    // namespace, and a file that includes both would find two.
    std::string xml = ImageXml("Fon", "white", 640, 780, 8, 8);
    for (int k = 0; k < 7; ++k)
    {
        const std::string n = std::to_string(k + 1);
        xml += ImageXml("Dt" + n, "block", HomeX(k), kHomeY, kPieceSize, kPieceSize) +
               ImageXml("Sh" + n, "tick", 0, 0, 120, 120, true) +
               ImageXml("Cl" + n, "mark", pieces::PlaceX(k), kPlaceY, kPieceSize, kPieceSize, true) +
               AreaXml("Ar" + n, pieces::PlaceX(k), kPlaceY, kPlaceSize, kPlaceSize) +
               ClipObjectXml("part_light" + std::to_string(k), "light", pieces::PlaceX(k), kPlaceY - 80, 30, 30);
    }
    return xml;
}

inline std::string KeyCellsScene(bool workingArea = true)
{
    using namespace keycells;
    std::string xml = ImageXml("Texture_fon", "white", 640, 780, 8, 8) +
                      AreaXml("Area_Key", kKeyX, kKeyY, 100, 60) +
                      ImageXml("Texture_Key", "block", kKeyX, kKeyY, 60, 60) +
                      ClipObjectXml("Clip_True", "keyclip", CellX(5), CellY(5), 60, 60, true) +
                      ClipObjectXml("Clip_False", "keyclip", 0, 0, 60, 60, true);
    for (int cell = 1; cell <= 10; ++cell)
        xml += AreaXml("Area_" + std::to_string(cell), CellX(cell), CellY(cell), 90, 140);
    if (workingArea)
        xml += AreaXml("working_area", 640, 400, 1000, 600);
    return xml;
}

inline std::string PaintBucketsScene()
{
    using namespace buckets;
    return ImageXml("Object1", "white", 640, 780, 8, 8) + ImageXml("kraska", "white", 640, 300, 200, 200) +
           ImageXml("btn_reset", "block", kResetX, kResetY, 60, 60) +
           AreaXml("area_left", kLeftX, kBucketY, 200, 200) +
           AreaXml("area_right", kRightX, kBucketY, 200, 200) +
           AreaXml("area_reset", kResetX, kResetY, 60, 60) +
           ClipObjectXml("clip_left", "bucket", kLeftX, kBucketY - 150, 60, 60) +
           ClipObjectXml("clip_right", "bucket", kRightX, kBucketY - 150, 60, 60);
}
} // namespace hx::game::test
