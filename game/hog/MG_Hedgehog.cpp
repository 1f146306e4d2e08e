/*
 * Runs a search for twelve objects, from binding the scene to the solved state. Init pairs each
 * object with its area, its own clip and a hint target. A press on an area counts the object as
 * found, hides its picture and starts its clip, while Update times the clips and Render draws them
 * with the counter text. The game is solved only when every object is found and every clip has had
 * its full time, so the last clip is seen out first.
 */
#include "game/hog/MG_Hedgehog.h"

#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <vector>

namespace hx::game
{
namespace
{
constexpr std::uint32_t kCentredWrapped = 72;
// Left, top, width and height: the box runs from 540 to 740 across, inside the strip in
// OnLButtonDown that swallows presses.
constexpr IntRect kCounterBox{540, 730, 200, 50};

// Gives the middle of the bounds, so edges at 100 and 160 give 130. A null area gives a default
// point instead of a crash.
FloatPoint BoundsCentre(const qe::CAreaObject* area)
{
    if (area == nullptr)
    {
        return {};
    }
    const qe::CAreaObject::Bounds bounds = area->GetBounds();
    return {bounds.left + (bounds.right - bounds.left) / 2.0f,
            bounds.top + (bounds.bottom - bounds.top) / 2.0f};
}

// The type tag is checked before the static_cast, so null or an object of another type comes back
// as null.
qe::CClipObject* AsClip(qe::CSceneObject* object)
{
    return object != nullptr && object->GetType() == qe::CSceneObject::kTypeClip
               ? static_cast<qe::CClipObject*>(object)
               : nullptr;
}
} // namespace

CMG_Hedgehog::CMG_Hedgehog() = default;
// Defined here because the items own scene objects through unique_ptr, and deleting one needs its
// complete type.
CMG_Hedgehog::~CMG_Hedgehog() = default;

void CMG_Hedgehog::Init()
{
    const qe::CScene* scene = GetScene();
    m_Font = core::CFontManager::Instance().FindFont(names::Font("interface").View());
    m_MainObject = kit::FindObject(scene, NameKey(""));
    m_State = 0;
    qe::CClipObject* clip = scene != nullptr ? scene->GetClip(NameKey("clip")) : nullptr;
    for (std::int32_t n = 1; n <= kObjectCount; ++n)
    {
        Item& item = m_Items[std::size_t(n - 1)];
        item.image = scene != nullptr ? scene->GetImage(kit::ObjectName("Object", n)) : nullptr;
        kit::Show(item.image);
        item.area = scene != nullptr ? scene->GetArea(kit::ObjectName("area", n)) : nullptr;
        item.available = true;
        // Every object plays its own copy: the scene's clip stays as the author left it, so none
        // is drawn twice or left standing in the scene.
        item.clip = clip != nullptr ? clip->Clone() : nullptr;
        // Targets are added in object order, one per object even if its area is null, because
        // OnLButtonDown removes them by the object's index.
        const FloatPoint centre = BoundsCentre(item.area);
        m_Hints.Add(centre.x, centre.y);
    }
    m_Found = 0;
    m_State = 1;
}

void CMG_Hedgehog::Activate(qe::CSceneView*)
{
    QuietActivate(CMinigameHud::kModeMinigame, kTipId);
    CMinigameHud::Get().SetPanelTitle(names::StringFamily(kTextBase, kObjectCount)[std::size_t(m_Found)]);
}

bool CMG_Hedgehog::IsAvailable(std::int32_t object) const
{
    return object >= 0 && object < kObjectCount && m_Items[std::size_t(object)].available;
}

qe::CSceneObject* CMG_Hedgehog::GetHintObject(const char*)
{
    std::vector<qe::CSceneObject*> left;
    for (const Item& item : m_Items)
    {
        if (item.available && item.image != nullptr)
        {
            left.push_back(item.image);
        }
    }
    // This test comes before the draw, so the random pick always has at least one candidate.
    if (left.empty() || m_Solved)
    {
        return nullptr;
    }
    return left[std::size_t(m_Random.Below(std::int32_t(left.size())))];
}

// The timer is started before the clip is checked, so an object without a clip still becomes done
// after kClipMs and cannot hold up the ending.
void CMG_Hedgehog::StartClip(Item& item)
{
    item.clipTime = 0;
    item.playing = true;
    qe::CClipObject* clip = AsClip(item.clip.get());
    if (clip == nullptr)
    {
        return;
    }
    kit::Show(clip);
    clip->SetTime(0);
    clip->Play();
    const FloatPoint centre = BoundsCentre(item.area);
    clip->SetPosition(centre.x, centre.y);
}

bool CMG_Hedgehog::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State == 1)
    {
        for (std::int32_t i = 0; i < kObjectCount; ++i)
        {
            Item& item = m_Items[std::size_t(i)];
            if (!item.available || !kit::HitTest(item.area, float(x), float(y)))
            {
                continue;
            }
            ++m_Found;
            item.available = false;
            kit::Hide(item.image);
            StartClip(item);
            m_Hints.Remove(i);
        }
    }
    // Reached even after an object was taken above, so the result depends on where the press fell
    // and, in the corner, on the hint.
    if (x >= 276 && x < 1004 && y >= 677 && y < 800)
    {
        return true;
    }
    if (x >= 1130 && x < 1280 && y >= 650 && y < 800)
    {
        return m_Hints.ShowRandom();
    }
    return false;
}

void CMG_Hedgehog::Update()
{
    m_Hints.Update();
    if (m_State == 4)
    {
        return;
    }
    std::int32_t done = 0;
    for (Item& item : m_Items)
    {
        // Counted before the timers below move on, so a clip that ends in this pass is counted in
        // the next Update, and the game completes there.
        if (item.done)
        {
            ++done;
            continue;
        }
        if (!item.playing)
        {
            continue;
        }
        item.clipTime += kit::FrameTimeMs();
        if (item.clipTime >= kClipMs)
        {
            item.done = true;
            item.playing = false;
        }
        if (item.clip != nullptr)
        {
            item.clip->Update();
        }
    }
    if (m_Found == kObjectCount && done == kObjectCount)
    {
        m_State = 4;
        Complete();
        PopHudMode();
        // Deactivate pops the HUD mode only if unsolved; with the mode already popped here, this
        // flag keeps it from being popped twice.
        m_Solved = true;
        m_MainObject = nullptr;
    }
}

void CMG_Hedgehog::Render(CRenderer& renderer)
{
    m_Hints.Render(renderer);
    if (m_State == 4)
    {
        return;
    }
    for (Item& item : m_Items)
    {
        if (item.playing && !item.done && item.clip != nullptr)
        {
            item.clip->Render(renderer);
        }
    }
    // The text family has kObjectCount entries, 0 to 11, so a count of 12 must not reach the index
    // below. With 3 found, entry 3 is shown.
    if (m_Found < kObjectCount && m_Font != nullptr)
    {
        const WChar* text = CStringTable::Instance().GetString(
            names::StringFamily(kTextBase, kObjectCount)[std::size_t(m_Found)].Get());
        if (text != nullptr)
        {
            const Color16 white{255, 255, 255, 255};
            renderer.DrawText(m_Font, text, kCounterBox, kCentredWrapped, 0, &white, nullptr, nullptr,
                              nullptr, -1, -1);
        }
    }
}
} // namespace hx::game
