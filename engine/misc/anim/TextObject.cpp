/*
 * Draws a text, with an optional tiled background, stretched from its box onto the quad of its
 * placement. A new text is expanded and measured, and its box enlarged where needed; the placement
 * and the key points are then resized by the same ratio, so a stretched text stays stretched
 * alike. The alignment bits in m_TextFlags decide which edge stays put. Without a font nothing is
 * measured and only the background is drawn.
 */
#include "engine/misc/anim/TextObject.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/Matrix3x3.h"

#include <algorithm>
#include <cmath>

namespace hx::misc::anim
{
namespace
{
// Created on first use and never deleted, so it stays usable while other static objects are
// destroyed at exit.
graphics::CTextRender& SharedTextRender()
{
    static graphics::CTextRender* render = new graphics::CTextRender();
    return *render;
}

ObjectPlacement PlacementOf(const KeyPoint& key)
{
    ObjectPlacement p;
    p.position = key.p;
    for (int i = 0; i < 4; ++i)
        p.corners[i] = {key.py[2 * i], key.py[2 * i + 1]};
    p.angle = key.a;
    return p;
}

// The angle is not written back, since Resize leaves it unchanged.
void StoreInto(KeyPoint& key, const ObjectPlacement& p)
{
    key.p = p.position;
    for (int i = 0; i < 4; ++i)
    {
        key.py[2 * i] = p.corners[i].x;
        key.py[2 * i + 1] = p.corners[i].y;
    }
}

bool HasSize(float v)
{
    return std::fabs(v) > 0.001f;
}
} // namespace

// Bits 0 to 5 move up to 5 to 10, and bit 12 comes down to bit 3: 0x1001 becomes 0x20 | 0x08 =
// 0x28.
std::uint32_t CTextObject::RendererFlags() const
{
    return ((m_TextFlags & 0x3F) << 5) | ((m_TextFlags >> 9) & 8);
}

void CTextObject::SetQuad(const float corners[8])
{
    for (int i = 0; i < 4; ++i)
        m_Placement.corners[i] = {corners[2 * i], corners[2 * i + 1]};
}

void CTextObject::GetQuad(float corners[8]) const
{
    for (int i = 0; i < 4; ++i)
    {
        corners[2 * i] = m_Placement.corners[i].x;
        corners[2 * i + 1] = m_Placement.corners[i].y;
    }
}

// An axis without an alignment bit keeps its size, and the first bit found wins. At w = 100 and rx
// = 1.5, bit 0x40 moves the right edge out by 50, 0x80 moves both edges by 25, and 0x100 moves the
// left edge by 50.
void CTextObject::Resize(ObjectPlacement& p, float rx, float ry) const
{
    // Must be read before the corners change. With angle 0, corners from -50 to 50 and the
    // position in the middle, bit 0x40 and rx = 1.5 first give -50 to 100; the position then moves
    // right by 25 and the corners end at -75 to 75.
    const FloatPoint uv = p.QuadCoordsOf(p.position);
    FloatPoint* c = p.corners;
    const float w = c[2].x - c[0].x;
    const float nw = rx * w;
    if (m_TextFlags & 0x40)
        c[1].x = c[2].x = c[0].x + nw;
    else if (m_TextFlags & 0x80)
    {
        const float d = (nw - w) / 2;
        c[1].x += d;
        c[2].x += d;
        c[0].x -= d;
        c[3].x -= d;
    }
    else if (m_TextFlags & 0x100)
        c[0].x = c[3].x = c[1].x - nw;
    const float h = c[2].y - c[0].y;
    const float nh = ry * h;
    if (m_TextFlags & 0x200)
        c[3].y = c[2].y = c[0].y + nh;
    else if (m_TextFlags & 0x400)
    {
        const float d = (nh - h) / 2;
        c[0].y -= d;
        c[1].y -= d;
        c[2].y += d;
        c[3].y += d;
    }
    else if (m_TextFlags & 0x800)
        c[0].y = c[1].y = c[2].y - nh;
    // The quad keeps its new world place; the position keeps its relative place inside it.
    const FloatPoint moved = p.QuadPointAt(uv.x, uv.y);
    for (int i = 0; i < 4; ++i)
    {
        c[i].x += p.position.x - moved.x;
        c[i].y += p.position.y - moved.y;
    }
    p.position = moved;
}

void CTextObject::ResetQuad()
{
    const float w = m_Placement.corners[2].x - m_Placement.corners[0].x;
    const float h = m_Placement.corners[2].y - m_Placement.corners[0].y;
    if (!HasSize(w) || !HasSize(h))
        return;
    Resize(m_Placement, m_Box.width / w, m_Box.height / h);
}

void CTextObject::SetBox(const FloatRect& box, bool adjust)
{
    if (adjust && HasSize(m_Box.width) && HasSize(m_Box.height))
    {
        // Ratios instead of sizes keep each key's own stretch: when the box goes from 100 to 150,
        // an aligned key quad 200 wide becomes 300 wide.
        const float rx = box.width / m_Box.width;
        const float ry = box.height / m_Box.height;
        Resize(m_Placement, rx, ry);
        MakeKeysOwned();
        KeyPoint* keys = GetOwnedKeys();
        for (int i = 0; keys && i < GetKeyCount(); ++i)
        {
            ObjectPlacement p = PlacementOf(keys[i]);
            Resize(p, rx, ry);
            StoreInto(keys[i], p);
        }
    }
    m_Box = box;
}

void CTextObject::SetText(const std::string& text)
{
    m_Text = text;
    m_Display = CStringTable::Instance().ExpandReferencesNarrow(text);
    FitBox();
}

// Makes the box big enough for m_Display and puts its origin at 0, 0. The present box, rounded to
// whole units, is the lower limit, so a shorter text does not shrink it again. Without bit 0x1000,
// a box of 200 by 30 and a text of 250 by 24 give 250 by 30.
void CTextObject::FitBox()
{
    if (m_Font == nullptr)
        return;
    const IntRect box{std::int32_t(std::round(m_Box.x)), std::int32_t(std::round(m_Box.y)),
                      std::int32_t(std::round(m_Box.width)), std::int32_t(std::round(m_Box.height))};
    float width = float(box.width);
    float height = 0.0f;
    graphics::CTextRender& render = SharedTextRender();
    const std::uint32_t flags = RendererFlags();
    // With this bit the width stays and the height comes from the bottom of the last character. An
    // empty text leaves 0, which the limit below raises to the box height.
    if (m_TextFlags & 0x1000)
    {
        IntRect last;
        const std::int32_t count = std::int32_t(m_Display.size());
        if (count > 0 && render.GetCharPosition(*m_Font, m_Display.c_str(), box, flags, 0, count - 1, last))
            height = float(last.y + last.height);
    }
    else
    {
        graphics::TextSize size;
        if (render.MeasureText(*m_Font, m_Display.c_str(), box, flags, 0, size))
        {
            width = std::max(float(size.w), float(box.width));
            height = float(size.h);
        }
    }
    height = std::max(height, float(box.height));
    SetBox(FloatRect{0, 0, width, height}, true);
}

void CTextObject::Draw(CRenderer& renderer)
{
    // A box without size cannot be mapped onto the quad.
    if (!IsVisible() || !HasSize(m_Box.width) || !HasSize(m_Box.height))
        return;
    renderer.PushTransform();
    if (m_Additive)
        renderer.SetBlendMode(3);
    const FloatPoint* c = m_Placement.corners;
    const float w = c[2].x - c[0].x;
    const float h = c[2].y - c[0].y;
    Matrix3x3 m;
    Matrix3x3 step;
    Matrix3x3::Scale(m, w / m_Box.width, h / m_Box.height);
    if (m_Flip & 1)
    {
        // Mirroring turns 0..w into -w..0 and the shift brings it back: at w = 120, x = 30 goes to
        // -30 and then to 90.
        m.MultiplyInPlace(Matrix3x3::Scale(step, -1, 1));
        m.MultiplyInPlace(Matrix3x3::Translation(step, w, 0));
    }
    if (m_Flip & 2)
    {
        m.MultiplyInPlace(Matrix3x3::Scale(step, 1, -1));
        m.MultiplyInPlace(Matrix3x3::Translation(step, 0, h));
    }
    m.MultiplyInPlace(Matrix3x3::Translation(step, c[0].x, c[0].y));
    m.MultiplyInPlace(Matrix3x3::Rotation(step, m_Placement.angle));
    m.MultiplyInPlace(Matrix3x3::Translation(step, m_Placement.position.x, m_Placement.position.y));
    renderer.MultiplyTransform(m);
    if (m_Background)
    {
        // Modulate changes the renderer's current colour in place, so the push and pop keep the
        // background colour off the text.
        renderer.PushColor();
        renderer.GetColor()->Modulate(m_BackgroundColor);
        const FloatRect area{m_Box.x - m_Insets[0], m_Box.y - m_Insets[1],
                             m_Insets[0] + m_Box.width + m_Insets[2],
                             m_Insets[1] + m_Box.height + m_Insets[3]};
        const Color16 white;
        renderer.DrawImageTiled(m_Background, area, m_Background->GetFirstFrameUV(), &white);
        renderer.PopColor();
    }
    if (m_Font)
    {
        const IntRect box = IntRect::FromFloatRect(m_Box);
        const Color16 none{0, 0, 0, 0};
        SharedTextRender().RenderText(renderer, renderer.GetContext(), *m_Font, m_Display.c_str(), box,
                                      RendererFlags(), 0, m_Color, none, m_Color, none, -1, -1);
    }
    renderer.PopTransform();
}

bool CTextObject::Load(const ObjectDeclaration& declaration, LoadPathHelper& paths)
{
    const TextPart& part = declaration.TypePart<TextPart>();
    if (graphics::CFont* font = core::CFontManager::Instance().FindFont(part.font.View()))
        m_Font = font;
    m_TextFlags = part.flags;
    SetBox(FloatRect{part.box[0], part.box[1], part.box[2], part.box[3]}, true);
    m_Background =
        part.background.Empty() ? nullptr : CTextureManager::Instance().GetImage(part.background.c_str());
    m_BackgroundColor = part.backgroundColor;
    std::copy(part.insets, part.insets + 4, m_Insets);
    CClipObject::Load(declaration, paths);
    // Comes last because FitBox needs the font, flags and box, and resizes the keys present by
    // then.
    SetText(std::string(part.text.View()));
    return true;
}

std::unique_ptr<CClipObject> CTextObject::Clone() const
{
    return std::make_unique<CTextObject>(*this);
}
} // namespace hx::misc::anim
