#pragma once

#include "engine/misc/FixedString.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/WideChar.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hx
{
class CImage;
class CRenderer;
namespace graphics
{
class CFont;
class CTextRender;
} // namespace graphics
} // namespace hx

namespace hx::game
{
// The heroine's remarks and characters' lines: a band of text across the top of the screen, a
// text placed and turned like a scene object, and a character's portrait with a line the player
// clicks away. The three are independent; the portrait hides the placed text while it shows.
// Fonts and images are looked up once, at construction. Main thread only.
class CSayBoxPanel
{
public:
    CSayBoxPanel();
    ~CSayBoxPanel();
    CSayBoxPanel(const CSayBoxPanel&) = delete;
    CSayBoxPanel& operator=(const CSayBoxPanel&) = delete;

    // The string-table text of textId in the band. The time is kept but does not hide the text.
    void SayText(std::int32_t textId, std::int32_t time);
    // The text in the band, laid out at once; an empty text hides the band.
    void SetText(WStringView text);

    void ShowBox(std::int32_t centreX, std::int32_t centreY, std::int32_t width, std::int32_t height,
                 const std::string& fontName, std::int32_t textId, float angle);
    void Close();
    void ShowPortrait(const std::string& portraitName, std::int32_t nameId, std::int32_t textId);

    // True when the press is taken: always while the portrait shows. Otherwise the band's text
    // goes and the press carries on to the other parts and the scene.
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    // True while the portrait shows: it takes the pointer then.
    bool OnMouseMove(std::int32_t x, std::int32_t y);
    void Render(CRenderer& renderer);
    // Render in two halves, for a screen drawn between them: the band and the placed text, then the
    // portrait with its line, which takes every press and so must stay on top of what it blocks.
    void RenderLines(CRenderer& renderer);
    void RenderPortraitLine(CRenderer& renderer);

    // What the band shows (empty when nothing), and the id it came from (-1 before any).
    WStringView GetSayText() const { return m_SayText.View(); }
    std::int32_t GetLastTextId() const { return m_LastTextId; }
    const IntRect& GetSayTextRect() const { return m_SayTextRect; }
    const FloatRect& GetSayBandRect() const { return m_SayBandRect; }
    bool IsBoxShown() const { return m_BoxShown != 0; }
    bool IsPortraitShown() const { return m_ReplicaShown != 0; }
    std::int32_t GetSayTime() const { return m_SayTime; }

private:
    void RenderPortrait(CRenderer& renderer);
    void RenderBox(CRenderer& renderer);
    std::int32_t LaidOutHeight(std::int32_t wrapWidth);

    // Lays out and measures text; drawing goes through the renderer's own.
    std::unique_ptr<graphics::CTextRender> m_Layout;

    // Room for 512 characters and the terminator; a longer text is cut with a log line.
    TFixedString<WChar, 513> m_SayText;
    IntRect m_SayTextRect;
    FloatRect m_SayBandRect;
    graphics::CFont* m_SayFont = nullptr;
    CImage* m_BandImage = nullptr;

    std::uint8_t m_BoxShown = 0;
    IntRect m_BoxRect;
    std::int32_t m_BoxTextId = 0;
    graphics::CFont* m_BoxFont = nullptr;
    float m_BoxAngle = 0.0f;

    std::int32_t m_PointerX = 0;
    std::int32_t m_PointerY = 0;
    std::int32_t m_ReplicaCentreX = 640;
    std::int32_t m_ReplicaCentreY = 320;
    CImage* m_Portrait = nullptr;
    CImage* m_ReplicaFrame = nullptr;
    graphics::CFont* m_ReplicaFont = nullptr;
    std::int32_t m_SayTime = 0;
    std::int32_t m_ReplicaNameId = 0;
    std::int32_t m_ReplicaTextId = 0;
    std::uint8_t m_ReplicaShown = 0;
    // Whether the pointer lay on the line when it was last drawn: a press there dismisses it.
    bool m_ReplicaHighlighted = false;

    std::int32_t m_LastTextId = -1;
};
} // namespace hx::game
