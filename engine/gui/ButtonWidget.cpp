/*
 * Builds a push button from one image strip and an optional caption. The strip is cut into an
 * image per state, and at most two of them, the ends of the current fade, are shown while the
 * button is enabled. Mouse handlers change the state and the fade direction; OnUpdate turns the
 * timer's elapsed time into image alpha and caption colour. Elapsed time runs down to zero to show
 * the fade's target and up to the fade time to show its source. Load reads the style from a
 * template and must set the states mask before cutting the strip.
 */
#include "engine/gui/ButtonWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CursorManager.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsGroup.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureAlphaMap.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/sound/AudioManager.h"

namespace hx::gui
{
namespace
{
// The two plain numbers equal AuxInput3 and AuxInput7. MouseDown is left out because a press is
// accepted only in the hit pass, while moves and releases must also arrive when the pointer is
// elsewhere.
constexpr std::uint32_t kButtonEvents = event_bits::MouseMove | event_bits::MouseUp | 0x800 | 0x8000;
constexpr std::uint32_t kAllAnchors = anchor::Left | anchor::Right | anchor::Top | anchor::Bottom;
// Indexed by state, in the same order as m_Images, m_StateColors and the colour keys in Load.
constexpr char kStateLetters[4] = {'n', 'o', 'p', 'd'};

std::int16_t ClampChannel(float value)
{
    return std::int16_t(std::clamp(std::trunc(value), 0.0f, 255.0f));
}

Color16 WithAlpha(Color16 color, std::int16_t alpha)
{
    color.a = alpha;
    return color;
}
} // namespace

CButtonWidget::CButtonWidget(const CSprite& image, const RefPtr<CLabelWidget>& caption, const char* id,
                             std::int32_t layer, std::uint32_t eventMask)
    : CWidget(id, layer, eventMask | kButtonEvents), m_Caption(caption), m_StatesMask("nopd")
{
    m_FadeTimer = CTimeSystem::Instance().CreateTimer(nullptr);
    // Starts level with the timer, so the first AdvanceFadeTimer counts only time that passes from
    // here on.
    m_SeenElapsed = m_FadeTimer->m_Elapsed;
    WidgetSize size = m_Caption ? m_Caption->GetSize() : WidgetSize{};
    if (CreateStateImages(image))
    {
        int width = 0;
        int height = 0;
        image.GetImageSize(width, height);
        // The default mask names four states, so one frame is a quarter of the strip: a 200 pixel
        // strip asks for a width of 50. The caption wins where it is larger.
        size.width = std::max(size.width, float(width / 4));
        size.height = std::max(size.height, float(height));
    }
    if (m_Caption)
        AddChild(RefPtr<CWidget>(m_Caption.Get()));
    // Named with its class because a virtual call in a constructor does not reach a derived
    // override. It comes after the images, which the tile stepping reads.
    CButtonWidget::SetSize(size.width, size.height);
    StartTransition(Normal, Over);
}

CButtonWidget::CButtonWidget() : CButtonWidget(CSprite(), nullptr, "", 0, 0) {}

CButtonWidget::~CButtonWidget()
{
    CTimeSystem::Instance().DestroyTimer(m_FadeTimer);
}

// Counts the known letters found in the mask, not its length: "nop" gives 3, and repeated or
// unknown letters add nothing.
std::int32_t CButtonWidget::CountStateFrames() const
{
    const std::string_view mask = m_StatesMask.View();
    return std::int32_t(std::count_if(std::begin(kStateLetters), std::end(kStateLetters),
                                      [mask](char letter)
                                      { return mask.find(letter) != std::string_view::npos; }));
}

// Returns false before touching anything when there is no usable image, so the present state
// images stay. Frames lie in the strip in state order, whatever the order of letters in the mask.
// A state missing from the mask shows the first frame. With mask "npd" and a strip 300 wide at x
// 0, frames are 100 wide: normal 0, over 0, pressed 100, disabled 200.
bool CButtonWidget::CreateStateImages(const CSprite& sprite)
{
    const CImage* image = sprite.GetImage();
    if (image == nullptr)
        return false;
    const UVRect uv = image->GetFirstFrameUV();
    const CTexture* texture = image->GetTexture();
    // A strip is cut in texture pixels: a frame that is no number or lies off the texture (a damaged
    // record, or a handle emptied with its table) would give positions no texture has.
    const auto inTexture = [](float a, float b)
    { return std::isfinite(a) && std::isfinite(b) && 0.0f <= a && a <= b && b <= 1.0f; };
    if (!inTexture(uv.left, uv.right) || !inTexture(uv.top, uv.bottom))
    {
        CLog::Instance().Write("gui", kLogError,
                               "Button image \"%s\" has no frame on its texture; no state images",
                               image->GetInfo() != nullptr ? image->GetInfo()->m_Id.c_str() : "");
        return false;
    }
    const float textureWidth = texture != nullptr ? float(texture->GetWidth()) : 0.0f;
    const float textureHeight = texture != nullptr ? float(texture->GetHeight()) : 0.0f;
    const int x0 = int(textureWidth * uv.left);
    const int y0 = int(uv.top * textureHeight);
    const float stripWidth = (uv.right - uv.left) * textureWidth;
    const float stripHeight = (uv.bottom - uv.top) * textureHeight;
    std::int32_t frames = CountStateFrames();
    if (frames == 0)
    {
        // Content that names no state would divide the strip by zero: show it whole for every state.
        CLog::Instance().Write("gui", kLogError,
                               "Button states mask \"%s\" names no state; the strip is one frame",
                               m_StatesMask.c_str());
        frames = 1;
    }
    // Whole-pixel division: up to frames - 1 pixels at the right end of the strip stay unused.
    const int frameWidth = int(stripWidth) / frames;
    const std::string_view mask = m_StatesMask.View();
    const WidgetSize size = GetSize();
    int column = 0;
    for (std::size_t state = 0; state < m_Images.size(); ++state)
    {
        int x = x0;
        if (mask.find(kStateLetters[state]) != std::string_view::npos)
            x = x0 + frameWidth * column++;
        // Load cuts the strip again on a button that may already have images, so the old child
        // must leave the tree before its slot is reused.
        if (m_Images[state])
            RemoveChild(m_Images[state].Get());
        RefPtr<CImageWidget> part = new CImageWidget(sprite, "", 0, 0);
        part->SetSize(size.width, size.height);
        part->SetAnchors(kAllAnchors);
        part->GetSprite().SetSourceRect(x, y0, frameWidth, int(stripHeight));
        std::uint8_t flags = kSpriteSnap;
        if (m_ImageView == 1)
            flags |= kSpriteTiled;
        part->GetSprite().SetFlags(flags);
        // Stays hidden until StartTransition or SetDisabled picks the images to show.
        part->AddFlags(widget_flags::Hidden);
        m_Images[state] = part;
    }
    for (std::size_t state = m_Images.size(); state-- > 0;)
        AddChild(RefPtr<CWidget>(m_Images[state].Get()));
    return true;
}

// Shows only the two ends of the fade and points it at to. The timer is not reset: a press after a
// finished hover fade finds elapsed at 0, so the pressed image is at full strength on the next
// update.
void CButtonWidget::StartTransition(std::int32_t from, std::int32_t to)
{
    m_FadeFrom = from;
    m_FadeTo = to;
    m_FadeDirection = -1;
    for (std::size_t state = 0; state < m_Images.size(); ++state)
    {
        CImageWidget* part = m_Images[state].Get();
        if (part == nullptr)
            continue;
        // Undoes the alpha an earlier fade left behind, also on images that are now hidden.
        part->SetColor(WithAlpha(part->GetColor(), 255));
        if (std::int32_t(state) == from || std::int32_t(state) == to)
            part->RemoveFlags(widget_flags::Hidden);
        else
            part->AddFlags(widget_flags::Hidden);
    }
    if (m_Caption)
        m_Caption->SetColor(m_StateColors[std::size_t(from)]);
}

void CButtonWidget::SetDisabled(bool disabled)
{
    // Enabling a button that is over or pressed does not stop here; it is put back to Normal.
    if (m_State == (disabled ? DisabledState : Normal))
        return;
    if (!disabled)
    {
        m_State = Normal;
        StartTransition(Normal, Over);
        return;
    }
    m_State = DisabledState;
    // Equal ends stop OnUpdate from fading, which would otherwise overwrite the disabled caption
    // colour set below.
    m_FadeFrom = m_FadeTo;
    for (std::size_t state = 0; state < m_Images.size(); ++state)
    {
        if (CImageWidget* part = m_Images[state].Get())
        {
            if (state == DisabledState)
                part->RemoveFlags(widget_flags::Hidden);
            else
                part->AddFlags(widget_flags::Hidden);
        }
    }
    if (m_Caption)
        m_Caption->SetColor(m_StateColors[DisabledState]);
}

void CButtonWidget::SetText(WStringView text)
{
    if (m_Caption)
        m_Caption->SetText(text);
}

void CButtonWidget::PlayNamed(const NameKey& name) const
{
    if (name.Length() > 0)
        AudioManager::Instance().PlaySound(name);
}

void CButtonWidget::FireOwnEvent()
{
    PlayNamed(m_PressSound);
    OnEvent("pressed", this);
}

// Makes a timer that counts up run in either direction. What it gained since the last call is
// applied with the sign of m_FadeDirection and written back: seen 100, now 116, direction -1 gives
// 84.
std::int32_t CButtonWidget::AdvanceFadeTimer()
{
    const std::int32_t added =
        std::int32_t(std::uint32_t(m_FadeTimer->m_Elapsed) - std::uint32_t(m_SeenElapsed));
    // Wraps like every clock time instead of overflowing on a button left alone for weeks.
    const std::int32_t elapsed =
        std::int32_t(std::uint32_t(m_SeenElapsed) + std::uint32_t(m_FadeDirection * added));
    m_FadeTimer->m_Elapsed = elapsed;
    m_SeenElapsed = elapsed;
    return elapsed;
}

void CButtonWidget::OnUpdate()
{
    // Advanced even when no fade follows, so that m_SeenElapsed keeps step with the timer. Elapsed
    // may then leave the fade range; the clamp below brings it back once a fade runs.
    std::int32_t elapsed = AdvanceFadeTimer();
    if (m_FadeFrom == m_FadeTo || !m_Images[std::size_t(m_FadeFrom)] || !m_Images[std::size_t(m_FadeTo)])
        return;
    CImageWidget& from = *m_Images[std::size_t(m_FadeFrom)];
    CImageWidget& to = *m_Images[std::size_t(m_FadeTo)];
    const Color16& fromColor = m_StateColors[std::size_t(m_FadeFrom)];
    const Color16& toColor = m_StateColors[std::size_t(m_FadeTo)];
    std::int16_t alpha = 0;
    Color16 caption;
    // No fade time means no division: the image jumps to the end the direction points at.
    if (m_FadeTime == 0.0f)
    {
        alpha = m_FadeDirection < 0 ? 0 : 255;
        caption = m_FadeDirection < 0 ? toColor : fromColor;
    }
    else
    {
        elapsed = std::clamp(elapsed, 0, std::int32_t(m_FadeTime));
        // The clamped value is written back, so a reversed fade starts moving at once instead of
        // first working off time piled up beyond the end.
        m_FadeTimer->m_Elapsed = elapsed;
        m_SeenElapsed = elapsed;
        const float e = float(elapsed) / m_FadeTime;
        // With a fade time of 200 and elapsed 50, e is 0.25: from gets alpha 63, and a caption
        // channel going from 0 to 100 stands at 75.
        alpha = ClampChannel(e * 255.0f);
        const auto mix = [e](std::int16_t a, std::int16_t b)
        { return ClampChannel(float(b - a) * (1 - e) + a); };
        caption = {mix(fromColor.r, toColor.r), mix(fromColor.g, toColor.g), mix(fromColor.b, toColor.b),
                   mix(fromColor.a, toColor.a)};
    }
    from.SetColor(WithAlpha(from.GetColor(), alpha));
    // The target stays opaque until the source is fully so, which keeps the two from being half
    // transparent together and letting the background through.
    to.SetColor(WithAlpha(to.GetColor(), alpha == 255 ? 0 : 255));
    if (m_Caption)
        m_Caption->SetColor(caption);
}

bool CButtonWidget::OnMouseMove(WidgetPoint point, int modifiers, bool pass)
{
    CWidget::OnMouseMove(point, modifiers, pass);
    if (m_State == DisabledState)
        return false;
    if (pass && !HitTest(point))
    {
        if (m_State == Over)
            OnEvent("lost_over", this);
        // A held button stays Pressed while the pointer is dragged off, so coming back and
        // releasing on it still fires. Only the picture fades back meanwhile.
        if (m_State != Pressed)
            m_State = Normal;
        m_FadeDirection = 1;
        return false;
    }
    if (m_CursorSwitching)
        CCursorManager::Instance().SetCursor(kHandCursor);
    m_FadeDirection = -1;
    // Sound and event come once per entry, since further moves find the state already Over.
    if (m_State != Over && m_State != Pressed)
    {
        PlayNamed(m_OverSound);
        m_State = Over;
        OnEvent("overed", this);
    }
    return true;
}

bool CButtonWidget::OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass)
{
    CWidget::OnMouseDown(point, button, modifiers, pass);
    if (pass || m_State == DisabledState)
        return false;
    m_State = Pressed;
    StartTransition(Over, Pressed);
    return true;
}

// Counts as a press of its own, so the release after it can fire the event again.
bool CButtonWidget::OnDoubleClick(WidgetPoint point, int modifiers, bool pass)
{
    return OnMouseDown(point, 0, modifiers, pass);
}

bool CButtonWidget::OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass)
{
    CWidget::OnMouseUp(point, button, modifiers, pass);
    const bool hit = HitTest(point);
    if (m_State == DisabledState)
    {
        // Releases arrive in both passes; the refusal sounds once, for the one that hit.
        if (hit && !pass)
            PlayNamed(m_DisabledPressSound);
        return false;
    }
    const bool wasPressed = m_State == Pressed;
    // The press ends wherever the release happens; the images go back to the normal and over pair.
    if (wasPressed)
        StartTransition(Normal, Over);
    // Set before the event is fired: the handler may disable the button without having its state
    // overwritten, and the release's other pass no longer finds Pressed and cannot fire twice.
    m_State = hit ? Over : Normal;
    if (hit && wasPressed)
        FireOwnEvent();
    return !pass;
}

// The rectangle is tested first; with m_UseAlpha the pixel under the point must also not be fully
// transparent. The normal image stands for every state, so the shape does not change while fading.
bool CButtonWidget::HitTest(WidgetPoint local) const
{
    if (!CWidget::HitTest(local))
        return false;
    if (!m_UseAlpha || !m_Images[Normal])
        return true;
    const CSprite& sprite = m_Images[Normal]->GetSprite();
    CImage* image = sprite.GetImage();
    if (image == nullptr)
        return true;
    if (CTextureAlphaMap::Instance().IsLoaded())
        return CTextureAlphaMap::Instance().HitTest(*image, local.x, local.y);
    const int frame = sprite.GetTimer() != nullptr ? image->GetFrameIndex(sprite.GetTimer()->m_Elapsed) : 0;
    const std::uint32_t x = std::uint32_t(local.x);
    const std::uint32_t y = std::uint32_t(local.y);
    std::uint32_t* pixel = image->GetPixel(x, y, frame);
    // When the texture holds no pixels in memory they are read back and the lookup is repeated;
    // once they are there, later tests skip this.
    if (pixel == nullptr && image->GetTexture() != nullptr && image->GetTexture()->GetPixels() == nullptr)
    {
        image->AllocatePixels();
        image->ReadPixels();
        pixel = image->GetPixel(x, y, frame);
    }
    // The top byte is alpha: 0x01FFFFFF is a hit, 0x00FFFFFF is not, and neither is a point
    // without a pixel.
    return pixel != nullptr && (*pixel >> 24) != 0;
}

// Applies the size, then rounds it up so that what exceeds two thirds of the image is a whole
// number of tile steps. With an image 90 wide and a step of 30, the fixed part is 60; a width of
// 130 leaves 70, which becomes 90, so the button ends 150 wide. A step of 0 leaves its axis alone.
void CButtonWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    if ((m_TileStepX == 0 && m_TileStepY == 0) || !m_Images[Normal] || m_SteppingSize)
        return;
    int imageWidth = 0;
    int imageHeight = 0;
    m_Images[Normal]->GetSprite().GetImageSize(imageWidth, imageHeight);
    const std::int64_t cx = imageWidth / 3 * 2;
    const std::int64_t cy = imageHeight / 3 * 2;
    // 64-bit steps over truncated sizes: a content-made size near the 32-bit edge neither overflows
    // the subtraction nor converts out of range.
    std::int64_t dx = std::int64_t(TruncateToInt(width)) - cx;
    std::int64_t dy = std::int64_t(TruncateToInt(height)) - cy;
    bool changed = false;
    if (m_TileStepX != 0 && dx % m_TileStepX != 0)
    {
        dx = (dx / m_TileStepX + 1) * m_TileStepX;
        changed = true;
    }
    // Leaves only when neither axis needed rounding. If the width alone was stepped, the code goes
    // on with the height as it is.
    if (m_TileStepY != 0 && dy % m_TileStepY != 0)
        dy = (dy / m_TileStepY + 1) * m_TileStepY;
    else if (!changed)
        return;
    // One re-call only: past 2^24 a float cannot hold every whole size, so the stepped size may not
    // land on a step again and would call itself until the stack ran out.
    m_SteppingSize = true;
    SetSize(float(cx + dx), float(cy + dy));
    m_SteppingSize = false;
}

WidgetSize CButtonWidget::GetContentSize() const
{
    WidgetSize size = m_Caption ? m_Caption->GetContentSize() : WidgetSize{};
    if (m_Images[Normal])
    {
        int width = 0;
        int height = 0;
        m_Images[Normal]->GetSprite().GetImageSize(width, height);
        size.width = std::max(size.width, float(width / 4));
        size.height = std::max(size.height, float(height));
    }
    return size;
}

// Style comes from the button template, text and disabled state from the node. Most template keys
// that are absent leave the present value alone, so defaults survive.
void CButtonWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& templ =
        templates.FindChildByAttribute("button_template", "id", node.GetAttribute("button_template"));
    if (templ.HasAttribute("tile_step_x"))
        m_TileStepX = templ.GetAttributeInt("tile_step_x");
    if (templ.HasAttribute("tile_step_y"))
        m_TileStepY = templ.GetAttributeInt("tile_step_y");
    if (templ.HasAttribute("image_fade_time"))
        m_FadeTime = templ.GetAttributeFloat("image_fade_time");
    if (templ.HasAttribute("sound_on_press"))
        m_PressSound.Set(templ.GetAttribute("sound_on_press"));
    if (templ.HasAttribute("sound_on_over"))
        m_OverSound.Set(templ.GetAttribute("sound_on_over"));
    if (templ.HasAttribute("sound_on_disabled_press"))
        m_DisabledPressSound.Set(templ.GetAttribute("sound_on_disabled_press"));
    const std::string& view = templ.GetAttribute("image_view");
    if (view == "stretched")
        m_ImageView = 0;
    else if (view == "tiled")
        m_ImageView = 1;
    if (templ.HasAttribute("states_mask"))
        m_StatesMask.Set(templ.GetAttribute("states_mask"));

    // Cut only now, because CreateStateImages reads both the states mask and the image view set
    // above.
    CSprite strip;
    strip.ConstructByName(NameKey(templ.GetAttribute("image")));
    CreateStateImages(strip);

    if (!templ.GetAttribute("label_template").empty())
    {
        if (m_Caption)
            RemoveChild(m_Caption.Get());
        m_Caption = new CLabelWidget();
        m_Caption->Load(templ, templates);
        m_Caption->SetAnchors(kAllAnchors);
        m_Caption->SetText(node.GetWString("text"));
        m_Caption->FitSize(true);
    }
    const WidgetSize content = GetContentSize();
    SetSize(content.width, content.height);
    if (m_Caption)
    {
        // Asks for the size again because SetSize may have stepped it up beyond the content size.
        const WidgetSize size = GetSize();
        m_Caption->SetSize(size.width, size.height);
        AddChild(RefPtr<CWidget>(m_Caption.Get()));
    }
    const char* colorKeys[4] = {"color_normal", "color_over", "color_pressed", "color_disabled"};
    for (std::size_t state = 0; state < m_StateColors.size(); ++state)
    {
        if (templ.HasAttribute(colorKeys[state]))
            m_StateColors[state] = ParseColor(templ.GetAttribute(colorKeys[state]));
    }
    // Comes after the colours are read, since it gives the caption its normal colour.
    StartTransition(Normal, Over);
    // Turns the fade toward its source, so an untouched button rests in the normal look.
    // SetDisabled(false) returns at once on a button already in Normal and leaves this direction
    // as it is.
    m_FadeDirection = 1;
    SetDisabled(node.GetAttribute("disabled") == "true");
    if (templ.HasAttribute("use_alpha"))
        m_UseAlpha = templ.GetAttribute("use_alpha") == "true";
    // Read after the template's value, so the single button can override its style.
    if (node.HasAttribute("use_alpha"))
        m_UseAlpha = node.GetAttribute("use_alpha") == "true";
    if (node.HasAttribute("enable_cursor_switching"))
        m_CursorSwitching = node.GetAttribute("enable_cursor_switching") == "true";
    CWidget::Load(node, templates);
}
} // namespace hx::gui
