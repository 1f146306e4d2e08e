/*
 * Lets the player collect a fixed set of items, each of which flies to its own place and glows
 * there. Init ties every item to its scene objects by index; a press marks it taken and flying,
 * and Update moves it, lands it through Settle and steps its glow. When all items have landed and
 * stopped glowing, the state becomes kAllIn. Only the taken flags are saved, and LoadState
 * rebuilds the landed look from them, so it needs Init to have run.
 */
#include "game/hog/MGHogFontan.h"

#include "engine/core/TimeSystem.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace hx::game
{
void CMGHogFontan::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("BackGround0"));
    for (std::int32_t i = 0; i < kItemCount; ++i)
    {
        Item& item = m_Items[std::size_t(i)];
        item.take = kit::RequireImage(scene, kit::ObjectName("ObjImg", i));
        item.put = kit::RequireImage(scene, kit::ObjectName("PutImg", i));
        item.putAt = kit::PositionOf(item.put);
        item.carried = kit::RequireImage(scene, kit::ObjectName("ObjDrag", i));
        // The flight starts from where the scene placed the carried picture, not from the point
        // clicked, and Update moves carriedAt from here to putAt.
        item.carriedAt = kit::PositionOf(item.carried);
        kit::Hide(item.carried);
        kit::Show(item.put);
        qe::CClipObject* clip = scene != nullptr ? scene->GetClip(kit::ObjectName("ClipTake", i)) : nullptr;
        item.clip.Bind(clip);
        if (item.take != nullptr)
            kit::Place(clip, item.take->GetPosition().x, item.take->GetPosition().y);
        kit::Hide(clip);
        item.area = kit::RequireArea(scene, kit::ObjectName("AreaTake", i));
        // The glow sits on the take area, the part of the item a player clicks.
        const FloatPoint at = kit::PositionOf(item.area);
        // One hint is added per item in item order, so hint i belongs to item i and Remove(i)
        // takes away the right one.
        m_Hints.Add(at.x, at.y);
    }
    m_State = State::kCreated;
    m_Remaining = kItemCount;
}

qe::CSceneObject* CMGHogFontan::GetHintObject(const char*)
{
    if (m_HintsOff || m_MainObject == nullptr)
        return nullptr;
    std::int32_t untaken = 0;
    for (const Item& item : m_Items)
        untaken += item.taken ? 0 : 1;
    if (untaken == 0)
        return nullptr;
    // Picks evenly among untaken items by counting k down, and k drops only on untaken ones. With
    // items 1, 3 and 4 untaken and k = 1, item 1 lowers it to 0 and item 3 is returned.
    std::int32_t k = m_Random.Below(untaken);
    for (const Item& item : m_Items)
        if (!item.taken && k-- == 0)
            return item.take;
    return nullptr;
}

qe::CSceneObject* CMGHogFontan::GetAnchorObject()
{
    return m_HintsOff ? nullptr : m_MainObject;
}

void CMGHogFontan::Activate(qe::CSceneView* view)
{
    m_View = view;
    CMinigameHud::Get().PushMode(CMinigameHud::kModeMinigameWithInventory);
    hog::TakeFlyPanel(*this, kTipId, false);
}

void CMGHogFontan::Deactivate()
{
    if (m_Solved)
        return;
    CMinigameHud& hud = CMinigameHud::Get();
    hud.PopMode();
    hud.SetSkipShown(false);
    hud.SetPanelShown(true);
}

// Gives the carried picture the size and position of its place. Landing and loading share it, so a
// loaded item looks like one that flew there.
void CMGHogFontan::Settle(Item& item)
{
    item.carriedAt = item.putAt;
    if (item.put != nullptr && item.carried != nullptr)
    {
        const FloatPoint size = item.put->GetSize();
        item.carried->SetSize(size.x, size.y);
    }
    kit::Place(item.carried, item.putAt.x, item.putAt.y);
}

void CMGHogFontan::Update()
{
    m_Hints.Update();
    if (!StartTakeFlyFrame())
        return;
    const std::int32_t dt = CTimeSystem::Instance().GetFrameDelta();
    if (m_State == State::kPlaying)
    {
        m_OverItem = false;
        std::int32_t in = 0;
        for (Item& item : m_Items)
        {
            if (!item.taken && kit::HitTest(item.area, m_CursorX, m_CursorY))
                m_OverItem = true;
            // Counts landed items whose glow is over, not m_Remaining, which reaches 0 at the last
            // click while that item is still in the air.
            if (item.taken && !item.clip.IsPlaying() && !item.flying)
                ++in;
        }
        if (in == kItemCount)
        {
            m_State = State::kAllIn;
            for (Item& item : m_Items)
                kit::Hide(item.carried);
        }
    }
    for (Item& item : m_Items)
    {
        if (item.flying)
        {
            // The step is kSpeed per second scaled by the frame: 16 ms gives 0.016 of kSpeed.
            // Arrival ends the flight and plays the glow a second time, now at the item's place.
            if (hog::StepTowards(item.carriedAt, item.putAt, kSpeed * float(dt) / 1000.0f))
            {
                item.flying = false;
                Settle(item);
                kit::Place(item.clip.Get(), item.putAt.x, item.putAt.y);
                item.clip.Restart();
            }
            else
                kit::Place(item.carried, item.carriedAt.x, item.carriedAt.y);
        }
        // Remembered before the step, so that the end of the glow is noticed in the very frame it
        // happens. A glow that ends in mid-flight stays shown, because landing restarts the clip
        // without showing it.
        const bool glowed = item.clip.IsPlaying();
        item.clip.Step(dt);
        // A glow that has run stops on its first, brightest frame: hidden, the stone shows in its
        // socket as a load shows it.
        if (glowed && !item.clip.IsPlaying() && !item.flying)
            kit::Hide(item.clip.Get());
    }
}

bool CMGHogFontan::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State == State::kPlaying)
    {
        // The loop doesn't stop at the first hit, so one press takes every untaken item whose area
        // holds the cursor.
        for (std::int32_t i = 0; i < kItemCount; ++i)
        {
            Item& item = m_Items[std::size_t(i)];
            if (item.taken || !kit::HitTest(item.area, m_CursorX, m_CursorY))
                continue;
            --m_Remaining;
            if (qe::CClipObject* clip = item.clip.Get())
                clip->GetClip().SetPosition(m_CursorX, m_CursorY);
            item.clip.Restart();
            kit::Show(item.clip.Get());
            item.taken = true;
            item.flying = true;
            kit::Hide(item.take);
            kit::Show(item.carried);
            m_Hints.Remove(i);
            CMinigameHud::Get().PlaySound("click");
            // The save holds only the taken flag, so an item saved in mid-flight comes back
            // already landed.
            CMinigameHud::Get().SaveSoon();
        }
    }
    if (hog::IsWideHintPress(float(x), float(y)) && !m_Hints.IsEmpty())
        return m_Hints.ShowRandom();
    return false;
}

// Writes one value per item in item order, which LoadState must read in the same number and order.
void CMGHogFontan::SaveState(qe::CStateWriter& writer)
{
    for (const Item& item : m_Items)
        writer.WriteInt(item.taken ? 1 : 0);
}

bool CMGHogFontan::LoadState(qe::CStateReader& reader)
{
    // Read into a local copy first, so that a failed read returns before any item is changed.
    std::array<bool, kItemCount> taken{};
    for (bool& flag : taken)
        flag = reader.ReadBool();
    if (reader.HasFailed())
        return false;
    for (std::int32_t i = 0; i < kItemCount; ++i)
    {
        Item& item = m_Items[std::size_t(i)];
        // Skipping items already taken keeps m_Remaining from being lowered twice. A saved untaken
        // flag never gives an item back.
        if (!taken[std::size_t(i)] || item.taken)
            continue;
        --m_Remaining;
        m_Hints.Remove(i);
        item.taken = true;
        // As a landed item looks in play: gone from the scene, its picture on its place.
        kit::Hide(item.take);
        kit::Show(item.carried);
        Settle(item);
    }
    return true;
}
} // namespace hx::game
