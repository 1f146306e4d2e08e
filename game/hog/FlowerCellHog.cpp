/*
 * Binds scene groups to flower popups and runs each as a small state machine. A click changes the
 * selection, the carried item or the placed flags; Update reads these, moves the groups between
 * their states and calls LayOut, which turns elapsed time into the rectangles and colours that
 * Render draws. HitGroup tests the petal rectangles LayOut left, so a hit matches the last layout.
 * The five flights are shared by the groups.
 */
#include "game/hog/FlowerCellHog.h"

#include "engine/core/Log.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Renderer.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace hx::game
{
namespace
{
constexpr float kHalfPi = 1.5707964f;
// Pi / 180, as std::sin and std::cos take radians: 72 degrees become about 1.2566.
constexpr float kDegree = 0.017453292f;
constexpr Color16 kClearWhite{255, 255, 255, 0};
constexpr Color16 kGrey{100, 100, 100, 255};
constexpr Color16 kClearGrey{100, 100, 100, 0};
constexpr Color16 kClearBlack{0, 0, 0, 0};

FloatPoint Centre(const FloatRect& rect)
{
    return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

FloatRect CentredOn(const FloatRect& rect, float x, float y)
{
    return {x - rect.width / 2.0f, y - rect.height / 2.0f, rect.width, rect.height};
}

const CImage* ImageOf(const qe::CSceneObject* object)
{
    const auto* image = dynamic_cast<const qe::CImageObject*>(object);
    return image != nullptr ? image->GetImageHandle() : nullptr;
}
} // namespace

void CFlowerCellHog::Init()
{
    // The default stands unless an argument's name contains "hogr_"; of several such arguments the
    // last one's value wins.
    m_Prefix = NameKey("hogr_");
    const qe::CommandPair* arguments = GetArguments();
    for (std::uint32_t i = 0; arguments != nullptr && i < GetArgumentCount(); ++i)
        if (arguments[i].name.Find("hogr_") >= 0)
            m_Prefix = arguments[i].value;

    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("BackGround"));
    // Looked up for the author's sake only: the scene's own pictures of the items.
    for (int i = 0; i < 20; ++i)
        if (scene != nullptr && kit::FindObject(scene, kit::ObjectName("Object", i)) == nullptr)
            CLog::Instance().Write("game", kLogInfo, "flower cells: the scene has no image 'Object%d'", i);

    m_GroupCount = 0;
    m_Selected = -1;
    if (scene != nullptr)
        for (const auto& object : scene->GetObjects())
        {
            if (object->GetType() != qe::CSceneObject::kTypeGroup ||
                !kit::StartsWith(object->GetId(), m_Prefix.c_str()))
                continue;
            if (m_GroupCount == kMaxGroups)
            {
                CLog::Instance().Write("game", kLogWarning,
                                       "flower cells: more than %d groups, '%s' is left out", kMaxGroups,
                                       object->GetId().c_str());
                continue;
            }
            Group& group = m_Groups[std::size_t(m_GroupCount)];
            // A refused group does not raise m_GroupCount, so the next candidate clears and reuses
            // its slot, and the indices below the count hold only complete groups.
            group = Group{};
            if (BindGroup(group, *object))
                ++m_GroupCount;
        }

    for (CHogFlight& effect : m_Effects)
        effect.Load("podsv_vsplesk", "hint_activate01", "part_task");
    m_NextEffect = 0;
}

// Sorts the children by the start of their ids. The order of the children within a kind gives the
// index: the third "take", "cell" and "check" children together belong to item 2. A sixth child of
// a kind gets no slot.
bool CFlowerCellHog::BindGroup(Group& group, const qe::CSceneObject& object)
{
    const auto* holder = dynamic_cast<const qe::CGroupObject*>(&object);
    if (holder == nullptr)
        return false;
    std::array<std::int32_t, 5> counts{};
    const std::array<const char*, 5> kinds{"take", "drag", "put", "cell", "check"};
    const std::array<std::array<Slot, kItems>*, 5> slots{&group.take, &group.drag, &group.put, &group.cell,
                                                         &group.check};
    bool haveBackground = false;
    for (const auto& child : holder->GetChildren())
    {
        const NameKey& id = child->GetId();
        const Slot slot{child.get(), kit::ObjectRect(child.get())};
        if (kit::StartsWith(id, "fon"))
        {
            group.background = slot;
            group.backgroundDraw = slot.rect;
            kit::Hide(child.get());
            haveBackground = true;
            continue;
        }
        for (std::size_t kind = 0; kind < kinds.size(); ++kind)
        {
            if (!kit::StartsWith(id, kinds[kind]))
                continue;
            if (counts[kind] < kItems)
                (*slots[kind])[std::size_t(counts[kind]++)] = slot;
            // Only the items to pick up start visible. Place shows the "put" objects one by one;
            // the drag, cell and check objects stay hidden and lend their images to Render.
            if (kind == 0)
                kit::Show(child.get());
            else
                kit::Hide(child.get());
            break;
        }
    }
    group.state = kClosed;
    group.open = false;
    group.backgroundColor = kClearWhite;
    group.checkColor.fill(kClearWhite);
    // From here the flag speaks for the whole group: one kind with fewer than five children makes
    // it false.
    for (std::size_t kind = 0; kind < kinds.size(); ++kind)
        if (counts[kind] < kItems)
            haveBackground = false;
    if (!haveBackground)
        CLog::Instance().Write(
            "game", kLogWarning,
            "flower cells: the group '%s' needs a 'fon' child and five of each of take, drag, "
            "put, cell and check; it is left out",
            object.GetId().c_str());
    return haveBackground;
}

// Picks at random among the items not yet placed. A carried item still counts, although its scene
// object is hidden.
qe::CSceneObject* CFlowerCellHog::GetHintObject(const char*)
{
    if (m_Solved || m_MainObject == nullptr)
        return nullptr;
    std::vector<qe::CSceneObject*> open;
    for (std::int32_t g = 0; g < m_GroupCount; ++g)
        for (std::size_t k = 0; k < kItems; ++k)
            if (!m_Groups[std::size_t(g)].placed[k])
                open.push_back(m_Groups[std::size_t(g)].take[k].object);
    if (open.empty())
        return m_MainObject;
    return open[std::size_t(m_Random.Below(std::int32_t(open.size())))];
}

// A test with a side effect: with a free hand, a hit on an unplaced item hides it and makes it the
// carried one, so call this only for a real click. Items are tested before the centre, so one
// lying over the centre is picked up.
bool CFlowerCellHog::HitGroup(Group& group, float x, float y)
{
    if (group.state == kDone)
        return false;
    if (group.carried >= 0)
    {
        const auto k = std::size_t(group.carried);
        return (kit::Contains(group.cell[k].rect, x, y) && !group.placed[k]) ||
               kit::Contains(group.background.rect, x, y);
    }
    for (std::size_t k = 0; k < kItems; ++k)
        if (kit::Contains(group.take[k].rect, x, y) && !group.placed[k])
        {
            kit::Hide(group.take[k].object);
            group.carried = std::int32_t(k);
            return true;
        }
    return kit::Contains(group.background.rect, x, y);
}

// The first loop returns at a carrying group and the second stops at the first hit, so at most one
// item is carried across the groups. False is returned even for clicks that did something.
bool CFlowerCellHog::OnLButtonDown(std::int32_t ix, std::int32_t iy)
{
    if (m_HasFinished)
        return false;
    const float x = float(ix);
    const float y = float(iy);
    // A carried item is placed or sent home and nothing else happens; only a free hand picks up or
    // opens, and only in the first flower that answers.
    for (std::int32_t g = 0; g < m_GroupCount; ++g)
    {
        Group& group = m_Groups[std::size_t(g)];
        if (group.carried < 0)
            continue;
        // The state is tested first: while the flower is still opening, a click on its centre
        // sends the item home, and the flower goes on opening.
        if (group.state == kOpen && HitGroup(group, x, y))
            Place(group);
        else
            SendBack(group);
        return false;
    }
    for (std::int32_t g = 0; g < m_GroupCount; ++g)
        if (HitGroup(m_Groups[std::size_t(g)], x, y))
        {
            Select(g);
            return false;
        }
    if (m_Selected < 0)
        return false;
    m_Selected = -1;
    return m_Variant.closingTakesPress;
}

// Needs a carried item, since -1 is no index. The item goes to its own petal even when the click
// was on the centre. Update notices the fifth flag and starts the closing.
void CFlowerCellHog::Place(Group& group)
{
    const auto k = std::size_t(group.carried);
    const FloatPoint to = Centre(group.cell[k].rect);
    StartEffect(m_CursorX, m_CursorY, to.x, to.y);
    kit::Show(group.put[k].object);
    group.placed[k] = true;
    group.carried = -1;
    PlayClick();
}

// Leaves the selection and the placed flag alone, so the flower stays open and the item can be
// picked up again.
void CFlowerCellHog::SendBack(Group& group)
{
    const auto k = std::size_t(group.carried);
    const FloatPoint to =
        group.take[k].object != nullptr ? group.take[k].object->GetPosition() : Centre(group.take[k].rect);
    StartEffect(m_CursorX, m_CursorY, to.x, to.y);
    kit::Show(group.take[k].object);
    group.carried = -1;
    PlayClick();
}

// Only notes the choice; the next Update opens this flower and closes the one chosen before.
void CFlowerCellHog::Select(std::int32_t index)
{
    if (m_Selected >= 0 && m_Selected != index)
    {
        Group& other = m_Groups[std::size_t(m_Selected)];
        if (other.carried >= 0)
        {
            kit::Show(other.take[std::size_t(other.carried)].object);
            other.carried = -1;
        }
    }
    m_Selected = index;
    PlayClick();
}

// Takes the flights in turn, 0 to 4 and back to 0, so a sixth start reuses the first flight even
// if it is still running.
void CFlowerCellHog::StartEffect(float fromX, float fromY, float toX, float toY)
{
    m_Effects[std::size_t(m_NextEffect)].Start(fromX, fromY, toX, toY);
    m_NextEffect = (m_NextEffect + 1) % kEffects;
}

// Counts the finished flowers before moving them on, so the scene ends on the update after the
// last one is done. With no group bound, 0 equals 0 and the first update ends it.
void CFlowerCellHog::Update()
{
    if (m_HasFinished)
        return;
    std::int32_t done = 0;
    for (std::int32_t g = 0; g < m_GroupCount; ++g)
        if (m_Groups[std::size_t(g)].state == kDone)
            ++done;
    if (m_Variant.printsDoneCount)
        for (; m_DoneCount < done; ++m_DoneCount)
            CLog::Instance().Write("hog", kLogDetail, "cnt: %d", int(m_DoneCount + 1));
    if (done == m_GroupCount && !m_Solved)
    {
        EndSolvedHoldingNoMode();
        return;
    }
    const std::int32_t frameMs = CTimeSystem::Instance().GetFrameDelta();
    for (CHogFlight& effect : m_Effects)
        effect.Update(frameMs);
    for (std::int32_t g = 0; g < m_GroupCount; ++g)
    {
        Group& group = m_Groups[std::size_t(g)];
        bool allPlaced = true;
        for (bool placed : group.placed)
            allPlaced = allPlaced && placed;
        // A full flower passes here twice: open becomes closing, and once LayOut has brought it to
        // closed, the next update makes it done. This must come before the selection test below,
        // which would open it again while it is still selected.
        if (group.state != kDone && allPlaced)
        {
            if (group.state == kOpen)
                group.state = kClosing;
            else if (group.state == kClosed || group.state == kPlacedWhileClosed)
            {
                group.state = kDone;
                const FloatPoint c = Centre(group.background.rect);
                // The burst takes over the five flights, running or not. Its targets lie 72
                // degrees apart: j = 0 goes to (c.x, c.y + 150), j = 1 to about (c.x + 142.7, c.y
                // + 46.4).
                for (std::int32_t j = 0; j < kEffects; ++j)
                {
                    const float a = float(72 * j) * kDegree;
                    m_Effects[std::size_t(j)].Start(c.x, c.y, c.x + kBurstRadius * std::sin(a),
                                                    c.y + kBurstRadius * std::cos(a));
                }
            }
        }
        // Only closed and open react to the selection. A flower chosen while closing first closes
        // fully, then opens; one deselected while opening first opens fully.
        if (g == m_Selected && group.state == kClosed)
        {
            group.open = true;
            group.state = kOpening;
        }
        else if (g != m_Selected && group.state == kOpen)
        {
            group.open = false;
            group.state = kClosing;
        }
        group.carryX = m_CursorX;
        group.carryY = m_CursorY;
        LayOut(group, frameMs);
    }
}

// The first quarter of the 1000 ms belongs to the centre, the rest to the petals. Closing counts
// the same time backwards.
void CFlowerCellHog::LayOut(Group& group, std::int32_t frameMs)
{
    if (group.state == kDone)
        return;
    if (group.carried >= 0)
    {
        Slot& drag = group.drag[std::size_t(group.carried)];
        drag.rect = CentredOn(drag.rect, group.carryX, group.carryY);
    }
    if (group.state == kClosed)
        return;
    if (group.state == kOpening)
    {
        group.elapsed += frameMs;
        if (group.elapsed >= kAnimationMs)
        {
            group.elapsed = kAnimationMs;
            group.state = kOpen;
        }
    }
    else if (group.state == kOpen)
        group.elapsed = kAnimationMs;
    else if (group.state == kClosing)
    {
        group.elapsed -= frameMs;
        if (group.elapsed <= 0)
        {
            group.elapsed = 0;
            group.state = kClosed;
        }
    }
    const float t = float(group.elapsed) / float(kAnimationMs);
    float s = 1.0f;
    // Before the quarter mark s follows a sine from 0 to 1: at 125 ms t is 0.125, s about 0.707
    // and the centre's alpha 180.
    if (t >= 0.25f)
        group.cellColor.a = 255;
    else
    {
        group.cellColor.a = 0;
        s = std::sin(t * 4.0f * kHalfPi);
        if (s < 0.01f)
            return;
    }
    group.backgroundColor.a = std::int16_t(s * 255.0f);
    const FloatRect& back = group.background.rect;
    const FloatPoint c = Centre(back);
    // The flag decides here, not the state: an opening flower, and a full one that is closing,
    // fade at full size, while a deselected one also shrinks about its centre. At s = 0.5 a centre
    // 200 wide is drawn 100 wide.
    group.backgroundDraw = group.open ? back
                                      : FloatRect{c.x - back.width * s / 2.0f, c.y - back.height * s / 2.0f,
                                                  back.width * s, back.height * s};
    if (t <= 0.25f)
    {
        group.checkColor.fill(kClearGrey);
        return;
    }
    group.backgroundColor.a = 255;
    const float u = (t - 0.25f) / 0.75f;
    float f = u;
    // f is carried from petal to petal and eased again each time, so petals visited later are
    // further out. At 625 ms u is 0.5: the first petal gets about 0.707 and the second 0.896, or
    // 97.6 and 123.6 of the 138 pixels. With open false the order turns round, so petal 4 leads
    // the way in and petal 0 stays out longest.
    for (std::int32_t i = 0; i < kItems; ++i)
    {
        const auto k = std::size_t(group.open ? i : kItems - 1 - i);
        f = std::sin(f * kHalfPi);
        // Clockwise from straight up, as y grows downwards: petal 0 ends at (c.x, c.y - 138),
        // petal 3 at 96 degrees, about (c.x + 137.2, c.y + 14.4).
        const float angle = float(32 * k) * kDegree;
        Slot& cell = group.cell[k];
        cell.rect = CentredOn(cell.rect, c.x + kPetalRadius * f * std::sin(angle),
                              c.y - kPetalRadius * f * std::cos(angle));
        group.checkColor[k] = group.placed[k] ? hog::kWhite : group.open ? kGrey : kClearBlack;
        const FloatPoint at = Centre(cell.rect);
        group.check[k].rect = CentredOn(group.check[k].rect, at.x, at.y);
    }
}

// The centre is drawn after its petals, so they come out from behind it. The flights come last and
// lie over the flowers.
void CFlowerCellHog::Render(CRenderer& renderer)
{
    if (m_HasFinished)
        return;
    for (std::int32_t g = 0; g < m_GroupCount; ++g)
    {
        const Group& group = m_Groups[std::size_t(g)];
        if (group.state == kOpening || group.state == kOpen || group.state == kClosing)
        {
            for (std::size_t k = 0; k < kItems; ++k)
            {
                renderer.DrawImageFrame(ImageOf(group.cell[k].object), group.cell[k].rect, unsigned(-1),
                                        &group.cellColor);
                if (group.placed[k])
                    renderer.DrawImageFrame(ImageOf(group.check[k].object), group.check[k].rect, unsigned(-1),
                                            &group.checkColor[k]);
            }
            renderer.DrawImageFrame(ImageOf(group.background.object), group.backgroundDraw, unsigned(-1),
                                    &group.backgroundColor);
        }
        if (group.carried >= 0)
        {
            const Slot& drag = group.drag[std::size_t(group.carried)];
            renderer.DrawImageFrame(ImageOf(drag.object), drag.rect, unsigned(-1), &hog::kWhite);
        }
    }
    for (CHogFlight& effect : m_Effects)
        effect.Render(renderer);
}
} // namespace hx::game
