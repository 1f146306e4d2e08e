#include "qe/scripts/Cheat.h"

#include "engine/core/MessageBox.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/TextConversion.h"
#include "qe/SceneObject.h"
#include "qe/scripts/BlockBase.h"

#include <algorithm>

namespace qe::scripts
{
namespace
{
constexpr std::int32_t kHalfSize = 12;
constexpr std::int32_t kStackStep = 27;
constexpr hx::Color16 kReadyFill{255, 255, 255, 255};
constexpr hx::Color16 kNotReadyFill{200, 0, 0, 255};
constexpr hx::Color16 kOutline{0, 0, 0, 255};
constexpr hx::Color16 kTooltipText{255, 255, 255, 255};
constexpr hx::Color16 kTooltipBack{0, 0, 0, 255};
constexpr std::int32_t kAnchorLeftTop = 2;
constexpr std::int32_t kMeasureBox = 100000;

// The mark's corner for an object's place, which the quest file may set to any float: far off the
// screen is as good as anywhere off it, and the cut to an integer stays defined.
std::int32_t CheatMarkCorner(float place)
{
    constexpr float kFar = 1.0e6f;
    const float kept = place == place ? std::clamp(place, -kFar, kFar) : 0.0f;
    return std::int32_t(kept) - kHalfSize;
}
} // namespace

CCheat::CCheat(CBlockBase& block, CSceneObject* object, bool ready, std::uint32_t stackIndex)
    : m_Block(block), m_Object(object), m_Ready(ready ? 1 : 0)
{
    if (object == nullptr)
    {
        hx::ShowMessageBox("CCheat ctr", "Can't find scene object in block '%s'!", block.GetId());
        return;
    }
    const int type = object->GetType();
    // Groups and videos have no single place of their own to mark.
    if (type == CSceneObject::kTypeArea || type == CSceneObject::kTypeImage ||
        type == CSceneObject::kTypeClip)
    {
        const hx::FloatPoint position = object->GetPosition();
        m_X = CheatMarkCorner(position.x);
        m_Y = CheatMarkCorner(position.y);
    }
    // Up to four blocks on one object stay clickable side by side around the first.
    switch (stackIndex)
    {
    case 1:
        m_X -= kStackStep;
        break;
    case 2:
        m_X += kStackStep;
        break;
    case 3:
        m_Y -= kStackStep;
        break;
    case 4:
        m_Y += kStackStep;
        break;
    default:
        break;
    }
}

bool CCheat::Contains(std::int32_t x, std::int32_t y) const
{
    return x >= m_X && x < m_X + m_Width && y >= m_Y && y < m_Y + m_Height;
}

void CCheat::Draw(hx::CRenderer& renderer) const
{
    const float left = float(m_X);
    const float top = float(m_Y);
    const float right = float(m_X + m_Width);
    const float bottom = float(m_Y + m_Height);
    const hx::Color16& fill = m_Ready ? kReadyFill : kNotReadyFill;
    renderer.FillQuad({left, top}, {right, top}, {right, bottom}, {left, bottom}, &fill);
    renderer.DrawRect({left, top, float(m_Width), float(m_Height)}, &kOutline);
}

void CCheat::DrawTooltip(hx::CRenderer& renderer, const hx::graphics::CFont* font) const
{
    if (font == nullptr || !m_Hovered)
        return;
    renderer.DrawTextAnchored(font, hx::Utf8ToWide(m_Block.GetId()), float(m_TooltipX), float(m_TooltipY),
                              kAnchorLeftTop, kAnchorLeftTop, 0, &kTooltipText, &kTooltipBack);
}

bool CCheat::Hover(std::int32_t x, std::int32_t y, const hx::graphics::CFont* font)
{
    if (font == nullptr)
        return false;
    m_Hovered = Contains(x, y) ? 1 : 0;
    if (!m_Hovered)
        return false;
    const hx::WString text = hx::Utf8ToWide(m_Block.GetId());
    hx::graphics::CTextRender render;
    hx::graphics::TextSize size;
    if (!render.MeasureText(*font, text.c_str(), {0, 0, kMeasureBox, kMeasureBox}, hx::graphics::kTextMeasure,
                            0, size))
        size = {};
    // Above and left of the cursor, unless that would leave the scene on that side.
    m_TooltipX = x - size.w > 0 ? x - size.w : x;
    m_TooltipY = y - size.h > 0 ? y - size.h : y;
    return true;
}

bool CCheat::Click(std::int32_t x, std::int32_t y)
{
    if (!Contains(x, y))
        return false;
    // Running the block may report it and delete this marker: nothing of it is touched after.
    m_Block.Execute();
    return true;
}
} // namespace qe::scripts
