/*
 * Runs a recipe puzzle in which ingredients are put into a cauldron in a fixed order. One click
 * picks an ingredient up, and the next drops it in or sends it back. Slots record the order of the
 * drops as pointers into the ingredient array, so that array must stay in place. The last drop
 * judges the order: a right one leaves the bottle to be clicked, a wrong one makes the next click
 * empty the cauldron. That delayed effect is kept in m_Pending, which is looked at before any
 * other reaction.
 */
#include "game/minigames/MG_Kotel.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "qe/SceneView.h"
#include "qe/VideoObject.h"

#include <algorithm>

namespace hx::game
{
namespace
{
// Record indices of the first four slots' right ingredients; the fifth is the one left over.
constexpr std::array<std::int32_t, 4> kRightOrder = {4, 3, 2, 0};

void Restart(qe::CSceneObject* object)
{
    // The type is checked before the cast because the object bound under a film's name need not be
    // a video.
    if (object != nullptr && object->GetType() == qe::CSceneObject::kTypeVideo)
    {
        static_cast<qe::CVideoObject*>(object)->Restart(0);
    }
}
} // namespace

void CMG_Kotel::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("iconFullSelie"));
    m_Solved = false;
    m_Rasepr = kit::RequireArea(scene, NameKey("ArrRasepr"));
    m_Cauldron = kit::RequireArea(scene, NameKey("Arrea_Kotel"));
    m_Reset = kit::RequireImage(scene, NameKey("btnReset"));
    // The cauldron's films are required: a missing one is logged and a placeholder stands in.
    m_VideoTrue = kit::RequireObject(scene, NameKey("Video_KotelTrue"));
    m_VideoFalse = kit::RequireObject(scene, NameKey("Video_KotelFalse"));
    m_VideoOk = kit::RequireObject(scene, NameKey("Video_KotelOk"));
    m_Bottle = kit::RequireArea(scene, NameKey("Arrea_Botle"));
    for (std::size_t i = 0; i < m_Ingredients.size(); ++i)
    {
        KotelIngredient& ingredient = m_Ingredients[i];
        ingredient.video = kit::FindObject(scene, kit::ObjectName("Video_", kNames[i]));
        ingredient.image = kit::RequireImage(scene, kit::ObjectName("Texture_", kNames[i]));
        ingredient.area = kit::RequireArea(scene, kit::ObjectName("Arrea_", kNames[i]));
        // Remembered so that ReturnIngredient can put the image back after it has followed the
        // pointer.
        ingredient.start = ingredient.image != nullptr ? ingredient.image->GetPosition() : FloatPoint{};
    }
}

void CMG_Kotel::Activate(qe::CSceneView* view)
{
    m_View = view;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

std::int32_t CMG_Kotel::GetHeld() const
{
    // The index is the distance from the start of the array, so m_Held may only point into
    // m_Ingredients.
    return m_Held != nullptr ? std::int32_t(m_Held - m_Ingredients.data()) : -1;
}

std::int32_t CMG_Kotel::GetSlot(std::int32_t slot) const
{
    if (slot < 0 || slot >= kIngredientCount || m_Slots[std::size_t(slot)] == nullptr)
    {
        return -1;
    }
    return std::int32_t(m_Slots[std::size_t(slot)] - m_Ingredients.data());
}

FloatPoint CMG_Kotel::ToScene(std::int32_t x, std::int32_t y) const
{
    const FloatPoint screen{float(x), float(y)};
    return m_View != nullptr ? m_View->ScreenToScene(screen) : screen;
}

bool CMG_Kotel::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    // Once the bottle has been clicked the block is done; a second click must not complete it
    // again or give the mode back twice.
    if (m_Solved)
    {
        return false;
    }
    const FloatPoint at = ToScene(x, y);
    if (m_Held != nullptr && m_Pending == kNone)
    {
        KotelIngredient& held = *m_Held;
        m_Held = nullptr;
        if (kit::HitTest(m_Cauldron, at.x, at.y))
        {
            // A wrong last drop has just set kEmptyAtClick. Going on to ReactToClick would empty
            // the cauldron with this same click, before the player has seen the failure film.
            if (!Drop(held))
            {
                return false;
            }
        }
        else
        {
            ReturnIngredient(held);
        }
    }
    // The click that puts an ingredient down is also handled as an ordinary click, so one on
    // another ingredient returns the held one and picks that up.
    ReactToClick(at);
    return false;
}

// Returns false only when this drop completes a wrong order. Marking the ingredient as used keeps
// it from being picked again, so each fills one slot and m_Count cannot run past the array.
bool CMG_Kotel::Drop(KotelIngredient& ingredient)
{
    ingredient.used = true;
    kit::Hide(ingredient.image);
    kit::Show(ingredient.video);
    m_Slots[std::size_t(m_Count)] = &ingredient;
    ++m_Count;
    kit::Show(m_VideoTrue);
    if (m_Count < kIngredientCount)
    {
        return true;
    }
    kit::Hide(m_VideoTrue);
    if (IsOrderRight())
    {
        kit::Show(m_VideoOk);
        Restart(m_VideoOk);
        return true;
    }
    CMinigameHud::Get().AnswerRefusal({.kind = kRefusedOrder, .line = kWrongOrderTextId, .marked = true});
    kit::Show(m_VideoFalse);
    m_Pending = kEmptyAtClick;
    return false;
}

void CMG_Kotel::ReactToClick(FloatPoint at)
{
    CMinigameHud& hud = CMinigameHud::Get();
    // A pending effect uses up the whole click: nothing under the pointer is tested.
    switch (m_Pending)
    {
    case kEmptyAtClick:
        ResetCauldron();
        return;
    case kSwallowClick:
        hud.PlaySound(kBadMoveSound);
        m_Pending = kNone;
        return;
    default:
        break;
    }
    hud.PlaySound(kBadMoveSound);
    if (kit::HitTest(m_Reset, at.x, at.y))
    {
        ResetCauldron();
    }
    else if (kit::HitTest(m_Rasepr, at.x, at.y))
    {
        m_Pending = kSwallowClick;
    }
    else if (m_Count == kIngredientCount && kit::HitTest(m_Bottle, at.x, at.y))
    {
        EndSolved(MainObjectAfterEnd::kKept);
    }
    else
    {
        // The loop runs to the end, so where areas overlap the last matching ingredient is held.
        for (KotelIngredient& ingredient : m_Ingredients)
        {
            if (!ingredient.used && kit::HitTest(ingredient.area, at.x, at.y))
            {
                m_Held = &ingredient;
            }
        }
    }
}

// Four slots settle the order, because the last ingredient has no other place to go. The slots
// must hold records 4, 3, 2 and 0, which leaves record 1 for the fifth.
bool CMG_Kotel::IsOrderRight() const
{
    for (std::size_t slot = 0; slot < kRightOrder.size(); ++slot)
    {
        if (m_Slots[slot] != &m_Ingredients[std::size_t(kRightOrder[slot])])
        {
            return false;
        }
    }
    return true;
}

bool CMG_Kotel::OnMouseMove(std::int32_t x, std::int32_t y)
{
    const FloatPoint at = ToScene(x, y);
    // The held image follows first, so that it does not stop while it passes over a hot spot.
    if (m_Held != nullptr && m_Held->image != nullptr)
    {
        const FloatPoint size = m_Held->image->GetSize();
        const FloatPoint half{size.x * 0.5f, size.y * 0.5f};
        const FloatPoint view = m_View != nullptr ? m_View->GetViewSize() : FloatPoint{1280.0f, 800.0f};
        // Keeps half the image size clear of each edge: in a view 1280 wide, an image 100 wide
        // stays between x 50 and 1230. The lower bound is applied last, so it wins if the image is
        // larger than the view.
        float px = std::min(at.x, view.x - half.x);
        float py = std::min(at.y, view.y - half.y);
        px = std::max(px, half.x);
        py = std::max(py, half.y);
        m_Held->image->SetPosition(px, py);
    }
    if (!m_Solved && IsOverHotSpot(at))
    {
        CCursorManager::Instance().SetCursor(CCursorManager::kHand);
        return true;
    }
    return false;
}

bool CMG_Kotel::IsOverHotSpot(FloatPoint at) const
{
    if (kit::HitTest(m_Reset, at.x, at.y))
    {
        return true;
    }
    // Used ingredients are left out, matching what ReactToClick lets the player pick up.
    return std::any_of(m_Ingredients.begin(), m_Ingredients.end(),
                       [&](const KotelIngredient& ingredient)
                       { return !ingredient.used && kit::HitTest(ingredient.area, at.x, at.y); });
}

// Serves both a drop beside the cauldron and a full reset; clearing the used mark makes the
// ingredient selectable again.
void CMG_Kotel::ReturnIngredient(KotelIngredient& ingredient)
{
    kit::Place(ingredient.image, ingredient.start.x, ingredient.start.y);
    kit::Show(ingredient.image);
    ingredient.used = false;
    kit::Hide(ingredient.video);
}

void CMG_Kotel::ResetCauldron()
{
    m_Held = nullptr;
    m_Pending = kNone;
    m_Count = 0;
    for (std::size_t i = 0; i < m_Ingredients.size(); ++i)
    {
        ReturnIngredient(m_Ingredients[i]);
        m_Slots[i] = nullptr;
    }
    kit::Show(m_VideoTrue);
    kit::Hide(m_VideoFalse);
    // An empty cauldron must not go on showing the success film.
    kit::Hide(m_VideoOk);
}

bool CMG_Kotel::LoadState(qe::CStateReader&)
{
    // Nothing is read from the saved state; the puzzle starts over with an empty cauldron.
    ResetCauldron();
    return true;
}

std::span<const char* const> CMG_Kotel::GetRefusalKinds() const
{
    // Static because the returned span only refers to the array, which must outlive the call.
    static constexpr const char* kKinds[] = {kRefusedOrder};
    return kKinds;
}
} // namespace hx::game
