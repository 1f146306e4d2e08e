/*
 * Runs a scene in which items are carried by clicks into their places. Init builds one record per
 * item from the argument pairs; Pick lifts an item on one click, and Drop on the next click either
 * starts a placing clip or sends the item home. StepRecord, called from Update, advances the clips
 * and turns filling into inPlace, which Update counts to find the end. Picking and dropping test
 * the pointer stored by OnMouseMove in scene units, not the click's own point. The state swings
 * between kPlaying and kCarrying, then passes through kAllInPlace to kFinished.
 */
#include "game/hog/MGHogShkaff.h"

#include "engine/core/Log.h"
#include "engine/core/TimeSystem.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

#include <cstdlib>

namespace hx::game
{
namespace
{
// The middle of the bounds: left 100 and right 300 give x 200. A null area gives a default point,
// so AddHint can pass on an area that was not found.
FloatPoint CentreOf(const qe::CAreaObject* area)
{
    if (area == nullptr)
        return {};
    const qe::CAreaObject::Bounds bounds = area->GetBounds();
    return {(bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f};
}

// Accepts null, because StepRecord calls it on each step for idle clips. The time goes back to 0
// before the stop, so a later run does not begin where the last one ended.
void StopClipAtStart(qe::CClipObject* clip)
{
    if (clip == nullptr)
        return;
    clip->GetClip().SetTime(0);
    clip->GetClip().Stop();
}
} // namespace

CMGHogShkaff::CMGHogShkaff() = default;
CMGHogShkaff::~CMGHogShkaff() = default;

void CMGHogShkaff::Init()
{
    NameKey object;
    NameKey clip;
    NameKey area;
    NameKey error;
    std::int32_t count = 0;
    const qe::CommandPair* arguments = GetArguments();
    // A null argument array ends the loop at once, which leaves the count at 0 and the four name
    // keys at their defaults.
    for (std::uint32_t i = 0; arguments != nullptr && i < GetArgumentCount(); ++i)
    {
        const NameKey& key = arguments[i].name;
        const NameKey& value = arguments[i].value;
        // The names are matched by a contained word and the tests are not exclusive. When several
        // pairs match the same word, the last one wins.
        if (key.Find("CountObjects") >= 0)
            count = hog::LeadingNumber(value.c_str());
        if (key.Find("NameObject") >= 0)
            object = value;
        if (key.Find("NameClip") >= 0)
            clip = value;
        if (key.Find("NameAreaPut") >= 0)
            area = value;
        if (key.Find("ClipErr") >= 0)
            error = value;
    }
    // The count becomes a vector size and an index bound, so it is clamped first: 120 gives 99 and
    // -3 gives 0. Without the lower bound the cast to size_t would ask for a huge vector.
    if (count < 0 || count > kMaxItems)
    {
        CLog::Instance().Write("game", kLogWarning, "cabinet: %d items asked, %d taken", count,
                               count < 0 ? 0 : kMaxItems);
        count = count < 0 ? 0 : kMaxItems;
    }
    else if (count > 0 && count < kRuleItems)
        CLog::Instance().Write("game", kLogInfo, "cabinet: %d items; the rules of missing items are left out",
                               count);

    qe::CScene* scene = GetScene();
    qe::CClipObject* errorClip = scene != nullptr ? scene->GetClip(error) : nullptr;
    // Cleared before the resize so that a repeated Init starts from fresh records; resize alone
    // would keep old flags, hint slots and error copies.
    m_Items.clear();
    m_Items.resize(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        Item& item = m_Items[std::size_t(i)];
        item.image = kit::RequireImage(scene, kit::ObjectName(object.View(), i));
        if (item.image != nullptr)
        {
            const FloatPoint at = item.image->GetPosition();
            item.x = item.homeX = at.x;
            item.y = item.homeY = at.y;
        }
        item.fill.clip = scene != nullptr ? scene->GetClip(kit::ObjectName(clip.View(), i)) : nullptr;
        if (item.fill.clip != nullptr)
        {
            const FloatPoint at = item.fill.clip->GetPosition();
            item.fill.x = at.x;
            item.fill.y = at.y;
            // A clip the scene starts hidden stays unarmed, and StepRecord keeps it hidden until
            // StartFilling arms it. One that is visible from the start is shown idle.
            item.fill.armed = item.fill.clip->GetState() != qe::CSceneObject::kHidden;
        }
        if (errorClip != nullptr)
        {
            // Each item gets its own copy, so two items can show their error at different points
            // at the same time.
            std::unique_ptr<qe::CSceneObject> copy = errorClip->Clone();
            if (auto* asClip = dynamic_cast<qe::CClipObject*>(copy.get()))
            {
                // The unique_ptr gives up the clone only after the cast has succeeded, and
                // item.error takes it over. If the cast fails, the clone is freed at the end of
                // the block and the item has no error clip.
                copy.release();
                item.error.reset(asClip);
                // Being hidden is how StepRecord recognises an error clip that has not been
                // started yet, so the copy must begin hidden.
                kit::Hide(asClip);
            }
        }
        item.put = kit::RequireArea(scene, kit::ObjectName(area.View(), i));
        // Item 0 starts out untakeable, which also hides its image in StepRecord. Update releases
        // it when it is the last one left.
        item.takeable = i != 0;
        item.holdBack = i == 0 ? kHeldBack : 0;
    }
    m_LampArea = kit::RequireArea(scene, NameKey("area_lampi"));
    m_FlowerArea = kit::RequireArea(scene, NameKey("area_ekibana"));
    m_Lamp.clip = scene != nullptr ? scene->GetClip(NameKey("clip_lampi")) : nullptr;
    if (m_Lamp.clip != nullptr)
    {
        const FloatPoint at = m_Lamp.clip->GetPosition();
        m_Lamp.x = at.x;
        m_Lamp.y = at.y;
    }
    // Armed from the start, so StepRecord shows the lamp clip resting at time 0 until Update
    // starts it.
    m_Lamp.armed = true;
    m_MainObject = kit::FindObject(scene, NameKey("iconPlanet"));

    // The glow slots and their counter restart together, since an item's hintSlot is the running
    // number of its successful Add.
    m_Hints.Reset();
    m_NextHintSlot = 0;
    // The held-back item and the one that waits get their glow once they can be placed.
    for (std::int32_t i = 1; i < count; ++i)
        if (i != kWaiting)
            AddHint(i);
    m_Carried = -1;
    m_PointerX = 0;
    m_PointerY = 0;
    m_State = State::kPlaying;
}

// Gives an item a glow at its position and a second one at the centre of its put area. The counter
// may advance only when Add succeeds, or the stored numbers would no longer match the slots that
// Remove and SetSecondary are given.
void CMGHogShkaff::AddHint(std::int32_t i)
{
    Item& item = m_Items[std::size_t(i)];
    // A second Add for the same item would overwrite the number of its first slot, which could
    // then no longer be removed.
    if (item.hintSlot >= 0)
        return;
    const FloatPoint put = CentreOf(item.put);
    if (!m_Hints.Add(item.x, item.y))
        return; // more items than glow slots: the rest go without
    m_Hints.AddSecondary(put.x, put.y);
    item.hintSlot = m_NextHintSlot++;
}

void CMGHogShkaff::RemoveHint(std::int32_t i)
{
    Item& item = m_Items[std::size_t(i)];
    m_Hints.Remove(item.hintSlot);
    item.hintSlot = -1;
}

void CMGHogShkaff::Activate(qe::CSceneView* view)
{
    m_View = view;
    QuietActivate(CMinigameHud::kModeMinigameWithInventory, kTipId);
}

void CMGHogShkaff::Deactivate()
{
    // Update has already popped the HUD mode when it set kFinished, so a second pop here would be
    // one too many.
    if (m_State == State::kFinished)
        return;
    PopHudMode();
    CMinigameHud::Get().SetPanelShown(true);
}

// Without a view the point is returned as it is, so scene and screen units are then taken to be
// the same.
FloatPoint CMGHogShkaff::ToScreen(float x, float y) const
{
    return m_View != nullptr ? m_View->SceneToScreen({x, y}) : FloatPoint{x, y};
}

// Stores the pointer in scene units with the fraction cut off, so 310.8 becomes 310. The carried
// item is not moved here; Update copies the stored point into it.
bool CMGHogShkaff::OnMouseMove(std::int32_t x, std::int32_t y)
{
    const FloatPoint at =
        m_View != nullptr ? m_View->ScreenToScene({float(x), float(y)}) : FloatPoint{float(x), float(y)};
    m_PointerX = std::int32_t(at.x);
    m_PointerY = std::int32_t(at.y);
    return false;
}

bool CMGHogShkaff::CursorIn(qe::CAreaObject* area) const
{
    return kit::HitTest(area, float(m_PointerX), float(m_PointerY));
}

// True while at least one of items 6, 7 and 8 has not been placed. SwapRule comes first because
// with fewer than nine items the indexes below would run past the vector.
bool CMGHogShkaff::AnySwapTakeable() const
{
    if (!SwapRule())
        return false;
    for (std::int32_t s = kFirstSwap; s < kFirstSwap + 3; ++s)
        if (m_Items[std::size_t(s)].takeable)
            return true;
    return false;
}

// A place is taken from the moment its clip starts, not when the clip ends, so a second item
// cannot be dropped into a place that is still filling.
bool CMGHogShkaff::SlotFree(std::int32_t s) const
{
    const Fill& fill = m_Items[std::size_t(s)].fill;
    return !fill.filling && !fill.inPlace;
}

// Called before Pick on the same click. The three tests are independent, and each falls silent
// once the items it asks about are no longer takeable.
void CMGHogShkaff::SayComments()
{
    CMinigameHud& hud = CMinigameHud::Get();
    if (Has(kWaiting) && CursorIn(m_Items[kWaiting].put) && m_Items[kWaiting].takeable)
        hud.SayText(kWaitsTextId);
    if (AnySwapTakeable() && CursorIn(m_LampArea))
        hud.SayText(kLampTextId);
    if (Has(kFlowerItem) && CursorIn(m_FlowerArea) && m_Items[kFlowerItem].takeable)
        hud.SayText(kFlowerTextId);
}

void CMGHogShkaff::Pick()
{
    const float x = float(m_PointerX);
    const float y = float(m_PointerY);
    for (std::int32_t i = 0; i < GetCount(); ++i)
    {
        Item& item = m_Items[std::size_t(i)];
        if (!item.takeable || item.image == nullptr)
            continue;
        const FloatPoint size = item.image->GetSize();
        // The item's position is the middle of the box, which is 90 percent of the image size. A
        // 200 by 100 image at (500, 300) can be picked from (410, 255) over 180 by 90.
        const FloatRect rect{item.x - size.x * 0.45f, item.y - size.y * 0.45f, size.x * 0.9f, size.y * 0.9f};
        if (!kit::Contains(rect, x, y))
            continue;
        // Overlapping items: the last one under the pointer is carried.
        m_Carried = i;
        m_State = State::kCarrying;
        CMinigameHud::Get().PlaySound("click");
    }
}

// The item jumps back in scene units, but the error clip is drawn outside the scene, so its point
// is converted to screen units and cut to whole pixels. Setting errorPlaying is enough: StepRecord
// starts the copy on its next step if it is hidden.
void CMGHogShkaff::SendHome(std::int32_t i)
{
    Item& item = m_Items[std::size_t(i)];
    item.x = item.homeX;
    item.y = item.homeY;
    const FloatPoint at = ToScreen(item.x, item.y);
    item.errorX = float(std::int32_t(at.x));
    item.errorY = float(std::int32_t(at.y));
    item.errorPlaying = true;
    CMinigameHud::Get().PlaySound("click");
}

void CMGHogShkaff::StartFilling(Fill& fill)
{
    // Set here rather than while idle, so a clip hidden until placed still plays in full.
    const std::int32_t clipMs = fill.clip != nullptr ? fill.clip->GetDuration() : 0;
    fill.filling = true;
    fill.elapsed = 0;
    // The run lasts twice the clip's length: 800 gives 1600. A missing or empty clip gives 0, and
    // StepRecord then ends the filling without a wait.
    fill.duration = clipMs > 0 ? 2 * clipMs : 0;
    fill.armed = true;
    kit::Show(fill.clip);
}

// Item i leaves the pointer and place p starts to fill. The two differ only when one of the three
// interchangeable items goes into another one's place.
void CMGHogShkaff::PlaceInto(std::int32_t i, std::int32_t p)
{
    m_Items[std::size_t(i)].takeable = false;
    StartFilling(m_Items[std::size_t(p)].fill);
    RemoveHint(i);
}

// Expects m_Carried to be a valid index, which OnLButtonDown checks. However the drop ends,
// nothing is carried afterwards and the state is kPlaying again.
bool CMGHogShkaff::Drop()
{
    const std::int32_t c = m_Carried;
    bool result = true;
    // The waiting item is turned away wherever it is dropped, even on its own area, as long as one
    // of the three interchangeable items is still out.
    if (c == kWaiting && AnySwapTakeable())
    {
        CMinigameHud::Get().SayText(kWaitsTextId);
        SendHome(c);
    }
    else if (IsSwap(c))
    {
        std::int32_t chosen = -1;
        for (std::int32_t s = kFirstSwap; s < kFirstSwap + 3; ++s)
            if (CursorIn(m_Items[std::size_t(s)].put) && SlotFree(s))
                chosen = s;
        if (chosen < 0)
            SendHome(c);
        else
        {
            PlaceInto(c, chosen);
            if (chosen != c)
            {
                // The item whose place was taken now glows towards a place still free.
                const Item& displaced = m_Items[std::size_t(chosen)];
                // The lowest free place is chosen. If item 6 goes into place 8 while 6 and 7 are
                // free, item 8 now glows towards place 6.
                for (std::int32_t s = kFirstSwap; s < kFirstSwap + 3; ++s)
                    if (SlotFree(s))
                    {
                        const FloatPoint put = CentreOf(m_Items[std::size_t(s)].put);
                        m_Hints.SetSecondary(displaced.hintSlot, put.x, put.y);
                        break;
                    }
                CMinigameHud::Get().PlaySound("click");
            }
        }
        // PlaceInto has already cleared takeable for the item just placed, so the drop of the last
        // of the three is the one that gives the waiting item its glow.
        if (!AnySwapTakeable() && Has(kWaiting))
            AddHint(kWaiting);
    }
    else
    {
        if (CursorIn(m_Items[std::size_t(c)].put))
        {
            PlaceInto(c, c);
            CMinigameHud::Get().PlaySound("click");
        }
        else
            SendHome(c);
        result = false;
    }
    m_Carried = -1;
    m_State = State::kPlaying;
    return result;
}

bool CMGHogShkaff::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    bool result = false;
    if (m_State == State::kPlaying)
    {
        SayComments();
        Pick();
        // A click that lifts nothing reports false, so Pick's result is read from the state it
        // leaves behind.
        result = m_State == State::kCarrying;
    }
    else if (m_State == State::kCarrying)
    {
        if (Has(m_Carried) && m_Items[std::size_t(m_Carried)].image != nullptr &&
            m_Items[std::size_t(m_Carried)].takeable)
            result = Drop();
        else
        {
            m_Carried = -1;
            m_State = State::kPlaying;
        }
    }
    // The upper bounds are exclusive: (276, 677) lies in this strip, (1004, 677) does not. This
    // test and the hint press use the click's raw coordinates, not the stored scene point.
    if (x >= 276 && x < 1004 && y >= 677 && y < 800)
        result = true;
    if (hog::IsWideHintPress(float(x), float(y)) && !m_Hints.IsEmpty())
        return m_Hints.ShowRandom();
    return result;
}

// One step for an error clip, a placing clip and an image, in that order. The lamp passes a null
// item, so only the placing part runs for it.
void CMGHogShkaff::StepRecord(Fill& fill, Item* item)
{
    const std::int32_t frameMs = CTimeSystem::Instance().GetFrameDelta();
    if (item != nullptr && item->error != nullptr)
    {
        qe::CClipObject& error = *item->error;
        if (item->errorPlaying)
        {
            // Hidden means the run has not begun. Show then makes this branch run once per error,
            // while later steps only advance the clip and its time.
            if (kit::IsHidden(&error))
            {
                kit::Show(&error);
                hog::RestartClip(error.GetClip());
                item->errorElapsed = 0;
                item->errorDuration = error.GetDuration();
                error.GetClip().SetPosition(item->errorX, item->errorY);
            }
            error.GetClip().Update();
            item->errorElapsed += frameMs;
            if (item->errorElapsed > item->errorDuration)
                item->errorPlaying = false;
        }
        else
        {
            kit::Hide(&error);
            StopClipAtStart(&error);
        }
    }
    else if (item != nullptr)
        item->errorPlaying = false;

    if (fill.clip != nullptr)
    {
        misc::anim::CClipInstance& clip = fill.clip->GetClip();
        if (fill.filling)
        {
            clip.SetPosition(fill.x, fill.y);
            clip.SetTime(fill.elapsed);
            clip.Update();
            fill.elapsed += frameMs;
            // With a duration of 1600 the filling ends on the first step that passes 1600. The
            // clip time is then set to 2600 once, and later steps leave a placed clip alone.
            if (fill.elapsed > fill.duration)
            {
                fill.filling = false;
                fill.inPlace = true;
                fill.elapsed = fill.duration + 1000;
                clip.SetPosition(fill.x, fill.y);
                clip.SetTime(fill.elapsed);
                clip.Update();
            }
        }
        else if (!fill.inPlace)
            StopClipAtStart(fill.clip);
        // An unplaced clip that is not armed stays hidden, while an armed idle one is shown at its
        // start. A filling or placed clip matches neither branch.
        if (!fill.armed && !fill.inPlace)
            kit::Hide(fill.clip);
        else if (!fill.filling && !fill.inPlace)
        {
            kit::Show(fill.clip);
            StopClipAtStart(fill.clip);
            fill.elapsed = 0;
        }
    }
    else if (fill.filling)
    {
        fill.filling = false;
        fill.inPlace = true;
    }

    if (item != nullptr)
    {
        if (item->takeable)
        {
            kit::Show(item->image);
            kit::Place(item->image, item->x, item->y);
        }
        else
            kit::Hide(item->image);
    }
}

void CMGHogShkaff::Update()
{
    m_Hints.Update();
    if (m_State == State::kFinished)
        return;
    if (m_State == State::kAllInPlace)
    {
        // The state changes before the mode is popped, so a Deactivate that follows finds
        // kFinished and does not pop again.
        m_State = State::kFinished;
        PopHudMode();
        Complete();
        m_Solved = true;
        m_HintsDisabled = true;
        return;
    }
    std::int32_t done = 0;
    for (Item& item : m_Items)
    {
        StepRecord(item.fill, &item);
        // A record needs both its own item gone and its own place filled. If item 6 lies in place
        // 8, record 6 stays open until another item fills place 6.
        if (!item.takeable && item.fill.inPlace && !item.fill.filling)
            ++done;
    }
    if (Has(kWaiting) && m_Items[kWaiting].fill.inPlace && !m_LampStarted)
    {
        m_LampStarted = true;
        StartFilling(m_Lamp);
    }
    StepRecord(m_Lamp, nullptr);
    const std::int32_t n = GetCount();
    // Completion follows on the next Update. With no items at all, 0 equals 0 and the scene is
    // solved straight away.
    if (done == n)
    {
        m_State = State::kAllInPlace;
        return;
    }
    Item* first = n > 0 ? &m_Items[0] : nullptr;
    // With 14 items this holds once the other 13 records are done. Clearing holdBack and setting
    // takeable make it happen once; the error clip then plays at item 0's position to mark its
    // appearance.
    if (done == n - 1 && first != nullptr && !first->fill.inPlace && first->holdBack == kHeldBack &&
        !first->takeable)
    {
        first->takeable = true;
        first->holdBack = 0;
        const FloatPoint at = ToScreen(first->x, first->y);
        first->errorX = float(std::int32_t(at.x));
        first->errorY = float(std::int32_t(at.y));
        first->errorPlaying = true;
        AddHint(0);
    }
    if (m_State == State::kCarrying && Has(m_Carried))
    {
        m_Items[std::size_t(m_Carried)].x = float(m_PointerX);
        m_Items[std::size_t(m_Carried)].y = float(m_PointerY);
    }
}

void CMGHogShkaff::Render(CRenderer& renderer)
{
    m_Hints.Render(renderer);
    if (m_State == State::kCarrying && Has(m_Carried))
    {
        Item& item = m_Items[std::size_t(m_Carried)];
        if (item.image != nullptr && item.takeable)
        {
            // Drawn where the pointer is on screen; the scene keeps the item's scene position.
            const FloatPoint scene = item.image->GetPosition();
            const FloatPoint at = ToScreen(float(m_PointerX), float(m_PointerY));
            item.image->SetPosition(float(std::int32_t(at.x)), float(std::int32_t(at.y)));
            item.image->Render(renderer);
            item.image->SetPosition(scene.x, scene.y);
        }
    }
    // The error copies do not belong to the scene, so they are drawn here, after the carried item
    // and therefore above it.
    for (Item& item : m_Items)
        if (item.errorPlaying && item.error != nullptr)
            item.error->GetClip().Render(renderer);
}
} // namespace hx::game
