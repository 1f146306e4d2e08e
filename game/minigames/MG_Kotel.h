#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <span>

namespace hx::game
{
// One ingredient of the cauldron: its click area, its image (carried by the pointer while held),
// the film that shows it in the cauldron (may be absent) and where its image lay at the start.
struct KotelIngredient
{
    qe::CAreaObject* area = nullptr;
    qe::CImageObject* image = nullptr;
    qe::CSceneObject* video = nullptr;
    FloatPoint start;
    bool used = false; // in the cauldron
};

// Five ingredients go into the cauldron one by one; after the fifth the order is judged. The right
// order plays the success film and waits for a click on the bottle; a wrong one is remarked on,
// plays the failure film and the next click empties the cauldron. The reset button empties it at
// any time. Points are converted into the scene with the kept view. A load always starts from an
// empty cauldron (nothing is saved). Main thread only; every object is the scene's.
class CMG_Kotel : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 308;
    static constexpr std::int32_t kWrongOrderTextId = 648;
    // The presses its rules refuse and answer.
    static constexpr const char* kRefusedOrder = "five ingredients in a wrong order";
    std::span<const char* const> GetRefusalKinds() const override;
    static constexpr std::int32_t kIngredientCount = 5;
    static constexpr const char* kBadMoveSound = "MiDoska_BadHod";
    // Record order of the ingredients, by name suffix.
    static constexpr std::array<const char*, kIngredientCount> kNames = {"Vodorosli", "Kokos", "Yasher",
                                                                         "Peres", "Yagodi"};

    enum Pending : std::int32_t
    {
        kNone = 0,
        kSwallowClick = 1,
        kEmptyAtClick = 2,
    };

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    // Solved, the mode was given back by the bottle click already.
    void Deactivate() override { PopHudModeIfUnsolved(); }
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;
    bool LoadState(qe::CStateReader& reader) override;

    // Record index of the held ingredient, -1 none.
    std::int32_t GetHeld() const;
    std::int32_t GetCount() const { return m_Count; }
    std::int32_t GetPending() const { return m_Pending; }
    // Record index in the order slot, -1 empty.
    std::int32_t GetSlot(std::int32_t slot) const;
    const KotelIngredient& GetIngredient(std::int32_t index) const
    {
        return m_Ingredients[std::size_t(index)];
    }

private:
    FloatPoint ToScene(std::int32_t x, std::int32_t y) const;
    // The held ingredient into the cauldron; false when the fifth was wrong (the click ends there).
    bool Drop(KotelIngredient& ingredient);
    void ReactToClick(FloatPoint at);
    bool IsOrderRight() const;
    void ReturnIngredient(KotelIngredient& ingredient);
    void ResetCauldron();
    bool IsOverHotSpot(FloatPoint at) const;

    qe::CAreaObject* m_Rasepr = nullptr;
    qe::CImageObject* m_Reset = nullptr;
    qe::CSceneObject* m_VideoTrue = nullptr;
    qe::CSceneObject* m_VideoFalse = nullptr;
    qe::CSceneObject* m_VideoOk = nullptr;
    qe::CAreaObject* m_Bottle = nullptr;
    qe::CAreaObject* m_Cauldron = nullptr;
    std::array<KotelIngredient, kIngredientCount> m_Ingredients = {};
    KotelIngredient* m_Held = nullptr;
    std::array<KotelIngredient*, kIngredientCount> m_Slots = {};
    std::int32_t m_Count = 0;
    std::int32_t m_Pending = kNone;
};
} // namespace hx::game
