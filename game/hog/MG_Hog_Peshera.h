#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatRect.h"
#include "game/hog/kit/HogEmitter.h"
#include "game/interface/HintTargets.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Eight items handled strictly in order: the current one is taken from its "areaTake" area, flies
// in a wave into its dark silhouette on the strip inside "EdgeRect", is picked from there and put
// on its "areaPut" area, where its "clipPut" clip plays; then the next becomes available. Finished
// slots leave the strip and the rest slide left. Play starts once the scene's own script has
// hidden both leaf clips. Mode 7, nothing saved. Points are design pixels, used unconverted.
// Main thread only.
class CMG_Hog_Peshera : public CPuzzleMinigame
{
public:
    // Its own line: the shared one asks for things named on a panel, and this strip names none.
    static constexpr std::int32_t kTipId = 7600;
    static constexpr std::int32_t kItemCount = 8;
    static constexpr float kSlotWidth = 116.0f;
    static constexpr float kSlotHeight = 70.0f;
    // The slots' top below the strip's.
    static constexpr float kSlotInset = 10.0f;
    static constexpr std::int32_t kFlightMs = 1000;

    enum class State : std::int32_t
    {
        kWaiting = 0,
        kPlaying = 1,
        kFinished = 5, // the end has run
    };
    State GetState() const { return m_State; }
    enum ItemState : std::int32_t
    {
        kItemWaiting = 0,
        kAvailable = 1,
        kFlying = 2,
        kInSlot = 3,
        kHeld = 4,
        kPut = 5,
        kDone = 6,
    };

    void Init() override;
    qe::CSceneObject* GetHintObject(const char* name) override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    std::int32_t GetItemState(std::int32_t i) const { return m_Items[std::size_t(i)].state; }
    const FloatRect& GetSlotRect(std::int32_t i) const { return m_Items[std::size_t(i)].slot; }
    const FloatRect& GetMovingRect(std::int32_t i) const { return m_Items[std::size_t(i)].moving; }
    const FloatRect& GetStripRect() const { return m_Strip; }
    std::int32_t GetSelected() const { return m_Selected; }
    CHintTargets& GetHintTargets() { return m_Hints; }

private:
    struct Item
    {
        FloatRect slot;
        FloatRect moving;
        const CImage* picture = nullptr;
        qe::CSceneObject* image = nullptr;
        qe::CSceneObject* takeArea = nullptr;
        qe::CSceneObject* putArea = nullptr;
        qe::CClipObject* clip = nullptr;
        Color16 colour{20, 20, 20, 255};
        float startX = 0.0f;
        float startY = 0.0f;
        std::int32_t flightElapsed = 0;
        std::int32_t flightDuration = 500;
        std::int32_t clipTime = 0;
        std::int32_t clipDuration = 0;
        std::int32_t state = kItemWaiting;
        float sign = 1.0f;
    };

    bool LeavesGone() const;
    void StartFlight(std::int32_t i, float x, float y);
    void Fly(Item& item, std::int32_t dt);
    void RunClip(std::int32_t i, std::int32_t dt);
    void PackSlots(std::int32_t dt);

    std::array<Item, kItemCount> m_Items{};
    qe::CSceneObject* m_LeafR = nullptr; // the scene's
    qe::CSceneObject* m_LeafT = nullptr;
    std::int32_t m_Selected = -1;
    FloatRect m_Strip;
    CHogEmitter m_Emitter;
    CHintTargets m_Hints;
    State m_State = State::kWaiting;
};
} // namespace hx::game
