/*
 * Fills a map location's record with pictures, positions and texts ready for drawing. One Setup
 * takes image names, looks them up into temporary arrays and hands over to the other, which does
 * all the layout for both. Positions derive from the marker's corner and the image sizes, so an
 * image that is missing counts as zero-sized. Calling Setup again replaces the lists, but hover
 * and display values are not touched.
 */
#include "game/interface/MapChip.h"

#include "engine/graphics/Image.h"
#include "game/interface/HudAssets.h"

namespace hx::game
{
namespace
{
MapChip::Picture Place(const CImage* image, float x, float y)
{
    MapChip::Picture picture;
    picture.image = image;
    const float w = picture.image != nullptr ? float(picture.image->GetWidth()) : 0.0f;
    const float h = picture.image != nullptr ? float(picture.image->GetHeight()) : 0.0f;
    picture.box = {x, y, w, h};
    return picture;
}

MapChip::Picture Place(names::Image name, float x, float y)
{
    return Place(!name.IsEmpty() ? hud::Image(name) : nullptr, x, y);
}

MapChip::Found Look(const MapChip::Placed& placed)
{
    return {!placed.name.IsEmpty() ? hud::Image(placed.name) : nullptr, placed.x, placed.y};
}
} // namespace

void MapChip::Setup(const CImage* markerImage, float x, float y, std::span<const Placed> pathList,
                    std::span<const Placed> decorationList, const char* sceneName, names::Image thumbnailName,
                    names::StringId captionId)
{
    // These arrays live on the stack, which is enough because the second Setup copies each entry
    // into the chip before returning.
    std::array<Found, kMaxPaths> foundPaths{};
    std::size_t pathsFound = 0;
    for (const Placed& path : pathList)
        if (pathsFound < foundPaths.size())
            foundPaths[pathsFound++] = Look(path);
    std::array<Found, kMaxDecorations> foundDecorations{};
    std::size_t decorationsFound = 0;
    for (const Placed& decoration : decorationList)
        if (decorationsFound < foundDecorations.size())
            foundDecorations[decorationsFound++] = Look(decoration);
    // Naming the span type selects the overload for looked-up pictures, and the counts pass on
    // only the entries that were filled.
    Setup(markerImage, x, y, std::span<const Found>(foundPaths.data(), pathsFound),
          std::span<const Found>(foundDecorations.data(), decorationsFound), sceneName,
          !thumbnailName.IsEmpty() ? hud::Image(thumbnailName) : nullptr, hud::String(captionId));
}

void MapChip::Setup(const CImage* markerImage, float x, float y, std::span<const Found> pathList,
                    std::span<const Found> decorationList, const char* sceneName,
                    const CImage* thumbnailImage, const WChar* captionText)
{
    used = true;
    const float w = markerImage != nullptr ? float(markerImage->GetWidth()) : 0.0f;
    const float h = markerImage != nullptr ? float(markerImage->GetHeight()) : 0.0f;
    marker = {x, y, w, h};
    // Only the count is reset, so slots beyond it may still hold pictures from an earlier Setup;
    // readers must stop at the count.
    pathCount = 0;
    for (const Found& path : pathList)
    {
        if (pathCount < kMaxPaths)
            paths[std::size_t(pathCount++)] = Place(path.image, path.x, path.y);
    }
    decorationCount = 0;
    for (const Found& decoration : decorationList)
    {
        if (decorationCount < kMaxDecorations)
            decorations[std::size_t(decorationCount++)] = Place(decoration.image, decoration.x, decoration.y);
    }
    // Above the marker, centred on it; kept on the screen at the top.
    thumbnail = Place(thumbnailImage, 0.0f, 0.0f);
    // The picture had to be placed first, since its width and height are needed here. A marker at
    // x 100, 40 wide, with a thumbnail 200 wide gives 100 + 20 - 100 = 20. The horizontal position
    // is not limited.
    thumbnail.box.x = x + w / 2.0f - thumbnail.box.width / 2.0f;
    thumbnail.box.y = y - thumbnail.box.height;
    // A marker at y 100 under a 120-high thumbnail gives -20, which becomes 20; a result of 5 is
    // positive and stays 5.
    if (thumbnail.box.y <= 0.0f)
        thumbnail.box.y = 20.0f;
    captionFrame = Place("gui_gui_velmoria_maps_ramka_podpis", 0.0f, 0.0f);
    // The frame follows the thumbnail's rule with its own size, so unless moved down, both end at
    // the marker's top edge.
    captionFrame.box.x = x + w / 2.0f - captionFrame.box.width / 2.0f;
    captionFrame.box.y = y - captionFrame.box.height;
    if (captionFrame.box.y <= 0.0f)
        captionFrame.box.y = 20.0f;
    caption = captionText;
    closedText = hud::String(kClosedTextId);
    font = hud::Font("font_14");
    // A null scene name is stored as an empty one.
    scene.Set(sceneName != nullptr ? sceneName : "");
}
} // namespace hx::game
