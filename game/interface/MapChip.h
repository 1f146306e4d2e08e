#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"

#include <array>
#include <cstdint>
#include <span>

namespace hx::game
{
// One location on a notepad map page: its marker, the paths and decorations drawn with it, the
// thumbnail and caption shown when the pointer rests on it, and the scene it travels to. Main
// thread only.
struct MapChip
{
    static constexpr std::int32_t kClosed = 0;
    static constexpr std::int32_t kOpen = 1;
    static constexpr std::int32_t kHidden = 5;
    static constexpr std::int32_t kMaxPaths = 8;
    static constexpr std::int32_t kMaxDecorations = 2;
    static constexpr std::int32_t kClosedTextId = 834;

    struct Placed
    {
        names::Image name;
        float x;
        float y;
    };
    struct Picture
    {
        const CImage* image = nullptr;
        FloatRect box;
    };
    // A picture already looked up (a name from the game's own files), with its top-left corner.
    struct Found
    {
        const CImage* image;
        float x;
        float y;
    };

    // Marks the chip used and lays out its pictures from their own sizes; the state stays as it
    // was. Paths and decorations past their room are left out.
    void Setup(const CImage* marker, float x, float y, std::span<const Placed> paths,
               std::span<const Placed> decorations, const char* scene, names::Image thumbnail,
               names::StringId captionId);
    // The same for a chip the game's own files describe, its pictures and caption looked up.
    void Setup(const CImage* marker, float x, float y, std::span<const Found> paths,
               std::span<const Found> decorations, const char* scene, const CImage* thumbnail,
               const WChar* caption);
    bool Contains(std::int32_t x, std::int32_t y) const { return marker.Contains(x, y); }

    FloatRect marker;
    bool used = false;
    std::int32_t state = kHidden;
    // 0 closed, 1 open, 2 here with something to do, 3 here with nothing, 4 open with something.
    std::int32_t display = 0;
    std::array<Picture, kMaxPaths> paths;
    std::int32_t pathCount = 0;
    std::array<Picture, kMaxDecorations> decorations;
    std::int32_t decorationCount = 0;
    Picture thumbnail;
    const WChar* caption = nullptr; // the string table's
    Picture captionFrame;
    const WChar* closedText = nullptr; // the string table's
    graphics::CFont* font = nullptr;   // shared with the rest of the interface
    NameKey scene;
    bool hovered = false;
    std::int32_t hoverMs = 0;
};
} // namespace hx::game
