/*
 * Runs a chain of items driven from two sides: presses start a flight, pick an item up or put it
 * down, and Update carries on whatever takes time. RunClip opens an item only when the one before
 * it is done, so at most one is between kItemWaiting and kDone. m_Selected is that item's index
 * while it flies or is held, otherwise -1. Init must come first, as it binds the scene objects and
 * opens item 0. Each frame packs the strip before moving items, so a flight aims at its slot's
 * current place.
 */
#include "game/hog/MG_Hog_Peshera.h"

#include "engine/core/Log.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/anim/ClipInstance.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
namespace
{
// Half a pixel per millisecond: a 16 ms frame slides a slot by at most 8 pixels.
constexpr float kSlotSpeed = 500.0f / 1000.0f; // pixels per ms

FloatPoint Centre(const FloatRect& rect)
{
    return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

void CentreOn(FloatRect& rect, float x, float y)
{
    rect.x = x - rect.width / 2.0f;
    rect.y = y - rect.height / 2.0f;
}

// A leaf the scene lacks counts as gone: waiting on it would leave the scene unplayable.
bool IsGone(const qe::CSceneObject* leaf)
{
    return leaf == nullptr || leaf->GetState() == qe::CSceneObject::kHidden;
}
} // namespace

void CMG_Hog_Peshera::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Object1"));
    for (std::int32_t i = 0; i < kItemCount; ++i)
    {
        Item& item = m_Items[std::size_t(i)];
        qe::CImageObject* image = kit::RequireImage(scene, kit::ObjectName("imgTake", i));
        item.image = image;
        item.picture = image != nullptr ? image->GetImageHandle() : nullptr;
        if (image != nullptr)
        {
            item.startX = image->GetPosition().x;
            item.startY = image->GetPosition().y;
        }
        // Starting places only, 150 apart from 500 to 1550; PackSlots then slides them left until
        // they stand kSlotWidth apart.
        item.slot.x = 500.0f + 150.0f * float(i);
        item.takeArea = kit::RequireArea(scene, kit::ObjectName("areaTake", i));
        item.putArea = kit::RequireArea(scene, kit::ObjectName("areaPut", i));
        item.clip = scene != nullptr ? scene->GetClip(kit::ObjectName("clipPut", i)) : nullptr;
        item.clipDuration = item.clip != nullptr ? item.clip->GetDuration() : 0;
        kit::Show(item.image);
        kit::Show(item.clip);
    }
    // These three pictures stay hidden until the clip of the item before them has ended; RunClip
    // shows them.
    for (std::int32_t i : {2, 4, 7})
        kit::Hide(m_Items[std::size_t(i)].image);

    m_Emitter.Load("part_task");
    if (const qe::CSceneObject* edge = kit::RequireImage(scene, NameKey("EdgeRect")))
    {
        const FloatPoint at = edge->GetPosition();
        const FloatPoint size = edge->GetSize();
        // The object's position is treated as its centre, so half the size comes off to get the
        // top left corner.
        m_Strip = {at.x - size.x / 2.0f, at.y - size.y / 2.0f, size.x, size.y};
    }
    m_State = State::kWaiting;
    // The leaves are the room's script's to clear, and a save keeps them cleared: watched, not
    // bound, so a fresh start of the cave does not grow them back over a clearing already done.
    m_LeafR = scene != nullptr ? scene->FindObject(NameKey("clip_lopuh_r")) : nullptr;
    m_LeafT = scene != nullptr ? scene->FindObject(NameKey("clip_lopuh_t")) : nullptr;
    if (m_LeafR == nullptr || m_LeafT == nullptr)
        CLog::Instance().Write("game", kLogWarning,
                               "MG_HogPeshera: a leaf clip is missing, play starts without it");
    m_Items[0].state = kAvailable;
}

void CMG_Hog_Peshera::Activate(qe::CSceneView* view)
{
    m_View = view;
    QuietActivate(CMinigameHud::kModeMinigameWithInventory, kTipId);
}

bool CMG_Hog_Peshera::LeavesGone() const
{
    return IsGone(m_LeafR) && IsGone(m_LeafT);
}

// Used both for a fresh take and for a missed drop, which flies back to the slot from the pressed
// point. Holding m_Selected through the flight blocks another take until Fly clears it.
void CMG_Hog_Peshera::StartFlight(std::int32_t i, float x, float y)
{
    Item& item = m_Items[std::size_t(i)];
    item.startX = x;
    item.startY = y;
    item.flightElapsed = 0;
    item.flightDuration = kFlightMs;
    item.state = kFlying;
    m_Selected = i;
    m_Emitter.Start(x, y);
    // The sign cancels the direction of travel in Fly's vertical offset, so flights from the left
    // and from the right both swing towards smaller y first.
    item.sign = x > Centre(item.slot).x ? -1.0f : 1.0f;
}

bool CMG_Hog_Peshera::OnLButtonDown(std::int32_t ix, std::int32_t iy)
{
    const float x = float(ix);
    const float y = float(iy);
    // The leaves are checked only on a press, and the press that finds them gone goes on to be
    // handled as the first move.
    if (m_State == State::kWaiting && LeavesGone())
        m_State = State::kPlaying;
    if (m_State != State::kPlaying)
        return false;
    for (std::int32_t i = 0; i < kItemCount; ++i)
    {
        Item& item = m_Items[std::size_t(i)];
        if (item.state == kAvailable && m_Selected < 0 && kit::HitTest(item.takeArea, x, y))
        {
            kit::Hide(item.image);
            const FloatPoint from = kit::PositionOf(item.image);
            StartFlight(i, from.x, from.y);
            return true;
        }
        if (item.state == kInSlot && item.slot.Contains(ix, iy))
        {
            m_Selected = i;
            item.state = kHeld;
            return true;
        }
    }
    if (m_Selected >= 0 && m_Items[std::size_t(m_Selected)].state == kHeld)
    {
        Item& item = m_Items[std::size_t(m_Selected)];
        if (kit::HitTest(item.putArea, x, y))
        {
            // From here RunClip takes over. Clearing m_Selected ends the hold, so the item stops
            // following the pointer.
            item.state = kPut;
            if (m_Selected == 3)
                CMinigameHud::Get().PlaySound("break_rakushka");
            m_Selected = -1;
            return true;
        }
        StartFlight(m_Selected, x, y);
        return true;
    }
    return false;
}

// Walks the slots in order with run as the left edge free for the next one; finished items take no
// room, which closes their gap. With the strip at 400 and a 16 ms frame, slot 0 goes from 500 to
// 492, run becomes 608, and slot 1 goes from 650 to 642. Slots move only left and stop at run.
void CMG_Hog_Peshera::PackSlots(std::int32_t dt)
{
    float run = m_Strip.x;
    for (Item& item : m_Items)
    {
        if (item.state == kDone)
            continue;
        if (item.slot.x > run)
            item.slot.x = std::max(run, item.slot.x - float(dt) * kSlotSpeed);
        item.slot.y = m_Strip.y + kSlotInset;
        item.slot.width = kSlotWidth;
        item.slot.height = kSlotHeight;
        run = item.slot.x + kSlotWidth;
    }
}

// Moves along the straight line from start to slot, plus a sideways sine of one full period whose
// height is an eighth of the distance. On a 400 pixel flight at a quarter of the time, the item is
// 100 pixels along and about 50 to the side. The sine is practically zero at both ends, so it
// lands on the slot's centre.
void CMG_Hog_Peshera::Fly(Item& item, std::int32_t dt)
{
    item.flightElapsed += dt;
    if (item.flightElapsed >= item.flightDuration)
    {
        // Clamped so that t ends at exactly 1 even when a long frame overshoots the duration.
        item.flightElapsed = item.flightDuration;
        item.state = kInSlot;
        m_Emitter.Stop();
        m_Selected = -1;
    }
    const float t = item.flightDuration > 0 ? float(item.flightElapsed) / float(item.flightDuration) : 1.0f;
    // Read afresh each frame, because PackSlots may still be sliding the slot during the flight.
    const FloatPoint target = Centre(item.slot);
    const float dx = target.x - item.startX;
    const float dy = target.y - item.startY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A start exactly on the target has no direction; zero here avoids dividing by zero.
    const float ux = length > 0.0f ? dx / length : 0.0f;
    const float uy = length > 0.0f ? dy / length : 0.0f;
    const float wave = std::sin(2.0f * 3.1415f * t);
    const float side = item.sign * (length / 8.0f) * wave;
    item.moving.width = item.slot.width;
    item.moving.height = item.slot.height;
    CentreOn(item.moving, item.startX + ux * length * t + side * uy,
             item.startY + uy * length * t - side * ux);
}

// Counts the put item's clip up to its duration, then marks the item done and opens the next one.
// A missing clip has a duration of 0, so it ends on its first frame and the chain still moves on.
void CMG_Hog_Peshera::RunClip(std::int32_t i, std::int32_t dt)
{
    Item& item = m_Items[std::size_t(i)];
    item.clipTime += dt;
    if (item.clipTime >= item.clipDuration)
    {
        item.clipTime = item.clipDuration;
        item.state = kDone;
        // Matches the pictures hidden in Init: the end of clip 1 shows picture 2, clip 3 gives way
        // to picture 4 and clip 6 to picture 7.
        if (i == 1)
            kit::Show(m_Items[2].image);
        else if (i == 3 || i == 6)
        {
            kit::Hide(item.clip);
            kit::Show(m_Items[std::size_t(i + 1)].image);
        }
        // The last item has no successor, and without this bound the index would run past the
        // array.
        if (i + 1 < kItemCount)
            m_Items[std::size_t(i + 1)].state = kAvailable;
    }
    if (item.clip == nullptr)
        return;
    item.clip->SetTime(item.clipTime);
    item.clip->GetClip().Play();
    item.clip->GetClip().Update();
}

void CMG_Hog_Peshera::Update()
{
    m_Hints.Update();
    if (m_State == State::kFinished)
        return;
    // Tested before the items are advanced, so the game finishes on the frame after the last clip
    // ends.
    if (std::all_of(m_Items.begin(), m_Items.end(), [](const Item& item) { return item.state == kDone; }))
    {
        if (!m_Solved)
        {
            m_State = State::kFinished;
            Finish();
        }
        return;
    }
    const std::int32_t dt = CTimeSystem::Instance().GetFrameDelta();
    PackSlots(dt);
    for (std::int32_t i = 0; i < kItemCount; ++i)
    {
        Item& item = m_Items[std::size_t(i)];
        if (item.state == kFlying)
            Fly(item, dt);
        else if (item.state == kHeld)
            CentreOn(item.moving, m_CursorX, m_CursorY);
        else if (item.state == kPut)
            RunClip(i, dt);
    }
    if (!m_Emitter.IsFinished())
    {
        // The effect follows the selected item; after landing nothing is selected, so it plays out
        // where it last was.
        if (m_Selected >= 0)
        {
            const FloatPoint at = Centre(m_Items[std::size_t(m_Selected)].moving);
            m_Emitter.MoveTo(at.x, at.y);
        }
        m_Emitter.Update();
    }
}

void CMG_Hog_Peshera::Render(CRenderer& renderer)
{
    if (m_State == State::kFinished)
        return;
    renderer.PushState();
    const FloatPoint corners[4] = {{m_Strip.x, m_Strip.y},
                                   {m_Strip.x + m_Strip.width, m_Strip.y},
                                   {m_Strip.x + m_Strip.width, m_Strip.y + m_Strip.height},
                                   {m_Strip.x, m_Strip.y + m_Strip.height}};
    // The clip keeps sliding slots inside the strip. It is dropped by PopState before the moving
    // items are drawn, since those travel outside it.
    renderer.PushClip(corners);
    for (const Item& item : m_Items)
        if (item.state != kDone)
            renderer.DrawImageFrame(item.picture, item.slot, 0, &item.colour);
    renderer.PopState();
    if (!m_Emitter.IsFinished())
        m_Emitter.Render(renderer);
    // Drawn in full colour over the dark slot pictures; a put item is left out, as its clip is
    // playing by then.
    for (const Item& item : m_Items)
        if (item.state == kFlying || item.state == kInSlot || item.state == kHeld)
            renderer.DrawImageFrame(item.picture, item.moving, 0, &hog::kWhite);
    m_Hints.Render(renderer);
}

// An item waiting to be taken is itself the hint. One in its slot gets a pair of glows, and every
// other stage falls back to the main object.
qe::CSceneObject* CMG_Hog_Peshera::GetHintObject(const char*)
{
    if (m_Solved || m_MainObject == nullptr)
        return nullptr;
    for (std::int32_t i = 0; i < kItemCount; ++i)
    {
        const Item& item = m_Items[std::size_t(i)];
        if (item.state == kAvailable)
            return item.image;
        if (item.state == kInSlot)
        {
            // The scene answers the hint itself: the item in its slot and where it goes.
            m_Hints.Reset();
            m_Hints.ResetSecondary();
            const FloatPoint at = Centre(item.moving);
            // After the reset both points land in slot 0 of their lists, and Show pairs the two by
            // index, so they glow together.
            m_Hints.Add(at.x, at.y);
            const FloatPoint put = kit::PositionOf(item.putArea);
            m_Hints.AddSecondary(put.x, put.y);
            m_Hints.ShowRandom();
            return m_MainObject;
        }
    }
    return m_MainObject;
}
} // namespace hx::game
