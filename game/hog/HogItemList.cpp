/*
 * Runs one hidden-object list: the scene items to find, their names, the flight of a found item to
 * its name, and the reward panel that ends the list. Reset comes first, then AddReward, then
 * Build, which spaces the rewards by their count; LoadState needs the entries Build made. A click
 * that hits an item goes through Find, which marks it, starts its flight and raises the panel
 * after the last one. The panel's button hands over the rewards and starts a fade, and Update
 * carries flight and fade forward until FinishList tells the owner. A start time of -1 means that
 * flight or fade is not running.
 */
#include "game/hog/HogItemList.h"

#include "engine/core/Log.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/Matrix3x3.h"
#include "game/hog/Hog.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/MinigameHud.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/ScriptDataFormat.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/VideoObject.h"

#include <string>
#include <vector>

namespace hx::game
{
namespace
{
// The names stand inside the minigame bar's frame (x 190..1090, y 670..800), which the interface
// draws over the list in its mode: clear of the side panel on the left (x < 180), of the hint
// button on the right (x >= 1042) and below the bar's skip caption (y < 720); a 1024 x 768 grid
// would put them under all three.
constexpr std::array<std::int32_t, 4> kColumns = {300, 510, 720, 930};
// Three rows of four columns give places for entries 0 to 11; a higher index would read past this
// array.
constexpr std::array<std::int32_t, 3> kRows = {724, 744, 764};
// Pi in radians: a found item turns through 180 degrees over its flight.
constexpr float kHalfTurn = 3.1415927f;
// Set together on a clip or video item when its flight is over. Build reads the disabled bit as
// the found mark.
constexpr std::uint16_t kHiddenAndDone = qe::CSceneObject::kHidden | qe::CSceneObject::kDisabled;

const Color16 kFoundColour{145, 140, 120, 180};
const Color16 kToggledColour{230, 115, 65, 255};
const Color16 kNameColour{205, 200, 170, 255};

std::uint32_t TextWidth(const graphics::CFont* font, const WChar* text)
{
    return font != nullptr && text != nullptr ? font->GetTextWidth(WStringView(text)) : 0;
}

// Gives null for anything but a group, and the type check is what makes the cast valid. Callers
// fall back on the object itself or on no picture.
qe::CSceneObject* GroupObjectChild(qe::CSceneObject* object)
{
    if (object == nullptr || object->GetType() != qe::CSceneObject::kTypeGroup)
        return nullptr;
    return static_cast<qe::CGroupObject*>(object)->FindChild(NameKey("object"));
}

const CImage* ImageOf(qe::CSceneObject* object)
{
    if (object == nullptr || object->GetType() != qe::CSceneObject::kTypeImage)
        return nullptr;
    return static_cast<qe::CImageObject*>(object)->GetImageHandle();
}
} // namespace

HogItemList::HogItemList() = default;

std::int32_t HogItemList::Now() const
{
    return CTimeSystem::Instance().GetCurrentTime();
}

// Entry 6 gets column 6 % 4 = 2, x 720, and row 6 / 4 = 1, y 744. The x is the middle of the name,
// since RenderNames starts half a text width to its left.
std::int32_t HogItemList::ColumnX(std::int32_t entry)
{
    return kColumns[std::size_t(entry % 4)];
}

std::int32_t HogItemList::RowY(std::int32_t entry)
{
    return kRows[std::size_t(entry / 4)];
}

// Clears the rewards, so it must run before AddReward. With the entry count at 0 the index checks
// in GetItem, GetName and IsFound refuse every entry until Build has run.
void HogItemList::Reset(CHog* owner)
{
    m_Owner = owner;
    m_PanelShown = false;
    m_Done = false;
    m_Rewards.fill(nullptr);
    m_RewardImages.fill(nullptr);
    m_Entries.fill({});
    m_EntryCount = 0;
    m_FoundCount = 0;
    m_FlightStart = -1;
    m_ClosingStart = -1;
    m_RewardCount = 0;
    m_LastFound = -1;
    m_FlyingImage = nullptr;
    m_FlyingObject = nullptr;
    m_Smoke.Load("02_05_lamp_explosion_smoke copy");
}

void HogItemList::AddReward(const qe::CommandPair& argument, const qe::CScene* scene)
{
    for (std::int32_t n = 1; n <= kMaxRewards; ++n)
    {
        const std::string key = "item" + std::to_string(n);
        // A substring match, tried from the lowest number up: a name containing "item2" but not
        // "item1" fills slot 1. A name with none of the keys is ignored.
        if (argument.name.Find(key.c_str()) < 0)
            continue;
        const std::size_t slot = std::size_t(n - 1);
        qe::CSceneObject* object = scene != nullptr ? scene->FindObject(argument.value) : nullptr;
        if (object == nullptr)
        {
            CLog::Instance().Write("game", kLogWarning, "hog: the reward '%s' is not in the scene",
                                   argument.value.c_str());
            return;
        }
        m_Rewards[slot] = object;
        // The panel picture comes from the group's "__inv" child. A reward of another type is
        // still handed over and labelled, but has no picture.
        m_RewardImages[slot] =
            object->GetType() == qe::CSceneObject::kTypeGroup
                ? ImageOf(static_cast<qe::CGroupObject*>(object)->FindChild(NameKey("__inv")))
                : nullptr;
        // A repeated key replaces its reward; the count is of filled slots.
        m_RewardCount = 0;
        for (const qe::CSceneObject* reward : m_Rewards)
            m_RewardCount += reward != nullptr ? 1 : 0;
        return;
    }
}

// Collects the items whose names carry this list's prefix, "hog3_" for index 3, and lays out
// names, strikes and rewards. The rewards must already be in their slots, as their spacing depends
// on m_RewardCount.
void HogItemList::Build(std::int32_t index, const qe::CScene* scene, const graphics::CFont* font)
{
    m_Scene = scene;
    m_Font = font;
    const std::string prefix = "hog" + std::to_string(index) + "_";
    const std::vector<qe::CSceneObject*> items = hog::ObjectsContaining(scene, prefix.c_str(), "*");
    if (items.size() > std::size_t(kEntries))
    {
        CLog::Instance().Write("game", kLogWarning, "hog: %u items match '%s'; the first %d form the list",
                               unsigned(items.size()), prefix.c_str(), kEntries);
    }
    // Items beyond the capacity get no entry, so they can't be clicked here and don't hold up
    // completion.
    m_EntryCount = std::int32_t(std::min(items.size(), std::size_t(kEntries)));
    m_FoundCount = 0;
    const std::int32_t lineHeight = font != nullptr ? font->GetLineHeight() : 0;
    for (std::int32_t k = 0; k < m_EntryCount; ++k)
    {
        Entry& entry = m_Entries[std::size_t(k)];
        entry.object = items[std::size_t(k)];
        entry.name = hog::ItemName(entry.object);
        // A found mark the scene data starts with counts, so the list can still be completed.
        entry.found = (entry.object->GetState() & qe::CSceneObject::kDisabled) != 0;
        m_FoundCount += entry.found ? 1 : 0;
        misc::anim::CClipInstance& strike = m_Strikes[std::size_t(k)];
        strike.Load(names::Clip("hog_strikethrough").c_str(), true);
        strike.SetPosition(float(ColumnX(k)), float(RowY(k) + lineHeight / 2));
        strike.SetSize(float(TextWidth(font, entry.name)), strike.GetHeight());
        // Keeps the line still until Find restarts it or LoadState plays it.
        strike.Stop();
    }
    // The reward places below are offsets from the background, so the panel needs its layout
    // first.
    m_Panel.Layout();
    const float backgroundX = m_Panel.GetBackgroundX();
    const float backgroundY = m_Panel.GetBackgroundY();
    std::int32_t k = 0;
    for (std::size_t slot = 0; slot < m_Rewards.size(); ++slot)
    {
        if (m_Rewards[slot] == nullptr)
            continue;
        // Spreads the rewards evenly over 300 units: one stands at 150, two at 100 and 200, three
        // at 75, 150 and 225, plus the background's x and 10. Here k counts filled slots only, so
        // an empty slot leaves no gap.
        const Point at{std::int32_t(float((k + 1) * 300) / float(m_RewardCount + 1) + backgroundX + 10.0f),
                       std::int32_t(backgroundY + 150.0f)};
        m_RewardLabel[slot] = at;
        m_RewardImage[slot] = at;
        ++k;
    }
}

bool HogItemList::IsFound(std::int32_t entry) const
{
    return entry >= 0 && entry < m_EntryCount && m_Entries[std::size_t(entry)].found;
}

qe::CSceneObject* HogItemList::GetItem(std::int32_t entry) const
{
    return entry >= 0 && entry < m_EntryCount ? m_Entries[std::size_t(entry)].object : nullptr;
}

const WChar* HogItemList::GetName(std::int32_t entry) const
{
    return entry >= 0 && entry < m_EntryCount ? m_Entries[std::size_t(entry)].name : nullptr;
}

// Picks the shape that takes the clicks: first a scene area named like the item with "*" appended,
// then a group's "object" child, then the item itself. The name is extended on a local key, so the
// item's own id stays as it is.
qe::CSceneObject* HogItemList::GetClickShape(std::int32_t entry) const
{
    qe::CSceneObject* object = GetItem(entry);
    if (object == nullptr)
        return nullptr;
    qe::CAreaObject* area = nullptr;
    if (m_Scene != nullptr)
    {
        NameKey shape = object->GetId();
        if (shape.Append("*") && m_Scene->TryGetArea(shape, area) && area != nullptr)
            return area;
    }
    if (qe::CSceneObject* child = GroupObjectChild(object))
        return child;
    return object;
}

bool HogItemList::HitTest(std::int32_t entry, std::int32_t x, std::int32_t y) const
{
    qe::CSceneObject* shape = GetClickShape(entry);
    return shape != nullptr && shape->HitTest(x, y);
}

// Returns true only when the click found an item or left the scene. A miss, a click during the
// fade and any click on the raised panel, its button included, return false.
bool HogItemList::OnClick(std::int32_t x, std::int32_t y)
{
    if (m_ClosingStart != -1)
        return false;
    if (m_PanelShown)
    {
        // The press itself decides, so a click that arrives without a move still hits the button.
        m_Panel.OnMouseMove(x, y, true);
        if (m_Panel.IsHovered())
        {
            for (qe::CSceneObject* reward : m_Rewards)
            {
                if (reward == nullptr)
                    continue;
                CMinigameHud::Get().PlaySound(names::Sound("button_press"));
                CMinigameHud::Get().AddToInventory(reward);
            }
            // From here the check at the top of the method turns every click away, so the rewards
            // can't be handed over twice.
            m_ClosingStart = Now();
            m_FadeProgress = 0.0f;
            m_PanelShown = false;
            m_Penalty.End();
        }
        return false;
    }
    // Leaves the scene without completing the list, and comes before the items so that one lying
    // under this area isn't found instead.
    if (m_Owner != nullptr && m_Owner->GetPanelRect().Contains(x, y))
    {
        m_Penalty.End();
        m_Owner->ReturnToPreviousScene(true);
        return true;
    }
    for (std::int32_t i = 0; i < m_EntryCount; ++i)
    {
        const Entry& entry = m_Entries[std::size_t(i)];
        // A toggled item can't be found yet, and a click on it counts as a miss unless another
        // item lies there. Skipping found entries keeps m_FoundCount from counting one twice.
        // Where items overlap, the lower entry wins.
        if ((entry.object->GetState() & kToggleBit) != 0 || entry.found)
            continue;
        if (HitTest(i, x, y))
        {
            Find(i, x, y);
            return true;
        }
    }
    m_Penalty.RegisterMiss(x, y);
    return false;
}

// The entry must not be found already, because the count goes up without a check.
void HogItemList::Find(std::int32_t i, std::int32_t x, std::int32_t y)
{
    Entry& entry = m_Entries[std::size_t(i)];
    const int type = entry.object->GetType();
    // An image or group leaves play now, since Render draws a copy of its picture in flight. A
    // clip or video flies as the object itself and is disabled only when it lands.
    if (type == qe::CSceneObject::kTypeImage || type == qe::CSceneObject::kTypeGroup)
        entry.object->SetState(std::uint16_t(entry.object->GetState() | qe::CSceneObject::kDisabled));
    entry.found = true;
    hog::RestartClip(m_Strikes[std::size_t(i)]);
    // Has to precede the change of m_LastFound: if an earlier flight is still running, StartFlight
    // hides that flight's item, which it looks up through m_LastFound.
    StartFlight(i);
    m_LastFound = i;
    ++m_FoundCount;
    m_Smoke.Start(float(x), float(y));
    m_Smoke.SetDrawn(true);
    m_Penalty.End();
    // The panel comes up at once, while the last item is still flying.
    if (AllFound())
        m_PanelShown = true;
}

void HogItemList::StartFlight(std::int32_t i)
{
    // A flight that is replaced leaves its item where the scene no longer shows it.
    if (m_FlightStart != -1)
        HideFlownItem();
    qe::CSceneObject* object = m_Entries[std::size_t(i)].object;
    Point from;
    const FloatPoint position = object->GetPosition();
    switch (object->GetType())
    {
    case qe::CSceneObject::kTypeImage:
    case qe::CSceneObject::kTypeVideo:
        from = {std::int32_t(position.x), std::int32_t(position.y)};
        break;
    case qe::CSceneObject::kTypeGroup:
        if (qe::CSceneObject* child = GroupObjectChild(object))
        {
            const FloatPoint at = child->GetPosition();
            from = {std::int32_t(at.x), std::int32_t(at.y)};
        }
        break;
    case qe::CSceneObject::kTypeClip:
    {
        const FloatPoint size = object->GetSize();
        // A clip flies from its middle: at 100, 200 with size 80 x 40 it starts from 140, 220.
        from = {std::int32_t(position.x + size.x / 2.0f), std::int32_t(position.y + size.y / 2.0f)};
        break;
    }
    default:
        break;
    }
    // At most one of the two is set. Images and groups fly as a picture drawn in Render; other
    // types keep the object, which UpdateFlight moves if it is a clip or a video.
    m_FlyingImage = nullptr;
    m_FlyingObject = nullptr;
    if (object->GetType() == qe::CSceneObject::kTypeImage)
        m_FlyingImage = ImageOf(object);
    else if (object->GetType() == qe::CSceneObject::kTypeGroup)
        m_FlyingImage = ImageOf(GroupObjectChild(object));
    else
        m_FlyingObject = object;
    m_FlightFrom = from;
    m_FlightTo = {ColumnX(i), RowY(i)};
    m_FlightStart = Now();
    m_Progress = 0.0f;
}

// Acts on the item found last. One that is already disabled, as an image or group is since Find,
// keeps its state.
void HogItemList::HideFlownItem()
{
    qe::CSceneObject* object = GetItem(m_LastFound);
    if (object != nullptr && (object->GetState() & qe::CSceneObject::kDisabled) == 0)
        object->SetState(std::uint16_t(object->GetState() | kHiddenAndDone));
}

void HogItemList::UpdateFlight()
{
    if (m_FlightStart == -1)
        return;
    const float p = m_Progress;
    const float px = float(m_FlightFrom.x) + float(m_FlightTo.x - m_FlightFrom.x) * p;
    const float py = float(m_FlightFrom.y) + float(m_FlightTo.y - m_FlightFrom.y) * p;
    const std::int32_t now = Now();
    if (m_FlightStart + kFlightMs > now)
    {
        m_Progress = float(now - m_FlightStart) / float(kFlightMs);
    }
    else
    {
        m_Progress = 1.0f;
        m_FlightStart = -1;
        HideFlownItem();
        // If the button was pressed during the flight, the fade is already running and the panel
        // must not come up again.
        if (AllFound())
            m_PanelShown = m_PanelShown || m_ClosingStart == -1;
    }
    // A flying picture needs only the progress; Render works out its place, angle and alpha.
    if (m_FlyingObject == nullptr)
        return;
    const float progress = m_Progress;
    const std::int16_t alpha = std::int16_t((1.0f - progress) * 255.0f);
    const float x = float(std::int32_t(px));
    const float y = float(std::int32_t(py));
    if (m_FlyingObject->GetType() == qe::CSceneObject::kTypeClip)
    {
        m_FlyingObject->SetPosition(x, y);
        m_FlyingObject->SetAngle(progress * kHalfTurn);
        static_cast<qe::CClipObject*>(m_FlyingObject)->SetColor({255, 255, 255, alpha});
    }
    else if (m_FlyingObject->GetType() == qe::CSceneObject::kTypeVideo)
    {
        m_FlyingObject->SetPosition(x, y);
        // The colour travels as two words of 16-bit halves, with alpha in the upper half of the
        // second: alpha 127 makes it 0x007F00FF.
        static_cast<qe::CVideoObject*>(m_FlyingObject)
            ->SetColor(255u | (255u << 16), 255u | (std::uint32_t(std::uint16_t(alpha)) << 16));
    }
}

void HogItemList::UpdateFade()
{
    if (m_ClosingStart == -1)
    {
        // With everything found but no panel and no fade, the list ends without a button press.
        // This happens when the scene data starts with every item found, or after loading a state
        // saved during the fade, which is itself not saved.
        if (m_PanelShown || !AllFound())
            return;
        FinishList();
        return;
    }
    const std::int32_t elapsed = Now() - m_ClosingStart;
    if (elapsed > kFadeMs)
    {
        FinishList();
        return;
    }
    m_FadeProgress = float(elapsed) / float(kFadeMs);
    // The rewards' pictures sink to the middle of the bottom edge, 50 below the 800-high screen.
    // Each step starts from the fixed label place, so rounding doesn't build up: from 400, 300 a
    // picture is at 520, 575 halfway.
    const std::int32_t targetX = 1280 / 2;
    const std::int32_t targetY = 800 + 50;
    for (std::size_t k = 0; k < m_Rewards.size(); ++k)
    {
        const Point& label = m_RewardLabel[k];
        m_RewardImage[k] = {label.x + std::int32_t(float(targetX - label.x) * m_FadeProgress),
                            label.y + std::int32_t(float(targetY - label.y) * m_FadeProgress)};
    }
}

void HogItemList::FinishList()
{
    m_ClosingStart = -1;
    // Set before the owner is called; from then on Update does nothing until Reset, so the list
    // completes once.
    m_Done = true;
    if (m_Owner != nullptr)
    {
        m_Owner->Complete();
        m_Owner->ReturnToPreviousScene(true);
    }
}

void HogItemList::OnMouseMove(std::int32_t x, std::int32_t y)
{
    m_Penalty.OnMouseMove(x, y);
    // Passing m_PanelShown drops the hover as soon as the pointer moves with the panel down.
    m_Panel.OnMouseMove(x, y, m_PanelShown);
}

void HogItemList::Update()
{
    if (m_Done)
        return;
    UpdateFlight();
    UpdateFade();
    for (std::int32_t i = 0; i < m_EntryCount; ++i)
        if (m_Entries[std::size_t(i)].found)
            m_Strikes[std::size_t(i)].Update();
    m_Smoke.Update();
    m_Penalty.Update();
}

qe::CSceneObject* HogItemList::PickHintItem()
{
    // Among the unfound entries, never by the count alone, so no pick can spin for ever.
    std::array<std::int32_t, kEntries> open{};
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < m_EntryCount; ++i)
        if (!m_Entries[std::size_t(i)].found)
            open[std::size_t(count++)] = i;
    if (count == 0)
        return nullptr;
    qe::CSceneObject* object = m_Entries[std::size_t(open[std::size_t(m_Random.Below(count))])].object;
    if (qe::CSceneObject* child = GroupObjectChild(object))
        return child;
    return object;
}

// Writes a flag for every slot, used or not, so the record has the same length for any item count.
// LoadState must read in this order.
void HogItemList::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteBool(m_PanelShown);
    for (const Entry& entry : m_Entries)
        writer.WriteBool(entry.found);
}

bool HogItemList::LoadState(qe::CStateReader& reader)
{
    const bool panel = reader.ReadBool();
    std::array<bool, kEntries> found{};
    for (bool& flag : found)
        flag = reader.ReadBool();
    // Nothing has been changed up to here, so a failed read leaves the list as Build made it.
    if (reader.HasFailed())
        return false;
    m_PanelShown = panel;
    // Counted afresh, because the saved flags replace the marks Build took from the scene.
    m_FoundCount = 0;
    for (std::int32_t i = 0; i < m_EntryCount; ++i)
    {
        Entry& entry = m_Entries[std::size_t(i)];
        entry.found = found[std::size_t(i)];
        if (!entry.found)
            continue;
        // The capture was taken at the find, before a clip or video item left the scene: it leaves
        // now, as at its flight's end. An image or a group was taken out at the find and keeps the
        // state the scene restored.
        if ((entry.object->GetState() & qe::CSceneObject::kDisabled) == 0)
            entry.object->SetState(std::uint16_t(entry.object->GetState() | kHiddenAndDone));
        m_Strikes[std::size_t(i)].Play();
        ++m_FoundCount;
    }
    // A saved panel flag is dropped if the list as built now still has an unfound entry.
    m_PanelShown = m_PanelShown && AllFound();
    return true;
}

void HogItemList::RenderNames(CRenderer& renderer)
{
    const std::int32_t lineHeight = m_Font != nullptr ? m_Font->GetLineHeight() : 0;
    for (std::int32_t i = 0; i < m_EntryCount; ++i)
    {
        const Entry& entry = m_Entries[std::size_t(i)];
        if (m_Font == nullptr || entry.name == nullptr)
            continue;
        const std::int32_t width = std::int32_t(TextWidth(m_Font, entry.name));
        // Found takes precedence over toggled.
        const Color16& colour = entry.found                                    ? kFoundColour
                                : (entry.object->GetState() & kToggleBit) != 0 ? kToggledColour
                                                                               : kNameColour;
        const IntRect box{ColumnX(i) - width / 2, RowY(i), width, lineHeight};
        renderer.DrawText(m_Font, entry.name, box, 0, 0, &colour, nullptr, nullptr, nullptr, -1, -1);
    }
}

void HogItemList::RenderPanel(CRenderer& renderer)
{
    // The shade, background, button and labels fade together, while the rewards' pictures stay
    // opaque as they sink.
    const std::int32_t alpha = m_ClosingStart != -1 ? std::int32_t((1.0f - m_FadeProgress) * 255.0f) : 255;
    m_Panel.Render(renderer, m_Font, alpha);
    const Color16 colour{255, 255, 255, std::int16_t(alpha)};
    const Color16 white{255, 255, 255, 255};
    for (std::size_t k = 0; k < m_Rewards.size(); ++k)
    {
        if (m_Rewards[k] == nullptr)
            continue;
        const CImage* image = m_RewardImages[k];
        const std::int32_t imageWidth = image != nullptr ? std::int32_t(image->GetWidth()) : 0;
        const WChar* label = hog::ItemName(m_Rewards[k]);
        if (m_Font != nullptr)
        {
            // Centres a 100-wide label under the picture: for a width of 60 the box starts 20 to
            // the left, and both have their middle at x + 30.
            const IntRect box{m_RewardLabel[k].x + (imageWidth - 100) / 2, m_RewardLabel[k].y + 130, 100, 1};
            renderer.DrawString(m_Font, WString(label), box, graphics::kTextCenter | graphics::kTextWordWrap,
                                0, &colour, nullptr, nullptr, nullptr, -1, -1);
        }
        if (image != nullptr)
            renderer.DrawImageFrameAt(image, float(m_RewardImage[k].x), float(m_RewardImage[k].y + 20),
                                      unsigned(-1), &white);
    }
}

// The order sets what covers what: strikes lie over names, and the flying picture comes last
// because the final item is still in the air when the panel appears.
void HogItemList::Render(CRenderer& renderer)
{
    RenderNames(renderer);
    for (std::int32_t i = 0; i < m_EntryCount; ++i)
        if (m_Entries[std::size_t(i)].found)
            m_Strikes[std::size_t(i)].Render(renderer);
    m_Smoke.Render(renderer);
    m_Penalty.Render(renderer);
    if (m_PanelShown || m_ClosingStart != -1)
        RenderPanel(renderer);
    if (m_FlightStart != -1 && m_FlyingImage != nullptr)
    {
        const float qx = float(m_FlightFrom.x) + float(m_FlightTo.x - m_FlightFrom.x) * m_Progress;
        const float qy = float(m_FlightFrom.y) + float(m_FlightTo.y - m_FlightFrom.y) * m_Progress;
        renderer.PushState();
        Matrix3x3 turn;
        // The picture is drawn centred on the point it turns about, so it spins in place as it
        // travels. Halfway it has turned 90 degrees and its alpha is 127. The push and pop keep
        // the rotation from affecting later drawing.
        renderer.MultiplyTransform(Matrix3x3::RotationAbout(turn, m_Progress * kHalfTurn, qx, qy));
        const Color16 colour{255, 255, 255, std::int16_t((1.0f - m_Progress) * 255.0f)};
        renderer.DrawImageFrameAt(m_FlyingImage, qx - float(m_FlyingImage->GetWidth() / 2),
                                  qy - float(m_FlyingImage->GetHeight() / 2), unsigned(-1), &colour);
        renderer.PopState();
    }
}
} // namespace hx::game
