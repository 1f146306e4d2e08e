/*
 * Draws three independent kinds of text: a band along the top, a box that can be turned, and a
 * character's line with portrait and name. SetText, ShowBox and ShowPortrait store what to show,
 * and Render draws it from that state. The portrait line comes first: while it is up the box isn't
 * drawn and presses are held back from whatever lies below. Its highlight is worked out during
 * drawing from the last pointer position, and OnMouseDown relies on that result to close it.
 */
#include "game/interface/SayBoxPanel.h"

#include "engine/core/MessageBox.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/Matrix3x3.h"

namespace hx::game
{
namespace
{
constexpr std::int32_t kDesignWidth = 1280;
constexpr std::int32_t kDesignHeight = 800;
constexpr std::int32_t kNarrowWrap = 700;
constexpr std::int32_t kWideWrap = 900;
// A band text this tall at the narrow width is laid out again at the wide one.
constexpr std::int32_t kRewrapHeight = 70;

constexpr std::uint32_t kSayFlags = graphics::kTextWordWrap | graphics::kTextCenter;
constexpr std::uint32_t kNameFlags = graphics::kTextWordWrap | graphics::kTextVCenter;
constexpr std::uint32_t kReplicaFlags = graphics::kTextCenter | graphics::kTextVCenter;
constexpr std::uint32_t kBoxFlags = graphics::kTextWordWrap | graphics::kTextCenter | graphics::kTextTop;

const Color16 kWhite{255, 255, 255, 255};
const Color16 kHighlight{255, 255, 0, 255};

// The named font, else the fallback after telling the content author.
graphics::CFont* FontOrFallback(const std::string& name, const char* caption)
{
    core::CFontManager& fonts = core::CFontManager::Instance();
    if (graphics::CFont* font = fonts.FindFont(name))
        return font;
    ShowMessageBox(caption, "Font not found '%s'.", name.c_str());
    return fonts.FindFont(names::Font("font_14").View());
}

const WChar* String(std::int32_t id)
{
    return CStringTable::Instance().GetString(id);
}

} // namespace

CSayBoxPanel::CSayBoxPanel() : m_Layout(std::make_unique<graphics::CTextRender>())
{
    core::CFontManager& fonts = core::CFontManager::Instance();
    CTextureManager& textures = CTextureManager::Instance();
    m_SayFont = fonts.FindFont(names::Font("font_24").View());
    m_BandImage = textures.GetImage(names::Image("windows_window_replica").c_str());
    m_ReplicaFont = FontOrFallback(std::string(names::Font("font_20").View()), "Error Say Pers");
    m_ReplicaFrame = textures.GetImage(names::Image("screens_game_hero_dialog").c_str());
}

CSayBoxPanel::~CSayBoxPanel() = default;

// The bottom of the last character of the band's text laid out at that wrap width.
std::int32_t CSayBoxPanel::LaidOutHeight(std::int32_t wrapWidth)
{
    const std::size_t length = m_SayText.Length();
    if (length == 0 || m_SayFont == nullptr)
        return 0;
    IntRect rect;
    const IntRect box{0, 0, wrapWidth, kDesignHeight};
    if (!m_Layout->GetCharPosition(*m_SayFont, m_SayText.c_str(), box, kSayFlags, std::uint32_t(length),
                                   std::int32_t(length) - 1, rect))
        return 0;
    return rect.y + rect.height;
}

// An id without a string becomes an empty text, which takes the band off the screen.
void CSayBoxPanel::SayText(std::int32_t textId, std::int32_t time)
{
    m_LastTextId = textId;
    m_SayTime = time;
    const WChar* text = String(textId);
    SetText(text != nullptr ? WStringView(text) : WStringView());
}

// Tries the narrow width first and lays the text out again at 900 when it is 70 or more tall; the
// second height is kept whatever it is. The text is centred by its width: 700 gives x = (1280 -
// 700) / 2 = 290, and 900 gives 190. The band spans the screen and is 20 taller than the text.
void CSayBoxPanel::SetText(WStringView text)
{
    m_SayText.Set(text);
    std::int32_t wrap = kNarrowWrap;
    std::int32_t height = LaidOutHeight(wrap);
    if (height >= kRewrapHeight)
    {
        wrap = kWideWrap;
        height = LaidOutHeight(wrap);
    }
    m_SayTextRect = {(kDesignWidth - wrap) / 2, 2, wrap, height};
    m_SayBandRect = {0.0f, 0.0f, float(kDesignWidth), float(height + 20)};
}

void CSayBoxPanel::ShowBox(std::int32_t centreX, std::int32_t centreY, std::int32_t width,
                           std::int32_t height, const std::string& fontName, std::int32_t textId, float angle)
{
    // Stored by its top left corner; RenderBox adds the same halves back, so an odd size loses
    // nothing: centre 640 and width 301 give x 490, and 490 + 150 is 640 again.
    m_BoxRect = {centreX - width / 2, centreY - height / 2, width, height};
    m_BoxShown = 1;
    m_BoxTextId = textId;
    m_BoxFont = FontOrFallback(fontName, "Error SayBox");
    m_BoxAngle = angle;
}

// Takes down the box only; the band text and the portrait line stay.
void CSayBoxPanel::Close()
{
    m_BoxShown = 0;
    m_BoxAngle = 0.0f;
}

void CSayBoxPanel::ShowPortrait(const std::string& portraitName, std::int32_t nameId, std::int32_t textId)
{
    m_ReplicaShown = 1;
    m_Portrait = CTextureManager::Instance().GetImage(("personazhi_" + portraitName).c_str());
    m_ReplicaNameId = nameId;
    m_ReplicaTextId = textId;
    m_ReplicaCentreX = 640;
    m_ReplicaCentreY = 320;
    // A press that comes before the new line has been drawn can't close it by the highlight of the
    // previous one.
    m_ReplicaHighlighted = false;
}

// With a portrait line up, a press is always taken, but only one on the highlighted text closes
// it. Otherwise the press clears the band text and is passed on, so it still reaches what lies
// below.
bool CSayBoxPanel::OnMouseDown(std::int32_t, std::int32_t)
{
    if (m_ReplicaShown != 0)
    {
        if (m_ReplicaHighlighted)
        {
            m_ReplicaShown = 0;
            m_ReplicaHighlighted = false;
        }
        return true;
    }
    SetText(WStringView());
    return false;
}

bool CSayBoxPanel::OnMouseMove(std::int32_t x, std::int32_t y)
{
    // Kept even when no portrait line is up, so that one shown later is highlighted correctly from
    // its first drawing without the pointer having to move.
    m_PointerX = x;
    m_PointerY = y;
    return m_ReplicaShown != 0;
}

void CSayBoxPanel::Render(CRenderer& renderer)
{
    RenderPortraitLine(renderer);
    RenderLines(renderer);
}

void CSayBoxPanel::RenderLines(CRenderer& renderer)
{
    if (m_ReplicaShown == 0 && m_BoxShown != 0)
        RenderBox(renderer);
    if (!m_SayText.Empty())
    {
        renderer.DrawImageFrameTiled(m_BandImage, m_SayBandRect, 0, &kWhite);
        renderer.DrawText(m_SayFont, m_SayText.c_str(), m_SayTextRect, kSayFlags, 0, &kWhite, nullptr,
                          nullptr, nullptr, -1, -1);
    }
}

void CSayBoxPanel::RenderPortraitLine(CRenderer& renderer)
{
    if (m_ReplicaShown != 0)
        RenderPortrait(renderer);
}

void CSayBoxPanel::RenderPortrait(CRenderer& renderer)
{
    renderer.DrawImageFrame(m_BandImage, {0.0f, 0.0f, float(kDesignWidth), 100.0f}, 0, &kWhite);
    const std::int32_t portraitWidth = m_Portrait != nullptr ? m_Portrait->GetWidth() : 0;
    const std::int32_t portraitHeight = m_Portrait != nullptr ? m_Portrait->GetHeight() : 0;
    renderer.DrawImageFrameAt(m_Portrait, 256.0f, 3.0f, 0, &kWhite);
    if (m_ReplicaFont == nullptr)
        return;
    const IntRect nameRect{256 + portraitWidth + 25, 3, 800, portraitHeight};
    renderer.DrawText(m_ReplicaFont, String(m_ReplicaNameId), nameRect, kNameFlags, 0, &kHighlight, nullptr,
                      nullptr, nullptr, -1, -1);

    const WChar* line = String(m_ReplicaTextId);
    graphics::TextSize size;
    const IntRect screen{0, 0, kDesignWidth, kDesignHeight};
    m_Layout->MeasureText(*m_ReplicaFont, line, screen, kReplicaFlags, 0, size);
    // The line is centred on the stored point moved by 1280 / 10 = 128 and 800 / 15 = 53, so 640,
    // 320 becomes 768, 373. A text of 200 by 30 then starts at 668, 358.
    const IntRect lineRect{m_ReplicaCentreX - size.w / 2 + kDesignWidth / 10,
                           m_ReplicaCentreY - size.h / 2 + kDesignHeight / 15, size.w, size.h};
    renderer.DrawImageFrame(m_ReplicaFrame,
                            {float(lineRect.x - 35), float(lineRect.y - 25), float(lineRect.width + 70),
                             float(lineRect.height + 50)},
                            0, &kWhite);
    // The text's own rectangle is tested, not the larger frame, so the frame's margin neither
    // lights up nor closes the line.
    m_ReplicaHighlighted = lineRect.Contains(m_PointerX, m_PointerY);
    renderer.DrawText(m_ReplicaFont, line, lineRect, kReplicaFlags, 0,
                      m_ReplicaHighlighted ? &kHighlight : &kWhite, nullptr, nullptr, nullptr, -1, -1);
}

void CSayBoxPanel::RenderBox(CRenderer& renderer)
{
    // Leaves before PushTransform, so each push is matched by the pop at the end and the turn
    // doesn't reach later drawing.
    if (m_BoxFont == nullptr)
        return;
    const std::int32_t w = m_BoxRect.width;
    const std::int32_t h = m_BoxRect.height;
    const float centreX = float(m_BoxRect.x + w / 2);
    const float centreY = float(m_BoxRect.y + h / 2);
    Matrix3x3 turn;
    Matrix3x3::RotationAbout(turn, m_BoxAngle, centreX, centreY);
    renderer.PushTransform();
    renderer.MultiplyTransform(turn);
    // Starts 15 units inside the box and is 40 smaller, so a box 300 wide holds text 260 wide,
    // from 15 to 275.
    const IntRect textRect{std::int32_t(centreX) + 15 - w / 2, std::int32_t(centreY) + 15 - h / 2, w - 40,
                           h - 40};
    renderer.DrawText(m_BoxFont, String(m_BoxTextId), textRect, kBoxFlags, 0, &kWhite, nullptr, nullptr,
                      nullptr, -1, -1);
    renderer.PopTransform();
}
} // namespace hx::game
