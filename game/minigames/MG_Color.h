#pragma once

#include "engine/misc/Color16.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// The colour pipette: the pipette is picked up from its stand, loaded at one of four colour
// wells and poured into four glasses (an empty glass fades the colour in, a filled one
// cross-fades); a click elsewhere sends it gliding back. Glasses 0..3 holding colours 0, 2, 3, 1
// solve it. Its objects are the children of the scene group "color", told apart by the start of
// their ids. It draws the glass contents and the carried pipette. No saved state. Main thread only.
class CMG_Color : public CPuzzleMinigame
{
public:
    using State = PlayState;
    State GetState() const { return m_State; }

    static constexpr std::int32_t kTitleId = 1578;
    static constexpr std::int32_t kCount = 4;
    static constexpr std::int32_t kFadeMs = 1000;
    static constexpr std::int32_t kGlideMs = 1000;

    enum : std::int32_t
    {
        kEmpty = 0,
        kFilling = 1,
        kFilled = 2,
        kChanging = 3,
    };
    enum : std::int32_t
    {
        kPipetteResting = 1,
        kPipetteCarried = 2,
        kPipetteGliding = 3,
    };

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    std::int32_t GetGlassState(std::int32_t glass) const;
    std::int32_t GetGlassColour(std::int32_t glass) const;
    std::int32_t GetPipetteState() const { return m_Pipette.state; }
    std::int32_t GetHeldColour() const { return m_Pipette.held; }
    FloatRect GetPipetteRect() const { return m_Pipette.rect; }
    // Every object the group must hold was found.
    bool IsComplete() const { return m_Complete; }

private:
    struct Glass
    {
        std::int32_t state = kEmpty;
        std::array<qe::CImageObject*, kCount> images = {}; // the scene's, one per colour
        std::int32_t imageCount = 0;
        FloatRect rect;
        std::int32_t current = -1;
        std::int32_t previous = -1;
        qe::CAreaObject* area = nullptr; // the scene's
        Color16 front{255, 255, 255, 0};
        Color16 back{255, 255, 255, 255};
        std::int32_t fadeTime = 0;
    };
    struct Pipette
    {
        qe::CImageObject* stand = nullptr;    // the scene's
        qe::CAreaObject* standArea = nullptr; // the scene's
        qe::CImageObject* empty = nullptr;    // the scene's
        std::array<qe::CImageObject*, kCount> loaded = {};
        std::int32_t loadedCount = 0;
        FloatRect rect;
        std::int32_t held = -1;
        std::array<qe::CAreaObject*, kCount> wells = {};
        std::int32_t wellCount = 0;
        std::int32_t state = 0;
        std::int32_t glideTime = 0;
        FloatPoint carry;
    };

    void TakeChild(qe::CSceneObject& child, std::int32_t& glassAreas);
    void AdvanceFade(Glass& glass, std::int32_t frameMs);
    bool IsSolvedLayout() const;

    std::array<Glass, kCount> m_Glasses = {};
    Pipette m_Pipette;
    bool m_Complete = false;
    State m_State = State::kNotStarted;
};
} // namespace hx::game
