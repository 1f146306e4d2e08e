#pragma once

#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "engine/misc/anim/ClipInstance.h"

#include <cstdint>

namespace hx
{
class CImage;
class CRenderer;
struct IntRect;
namespace graphics
{
class CFont;
}
} // namespace hx

namespace hx::game
{
class CInterface;
class CMinigame;

// The bottom bar of a running minigame: its title, an optional tip and, on the easiest difficulty,
// a skip button that becomes ready after a minute of play and completes the minigame as if it had
// been solved. Main thread only.
class CMinigamePanel
{
public:
    // The figure the interface counts for the title id it saves.
    static constexpr std::uint32_t kStateSize = 4;
    static constexpr std::int32_t kArmedSkipMs = 60000;
    static constexpr std::int32_t kSkipCaptionText = 898;
    // What the bar says where neither a tip nor a skip stands.
    static constexpr std::int32_t kMiniGameCaptionText = 5201;

    CMinigamePanel();

    void Init(CInterface& hud);
    void SetTitle(std::int32_t textId);
    std::int32_t GetTitle() const { return m_TitleId; }
    // 0 or below: no tip.
    void SetTip(std::int32_t textId) { m_TipId = textId; }
    std::int32_t GetTip() const { return m_TipId; }
    void SetSkipShown(bool shown) { m_SkipShown = shown; }
    void SetShown(bool shown) { m_Shown = shown; }
    bool IsShown() const { return m_Shown; }
    // A different minigame starts the skip time from 0; the same one keeps it.
    void SetMinigame(CMinigame* minigame);
    // The minigame is going away: the skip no longer reaches it.
    void ForgetMinigame(const CMinigame* minigame);
    // The activation of a minigame with a skip: its minute starts.
    void ArmSkip(CMinigame* minigame);
    // The skip for the current minigame: running as given, the duration in ms, not ready, the
    // panel shown and its tip cleared.
    void PrepareSkip(bool running, std::int32_t durationMs);
    CMinigame* GetMinigame() const { return m_Minigame; }

    std::int32_t GetSkipElapsed() const { return m_SkipElapsed; }
    void SetSkipElapsed(std::int32_t elapsed) { m_SkipElapsed = elapsed; }
    bool IsReady() const { return m_Ready; }
    bool IsRunning() const { return m_Running; }
    bool IsSkipShown() const { return m_SkipShown; }
    const FloatRect& GetSkipRect() const { return m_SkipRect; }
    const FloatRect& GetPanelRect() const { return m_PanelRect; }

    void Update();
    void Render(CRenderer& renderer);
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);

private:
    // Whether a press on the skip would complete the minigame now.
    bool CanSkip() const;
    bool InSwallowArea(std::int32_t x, std::int32_t y) const;
    // Where the tip is laid out: one line's box, grown upwards by the lines a longer tip wraps into.
    IntRect TipBox(CRenderer& renderer, const graphics::CFont& font, const WChar* tip) const;
    // The dark plate under a text laid out in box with flags, in a space scaled by scale.
    void DrawPlate(CRenderer& renderer, const graphics::CFont& font, const WChar* text, const IntRect& box,
                   std::uint32_t flags, float scale) const;

    std::int32_t m_TitleId = -1;
    const WChar* m_TitleText = nullptr;
    const graphics::CFont* m_TitleFont = nullptr;
    std::int32_t m_SkipElapsed = 0;
    std::int32_t m_SkipDuration = kArmedSkipMs;
    bool m_Ready = false;
    bool m_SkipShown = true;
    bool m_Shown = false;
    CImage* m_PanelImage = nullptr;
    CImage* m_TextPlate = nullptr;
    FloatRect m_PanelRect;
    const graphics::CFont* m_CaptionFont = nullptr;
    const graphics::CFont* m_TipFont = nullptr;
    bool m_Running = false;
    const WChar* m_SkipCaption = nullptr;
    const WChar* m_MiniGameCaption = nullptr;
    FloatRect m_SkipRect;
    CMinigame* m_Minigame = nullptr; // not owned
    misc::anim::CClipInstance m_Progress;
    bool m_ProgressLoaded = false;
    std::int32_t m_TipId = 0;
    CInterface* m_Hud = nullptr;
};
} // namespace hx::game
