/*
 * Gives a window its template-driven look and behaviour: a background image that fills it, sounds
 * and effects on show and hide, dragging, and a tool tip. Load reads the template and builds the
 * background and the tip; from then on SetSize rounds sizes up to whole tile steps, using the
 * background's image for the border. The tip is a label with an optional background, kept apart
 * from the children: ShowToolTip places the label, OnUpdate fits the background to it and Draw
 * paints both last. The label's Hidden flag alone decides whether the tip is visible.
 */
#include "engine/gui/Window.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SettingsGroup.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/WidgetEffectFactory.h"
#include "engine/sound/AudioManager.h"

namespace hx::gui
{
namespace
{
void PlayNamed(const NameKey& sound)
{
    if (!sound.Empty())
        AudioManager::Instance().PlaySound(sound);
}

// A size as whole units; NaN and sizes beyond the 32-bit range come out as 0 and the range's edge.
std::int64_t Whole(float v)
{
    // Only NaN differs from itself. 2147483520 is the largest float below 2^31, so the clamped
    // value still fits 32 bits.
    if (!(v == v))
        return 0;
    return std::int64_t(std::clamp(v, -2147483520.0f, 2147483520.0f));
}

// The grown extent on one axis: the part beyond the fixed border becomes whole steps, rounded up.
bool StepExtent(std::int64_t step, std::int64_t extent, std::int64_t border, std::int64_t& grown)
{
    // With step 16, extent 230 and border 40 the inner part is 190, which is no multiple of 16 and
    // becomes 16 * 12 = 192. On false, grown still holds the exact inner part, so the caller can
    // add the border back on either axis. A step of 0 leaves the axis free and must be tested
    // before the division.
    grown = extent - border;
    if (step == 0 || grown % step == 0)
        return false;
    grown = step * (grown / step + 1);
    return true;
}
} // namespace

CWindow::CWindow() : CBaseWindow("") {}

CWindow::~CWindow()
{
    m_ToolTipLabel.Reset();
    m_ToolTipBackground.Reset();
    m_Background.Reset();
}

void CWindow::SetSize(float width, float height)
{
    CBaseWindow::SetSize(width, height);
    if ((m_TileStepX == 0 && m_TileStepY == 0) || !m_Background || m_SteppingSize)
        return;
    int iw = 0;
    int ih = 0;
    m_Background->GetSprite().GetImageSize(iw, ih);
    // The fixed border is the two outer thirds of the image, with the division first: a width of
    // 65 gives 21 * 2 = 42.
    const std::int32_t bx = iw / 3 * 2;
    const std::int32_t by = ih / 3 * 2;
    // The requested size, not GetSize: a removed window reads 0 x 0 and would never reach a step.
    const WidgetSize size = GetRawSize();
    std::int64_t gx = 0;
    std::int64_t gy = 0;
    const bool changeX = StepExtent(m_TileStepX, Whole(size.width), bx, gx);
    const bool changeY = StepExtent(m_TileStepY, Whole(size.height), by, gy);
    if (!changeX && !changeY)
        return;
    // One re-call only: past 2^24 a float cannot hold every whole size, so the re-call might not
    // land on a step again and would recurse without end.
    const bool outer = !m_SteppingSize;
    m_SteppingSize = true;
    SetSize(float(bx + gx), float(by + gy));
    if (outer)
        m_SteppingSize = false;
}

WidgetSize CWindow::GetContentSize() const
{
    if (!m_Background)
        return {};
    int width = 0;
    int height = 0;
    m_Background->GetSprite().GetImageSize(width, height);
    return {float(width), float(height)};
}

bool CWindow::OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass)
{
    // The base class gets the press first, and a press it takes never starts a drag.
    if (CBaseWindow::OnMouseDown(point, button, modifiers, pass))
        return true;
    if (pass)
        return false;
    const WidgetSize size = GetSize();
    const bool inside = float(point.x) >= 0 && float(point.y) >= 0 && float(point.x) < size.width &&
                        float(point.y) < size.height;
    m_Dragging = inside && m_Moveable;
    m_DragStart = {float(point.x), float(point.y)};
    return m_Dragging;
}

bool CWindow::OnMouseMove(WidgetPoint point, int modifiers, bool pass)
{
    if (!m_Dragging)
        return CBaseWindow::OnMouseMove(point, modifiers, pass);
    // The start is not refreshed while dragging. Points are in the window's own space, so once the
    // window has followed the pointer the grab point is under it again: grabbed at 10 and moved to
    // 17, the window shifts by 7 and the pointer reads 10.
    const float dx = float(point.x) - m_DragStart.x;
    const float dy = float(point.y) - m_DragStart.y;
    const FloatPoint screen = GetPosition(true);
    const WidgetSize size = GetSize();
    // The min and max below keep the clamp bounds in order: on a 1024 wide screen a 300 wide
    // window moves between 0 and 724, a 1200 wide one between -176 and 0.
    const float spanX = float(s_ScreenWidth) - size.width;
    const float spanY = float(s_ScreenHeight) - size.height;
    // A window larger than the screen may move between SW - w and 0.
    const float x = std::clamp(screen.x + dx, std::min(0.0f, spanX), std::max(0.0f, spanX));
    const float y = std::clamp(screen.y + dy, std::min(0.0f, spanY), std::max(0.0f, spanY));
    const FloatPoint own = GetLocalPosition();
    // The limits hold in screen space, but SetPosition takes the local position, so only the
    // difference is applied.
    SetPosition(own.x + (x - screen.x), own.y + (y - screen.y));
    return true;
}

bool CWindow::OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass)
{
    m_Dragging = false;
    return CBaseWindow::OnMouseUp(point, button, modifiers, pass);
}

void CWindow::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& tmpl =
        templates.FindChildByAttribute("window_template", "id", node.GetAttribute("window_template"));
    // Both sounds are set on each Load, whereas effects and tile steps keep their former values
    // when the attribute is absent.
    m_OpenSound.Set(std::string_view(tmpl.GetAttribute("open_sound")));
    m_CloseSound.Set(std::string_view(tmpl.GetAttribute("close_sound")));
    if (tmpl.HasAttribute("show_effect"))
        m_ShowEffect = tmpl.GetWString("show_effect");
    if (tmpl.HasAttribute("hide_effect"))
        m_HideEffect = tmpl.GetWString("hide_effect");
    if (tmpl.HasAttribute("tile_step_x"))
        m_TileStepX = tmpl.GetAttributeInt("tile_step_x");
    if (tmpl.HasAttribute("tile_step_y"))
        m_TileStepY = tmpl.GetAttributeInt("tile_step_y");

    const core::CSettingsGroup& insets = tmpl.FindNamedChild("insets");
    SetInsets({insets.GetAttributeFloat("left"), insets.GetAttributeFloat("right"),
               insets.GetAttributeFloat("top"), insets.GetAttributeFloat("bottom")});
    if (node.HasAttribute("moveable"))
        m_Moveable = node.GetAttribute("moveable") == "true";

    // A repeated Load would otherwise leave the earlier background among the children.
    if (m_Background)
        RemoveChild(m_Background.Get());
    m_Background = new CImageWidget(tmpl.GetAttribute("background").c_str(), "", 0, 0);
    LoadToolTip(tmpl, templates);

    const WidgetSize natural = m_Background->GetSize();
    // The tile steps and the background must be set by now, because SetSize reads both. It may
    // grow the window, so the size is read back before the background is fitted to it.
    SetSize(natural.width, natural.height);
    const WidgetSize size = GetSize();
    m_Background->SetSize(size.width, size.height);
    // With all four anchors and equal sizes the margins are 0, so the background covers the window
    // through later resizes.
    m_Background->SetAnchors(anchor::Left | anchor::Right | anchor::Top | anchor::Bottom);
    CSprite& sprite = m_Background->GetSprite();
    std::uint8_t flags = sprite.GetFlags() | kSpriteSnap;
    if (tmpl.GetAttribute("background_image_view") != "stretched")
        flags |= kSpriteTiled;
    sprite.SetFlags(flags);
    AddChild(RefPtr<CWidget>(m_Background));

    CBaseWidget::Load(node, templates);
}

void CWindow::LoadToolTip(const core::CSettingsGroup& tmpl, const core::CSettingsGroup& templates)
{
    if (tmpl.GetAttribute("label_template").empty())
        return;
    m_ToolTipLabel = new CLabelWidget();
    CLabelWidget& label = *m_ToolTipLabel;
    label.Load(tmpl, templates);
    label.SetJustification(0, -1);
    label.SetFlags(widget_flags::Hidden);
    label.SetInsets({});
    label.SetFrame(false);
    Color16 colour;
    const std::string& background = tmpl.GetAttribute("tool_tip_background");
    if (!background.empty())
    {
        m_ToolTipBackground = new CImageWidget(background.c_str(), "", 0, 0);
        CSprite& sprite = m_ToolTipBackground->GetSprite();
        sprite.SetFlags(sprite.GetFlags() | kSpriteTiled);
        label.SetFrame(false);
    }
    if (m_ToolTipBackground)
    {
        const core::CSettingsGroup& insets = tmpl.FindNamedChild("tool_tip_background_insets");
        m_ToolTipInsets = {TruncateToInt(insets.GetAttributeFloat("left")),
                           TruncateToInt(insets.GetAttributeFloat("right")),
                           TruncateToInt(insets.GetAttributeFloat("top")),
                           TruncateToInt(insets.GetAttributeFloat("bottom"))};
        // These words replace the 0, -1 set above only for a tip with a background. They are
        // searched for within the string, so "left top" gives -1, -1 and "right" alone gives 1, 0.
        const std::string& justification = tmpl.GetAttribute("label_justification");
        const auto has = [&justification](const char* word)
        { return justification.find(word) != std::string::npos; };
        label.SetJustification(has("left")    ? -1
                               : has("right") ? 1
                                              : 0,
                               has("top")      ? -1
                               : has("bottom") ? 1
                                               : 0);
        if (tmpl.HasAttribute("multi_string_flag"))
        {
            label.SetMultiline(tmpl.GetAttribute("multi_string_flag") == "true");
            if (label.IsMultiline())
                label.SetSize(tmpl.GetAttributeFloat("label_width"), 0);
        }
    }
    const std::string& textColour = tmpl.GetAttribute("tool_tip_color");
    if (!textColour.empty())
    {
        colour = ParseColor(textColour);
        label.SetColor(colour);
    }
    const std::string& backColour = tmpl.GetAttribute("tool_tip_bkcolor");
    if (!backColour.empty())
    {
        colour = ParseColor(backColour);
        label.SetSecondColor(colour);
    }
}

// Empties the caller's string once the effect is attached, so it is not attached twice. A name the
// factory does not hold is kept, and OnHide tries it again next time.
void CWindow::ApplyEffect(WString& name)
{
    if (name.empty())
        return;
    const CWidgetEffectFactory& effects = CWidgetEffectFactory::Instance();
    if (!effects.Holds(name))
        return;
    AttachEffect(effects.Create(name));
    name.clear();
}

void CWindow::OnShow()
{
    PlayNamed(m_OpenSound);
    if (!m_ShowEffect.empty())
    {
        ApplyEffect(m_ShowEffect);
        m_ShowEffect.clear(); // used once, whether or not an effect of that name exists
    }
}

bool CWindow::OnHide()
{
    PlayNamed(m_CloseSound);
    ApplyEffect(m_HideEffect);
    return true;
}

void CWindow::ShowModal(const RefPtr<CBaseWindow>& window)
{
    // The tip is drawn over the modal chain; one left up from before the dialog would cover it.
    if (window)
        HideToolTip();
    CBaseWindow::ShowModal(window);
}

void CWindow::CloseModal()
{
    CBaseWindow::CloseModal();
}

void CWindow::ShowToolTip(WidgetPoint point, WStringView text)
{
    if (!m_ToolTipLabel)
        return;
    CLabelWidget& label = *m_ToolTipLabel;
    // The text comes before the fit and the fit before the size is read, because the placement
    // below works from the fitted size.
    label.SetText(text);
    label.SetFlags(0);
    label.FitSize(true);
    const WidgetSize size = label.GetSize();
    const float x = float(point.x) - size.width * 0.5f;
    const float y = float(point.y);
    const ToolTipInsets insets = m_ToolTipBackground ? m_ToolTipInsets : ToolTipInsets{};
    // The box is the label's rectangle moved in by the insets, and it is the box that is kept
    // within the window. For a label 80 wide at point.x 20 with left and right insets of -4, x is
    // -20 and the box starts at -24 and is 88 wide; it is moved to 0, and taking the inset off
    // again puts the label at 4.
    float boxX = std::min(x, x + size.width) + float(insets.left);
    float boxY = std::min(y, y + size.height) + float(insets.top);
    const float boxW = std::fabs(size.width) - float(insets.left + insets.right);
    const float boxH = std::fabs(size.height) - float(insets.top + insets.bottom);
    const WidgetSize window = GetSize();
    if (boxX < 0)
        boxX = 0;
    else if (boxX + boxW > window.width)
        boxX = window.width - boxW;
    if (boxY < 0)
        boxY = 0;
    else if (boxY + boxH > window.height)
        boxY = window.height - boxH;
    label.SetPosition(boxX - float(insets.left), boxY - float(insets.top));
}

void CWindow::HideToolTip()
{
    if (m_ToolTipLabel)
        m_ToolTipLabel->SetFlags(widget_flags::Hidden);
}

void CWindow::OnUpdate()
{
    if (m_ToolTipBackground && m_ToolTipLabel)
    {
        FloatPoint corners[4];
        // The bounding box of all four corners is used, so a label whose corners are not
        // axis-aligned is still covered.
        m_ToolTipLabel->GetCorners(corners);
        float minX = corners[0].x;
        float maxX = corners[0].x;
        float minY = corners[0].y;
        float maxY = corners[0].y;
        for (const FloatPoint& c : corners)
        {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        const ToolTipInsets& in = m_ToolTipInsets;
        // Corners from 10.5 to 90.5 across with insets of 4 give position 14 and width 72.
        m_ToolTipBackground->SetPosition(std::trunc(float(in.left) + minX), std::trunc(float(in.top) + minY));
        m_ToolTipBackground->SetSize(std::trunc(maxX - minX - float(in.left + in.right)),
                                     std::trunc(maxY - minY - float(in.top + in.bottom)));
    }
    CBaseWindow::OnUpdate();
}

void CWindow::Draw(CRenderer& renderer)
{
    const CRenderer::SourceSize screen = renderer.GetSourceSize();
    SetScreenSize(screen.width, screen.height);
    CBaseWindow::Draw(renderer);
    // Over everything the window draws, its modal chain included.
    if (m_ToolTipLabel && (m_ToolTipLabel->GetFlags() & widget_flags::Hidden) == 0)
    {
        // The background goes first so that the text lies on top of it.
        if (m_ToolTipBackground)
            m_ToolTipBackground->Render(renderer);
        m_ToolTipLabel->Render(renderer);
    }
}
} // namespace hx::gui
