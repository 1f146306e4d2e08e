/*
 * Runs a search scene in which items are picked up, carried in a bar and used on their targets. A
 * click on an item starts its flight to a bar cell, a click on that cell takes it in hand, and a
 * click on its target uses it and removes its record; when no record is left, the final phase
 * completes the game. Mouse handlers choose the stage, Update moves the timed stages on, and
 * Render draws by stage. Init must bind the records before any of this, and two file-level flags
 * outlive each instance until ResetRunFlags.
 */
#include "game/hog/ComplexHog.h"

#include "engine/core/TimeSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/anim/ClipInstance.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <cmath>
#include <cstring>

namespace hx::game
{
namespace
{
// Kept for the whole program run, as the player's run through the story has them.
bool s_IntroDone = false;
// Set by using the hose item; after that the gofra item no longer brings up m_Ccc.
bool s_HoseUsed = false;

// Accepts null, so the result of a scene lookup can be passed without a check.
void StopAtStart(qe::CClipObject* clip)
{
    if (clip == nullptr)
        return;
    clip->GetClip().Stop();
    clip->GetClip().SetTime(0);
}

void HideAndStop(qe::CClipObject* clip)
{
    kit::Hide(clip);
    StopAtStart(clip);
}

bool Hit(qe::CSceneObject* object, std::int32_t x, std::int32_t y)
{
    return object != nullptr && object->HitTest(x, y);
}

// Drawn at a place and size of its own for this frame; the object keeps its scene place.
void RenderAt(CRenderer& renderer, qe::CSceneObject* object, float x, float y, float w, float h,
              bool faded = false)
{
    if (object == nullptr)
        return;
    // Place, size and fade are all restored after the draw, so drawing an item in the bar does not
    // disturb where it lies in the scene.
    const FloatPoint position = object->GetPosition();
    const FloatPoint size = object->GetSize();
    const float fade = object->GetFade();
    object->SetPosition(x, y);
    object->SetSize(w, h);
    if (faded)
        object->SetFade(1.0f);
    object->Render(renderer);
    object->SetPosition(position.x, position.y);
    object->SetSize(size.x, size.y);
    object->SetFade(fade);
}

// The result may be a picture or a clip; a clip must also be started, both as a scene object and
// as the clip inside it.
void ShowResult(qe::CSceneObject* result)
{
    kit::Show(result);
    if (result != nullptr && result->GetType() == qe::CSceneObject::kTypeClip)
    {
        auto* clip = static_cast<qe::CClipObject*>(result);
        clip->Play();
        clip->GetClip().Play();
    }
}
} // namespace

CComplexHog::CComplexHog()
{
    // m_Collect bursts where an item is picked up or used; m_Stream follows the item in flight.
    m_Collect.Load("hog_get_a");
    m_Stream.Load("hog_stream");
}

// The flags belong to the program run and not to the object, so creating a new CComplexHog does
// not clear them.
void CComplexHog::ResetRunFlags()
{
    s_IntroDone = false;
    s_HoseUsed = false;
}

bool CComplexHog::IntroDone()
{
    return s_IntroDone;
}

bool CComplexHog::HoseUsed()
{
    return s_HoseUsed;
}

// Cell geometry belongs to the index and not to the item: index 2 starts at kCellX + 2 *
// kCellStep. It must be run again whenever records are reset or shifted.
void CComplexHog::PlaceCells()
{
    for (std::int32_t i = 0; i < kMaxRecords; ++i)
    {
        Record& record = m_Records[std::size_t(i)];
        record.cellX = kCellX + kCellStep * float(i);
        record.cellY = kCellY;
        record.cellW = kCellSize;
        record.cellH = kCellSize;
        record.cellCentreX = record.cellX + kCellSize / 2.0f;
        record.cellCentreY = record.cellY + kCellSize / 2.0f;
        record.number = i;
    }
}

// Fills the next free record from the group's children, recognised by name and in part by type.
// The caller must make sure that m_RecordCount is below kMaxRecords.
void CComplexHog::BindRecord(qe::CGroupObject* group)
{
    Record& record = m_Records[std::size_t(m_RecordCount)];
    // This also wipes the cell geometry, which is why Init calls PlaceCells once more after
    // binding.
    record = Record{};
    record.group = group;
    const char* id = group->GetId().c_str();
    record.rule = std::strcmp(id, "hog_lupa") == 0     ? Rule::kMagnifier
                  : std::strcmp(id, "hog_gofra") == 0  ? Rule::kGofra
                  : std::strcmp(id, "hog_shlang") == 0 ? Rule::kHose
                                                       : Rule::kNone;
    for (const auto& owned : group->GetChildren())
    {
        qe::CSceneObject* child = owned.get();
        const char* name = child->GetId().c_str();
        const int type = child->GetType();
        const bool image = type == qe::CSceneObject::kTypeImage;
        const bool clip = type == qe::CSceneObject::kTypeClip;
        const bool area = type == qe::CSceneObject::kTypeArea;
        if (image && std::strcmp(name, "start") == 0)
        {
            record.start = static_cast<qe::CImageObject*>(child);
            // The scene no longer draws this picture; RenderRecords does, for as long as the item
            // lies in the scene.
            kit::Hide(child);
            record.startW = child->GetSize().x;
            record.startH = child->GetSize().y;
        }
        else if (image && std::strcmp(name, "end") == 0)
        {
            record.end = static_cast<qe::CImageObject*>(child);
            kit::Hide(child);
            // Remembered so that StepUse can put the picture back at this place and size when it
            // is revealed.
            record.endX = child->GetPosition().x;
            record.endY = child->GetPosition().y;
            record.endW = child->GetSize().x;
            record.endH = child->GetSize().y;
        }
        else if (area && std::strcmp(name, "area_start") == 0)
        {
            record.areaStart = static_cast<qe::CAreaObject*>(child);
            // The item is drawn at this area's place but with the size of the "start" picture, and
            // its flight begins here too.
            record.startX = child->GetPosition().x;
            record.startY = child->GetPosition().y;
        }
        else if (area && std::strcmp(name, "area_end") == 0)
            record.areaEnd = static_cast<qe::CAreaObject*>(child);
        else if (std::strcmp(name, "inventory") == 0)
        {
            record.inventory = child;
            kit::Hide(child);
        }
        else if (clip && std::strcmp(name, "clip_end") == 0)
        {
            record.clipEnd = static_cast<qe::CClipObject*>(child);
            HideAndStop(record.clipEnd);
        }
        else if (clip && std::strcmp(name, "clip_start") == 0)
        {
            record.clipStart = static_cast<qe::CClipObject*>(child);
            // This clip runs on after the item is picked up and stops only when the item is used.
            kit::Show(child);
            record.clipStart->SetTime(0);
            record.clipStart->Play();
        }
        else if (std::strcmp(name, "obj_add_start") == 0)
        {
            record.objAddStart = child;
            kit::Show(child);
        }
        else if (std::strcmp(name, "obj_add_end") == 0)
        {
            record.objAddEnd = child;
            kit::Hide(child);
        }
        else if (std::strcmp(name, "ico") == 0)
            record.ico = child;
        else if (std::strcmp(name, "obv_end") == 0)
        {
            record.obvEnd = child;
            kit::Hide(child);
        }
        else if (std::strcmp(name, "ten") == 0)
            record.ten = child;
    }
    // Without a picture of its own for the bar, the item shows its "ico" there.
    if (record.inventory == nullptr)
        record.inventory = record.ico;
    record.state = kInScene;
    ++m_RecordCount;
}

void CComplexHog::BindWind()
{
    const qe::CScene* scene = GetScene();
    const qe::CGroupObject* wind = scene != nullptr ? scene->GetGroup(NameKey("wind")) : nullptr;
    if (wind == nullptr)
        return;
    // Kept because Update reveals and plays this clip when the game is completed; the other clips
    // are only put away.
    m_Key = wind->GetClip(NameKey("ckey"));
    // string_view compares the text and not the pointers, so "ckey" reuses the clip already looked
    // up.
    for (const char* id : {"ckey", "ckeye", "cluch", "cbum"})
        HideAndStop(id == std::string_view("ckey") ? m_Key : wind->GetClip(NameKey(id)));
    kit::Hide(wind->GetImage(NameKey("tlist")));
    wind->GetArea(NameKey("agame"));
    for (std::int32_t i = 0; i <= 4; ++i)
        kit::Hide(wind->GetImage(kit::ObjectName("tf", i)));
    for (std::int32_t i = 1; i <= 9; ++i)
        kit::Hide(wind->GetImage(kit::ObjectName("t", i)));
    HideAndStop(wind->GetClip(NameKey("cstv")));
}

// Rebuilds the whole game state for a new start, except the two flags that last for the program
// run.
void CComplexHog::Init()
{
    const qe::CScene* scene = GetScene();
    m_Solved = false;
    m_MainObject = kit::FindObject(scene, NameKey("cf"));
    m_Stage = kStageWaiting;
    m_RecordCount = 0;
    m_FinalPhase = false;
    m_Collect.SetDrawn(false);
    m_Stream.SetDrawn(false);
    m_Records.fill(Record{});
    PlaceCells();
    for (qe::CSceneObject* group : hog::GroupsStartingWith(scene, "hog_"))
    {
        // More items than the bar has cells are left in the scene untouched.
        if (m_RecordCount >= kMaxRecords)
            break;
        // The cast relies on GroupsStartingWith returning nothing but group objects.
        BindRecord(static_cast<qe::CGroupObject*>(group));
    }
    PlaceCells();
    m_Bar = CTextureManager::Instance().GetImage(names::Image("hogs_hoginventary").c_str());
    m_Collect.Stop();
    m_Stream.Stop();
    BindWind();
    if (scene == nullptr)
        return;
    m_IntroArea = scene->GetArea(NameKey("ars"));
    m_IntroClip = scene->GetClip(NameKey("crs"));
    StopAtStart(m_IntroClip);
    m_Ccc = scene->GetClip(NameKey("ccc"));
    HideAndStop(m_Ccc);
}

void CComplexHog::Activate(qe::CSceneView* view)
{
    m_View = view;
    QuietActivate(CMinigameHud::kModeMinigame);
}

// Besides answering, this shows text, starts or stops m_Ccc and sets s_HoseUsed, so it must be
// called only for a real attempt on the right target. Only the magnifier can be refused.
bool CComplexHog::RuleAllows(const Record& record)
{
    switch (record.rule)
    {
    case Rule::kMagnifier:
        // The magnifier works only after the intro has been clicked; until then the player gets a
        // text instead.
        if (!s_IntroDone)
            CMinigameHud::Get().SayText(kRefusedTextId);
        return s_IntroDone;
    case Rule::kGofra:
        // Order matters: gofra before hose shows m_Ccc until the hose is used, while hose before
        // gofra means that it is not shown at all.
        if (!s_HoseUsed && m_Ccc != nullptr)
        {
            kit::Show(m_Ccc);
            m_Ccc->Play();
        }
        return true;
    case Rule::kHose:
        s_HoseUsed = true;
        if (m_Ccc != nullptr)
        {
            m_Ccc->GetClip().Stop();
            kit::Hide(m_Ccc);
        }
        return true;
    case Rule::kNone:
        break;
    }
    return true;
}

// New actions begin only in the waiting stage, and a held item reacts only in the holding stage;
// clicks during the intro, a flight or a use are ignored. The result is true for starting the
// intro, picking up or taking in hand, and false for everything else, a successful use included.
bool CComplexHog::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_FinalPhase)
        return false;
    if (m_Stage == kStageWaiting)
    {
        // The intro can be started once per program run, since the flag is set below as soon as it
        // begins.
        if (!s_IntroDone && Hit(m_IntroArea, x, y))
        {
            CMinigameHud::Get().SayText(kIntroTextId);
            m_Stage = kStageIntro;
            s_IntroDone = true;
            m_Timer = 0;
            if (m_IntroClip != nullptr)
                m_IntroClip->GetClip().Play();
            return true;
        }
        for (std::int32_t i = 0; i < m_RecordCount; ++i)
        {
            const Record& record = m_Records[std::size_t(i)];
            // Records are tried in order, so the first one hit wins where areas overlap.
            if (record.state != kInScene || !Hit(record.areaStart, x, y))
                continue;
            m_Selected = i;
            m_Stage = kStageCollecting;
            // The flight starts from the item's own place and not from the clicked point; Update
            // works out its direction on the next frame.
            m_FlightX = record.startX;
            m_FlightY = record.startY;
            m_Collect.Start(m_FlightX, m_FlightY);
            m_Stream.Start(m_FlightX, m_FlightY);
            m_Collect.SetDrawn(true);
            m_Stream.SetDrawn(true);
            return true;
        }
        // Bar cells are tried only after no item in the scene was hit.
        for (std::int32_t i = 0; i < m_RecordCount; ++i)
        {
            const Record& record = m_Records[std::size_t(i)];
            if (record.state != kInInventory ||
                !kit::Contains({record.cellX, record.cellY, record.cellW, record.cellH}, float(x), float(y)))
                continue;
            m_Selected = i;
            m_Stage = kStageHolding;
            // Until the mouse moves, the held item is drawn in the middle of its cell.
            m_MovingX = record.cellCentreX;
            m_MovingY = record.cellCentreY;
            return true;
        }
        return false;
    }
    if (m_Stage != kStageHolding)
        return false;
    Record& record = m_Records[std::size_t(m_Selected)];
    // The hit is tested first so that a miss does not set off the rule's side effects. On a miss
    // or refusal the record stays kInInventory, so the item simply shows in its cell again.
    if (!Hit(record.areaEnd, x, y) || !RuleAllows(record))
    {
        m_Stage = kStageWaiting;
        return false;
    }
    record.state = kUsed;
    if (record.clipEnd != nullptr)
        hog::RestartClip(record.clipEnd->GetClip());
    kit::Hide(record.objAddStart);
    kit::Hide(record.ico);
    // StepUse measures the end clip against this timer, so it has to start from zero.
    m_Timer = 0;
    m_Collect.Start(float(x), float(y));
    m_Collect.SetDrawn(true);
    m_Stage = kStageUsing;
    record.markerShown = false;
    if (record.clipStart != nullptr)
    {
        record.clipStart->GetClip().Stop();
        kit::Hide(record.clipStart);
    }
    return false;
}

bool CComplexHog::OnMouseMove(std::int32_t x, std::int32_t y)
{
    // Only a held item follows the mouse; during a flight m_MovingX and m_MovingY are driven by
    // Update.
    if (m_Stage == kStageHolding && !m_FinalPhase)
    {
        m_MovingX = float(x);
        m_MovingY = float(y);
    }
    return false;
}

// Returns true once the use is over. With an end clip that takes several frames: for a duration of
// 100 and frame deltas of 40, the calls at 40 and 80 advance the clip and the call at 120
// finishes. Without one, the first call finishes.
bool CComplexHog::StepUse(Record& record)
{
    if (record.clipEnd != nullptr)
    {
        if (m_Timer < record.clipEnd->GetDuration())
        {
            record.clipEnd->GetClip().Update();
            return false;
        }
        // After an end clip, the added object is the result; with none, the "end" picture is kept
        // hidden.
        if (record.objAddEnd != nullptr)
            ShowResult(record.objAddEnd);
        else
            kit::Hide(record.end);
        return true;
    }
    if (record.objAddEnd != nullptr)
        ShowResult(record.objAddEnd);
    else if (record.end != nullptr)
    {
        kit::Show(record.end);
        // The fade, place and size are set outright, so the picture appears as it was bound
        // whatever happened to it since.
        record.end->SetFade(1.0f);
        record.end->SetPosition(record.endX, record.endY);
        record.end->SetSize(record.endW, record.endH);
    }
    return true;
}

// Closes the gap so that the records stay packed from index 0. Removing index 1 moves the item of
// index 2 into cell 1, and so on.
void CComplexHog::RemoveRecord(std::int32_t index)
{
    for (std::int32_t i = index; i + 1 < kMaxRecords; ++i)
        m_Records[std::size_t(i)] = m_Records[std::size_t(i + 1)];
    // The shift leaves the last slot equal to the one before it, so it is cleared.
    m_Records[std::size_t(kMaxRecords - 1)] = Record{};
    // The copied records brought their old cells along; this gives each index its own cell again.
    PlaceCells();
}

void CComplexHog::UpdateEmitters()
{
    for (CHogEmitter* emitter : {&m_Collect, &m_Stream})
        emitter->Update();
}

void CComplexHog::Update()
{
    // Completion runs on the call after the last use, and m_Solved keeps it from running twice.
    if (m_FinalPhase)
    {
        if (m_Solved)
            return;
        Complete();
        PopHudMode();
        m_Solved = true;
        m_MainObject = nullptr;
        if (m_Key != nullptr)
        {
            kit::Show(m_Key);
            m_Key->Play();
        }
        m_Stage = kStageDone;
        m_Timer = 0;
        return;
    }
    UpdateEmitters();
    const std::int32_t delta = CTimeSystem::Instance().GetFrameDelta();
    switch (m_Stage)
    {
    case kStageIntro:
        m_Timer += delta;
        // Without an intro clip, or once its duration has passed, play goes straight back to
        // waiting.
        if (m_IntroClip != nullptr && m_Timer < m_IntroClip->GetDuration())
            m_IntroClip->GetClip().Update();
        else
            m_Stage = kStageWaiting;
        break;
    case kStageCollecting:
    {
        // This stage lasts a single update and only prepares the flight. With dx 300 and dy 400
        // the length is 500 and the direction is 0.6, 0.8.
        const Record& record = m_Records[std::size_t(m_Selected)];
        m_Stage = kStageFlying;
        const float dx = record.cellCentreX - m_FlightX;
        const float dy = record.cellCentreY - m_FlightY;
        m_FlightLength = std::sqrt(dx * dx + dy * dy);
        // A zero length would divide by zero; with it the item lands on the next update, as no
        // distance is below 0.
        m_DirX = m_FlightLength > 0.0f ? dx / m_FlightLength : 0.0f;
        m_DirY = m_FlightLength > 0.0f ? dy / m_FlightLength : 0.0f;
        m_MovingX = m_FlightX;
        m_MovingY = m_FlightY;
        m_Timer = 0;
        break;
    }
    case kStageFlying:
    {
        m_Timer += delta;
        // The distance comes from the total time and not from added steps, so the path does not
        // depend on the frame rate. In the example above, a distance of 250 puts the item 150
        // right and 200 down from its start.
        const float d = kFlightSpeed * float(m_Timer);
        if (d < m_FlightLength)
        {
            m_MovingX = m_FlightX + m_DirX * d;
            m_MovingY = m_FlightY + m_DirY * d;
            m_Stream.MoveTo(m_MovingX, m_MovingY);
        }
        else
        {
            // From here on the bar draws the item in its cell, so the moving position needs no
            // final correction.
            m_Records[std::size_t(m_Selected)].state = kInInventory;
            m_Stream.Stop();
            m_Stage = kStageWaiting;
        }
        break;
    }
    case kStageUsing:
        m_Timer += delta;
        if (!StepUse(m_Records[std::size_t(m_Selected)]))
            break;
        // The count drops before the record is removed. The last record is left in its slot as
        // kUsed, so the bar still draws its "ten" object in the final phase.
        --m_RecordCount;
        if (m_RecordCount <= 0)
        {
            m_Stage = kStageFinal;
            m_FinalPhase = true;
            break;
        }
        RemoveRecord(m_Selected);
        m_Stage = kStageWaiting;
        break;
    default:
        break;
    }
}

// A flying item is still kInScene until it lands, so the caller passes its index as except;
// otherwise it would be drawn at its old place as well.
void CComplexHog::RenderRecords(CRenderer& renderer, std::int32_t except)
{
    for (std::int32_t i = 0; i < m_RecordCount; ++i)
    {
        Record& record = m_Records[std::size_t(i)];
        if (i == except)
            continue;
        if (record.state == kInScene)
        {
            if (record.start != nullptr)
                RenderAt(renderer, record.start, record.startX, record.startY, record.startW, record.startH);
        }
        else if (record.markerShown && record.obvEnd != nullptr)
            record.obvEnd->Render(renderer);
    }
}

void CComplexHog::RenderBar(CRenderer& renderer, std::int32_t skipped)
{
    if (m_Bar != nullptr)
    {
        const Color16 white{255, 255, 255, 255};
        // The bar is centred on x 640 with its bottom edge at y 800: an image 1000 wide and 100
        // high is placed at 140, 700.
        renderer.DrawImageFrameAt(m_Bar, 640.0f - float(m_Bar->GetWidth()) / 2.0f,
                                  800.0f - float(m_Bar->GetHeight()), 0, &white);
    }
    for (std::int32_t i = 0; i < kMaxRecords; ++i)
    {
        const Record& record = m_Records[std::size_t(i)];
        // Records are packed from index 0, so the first empty one ends the row.
        if (record.state == kEmpty)
            break;
        // The inventory picture appears only for an item resting in its cell; an item still in the
        // scene, held or used shows "ten" there, or nothing if the group has none.
        qe::CSceneObject* shown =
            record.state == kInInventory && i != skipped ? record.inventory : record.ten;
        // Drawing takes the middle of the cell, while the click test in OnLButtonDown takes its
        // corner.
        RenderAt(renderer, shown, record.cellCentreX, record.cellCentreY, kCellSize, kCellSize);
    }
}

// Reads m_Selected, so it is meant for the flying and holding stages, where an item is chosen.
// "ico" is preferred here, whereas the bar prefers "inventory".
void CComplexHog::RenderHeld(CRenderer& renderer, bool faded)
{
    const Record& record = m_Records[std::size_t(m_Selected)];
    qe::CSceneObject* held = record.ico != nullptr ? record.ico : record.inventory;
    RenderAt(renderer, held, m_MovingX, m_MovingY, kCellSize, kCellSize, faded);
}

void CComplexHog::Render(CRenderer& renderer)
{
    // Once all items are used, only the bar is drawn, without the emitters.
    if (m_FinalPhase)
    {
        RenderBar(renderer, -1);
        return;
    }
    switch (m_Stage)
    {
    case kStageUsing:
        RenderRecords(renderer, -1);
        // The end clip was hidden when bound, so it is drawn directly here while StepUse advances
        // it.
        if (const Record& record = m_Records[std::size_t(m_Selected)]; record.clipEnd != nullptr)
            record.clipEnd->Render(renderer);
        RenderBar(renderer, -1);
        break;
    case kStageFlying:
        RenderRecords(renderer, m_Selected);
        RenderBar(renderer, m_Selected);
        RenderHeld(renderer, false);
        break;
    case kStageHolding:
        RenderRecords(renderer, -1);
        // Passing the selected index empties its cell, so the held item is not seen twice.
        RenderBar(renderer, m_Selected);
        RenderHeld(renderer, true);
        break;
    default:
        // The one collecting frame keeps the bar on screen too, so it does not blink.
        RenderRecords(renderer, -1);
        RenderBar(renderer, -1);
        break;
    }
    // The emitters come last and so lie over the items and the bar.
    m_Collect.Render(renderer);
    m_Stream.Render(renderer);
}
} // namespace hx::game
