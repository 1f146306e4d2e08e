/*
 * Runs a search by a list of names, with a close-up panel in which two carried tools must be put.
 * A press only changes states: a found item flies to its name, which is then struck out, while a
 * taken item follows the cursor until a press sends it home. Update moves those states on, but
 * holds the records still while a clip plays or the panel is not closed. When both tools are put
 * and the third clip has run, the first record's group is shown. The scene is solved once no item
 * to find is left.
 */
#include "game/hog/MG_HogDrovosek.h"

#include "engine/core/TimeSystem.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/IntRect.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace hx::game
{
namespace
{
// Red, green, blue and alpha. UpdateRecords gives this tint to the names whose group is hidden.
constexpr Color16 kHiddenColour{255, 100, 100, 255};
constexpr Color16 kArrivedColour{150, 255, 150, 255};
constexpr float kPi = 3.14159f;
// The farthest a flying item strays sideways from the straight line, in pixels, reached halfway.
constexpr float kArc = 50.0f;

bool Is(const qe::CSceneObject* object, const char* id)
{
    return std::strcmp(object->GetId().c_str(), id) == 0;
}

// Turns a centre into a rectangle with its corner at top left: centre (100, 50) and size 40 by 20
// give left 80, top 40.
FloatRect CentredOn(float x, float y, FloatPoint size)
{
    return {x - size.x / 2.0f, y - size.y / 2.0f, size.x, size.y};
}

FloatPoint CentreOf(const FloatRect& rect)
{
    return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

// Opaque at 0 and clear at 1; t = 0.5 gives 255 - 127 = 128. The clamp keeps the alpha within 0 to
// 255 for any t.
std::int16_t FadedAlpha(float t)
{
    return std::int16_t(255 - std::int32_t(255.0f * std::clamp(t, 0.0f, 1.0f)));
}
} // namespace

CMG_HogDrovosek::CMG_HogDrovosek() = default;

// Takes the object's position as its centre. Null gives an empty picture, and an object that is
// not an image keeps its rectangle but has no handle, which Render skips.
CMG_HogDrovosek::Picture CMG_HogDrovosek::PictureOf(qe::CSceneObject* object)
{
    Picture picture;
    if (object == nullptr)
        return picture;
    const FloatPoint at = object->GetPosition();
    picture.rect = CentredOn(at.x, at.y, object->GetSize());
    if (const auto* image = dynamic_cast<const qe::CImageObject*>(object))
        picture.image = image->GetImageHandle();
    return picture;
}

void CMG_HogDrovosek::Init()
{
    const qe::CScene* scene = GetScene();
    CMinigameHud::Get().SetCursorSwitch(false);
    m_MainObject = kit::FindObject(scene, NameKey("fon"));
    // Must be found before BindRecords, which measures each name with it.
    m_Font = core::CFontManager::Instance().FindFont(names::Font("font_16").View());

    m_ListRect = PictureOf(kit::RequireImage(scene, NameKey("RectRange"))).rect;
    m_ListPanel = PictureOf(kit::RequireImage(scene, NameKey("inventory")));

    BindRecords(scene);
    BindPanel(scene);
    BindTools(scene);
    m_Flight.Load("part_task");
    m_Arrival.Load("inv_get_a");
    m_Arrival.MoveTo(-200.0f, 200.0f);
    m_Strike = CTextureManager::Instance().GetImage(names::Image("gui_textur_").c_str());
    m_Selected = -1;
}

void CMG_HogDrovosek::BindRecords(const qe::CScene* scene)
{
    m_Count = 0;
    // The order of this list fixes each record's index, and with it the name's slot. Record 0 is
    // also the one that waits for the panel to be finished.
    for (qe::CSceneObject* object : hog::GroupsStartingWith(scene, "hog_"))
    {
        if (m_Count >= kMaxRecords)
            break;
        BindRecord(m_Records[std::size_t(m_Count)], object);
        ++m_Count;
    }
    if (m_Count > 0)
    {
        // Not to be pointed at until the light shows it.
        kit::Hide(m_Records[0].group);
        m_Hints.Remove(m_Records[0].hint);
        // Marks the record as having no hint slot, which is what lets UpdateClips add one when the
        // group is shown.
        m_Records[0].hint = -1;
    }
}

// Fills a record from its group's children. The id of the item child decides the kind: "imgFind"
// flies to the list when pressed, while "imgTake" is carried and can be put back.
void CMG_HogDrovosek::BindRecord(Record& record, qe::CSceneObject* object)
{
    record = Record{};
    record.group = object;
    record.name = hog::ItemName(object);
    if (m_Font != nullptr)
        record.nameWidth = float(m_Font->GetTextWidth(WStringView(record.name)));
    if (object->GetState() == qe::CSceneObject::kHidden)
        record.nameColour = kHiddenColour;
    else
    {
        // Only listed groups have a slot, so each record keeps the slot it was given.
        const FloatPoint at = object->GetPosition();
        record.hint = m_Hints.AddSlot(at.x, at.y);
    }
    if (const auto* group = dynamic_cast<const qe::CGroupObject*>(object))
        for (const auto& child : group->GetChildren())
        {
            qe::CSceneObject* part = child.get();
            const bool find = Is(part, "imgFind");
            if (find || Is(part, "imgTake"))
            {
                record.item = dynamic_cast<qe::CImageObject*>(part);
                kit::Show(part);
                record.start = part->GetPosition();
                // Kept apart from start, which is overwritten by the drop point, so a carried item
                // can still find its way back.
                record.home = record.start;
                // Stands only for a record without a name; ClickScene replaces it with the list
                // slot for a named one before its flight begins.
                record.end = {640.0f, 700.0f};
                record.state = find ? kToFind : kToTake;
            }
            else if (kit::StartsWith(part->GetId(), "shadow"))
            {
                record.shadow = part;
                kit::Show(part);
            }
            else if (kit::StartsWith(part->GetId(), "area"))
                record.area = part;
        }
}

void CMG_HogDrovosek::BindPanel(const qe::CScene* scene)
{
    m_FadeElapsed = 0;
    m_OpenArea = kit::RequireArea(scene, NameKey("areaKP"));
    m_KpBtn = PictureOf(kit::RequireImage(scene, NameKey("kpBtn")));
    m_KpFon = PictureOf(kit::RequireImage(scene, NameKey("kpFon")));
    m_KpRama = PictureOf(kit::RequireImage(scene, NameKey("kpRama")));
    m_PanelColour = {255, 255, 255, 0};
    m_PanelState = kClosed;
    for (std::size_t k = 0; k < m_Clips.size(); ++k)
        m_Clips[k].Bind(scene != nullptr ? scene->GetClip(NameKey(("clipkp" + std::to_string(k)).c_str()))
                                         : nullptr);
    // Content carries it beside the put area; nothing takes a click on it.
    kit::RequireArea(scene, NameKey("areaPutLamp"));
    m_PutArea = kit::RequireArea(scene, NameKey("areaPutAbajur"));
    m_CurrentClip = 0;
    m_ClipPlaying = false;
    m_PanelFinished = false;
}

// Each row holds the picture to carry, the picture shown once it is put, and the area that takes
// it. The row number is also the number of the clip that PutTool starts.
void CMG_HogDrovosek::BindTools(const qe::CScene* scene)
{
    const char* const kTools[2][3] = {{"imgTake3", "imgLamp", "areaTake3"},
                                      {"imgTake4", "imgAbajur", "areaTake4"}};
    for (std::size_t k = 0; k < m_Tools.size(); ++k)
    {
        Tool& tool = m_Tools[k];
        tool.image = kit::RequireImage(scene, NameKey(kTools[k][0]));
        tool.placed = kit::RequireImage(scene, NameKey(kTools[k][1]));
        tool.takeArea = kit::RequireArea(scene, NameKey(kTools[k][2]));
        kit::Show(tool.image);
        kit::Hide(tool.placed);
        tool.home = kit::PositionOf(tool.image);
        tool.isPlaced = false;
    }
    m_Light = kit::RequireImage(scene, NameKey("imgAbajurLight"));
    kit::Hide(m_Light);
    m_HeldTool = -1;
}

void CMG_HogDrovosek::Activate(qe::CSceneView* view)
{
    m_View = view;
    // While the scene is open this is null, so GetHintObject answers with items and tools.
    // Deactivate sets it again, and from then on the hint is that object.
    m_MainObject = nullptr;
    QuietActivate(CMinigameHud::kModeMinigameWithInventory, kTipId);
    // Given back when the scene was left unsolved.
    if (!m_Solved)
        CMinigameHud::Get().SetCursorSwitch(false);
}

// Leaving unsolved undoes what the scene holds: a carried tool goes home, and the cursor switch
// and HUD mode are restored. After solving, Update has already done the ending, so nothing is
// undone twice.
void CMG_HogDrovosek::Deactivate()
{
    m_MainObject = kit::FindObject(GetScene(), NameKey("fon"));
    if (m_Solved)
        return;
    // The cursor and the hint search are the whole game's: the rooms after this one get them back.
    ReturnTool();
    CMinigameHud::Get().SetCursorSwitch(true);
    PopHudMode();
}

CMG_HogDrovosek::RecordState CMG_HogDrovosek::GetRecordState(std::int32_t record) const
{
    return record >= 0 && record < m_Count ? m_Records[std::size_t(record)].state : kNone;
}

const WChar* CMG_HogDrovosek::GetName(std::int32_t record) const
{
    return record >= 0 && record < m_Count ? m_Records[std::size_t(record)].name : nullptr;
}

Color16 CMG_HogDrovosek::GetNameColour(std::int32_t record) const
{
    return record >= 0 && record < m_Count ? m_Records[std::size_t(record)].nameColour : hog::kWhite;
}

bool CMG_HogDrovosek::IsToolPlaced(std::int32_t tool) const
{
    return tool >= 0 && tool < 2 && m_Tools[std::size_t(tool)].isPlaced;
}

bool CMG_HogDrovosek::IsClipDone(std::int32_t clip) const
{
    return clip >= 0 && clip < 3 && m_Clips[std::size_t(clip)].IsDone();
}

// Three columns, each slot at the middle of its column, in rows 20 pixels apart. With a list 600
// wide, record 4 is in column 1, row 1: 100 + 200 = 300 from the left and 20 from the top.
FloatPoint CMG_HogDrovosek::SlotOf(std::int32_t record) const
{
    const float w = m_ListRect.width;
    return {m_ListRect.x + w / 6.0f + float(record % 3) * w / 3.0f, m_ListRect.y + 20.0f * float(record / 3)};
}

// A record without a group counts as hidden, so it can be neither pressed nor hinted at.
bool CMG_HogDrovosek::GroupHidden(const Record& record) const
{
    return record.group == nullptr || record.group->GetState() == qe::CSceneObject::kHidden;
}

qe::CSceneObject* CMG_HogDrovosek::GetHintObject(const char*)
{
    if (m_Solved)
        return nullptr;
    if (m_MainObject != nullptr)
        return m_MainObject;
    // The open records are counted first so that one draw picks evenly among them. The second loop
    // must use the same test, or the pick could run past the last one.
    std::int32_t open = 0;
    for (std::int32_t i = 0; i < m_Count; ++i)
    {
        const Record& record = m_Records[std::size_t(i)];
        open += (record.state == kToFind || record.state == kToTake) && !GroupHidden(record) ? 1 : 0;
    }
    if (open > 0)
    {
        std::int32_t pick = m_Random.Below(open);
        for (std::int32_t i = 0; i < m_Count; ++i)
        {
            const Record& record = m_Records[std::size_t(i)];
            if ((record.state != kToFind && record.state != kToTake) || GroupHidden(record))
                continue;
            // With pick 2 the first two open records only lower it, and the third is returned.
            if (pick-- == 0)
                return record.item;
        }
    }
    // A question only: the scene's own glows are left as they are.
    for (const Tool& tool : m_Tools)
        if (!tool.isPlaced && tool.image != nullptr && !kit::IsHidden(tool.image))
            return tool.image;
    return nullptr;
}

// Does nothing when no tool is held, so Deactivate can call it without asking.
void CMG_HogDrovosek::ReturnTool()
{
    if (m_HeldTool < 0)
        return;
    Tool& tool = m_Tools[std::size_t(m_HeldTool)];
    kit::Place(tool.image, tool.home.x, tool.home.y);
    CMinigameHud::Get().SetHintSearch(true);
    m_HeldTool = -1;
}

// Expects the index of the held tool. Its clip starts at once, and OnLButtonDown then swallows
// presses outside the hint corner until the clips have run.
void CMG_HogDrovosek::PutTool(std::int32_t index)
{
    Tool& tool = m_Tools[std::size_t(index)];
    m_CurrentClip = index;
    m_Clips[std::size_t(index)].Start();
    m_ClipPlaying = true;
    tool.isPlaced = true;
    kit::Hide(tool.image);
    kit::Show(tool.placed);
    CMinigameHud::Get().SetHintSearch(true);
    // Lets go of the tool so that Update no longer moves its hidden picture and Render no longer
    // draws it at the cursor.
    m_HeldTool = -1;
}

bool CMG_HogDrovosek::OnLButtonDown(std::int32_t ix, std::int32_t iy)
{
    const float x = float(ix);
    const float y = float(iy);
    if (m_HasFinished)
        return false;
    // Tested before the clip and fade checks, so the hint corner answers even while those swallow
    // every other press. If the HUD releases a held object, the press is spent on that and no hint
    // is shown.
    if (hog::InHintCorner(x, y))
    {
        if (CMinigameHud::Get().ReleaseHeldObject())
            return false;
        return m_Hints.ShowRandom();
    }
    if (m_ClipPlaying || m_PanelState == kOpening || m_PanelState == kClosing)
        return true;
    if (m_PanelState == kOpen)
        return ClickPanel(x, y);
    return ClickScene(x, y);
}

// A held tool on the put area is put; any other press closes the panel. A tool that missed stays
// in hand, and it is the next press in the scene that can return it.
bool CMG_HogDrovosek::ClickPanel(float x, float y)
{
    const bool onPut = kit::Contains(m_KpRama.rect, x, y) && kit::HitTest(m_PutArea, x, y);
    if (onPut && m_HeldTool >= 0)
        PutTool(m_HeldTool);
    else
        m_PanelState = kClosing;
    return true;
}

// The order of the tests matters. The area that opens the panel comes before the return of a held
// tool, otherwise a tool could never be carried into the panel.
bool CMG_HogDrovosek::ClickScene(float x, float y)
{
    if (!m_PanelFinished && kit::HitTest(m_OpenArea, x, y))
    {
        m_PanelState = kOpening;
        return true;
    }
    if (m_HeldTool >= 0)
    {
        ReturnTool();
        return true;
    }
    for (std::size_t k = 0; k < m_Tools.size(); ++k)
    {
        if (m_Tools[k].isPlaced || !kit::HitTest(m_Tools[k].takeArea, x, y))
            continue;
        // If the HUD had an object to release, the press is used up by that and the tool stays
        // where it is.
        if (!CMinigameHud::Get().ReleaseHeldObject())
        {
            CMinigameHud::Get().SetHintSearch(false);
            m_HeldTool = std::int32_t(k);
        }
        return true;
    }
    for (std::int32_t i = 0; i < m_Count; ++i)
    {
        // A record going home is left out because its end holds the home position, which the slot
        // would overwrite in mid-flight.
        Record& record = m_Records[std::size_t(i)];
        if (record.name != nullptr && record.state != kFinished && record.state != kGoingHome)
            record.end = SlotOf(i);
        // m_Selected allows one item on the move at a time: while it is set, no record here can be
        // pressed and the loop runs through to the drop below.
        if (record.area == nullptr || record.item == nullptr || GroupHidden(record) || m_Selected != -1 ||
            (record.state != kToFind && record.state != kToTake) || !kit::HitTest(record.area, x, y))
            continue;
        // The scene's own picture is hidden because Render draws the moving item from its image
        // handle.
        kit::Hide(record.shadow);
        kit::Hide(record.item);
        m_Selected = i;
        record.elapsed = 0;
        // Set for a carried item as well, since UpdateGoingHome divides by it after the drop.
        record.duration = kFlightMs;
        if (record.state == kToTake)
        {
            record.state = kHeld;
            return true;
        }
        m_Hints.Remove(record.hint);
        record.state = kFlying;
        record.start = record.item->GetPosition();
        record.draw = CentredOn(record.start.x, record.start.y, record.item->GetSize());
        m_Flight.Start(record.start.x, record.start.y);
        return true;
    }
    // Only a held item can be dropped. A press during a flight finds nothing to do and returns
    // false.
    if (m_Selected >= 0 && m_Records[std::size_t(m_Selected)].state == kHeld &&
        m_Records[std::size_t(m_Selected)].item != nullptr)
    {
        // Dropped: it flies back to where it was taken, and the selection is free again there.
        Record& record = m_Records[std::size_t(m_Selected)];
        record.state = kGoingHome;
        record.start = {x, y};
        record.end = record.home;
        record.elapsed = 0;
        return true;
    }
    return false;
}

// A flying item or a name still being struck counts as unfinished, so the scene ends only after
// the last strike has run.
bool CMG_HogDrovosek::AllFinished() const
{
    // A take item is carried, never struck from the list, so only the items to find decide.
    for (std::int32_t i = 0; i < m_Count; ++i)
    {
        const RecordState state = m_Records[std::size_t(i)].state;
        if (state != kFinished && state != kToTake && state != kHeld && state != kGoingHome)
            return false;
    }
    return true;
}

// Called only while a clip plays, and returns true on every path, so Update goes no further in
// that frame.
bool CMG_HogDrovosek::UpdateClips()
{
    CClipTimer& clip = m_Clips[std::size_t(m_CurrentClip)];
    if (clip.Update())
        return true;
    m_ClipPlaying = false;
    // The tools may be put in either order. After the first, one of the two clips is not done and
    // the panel waits for the other tool; after the second, the third clip follows by itself.
    if (m_Clips[0].IsDone() && m_Clips[1].IsDone() && !m_Clips[2].IsDone())
    {
        m_CurrentClip = 2;
        m_Clips[2].Start();
        m_ClipPlaying = true;
        return true;
    }
    if (m_Clips[0].IsDone() && m_Clips[1].IsDone() && m_Clips[2].IsDone())
    {
        kit::Show(m_Light);
        m_PanelState = kClosing;
        m_PanelFinished = true;
        if (m_Count > 0)
        {
            Record& first = m_Records[0];
            kit::Show(first.group);
            // Only an item to find gets a slot here, and only if it has none, so a slot is not
            // added twice.
            if (first.group != nullptr && first.hint < 0 && first.state == kToFind)
                first.hint = m_Hints.AddSlot(first.group->GetPosition().x, first.group->GetPosition().y);
        }
    }
    return true;
}

// One counter serves both directions: opening raises it to kFadeMs and closing lowers it to 0.
// Halfway the alpha is 255 / 2 = 127. A negative frame time counts as 0, so the fade cannot run
// backwards.
void CMG_HogDrovosek::UpdatePanelFade()
{
    const std::int32_t delta = std::max(CTimeSystem::Instance().GetFrameDelta(), 0);
    if (m_PanelState == kOpening)
    {
        m_FadeElapsed = std::min(m_FadeElapsed + delta, kFadeMs);
        if (m_FadeElapsed >= kFadeMs)
            m_PanelState = kOpen;
    }
    else if (m_PanelState == kClosing)
    {
        m_FadeElapsed = std::max(m_FadeElapsed - delta, 0);
        if (m_FadeElapsed <= 0)
            m_PanelState = kClosed;
    }
    m_PanelColour.a = m_PanelState == kOpen ? 255 : std::int16_t(m_FadeElapsed * 255 / kFadeMs);
}

// Moves the item along the line from start to end and pushes it sideways by a half sine wave, so
// it leaves and arrives on the line itself. The item fades out on the way.
void CMG_HogDrovosek::UpdateFlight(Record& record)
{
    record.elapsed += std::max(CTimeSystem::Instance().GetFrameDelta(), 0);
    if (record.elapsed >= record.duration)
    {
        record.elapsed = record.duration;
        record.state = kStriking;
        m_StrikeElapsed = 0;
        record.nameColour = kArrivedColour;
        m_Flight.Stop();
        // Frees the selection on arrival, so another item can be pressed while this name is still
        // being struck out.
        m_Selected = -1;
        const FloatPoint centre = CentreOf(record.draw);
        m_Arrival.Burst(centre.x, centre.y);
    }
    const float t = float(record.elapsed) / float(record.duration);
    const float dx = record.end.x - record.start.x;
    const float dy = record.end.y - record.start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // With start and end at the same point the direction is zero, which avoids a division by zero
    // and leaves the item in place.
    const float ux = length > 0.0f ? dx / length : 0.0f;
    const float uy = length > 0.0f ? dy / length : 0.0f;
    const float d = t * length;
    const float s = std::sin(kPi * t);
    // (uy, -ux) is at right angles to the path. From (100, 100) to (500, 100) at t = 0.5, d is 200
    // and s about 1, so the centre is at (300, 50), 50 above the line.
    record.draw = CentredOn(record.start.x + ux * d + kArc * s * uy, record.start.y + uy * d - kArc * s * ux,
                            record.item->GetSize());
    record.itemColour.a = FadedAlpha(t);
}

// A straight flight back: from x 600 to 200, a quarter of the time gives 500. On arrival the
// scene's picture and shadow are shown again and the item can be taken anew.
void CMG_HogDrovosek::UpdateGoingHome(Record& record)
{
    record.elapsed =
        std::min(record.elapsed + std::max(CTimeSystem::Instance().GetFrameDelta(), 0), record.duration);
    const float t = float(record.elapsed) / float(record.duration);
    record.draw = CentredOn(record.start.x + (record.end.x - record.start.x) * t,
                            record.start.y + (record.end.y - record.start.y) * t, record.item->GetSize());
    if (record.elapsed < record.duration)
        return;
    record.state = kToTake;
    record.start = record.home;
    record.draw = {};
    kit::Show(record.item);
    kit::Show(record.shadow);
    m_Selected = -1;
}

// The strike swells and shrinks with a half sine wave around a point 12 below the slot's top.
// Halfway, a name 100 wide gets a strike 150 by 30, and the name itself has faded to alpha 128.
void CMG_HogDrovosek::UpdateStrike(Record& record)
{
    m_StrikeElapsed =
        std::min(m_StrikeElapsed + std::max(CTimeSystem::Instance().GetFrameDelta(), 0), kStrikeMs);
    if (m_StrikeElapsed >= kStrikeMs)
        record.state = kFinished;
    const float t = float(m_StrikeElapsed) / float(kStrikeMs);
    const float s = std::sin(kPi * t);
    m_StrikeRect.width = record.nameWidth * 1.5f * s;
    m_StrikeRect.height = 30.0f * s;
    m_StrikeRect.x = record.end.x - m_StrikeRect.width / 2.0f;
    m_StrikeRect.y = record.end.y + 12.0f - m_StrikeRect.height / 2.0f;
    record.nameColour.a = FadedAlpha(t);
}

void CMG_HogDrovosek::UpdateRecords()
{
    for (std::int32_t i = 0; i < m_Count; ++i)
    {
        Record& record = m_Records[std::size_t(i)];
        // Rebuilt every frame before the state step, so the alpha that UpdateStrike sets
        // afterwards falls on a fresh colour. This is also how a name loses the hidden tint once
        // its group is shown.
        record.nameColour = GroupHidden(record) ? kHiddenColour : hog::kWhite;
        // The steps below read the item's size without a check, so a record without an item must
        // stop here.
        if (record.item == nullptr)
            continue;
        switch (record.state)
        {
        case kHeld:
            record.draw = CentredOn(m_CursorX, m_CursorY, record.item->GetSize());
            break;
        case kFlying:
            UpdateFlight(record);
            break;
        case kGoingHome:
            UpdateGoingHome(record);
            break;
        case kStriking:
            UpdateStrike(record);
            break;
        default:
            break;
        }
    }
}

void CMG_HogDrovosek::Update()
{
    if (m_HasFinished)
        return;
    m_Hints.Update();
    if (AllFinished())
    {
        if (!m_Solved)
        {
            CMinigameHud::Get().SetCursorSwitch(true);
            EndSolved();
        }
        m_HasFinished = true;
        return;
    }
    if (m_ClipPlaying && UpdateClips())
        return;
    // Done before the panel branch, which returns early, so a carried tool follows the cursor in
    // the open panel as well.
    if (m_HeldTool >= 0)
        kit::Place(m_Tools[std::size_t(m_HeldTool)].image, m_CursorX, m_CursorY);
    if (m_PanelState != kClosed)
    {
        UpdatePanelFade();
        return;
    }
    UpdateRecords();
    // Runs after UpdateRecords so that the effect follows the item's place in this frame. Once the
    // item has arrived nothing is selected, and the effect plays out where it was.
    if (!m_Flight.IsFinished())
    {
        if (m_Selected >= 0)
        {
            const FloatPoint centre = CentreOf(m_Records[std::size_t(m_Selected)].draw);
            m_Flight.MoveTo(centre.x, centre.y);
        }
        m_Flight.Update();
    }
    if (!m_Arrival.IsFinished())
        m_Arrival.Update();
}

// Later drawing covers earlier: list, effects, names and moving items, then the close-up panel,
// and last the held tool, so that it stays visible over the panel.
void CMG_HogDrovosek::Render(CRenderer& renderer)
{
    if (m_HasFinished)
        return;
    m_Hints.Render(renderer);
    if (m_ListPanel.image != nullptr)
        renderer.DrawImageFrame(m_ListPanel.image, m_ListPanel.rect, 0, &hog::kWhite);
    m_Flight.Render(renderer);
    m_Arrival.Render(renderer);
    const std::int32_t lineHeight = m_Font != nullptr ? m_Font->GetLineHeight() : 0;
    for (std::int32_t i = 0; i < m_Count; ++i)
    {
        const Record& record = m_Records[std::size_t(i)];
        if (record.name != nullptr && record.state != kFinished)
        {
            if (m_Font != nullptr)
            {
                // Centred on the slot: the box is the name's own width.
                const FloatPoint slot = SlotOf(i);
                const IntRect box{std::int32_t(slot.x - record.nameWidth / 2.0f), std::int32_t(slot.y),
                                  std::int32_t(record.nameWidth), lineHeight};
                renderer.DrawText(m_Font, record.name, box, 0, 0, &record.nameColour, nullptr, nullptr,
                                  nullptr, -1, -1);
            }
            const bool moving =
                record.state == kHeld || record.state == kFlying || record.state == kGoingHome;
            if (record.item != nullptr && moving && record.item->GetImageHandle() != nullptr)
                renderer.DrawImageFrame(record.item->GetImageHandle(), record.draw, 0, &record.itemColour);
        }
        // Uses the name's colour, so the strike fades together with the name.
        if (record.state == kStriking && m_Strike != nullptr)
            renderer.DrawImageFrame(m_Strike, m_StrikeRect, 0, &record.nameColour);
    }
    if (m_PanelState != kClosed)
    {
        for (const Picture* picture : {&m_KpFon})
            if (picture->image != nullptr)
                renderer.DrawImageFrame(picture->image, picture->rect, 0, &m_PanelColour);
        for (CClipTimer& clip : m_Clips)
            if (qe::CClipObject* object = clip.GetClip())
            {
                // The clips take the panel's colour so that they fade in and out with its
                // background and frame.
                object->SetColor(m_PanelColour);
                object->Render(renderer);
            }
        for (const Picture* picture : {&m_KpRama, &m_KpBtn})
            if (picture->image != nullptr)
                renderer.DrawImageFrame(picture->image, picture->rect, 0, &m_PanelColour);
    }
    if (m_HeldTool >= 0 && m_Tools[std::size_t(m_HeldTool)].image != nullptr)
        m_Tools[std::size_t(m_HeldTool)].image->Render(renderer);
}
} // namespace hx::game
