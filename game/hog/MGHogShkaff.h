#pragma once

#include "engine/misc/FixedString.h"
#include "game/interface/HintTargets.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace hx::game
{
// The cabinet: items named by the block's arguments are picked up by a click, follow the pointer
// and are dropped by the next click; on their own put area they are placed (the image goes, the
// placing clip plays to the item standing in place), elsewhere they jump home under a short error
// clip. Three items fit any of their three places, one more waits for those three, and the first
// item is held back until every other one is in. The character comments on some clicks; a lamp
// clip runs once the waiting item is in. Solved when every item is in place. Mode 7, a tip of its
// own (the shared one does not say the first item comes last), hint corner of its own; pointer
// points are converted into the scene; nothing saved. Main thread only.
class CMGHogShkaff : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kMaxItems = 99;
    // Counts below this leave some of the fixed rules without their items.
    static constexpr std::int32_t kRuleItems = 14;
    static constexpr std::int32_t kTipId = 7660;
    static constexpr std::int32_t kWaitsTextId = 940;
    static constexpr std::int32_t kLampTextId = 941;
    static constexpr std::int32_t kFlowerTextId = 923;
    // The item that waits for the three interchangeable ones, the first of those three, and the
    // item the flower area comments on.
    static constexpr std::int32_t kWaiting = 13;
    static constexpr std::int32_t kFirstSwap = 6;
    static constexpr std::int32_t kFlowerItem = 9;
    static constexpr std::int32_t kHeldBack = 10;

    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kPlaying = 1,
        kCarrying = 2,
        kAllInPlace = 3,
        kFinished = 4,
    };
    State GetState() const { return m_State; }

    // A placing clip and what it shows: idle at its start, filling (playing) or in place.
    struct Fill
    {
        qe::CClipObject* clip = nullptr; // the scene's
        float x = 0.0f;
        float y = 0.0f;
        bool armed = false;
        bool filling = false;
        bool inPlace = false;
        std::int32_t elapsed = 0;
        std::int32_t duration = 0;
    };

    struct Item
    {
        qe::CSceneObject* image = nullptr; // the scene's
        float x = 0.0f;
        float y = 0.0f;
        float homeX = 0.0f;
        float homeY = 0.0f;
        Fill fill;
        std::unique_ptr<qe::CClipObject> error; // a copy, drawn here only
        float errorX = 0.0f;
        float errorY = 0.0f;
        std::int32_t errorElapsed = 0;
        std::int32_t errorDuration = 0;
        bool errorPlaying = false;
        qe::CAreaObject* put = nullptr; // the scene's
        bool takeable = true;
        std::int32_t holdBack = 0;
        // Its primary and secondary hint slot, -1 while it has none.
        std::int32_t hintSlot = -1;
    };

    CMGHogShkaff();
    ~CMGHogShkaff() override;

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return m_HintsDisabled ? nullptr : m_MainObject; }
    qe::CSceneObject* GetAnchorObject() override { return m_HintsDisabled ? nullptr : m_MainObject; }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    std::int32_t GetCount() const { return std::int32_t(m_Items.size()); }
    const Item& GetItem(std::int32_t i) const { return m_Items[std::size_t(i)]; }
    std::int32_t GetCarried() const { return m_Carried; }
    const Fill& GetLamp() const { return m_Lamp; }
    CHintTargets& GetHintTargets() { return m_Hints; }

private:
    bool Has(std::int32_t i) const { return i >= 0 && i < GetCount(); }
    bool SwapRule() const { return Has(kFirstSwap + 2); }
    bool IsSwap(std::int32_t i) const { return SwapRule() && i >= kFirstSwap && i < kFirstSwap + 3; }
    bool AnySwapTakeable() const;
    bool SlotFree(std::int32_t s) const;
    bool CursorIn(qe::CAreaObject* area) const;
    void SayComments();
    void Pick();
    bool Drop();
    void SendHome(std::int32_t i);
    void PlaceInto(std::int32_t i, std::int32_t p);
    void StartFilling(Fill& fill);
    void AddHint(std::int32_t i);
    void RemoveHint(std::int32_t i);
    void StepRecord(Fill& fill, Item* item);
    FloatPoint ToScreen(float x, float y) const;

    std::vector<Item> m_Items;
    std::int32_t m_Carried = -1;
    std::int32_t m_PointerX = 0;
    std::int32_t m_PointerY = 0;
    qe::CAreaObject* m_LampArea = nullptr;   // the scene's
    qe::CAreaObject* m_FlowerArea = nullptr; // the scene's
    Fill m_Lamp;
    bool m_LampStarted = false;
    CHintTargets m_Hints;
    std::int32_t m_NextHintSlot = 0;
    bool m_HintsDisabled = false;
    State m_State = State::kNotStarted;
};
} // namespace hx::game
