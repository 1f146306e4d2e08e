#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"

#include <cstdint>

namespace hx::game
{
// A two-state image button with an optional caption: its owner switches it between its first
// (normal) and second (highlighted) image, draws it and hit-tests it. Main thread only.
class CLabelButton
{
public:
    enum Kind : std::int32_t
    {
        kOneImage = 0,
        kTwoImages = 1,
        kTwoImagesWithCaption = 2,
        kNone = 3,
    };

    CLabelButton();

    // One image at (x, y), its top-left corner.
    void SetImage(names::Image name, float x, float y);
    void SetImages(names::Image first, names::Image second, float x, float y);
    void SetImagesAndCaption(names::Image first, names::Image second, float x, float y,
                             names::StringId textId);

    // True when the first image was current already; otherwise it becomes current.
    bool SetNormal();
    // True when the second image was current already; otherwise it becomes current.
    bool SetHighlighted();
    bool IsHighlighted() const { return m_SecondCurrent; }

    // The second image in its rect when useSecond is set (the first for a one-image button), else
    // the current one; then the caption.
    void Render(CRenderer& renderer, bool useSecond);
    // Inside the current rect, for a button that has images.
    bool HitTest(std::int32_t x, std::int32_t y) const;
    bool Contains(std::int32_t x, std::int32_t y) const { return m_CurrentRect.Contains(x, y); }

    std::int32_t GetKind() const { return m_Kind; }
    const FloatRect& GetRect() const { return m_CurrentRect; }

private:
    void Place(names::Image first, names::Image second, float x, float y);

    const CImage* m_First = nullptr;
    const CImage* m_Second = nullptr;
    const CImage* m_Current = nullptr;
    FloatRect m_FirstRect;
    FloatRect m_SecondRect;
    FloatRect m_CurrentRect;
    bool m_SecondCurrent = false;
    const graphics::CFont* m_Font = nullptr;
    const WChar* m_Caption = nullptr; // the string table's
    std::int32_t m_Kind = kNone;
};
} // namespace hx::game
