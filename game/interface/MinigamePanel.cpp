#include "game/interface/MinigamePanel.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/Matrix3x3.h"
#include "game/Minigame.h"
#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"

#include <algorithm>
#include <string>

namespace hx::game
{
namespace
{
constexpr const char* kPanelImage = "gui_gui_velmoria_real_hog";
// The bar is clear inside, so the scene shows through it, and a scene may hide it for a panel of its
// own while the tip stays: the title and the tip stand on this dark plate, stretched across their
// lines between the plate's rounded ends.
constexpr const char* kTextPlateImage = "gui_gui_velmoria_real_hog_title";
constexpr float kPlateMarginX = 14.0f;
// Above the first line's top, which its glyphs' cells rise over by about half the margin, and below
// the last line; in design pixels.
constexpr float kPlateMarginTop = 10.0f;
constexpr float kPlateMarginBottom = 3.0f;
// A timer restarted by a title or a load runs to this, one below the armed minute.
constexpr std::int32_t kRestartedMs = 59999;
constexpr std::int32_t kReadyMs = 59998;
constexpr float kTitleScale = 0.85f;
// The top of the bar is its decoration: presses there reach the scene.
constexpr std::int32_t kOpenTopBand = 40;
constexpr std::uint32_t kTitleFlags = 0x248;
constexpr std::uint32_t kCaptionFlags = 0x40;
// Wrapped: a tip is read whole. Its lines are centred where the bar's middle is, between the side
// panel and the hint button, which a hidden-object scene keeps shown at the bar's right.
constexpr std::uint32_t kTipFlags = 0x248;
// One line's box; its plate ends just above the hidden-object scenes' panels, which rise to y 690,
// so the plate never covers the panel's first line. More lines rise above it.
constexpr IntRect kTipRect{248, 658, 780, 24};
// The fallback of the bar's caption when the content lacks its string.
const WChar* const kMiniGameText = u"Mini game";

bool InMinigameMode(std::int32_t mode)
{
    return mode == CInterface::kModeMinigame || mode == CInterface::kModeMinigameInventory;
}
} // namespace

CMinigamePanel::CMinigamePanel() = default;

void CMinigamePanel::Init(CInterface& hud)
{
    m_Hud = &hud;
    m_ProgressLoaded = m_Progress.Load(names::Clip("progress_bar").c_str(), true);
    m_PanelImage = hud::Image(kPanelImage);
    m_TextPlate = hud::Image(kTextPlateImage);
    m_TitleFont = hud::Font("interface");
    m_CaptionFont = hud::Font("interface_real");
    m_TipFont = hud::Font("font_16");
    m_TitleId = -1;
    m_TitleText = nullptr;
    m_Shown = true;
    const float width = m_PanelImage != nullptr ? float(m_PanelImage->GetWidth()) : 0.0f;
    const float height = m_PanelImage != nullptr ? float(m_PanelImage->GetHeight()) : 0.0f;
    m_PanelRect = {float(hud::kDesignWidth) / 2.0f - width / 2.0f, float(hud::kDesignHeight) - height, width,
                   height};
    m_SkipRect = {float(hud::kDesignWidth) / 2.0f - 88.0f, m_PanelRect.y + 18.0f, 178.0f, 26.0f};
    m_SkipCaption = hud::String(kSkipCaptionText);
    m_MiniGameCaption = CStringTable::Instance().FindEntry(kMiniGameCaptionText) >= 0
                            ? hud::String(kMiniGameCaptionText)
                            : kMiniGameText;
    if (m_ProgressLoaded)
    {
        m_Progress.SetPosition(m_SkipRect.x + 89.0f, m_SkipRect.y + 13.0f);
    }
    m_TipId = 0;
}

void CMinigamePanel::SetTitle(std::int32_t textId)
{
    m_TitleId = textId;
    // A negative id is a bar without a title, as the quiet activation opens it.
    m_TitleText = textId >= 0 ? hud::ContentString(textId) : nullptr;
    m_Running = false;
}

void CMinigamePanel::SetMinigame(CMinigame* minigame)
{
    if (minigame != m_Minigame)
    {
        m_SkipElapsed = 0;
    }
    m_Minigame = minigame;
}

void CMinigamePanel::ForgetMinigame(const CMinigame* minigame)
{
    if (minigame != nullptr && minigame == m_Minigame)
    {
        m_Minigame = nullptr;
        m_Ready = false;
        m_Running = false;
    }
}

void CMinigamePanel::ArmSkip(CMinigame* minigame)
{
    SetMinigame(minigame);
    PrepareSkip(true, kArmedSkipMs);
}

void CMinigamePanel::PrepareSkip(bool running, std::int32_t durationMs)
{
    m_Running = running;
    m_SkipDuration = std::max(durationMs, 0);
    m_Ready = false;
    m_Shown = true;
    m_TipId = -1;
}

void CMinigamePanel::Update()
{
    if (m_Hud == nullptr || !InMinigameMode(m_Hud->GetMode()))
    {
        return;
    }
    if (m_Hud->GetDifficulty() == 0)
    {
        if (!m_Running && m_Shown)
        {
            m_SkipElapsed = std::clamp(m_SkipElapsed, 0, kRestartedMs);
            m_SkipDuration = kRestartedMs;
            m_Running = true;
            m_Ready = false;
        }
    }
    else if (m_Running && m_Shown)
    {
        m_Running = false;
        m_SkipDuration = kRestartedMs;
        m_Ready = false;
        return;
    }
    if (m_Running && !m_Ready)
    {
        if (m_SkipElapsed <= m_SkipDuration)
        {
            m_SkipElapsed = std::min(m_SkipElapsed + std::max(hud::FrameDelta(), 0), m_SkipDuration);
            m_Progress.SetTime(m_SkipElapsed);
        }
        if (m_SkipElapsed >= m_SkipDuration)
        {
            m_Ready = true;
            m_SkipElapsed = kReadyMs;
            m_SkipDuration = kReadyMs;
        }
        m_Progress.Update();
    }
    else if (m_Running && m_Ready)
    {
        if (m_SkipElapsed <= m_SkipDuration)
        {
            m_SkipElapsed = m_SkipDuration;
            m_Progress.SetTime(m_SkipElapsed);
        }
        m_Progress.Update();
    }
    if (m_SkipElapsed >= m_SkipDuration && !m_Ready && m_Running)
    {
        m_Ready = true;
        m_SkipElapsed = m_SkipDuration;
    }
}

void CMinigamePanel::Render(CRenderer& renderer)
{
    const Color16 white;
    if (m_Shown)
    {
        if (m_PanelImage != nullptr)
        {
            renderer.DrawImageFrame(m_PanelImage, m_PanelRect, 0, &white);
        }
        if (m_TitleFont != nullptr && m_TitleText != nullptr)
        {
            renderer.PushTransform();
            Matrix3x3 scale;
            renderer.MultiplyTransform(Matrix3x3::Scale(scale, kTitleScale, kTitleScale));
            const IntRect box{std::int32_t(m_PanelRect.x / kTitleScale + 280.0f),
                              std::int32_t(m_PanelRect.y / kTitleScale + 35.0f), 580,
                              std::int32_t(m_PanelRect.height)};
            DrawPlate(renderer, *m_TitleFont, m_TitleText, box, kTitleFlags, kTitleScale);
            renderer.DrawText(m_TitleFont, m_TitleText, box, kTitleFlags, 0, &white, nullptr, nullptr,
                              nullptr, -1, -1);
            renderer.PopTransform();
        }
    }
    if (m_Hud == nullptr || !m_Hud->IsZoomSettled())
    {
        return;
    }
    const IntRect skipBox = IntRect::FromFloatRect(m_SkipRect);
    // The caption belongs on the bar: where a scene hides the bar for its own panel, it would stand on
    // that panel's edge. It and the ready skip bring their own plate, so a bar with neither shows no
    // empty button.
    if (m_TipId <= 0 && !m_SkipShown && m_Shown && m_CaptionFont != nullptr)
    {
        DrawPlate(renderer, *m_CaptionFont, m_MiniGameCaption, skipBox, kCaptionFlags, 1.0f);
        renderer.DrawText(m_CaptionFont, m_MiniGameCaption, skipBox, kCaptionFlags, 0, &white, nullptr,
                          nullptr, nullptr, -1, -1);
    }
    if (m_SkipShown && m_Running)
    {
        // Ready, its light text needs the plate; the charging bar brings its own ground.
        if (m_Ready && m_CaptionFont != nullptr)
        {
            DrawPlate(renderer, *m_CaptionFont, m_SkipCaption, skipBox, kCaptionFlags, 1.0f);
        }
        if (m_ProgressLoaded && (!m_Ready || m_SkipElapsed <= m_SkipDuration))
        {
            m_Progress.Render(renderer);
        }
        if (m_CaptionFont != nullptr && m_SkipCaption != nullptr)
        {
            const Color16 waiting{200, 0, 0, 255};
            renderer.DrawText(m_CaptionFont, m_SkipCaption, skipBox, kCaptionFlags, 0,
                              m_Ready ? &white : &waiting, nullptr, nullptr, nullptr, -1, -1);
        }
    }
    if (m_TipId > 0 && m_TipFont != nullptr)
    {
        if (const WChar* tip = hud::ContentString(m_TipId))
        {
            const Color16 yellow{251, 236, 93, 255};
            const IntRect box = TipBox(renderer, *m_TipFont, tip);
            DrawPlate(renderer, *m_TipFont, tip, box, kTipFlags, 1.0f);
            renderer.DrawText(m_TipFont, tip, box, kTipFlags, 0, &yellow, nullptr, nullptr, nullptr, -1, -1);
        }
    }
}

IntRect CMinigamePanel::TipBox(CRenderer& renderer, const graphics::CFont& font, const WChar* tip) const
{
    // Grown upwards by the lines past the first, so the last keeps the one line's place.
    IntRect box = kTipRect;
    graphics::CTextRender& layout = renderer.GetTextRender();
    const auto length = std::int32_t(std::char_traits<WChar>::length(tip));
    IntRect first;
    IntRect last;
    const IntRect tall{box.x, 0, box.width, hud::kDesignHeight};
    constexpr std::uint32_t kTopFlags = graphics::kTextCenter | graphics::kTextWordWrap;
    if (length > 0 && layout.GetCharPosition(font, tip, tall, kTopFlags, 0, 0, first) &&
        layout.GetCharPosition(font, tip, tall, kTopFlags, 0, length - 1, last) && last.y > first.y)
    {
        box.y -= last.y - first.y;
        box.height += last.y - first.y;
    }
    return box;
}

void CMinigamePanel::DrawPlate(CRenderer& renderer, const graphics::CFont& font, const WChar* text,
                               const IntRect& box, std::uint32_t flags, float scale) const
{
    if (m_TextPlate == nullptr || text == nullptr || text[0] == 0)
    {
        return;
    }
    // Measured as one line: a wrapping text wider than its box spans the box, any other is as wide
    // as it is. The plate's top and bottom are those of the first and the last line as laid out.
    graphics::CTextRender& layout = renderer.GetTextRender();
    graphics::TextSize size;
    IntRect first;
    IntRect last;
    const auto length = std::int32_t(std::char_traits<WChar>::length(text));
    if (!layout.MeasureText(font, text, box, flags, 0, size) ||
        !layout.GetCharPosition(font, text, box, flags, 0, 0, first) ||
        !layout.GetCharPosition(font, text, box, flags, 0, length - 1, last))
    {
        return;
    }
    const std::int32_t lineWidth =
        (flags & graphics::kTextWordWrap) != 0 ? std::min(size.w, box.width) : size.w;
    const float width = float(lineWidth) + 2.0f * kPlateMarginX / scale;
    const float top = float(first.y) - kPlateMarginTop / scale;
    const float height =
        float(last.y + font.GetLineHeight() - first.y) + (kPlateMarginTop + kPlateMarginBottom) / scale;
    // Centred lines wider than the box start at its left edge, as the layout places them.
    const float left = float(box.x) + float(std::max((box.width - lineWidth) / 2, 0)) - kPlateMarginX / scale;
    const auto imageWidth = std::int16_t(m_TextPlate->GetWidth());
    const auto imageHeight = std::int16_t(m_TextPlate->GetHeight());
    const auto end = std::int16_t(imageWidth / 3);
    const float endWidth = std::min(float(end) / scale, width / 2.0f);
    const Color16 white;
    renderer.DrawImagePart(m_TextPlate, {left, top, endWidth, height}, {0, 0, end, imageHeight}, &white);
    renderer.DrawImagePart(m_TextPlate, {left + endWidth, top, width - 2.0f * endWidth, height},
                           {end, 0, std::int16_t(imageWidth - 2 * end), imageHeight}, &white);
    renderer.DrawImagePart(m_TextPlate, {left + width - endWidth, top, endWidth, height},
                           {std::int16_t(imageWidth - end), 0, end, imageHeight}, &white);
}

bool CMinigamePanel::CanSkip() const
{
    // An unshown skip takes nothing: a minigame without one cannot be finished by a press on its
    // empty place.
    return m_Running && m_Ready && m_SkipShown && m_Minigame != nullptr;
}

bool CMinigamePanel::InSwallowArea(std::int32_t x, std::int32_t y) const
{
    return m_Shown && m_PanelRect.Contains(x, y - kOpenTopBand);
}

bool CMinigamePanel::OnMouseDown(std::int32_t x, std::int32_t y)
{
    if (CanSkip() && m_SkipRect.Contains(x, y))
    {
        // Once: the skip is spent and forgets the minigame before it completes, so a second press
        // never reaches a minigame the manager has let go.
        CMinigame* minigame = m_Minigame;
        m_Minigame = nullptr;
        m_Ready = false;
        m_Running = false;
        minigame->Complete();
        if (m_Hud != nullptr)
        {
            m_Hud->PopMode();
        }
        return true;
    }
    return InSwallowArea(x, y) || m_SkipRect.Contains(x, y);
}

bool CMinigamePanel::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (CanSkip() && m_SkipRect.Contains(x, y))
    {
        hud::SetCursor(hud::kHandCursor);
        return true;
    }
    return InSwallowArea(x, y);
}

} // namespace hx::game
