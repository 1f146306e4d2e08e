#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Six teapots on chains in front of a panel of six heights. A click takes a teapot and the pointer
// drags it up or down; linked neighbours move the same distance the other way. The next click lets
// go, and every teapot glides to the nearest height. A mark shows beside each teapot near its own
// height; six marks solve the puzzle. A reset button puts the teapots back where the scene had
// them. Points are taken into the scene through the view given to Activate. It drives the scene's
// images and owns nothing; no saved state. Main thread only.
class CMGChainiki : public CPuzzleMinigame
{
public:
    // Its own title, so that the bar says this puzzle's rules.
    static constexpr std::int32_t kTitleId = 5100;
    static constexpr std::int32_t kTeapotCount = 6;
    static constexpr std::int32_t kSlotCount = 6;
    static constexpr std::int32_t kHandCursor = 101;
    // A mark shows while its teapot is nearer its height than this.
    static constexpr std::int32_t kMarkReach = 15;
    // The height slot (0 at the top) each teapot belongs in.
    static constexpr std::array<std::int32_t, kTeapotCount> kTargetSlot = {5, 3, 2, 1, 4, 0};

    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kIdle = 1,
        kHolding = 2,
        kAllCorrect = 3,
        kDone = 4,
    };
    State GetState() const { return m_State; }

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    std::int32_t GetHeldTeapot() const { return m_HeldTeapot; }
    float GetTeapotY(std::int32_t teapot) const { return m_Teapots[std::size_t(teapot)].position.y; }
    bool IsTeapotHeld(std::int32_t teapot) const { return m_Teapots[std::size_t(teapot)].held; }
    bool IsMarkShown(std::int32_t teapot) const { return m_Teapots[std::size_t(teapot)].shown[kMark]; }
    float GetSlotY(std::int32_t slot) const { return m_SlotY[std::size_t(slot)]; }

private:
    enum Part : std::size_t
    {
        kTeapot = 0,
        kChain = 1,
        kMark = 2,
    };

    struct Teapot
    {
        FloatPoint position;
        FloatPoint chain;
        FloatPoint mark;
        FloatPoint start;
        std::array<qe::CImageObject*, 3> images = {}; // the scene's: teapot, chain, mark
        std::array<bool, 3> shown = {};
        bool held = false;
        float snapY = 0.0f;
    };

    void SetCursor(std::int32_t x, std::int32_t y);
    bool IsUnderCursor(qe::CSceneObject* object) const;
    void Drag();
    void UpdateImages(Teapot& teapot);
    float NearestSlot(float y) const;
    void Glide(Teapot& teapot) const;
    void CompleteNow();

    std::array<Teapot, kTeapotCount> m_Teapots;
    qe::CImageObject* m_Panel = nullptr; // the scene's
    qe::CImageObject* m_Reset = nullptr; // the scene's
    std::array<float, kSlotCount> m_SlotY = {};
    std::array<float, kTeapotCount> m_CorrectY = {};
    float m_TopLimit = 0.0f;
    float m_BottomLimit = 0.0f;
    std::int32_t m_HeldTeapot = -1;
    std::int32_t m_PointerX = 0; // scene pixels
    std::int32_t m_PointerY = 0;
    std::int32_t m_GrabOffsetX = 0;
    std::int32_t m_GrabOffsetY = 0;
    State m_State = State::kNotStarted;
};
} // namespace hx::game
