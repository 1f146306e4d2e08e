#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "engine/misc/anim/ClipInstance.h"
#include "game/interface/MessagePopup.h"
#include "game/interface/TutorialComet.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
class CInterface;

// Explanation boxes over the game: a framed text, an arrow towards the point it talks about and a
// darkened screen with a clear window around that point, where bursts of sparks go off; or a question
// whose two buttons keep the tutorial on or turn it off. Boxes fade in, stay until a press and fade out. Main
// thread only.
class CTutorial
{
public:
    enum Mode : std::int32_t
    {
        kModeNone = 0,
        kModeOn = 1,
        kModeUnavailable = 2,
        kModeDeclined = 3,
        kModeOffByDifficulty = 4,
    };
    // Kept for the callers that wait while the tutorial is on.
    static constexpr std::int32_t kStateShowing = kModeOn;
    static constexpr std::int32_t kFadeMs = 500;
    static constexpr float kArrowDistance = 125.0f;

    // Takes the images and the font; without one of them the content author is told and the
    // tutorial stays unavailable.
    void Init(CInterface& hud);
    // A box centred at (x, y) about the target; particles mark the target of a plain box.
    void Show(float boxX, float boxY, float targetX, float targetY, std::int32_t textId, bool withArrow);
    // A box is up: fading in, shown or fading out.
    bool IsShowingBox() const { return m_Visible; }
    bool IsBoxShown() const { return m_Visible && m_BoxState == kBoxShown; }
    std::int32_t GetState() const { return m_Mode; }
    void SetState(std::int32_t mode) { m_Mode = mode; }
    bool IsAsking() const { return m_Ask; }
    void SetAsking(bool ask) { m_Ask = ask; }
    std::int32_t GetLastTextId() const { return m_TextId; }
    const FloatRect& GetEyelet() const { return m_EyeletRect; }
    const FloatRect& GetBox() const { return m_BoxRect; }
    FloatPoint GetArrowPosition() const { return m_Arrow.GetPosition(); }
    float GetArrowRotation() const { return m_ArrowRotation; }
    const CMessagePopup& GetAcceptButton() const { return m_Accept; }
    const CMessagePopup& GetDeclineButton() const { return m_Decline; }
    const CTutorialComet& GetParticles() const { return m_Particles; }
    bool AreParticlesShown() const { return m_ParticlesShown; }

    void Update();
    void Render(CRenderer& renderer);
    // The first look at every press; true when the tutorial took it.
    bool PreMouseDown(std::int32_t x, std::int32_t y) { return HandlePress(x, y); }
    bool OnMouseDown(std::int32_t x, std::int32_t y) { return m_Visible && HandlePress(x, y); }
    bool OnMouseMove(std::int32_t x, std::int32_t y);
    bool OnMouseUp();
    // Whether a move there is swallowed by the box.
    bool HitTest(std::int32_t x, std::int32_t y) const;

    void SaveState(qe::CStateWriter& writer) const;
    // False for a mode outside 0..4 or an ask flag other than 0 or 1; an unavailable tutorial
    // stays unavailable whatever the save says.
    bool LoadState(qe::CStateReader& reader);

private:
    enum BoxState : std::int32_t
    {
        kBoxGone = -1,
        kBoxFadingOut = 0,
        kBoxFadingIn = 1,
        kBoxShown = 2,
    };

    bool HandlePress(std::int32_t x, std::int32_t y);
    void StartFadeOut();
    bool ArrowLoaded() const { return m_ArrowLoaded; }

    CImage* m_BoxImage = nullptr;
    CImage* m_EyeletImage = nullptr;
    CImage* m_DarkImage = nullptr;
    FloatPoint m_BoxCentre{};
    bool m_Visible = false;
    std::int32_t m_Mode = kModeNone;
    FloatRect m_BoxRect{};
    std::array<FloatRect, 4> m_DarkBands{};
    FloatRect m_EyeletRect{};
    FloatRect m_InnerWindow{};
    FloatRect m_TextRect{};
    FloatPoint m_Target{};
    const WChar* m_Text = nullptr;
    Color16 m_FadeColour{255, 255, 255, 255};
    graphics::CFont* m_Font = nullptr;
    std::int32_t m_FadeTime = 0;
    std::int32_t m_FadeLength = 2000;
    misc::anim::CClipInstance m_Arrow;
    bool m_ArrowLoaded = false;
    float m_ArrowRotation = 0.0f;
    bool m_Ask = false;
    std::int32_t m_BoxState = kBoxGone;
    CTutorialComet m_Particles;
    bool m_ParticlesShown = false;
    CMessagePopup m_Accept;
    CMessagePopup m_Decline;
    std::int32_t m_TextId = -1;
    CInterface* m_Hud = nullptr; // not owned: the interface that holds the tutorial
};
} // namespace hx::game
