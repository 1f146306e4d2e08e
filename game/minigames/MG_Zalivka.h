#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/FixedString.h"
#include "game/interface/LabelButton.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A picture of twelve parts painted through stencils. The player picks one of nine stencils and
// one of six colours, slides the stencil over the picture with the "next" button, presses the
// roller, which rolls the colour down and back up, and slides the stencil away with the "back"
// button; each pass paints the parts the stencil leaves open, over earlier passes. The right layer
// in the right colour on every part solves it. The scene gives the click areas; the class draws
// the stencils, the layers, the roller and its buttons itself. No saved state. Main thread only.
class CMG_Zalivka : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 317;
    static constexpr std::int32_t kTooManyLayersTextId = 647;
    static constexpr std::int32_t kPartCount = 12;
    static constexpr std::int32_t kStencilCount = 9;
    static constexpr std::int32_t kColourCount = 6;
    static constexpr std::int32_t kLayerCount = 50;
    static constexpr std::int32_t kHandCursor = 101;
    static constexpr float kSlideIn = 361.0f;
    static constexpr float kRollerBottom = 493.0f;
    static constexpr std::int32_t kRollerWaitMs = 501;
    static constexpr float kPictureX = 652.0f;
    static constexpr float kPictureY = 81.0f;
    static constexpr float kNextX = 346.0f;
    static constexpr float kNextY = 540.0f;
    static constexpr float kBackX = 466.0f;
    static constexpr float kBackY = 542.0f;

    enum class State : std::int32_t
    {
        kIdle = 0,
        kRollerWaiting = 1,
        kRolling = 2,
        kSlidingIn = 3,
        kSlidingOut = 4,
        kSolvedSlidingOut = 5,
        kTooManyLayers = 6,
        kDone = 7,
    };
    State GetState() const { return m_State; }

    CMG_Zalivka();

    void Init() override;
    // Null, as the quest engine's minigame has it: no marker on the developer overlay.
    qe::CSceneObject* GetAnchorObject() override { return nullptr; }
    qe::CSceneObject* GetHintObject(const char*) override { return nullptr; }
    void Skip() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    std::int32_t GetSelectedStencil() const { return m_Stencil != nullptr ? m_Stencil->index : -1; }
    std::int32_t GetSelectedColour() const { return m_ColourIndex; }
    float GetSlide() const { return m_Slide; }
    float GetRollerOffset() const { return m_RollerOffset; }
    std::int32_t GetTopLayer() const { return m_Top; }
    std::int32_t GetPartValue(std::int32_t part) const { return m_Values[std::size_t(part)]; }
    std::int32_t GetPartColour(std::int32_t part) const { return m_Colours[std::size_t(part)]; }
    bool IsWon() const { return m_Won; }

private:
    struct Colour
    {
        std::int32_t index = 0;
        qe::CAreaObject* area = nullptr; // the scene's
        const CImage* roller = nullptr;
        const CImage* swatch = nullptr;
        std::array<const CImage*, kStencilCount> layers = {};
    };

    struct Stencil
    {
        std::int32_t index = 0;
        std::array<std::int16_t, kPartCount> values = {};
        float x = 0.0f;
        float y = 0.0f;
        qe::CAreaObject* area = nullptr; // the scene's
        const CImage* big = nullptr;
        const CImage* small = nullptr;
        const CImage* highlighted = nullptr;
    };

    struct Layer
    {
        const Colour* colour = nullptr;
        const Stencil* stencil = nullptr;
    };

    void Reset();
    void SelectColour(std::int32_t index);
    void Roll();
    void PaintPass();
    void StoreLayer();
    bool MatchesTarget() const;
    void DrawTrail(CRenderer& renderer) const;

    std::array<std::int16_t, kPartCount> m_Values = {};
    std::array<std::int16_t, kPartCount> m_TargetValues = {};
    std::array<std::int16_t, kPartCount> m_Colours = {};
    std::array<std::int16_t, kPartCount> m_TargetColours = {};
    std::int16_t m_ColourIndex = 0;
    qe::CAreaObject* m_Roller = nullptr;    // the scene's
    qe::CAreaObject* m_ResetArea = nullptr; // the scene's
    static constexpr names::Sound kBadMoveSound{"MiDoska_BadHod"};
    std::array<Colour, kColourCount> m_ColourRecords;
    const Colour* m_Colour = nullptr;
    std::array<Stencil, kStencilCount> m_Stencils;
    const Stencil* m_Stencil = nullptr;
    float m_Slide = 0.0f;
    std::int32_t m_RollerStart = 0;
    float m_RollerOffset = 0.0f;
    float m_RollerSpeed = 25.0f;
    std::array<Layer, kLayerCount> m_Layers = {};
    std::int32_t m_Top = 0;
    CLabelButton m_Next;
    CLabelButton m_Back;
    bool m_NextHovered = false;
    bool m_BackHovered = false;
    bool m_Won = false;
    State m_State = State::kIdle;
};
} // namespace hx::game
