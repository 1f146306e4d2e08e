/*
 * Runs a two-stage picture puzzle: seven pictures fly to a row, then thirteen are carried to their
 * places. Clicks go through OnLButtonDown to Pick or Drop, which set flags in the shared picture
 * records; Update reads those flags each frame, switches the stage, moves what is flying or
 * carried and steps the clips. m_State decides which clicks and checks apply, while m_Stage tells
 * the two halves apart. Init must bind the objects first, and play starts in an Update that finds
 * the view given to Activate. Picture index and hint index have to stay equal.
 */
#include "game/hog/MGHogPlotUtka.h"

#include "engine/core/TimeSystem.h"
#include "engine/misc/CodeName.h"
#include "game/hog/kit/HogGroupBinding.h"
#include "game/hog/kit/HogObjects.h"
#include "game/interface/MinigamePanel.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <algorithm>
#include <vector>

namespace hx::game
{
namespace
{
// Each row picture's group of later pictures.
const std::array<std::vector<std::int32_t>, CMGHogPlotUtka::kRowCount> kGroups = {{
    {7},
    {8, 9},
    {10, 18},
    {11, 12},
    {13, 19},
    {14, 15},
    {16, 17},
}};

using kit::PositionOf;

// Activate and SwitchStage both use this at difficulty 0, so the change of stage prepares the skip
// anew with kSkipDurationMs.
void ArmSkip(CMinigame& minigame)
{
    CMinigameHud& hud = CMinigameHud::Get();
    hud.GetPanel().SetMinigame(&minigame);
    hud.PrepareSkip(true, CMinigameHud::kSkipDurationMs);
}
} // namespace

void CMGHogPlotUtka::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("PicPut13"));
    for (std::int32_t i = 0; i < kPictureCount; ++i)
    {
        Picture& picture = m_Pictures[std::size_t(i)];
        picture.image = kit::RequireImage(scene, kit::ObjectName("ObjPic", i));
        picture.at = PositionOf(picture.image);
        kit::Show(picture.image);
        picture.carried = kit::RequireImage(scene, kit::ObjectName("ObjDrag", i));
        picture.carriedAt = PositionOf(picture.carried);
        kit::Hide(picture.carried);
        picture.put = kit::RequireImage(scene, kit::ObjectName("PicPut", i));
        kit::Hide(picture.put);
        picture.pickArea = kit::RequireArea(scene, kit::ObjectName("ObjArea", i));
        picture.putArea = kit::RequireArea(scene, kit::ObjectName("AreaPut", i));
        qe::CClipObject* clip = scene != nullptr ? scene->GetClip(kit::ObjectName("ClipEf", i)) : nullptr;
        picture.clip.Bind(clip);
        kit::Hide(clip);
        // Only the row pictures can be taken in the first stage, so only they get hints here;
        // SwitchStage adds the rest.
        if (i < kRowCount)
            m_Hints.Add(picture.at.x, picture.at.y);
    }
    kit::RequireImage(scene, NameKey("KeyUtka"));
    m_State = State::kCreated;
    m_Stage = 0;
}

qe::CSceneObject* CMGHogPlotUtka::GetHintObject(const char*)
{
    return m_HintsOff ? nullptr : m_MainObject;
}

void CMGHogPlotUtka::Activate(qe::CSceneView* view)
{
    m_View = view;
    // The standard way, but the hint button stays on: the scene answers it with its own glows.
    CMinigameHud& hud = CMinigameHud::Get();
    hud.PushMode(CMinigameHud::kModeMinigame);
    hud.SetPanelTitle(m_Stage == 1 ? names::StringId(kTitleSecond) : names::StringId(kTitleFirst));
    if (hud.GetDifficulty() != 0)
    {
        hud.SetSkipShown(false);
        hud.SetPanelShown(true);
        return;
    }
    ArmSkip(*this);
    hud.SetSkipShown(true);
}

// Land sets inPlace on row pictures and nothing clears it, so once this is true it stays true.
// Pick relies on that to choose its range.
bool CMGHogPlotUtka::RowInPlace() const
{
    for (std::int32_t i = 0; i < kRowCount; ++i)
        if (!Pic(i).inPlace)
            return false;
    return true;
}

void CMGHogPlotUtka::SwitchStage()
{
    for (std::int32_t i = 0; i < kRowCount; ++i)
        m_Pictures[std::size_t(i)].clip.Restart();
    m_Hints.Reset();
    m_Hints.ResetSecondary();
    for (const Picture& picture : m_Pictures)
    {
        m_Hints.Add(picture.at.x, picture.at.y);
        const FloatPoint put = PositionOf(picture.put);
        m_Hints.AddSecondary(put.x, put.y);
    }
    // All twenty were added so that a hint's index equals its picture's, as Drop needs for Remove;
    // the seven already in the row are then taken out, leaving 7 to 19.
    for (std::int32_t i = 0; i < kRowCount; ++i)
        m_Hints.Remove(i);
    m_Stage = 1;
    CMinigameHud& hud = CMinigameHud::Get();
    hud.SetPanelTitle(kTitleSecond);
    if (hud.GetDifficulty() == 0)
        ArmSkip(*this);
    else
    {
        hud.SetSkipShown(false);
        hud.SetPanelShown(true);
    }
}

// Handles at most one row picture per call, from the last slot down, so a second finished group
// waits for the next frame. Slot 2, for example, has the group {10, 18} and is passed over until
// both are in place.
void CMGHogPlotUtka::RevealOneGroup()
{
    for (std::int32_t slot = kRowCount - 1; slot >= 0; --slot)
    {
        Picture& row = m_Pictures[std::size_t(slot)];
        if (row.revealed)
            continue;
        const std::vector<std::int32_t>& group = kGroups[std::size_t(slot)];
        if (!std::all_of(group.begin(), group.end(), [&](std::int32_t i) { return Pic(i).inPlace; }))
            continue;
        row.clip.Restart();
        row.revealed = true;
        // A row picture keeps inHand from Pick until here; clearing it makes Scan skip the picture
        // from now on.
        row.inHand = false;
        kit::Hide(row.carried);
        return;
    }
}

// Sets the cursor state, drives the row previews and detects the end. In the first stage just
// seven pictures are looked at, so the count cannot reach twenty.
void CMGHogPlotUtka::Scan()
{
    const std::int32_t count = m_Stage == 0 ? kRowCount : kPictureCount;
    m_CursorState = 0;
    std::int32_t in = 0;
    for (std::int32_t i = 0; i < count; ++i)
    {
        const Picture& picture = Pic(i);
        if (picture.takeable && kit::HitTest(picture.pickArea, m_CursorX, m_CursorY))
            m_CursorState = 1;
        if (picture.inPlace && !picture.clip.IsPlaying())
            ++in;
    }
    if (m_Stage == 1)
    {
        for (std::int32_t i = 0; i < kRowCount; ++i)
        {
            Picture& row = m_Pictures[std::size_t(i)];
            if (!row.inHand)
                continue;
            const bool visible = row.put != nullptr && (row.put->GetState() & 6) == 0;
            // Hidden only once the fade has run back to 0, so that the fade-out can be seen. The
            // hover test comes after this, so a preview just starting from 0 is shown again in the
            // same pass.
            if (visible && row.previewElapsed <= 0)
                kit::Hide(row.put);
            if (kit::HitTest(row.carried, m_CursorX, m_CursorY))
            {
                kit::Show(row.put);
                row.fadingIn = true;
            }
            else
                row.fadingIn = false;
        }
    }
    // A picture whose clip still plays is not counted, so this waits for the last glows. The
    // thirteen carried pictures then play theirs once more, and Update stays in kAllIn until those
    // are over too.
    if (in == kPictureCount)
    {
        m_State = State::kAllIn;
        for (std::int32_t i = kRowCount; i < kPictureCount; ++i)
        {
            kit::Show(m_Pictures[std::size_t(i)].clip.Get());
            m_Pictures[std::size_t(i)].clip.Restart();
        }
    }
}

// Ends a flight. A row picture stays in its slot and does not become takeable again; a picture
// sent home does, and its still image replaces the carried one.
void CMGHogPlotUtka::Land(std::int32_t i)
{
    Picture& picture = m_Pictures[std::size_t(i)];
    picture.flying = false;
    if (i < kRowCount)
    {
        picture.at = picture.target;
        picture.carriedAt = picture.target;
        kit::Show(picture.carried);
        kit::Place(picture.clip.Get(), picture.target.x, picture.target.y);
        picture.clip.Restart();
        picture.inPlace = true;
        return;
    }
    picture.at = picture.home;
    picture.carriedAt = picture.home;
    picture.takeable = true;
    kit::Show(picture.image);
    kit::Hide(picture.carried);
    kit::Place(picture.clip.Get(), picture.home.x, picture.home.y);
    picture.clip.Restart();
}

void CMGHogPlotUtka::Fly(std::int32_t i)
{
    Picture& picture = m_Pictures[std::size_t(i)];
    if (!picture.flying)
        return;
    // kStep applies per Update and is not scaled by time, so 200 units take about 20 frames. Only
    // carriedAt moves on the way; Land brings the picture's other position into line.
    if (hog::StepTowards(picture.carriedAt, i < kRowCount ? picture.target : picture.home, kStep))
        Land(i);
}

// Counts the preview time up while hovered and down otherwise, held between 0 and kFadeMs: 150 ms
// gives a fade of 0.5, and 295 ms plus a 16 ms frame stops at 300.
void CMGHogPlotUtka::Fade(Picture& picture, std::int32_t dt)
{
    if (picture.fadingIn)
        picture.previewElapsed = std::min(kFadeMs, picture.previewElapsed + dt);
    else if (picture.previewElapsed > 0)
        picture.previewElapsed = std::max(0, picture.previewElapsed - dt);
    picture.previewValue = float(picture.previewElapsed) / float(kFadeMs);
    if (picture.put != nullptr)
        picture.put->SetFade(picture.previewValue);
}

void CMGHogPlotUtka::Update()
{
    if (m_State == State::kFinished || m_Solved)
        return;
    m_Hints.Update();
    if (m_State == State::kAllIn)
    {
        const bool done =
            std::all_of(m_Pictures.begin(), m_Pictures.end(),
                        [](const Picture& picture) { return picture.inPlace && !picture.clip.IsPlaying(); });
        if (done)
        {
            m_HintsOff = true;
            EndSolved(MainObjectAfterEnd::kKept);
            m_State = State::kFinished;
            return;
        }
    }
    // The order matters: the switch sets stage 1 before the group check, and the group check
    // restarts a row clip before Scan, so a reveal begun in this frame still holds back the end.
    // While a picture is carried none of this runs, and previews go on fading the way they were
    // last set.
    if (m_State == State::kPlaying)
    {
        if (m_Stage == 0 && RowInPlace())
            SwitchStage();
        if (m_Stage == 1)
            RevealOneGroup();
        Scan();
        if (m_State == State::kAllIn)
            return;
    }
    // The start positions are stored as home before the state allows a pick, because Drop sends a
    // misplaced picture back there.
    if (!m_Started && m_View != nullptr && m_State == State::kCreated)
    {
        for (Picture& picture : m_Pictures)
            picture.home = picture.at;
        m_Started = true;
        m_State = State::kPlaying;
    }
    if (m_State == State::kCarrying && m_Carried >= 0 && !Pic(m_Carried).flying)
    {
        Picture& picture = m_Pictures[std::size_t(m_Carried)];
        picture.at = {m_CursorX, m_CursorY};
        picture.carriedAt = picture.at;
    }
    const std::int32_t dt = CTimeSystem::Instance().GetFrameDelta();
    for (std::int32_t i = 0; i < kPictureCount; ++i)
    {
        Picture& picture = m_Pictures[std::size_t(i)];
        if (i < kRowCount)
        {
            Fade(picture, dt);
            Fly(i);
            kit::Place(picture.carried, picture.carriedAt.x, picture.carriedAt.y);
        }
        else
        {
            Fly(i);
            kit::Place(picture.image, picture.at.x, picture.at.y);
            kit::Place(picture.carried, picture.carriedAt.x, picture.carriedAt.y);
        }
        const bool glowed = picture.clip.IsPlaying();
        picture.clip.Step(dt);
        // A glow that has run stops on its first, brightest frame: hidden, or it would stay lit
        // over its badge or tile.
        if (glowed && !picture.clip.IsPlaying() && !picture.flying)
            kit::Hide(picture.clip.Get());
    }
}

// Needs m_Carried to be 0 or more, which OnLButtonDown checks. Only the picture's own putArea
// accepts it. After a miss it stays untakeable until Land, yet the state is kPlaying again at
// once, so another picture can be picked up while this one flies home.
bool CMGHogPlotUtka::Drop()
{
    Picture& picture = m_Pictures[std::size_t(m_Carried)];
    if (kit::HitTest(picture.putArea, m_CursorX, m_CursorY))
    {
        picture.inHand = false;
        picture.takeable = false;
        const FloatPoint put = PositionOf(picture.put);
        kit::Show(picture.clip.Get());
        kit::Place(picture.clip.Get(), put.x, put.y);
        picture.clip.Restart();
        picture.inPlace = true;
        kit::Show(picture.put);
        m_Hints.Remove(m_Carried);
        m_CursorState = 0;
    }
    else
    {
        picture.flying = true;
        kit::Show(picture.carried);
        kit::Show(picture.clip.Get());
        kit::Place(picture.clip.Get(), picture.home.x, picture.home.y);
        CMinigameHud::Get().AnswerRefusal({.kind = kRefusedPut, .sound = "click", .sentBack = true});
    }
    // The refusal above names its own click sound, so only a hit plays one here.
    if (!picture.flying)
    {
        CMinigameHud::Get().PlaySound("click");
    }
    m_Carried = -1;
    m_State = State::kPlaying;
    return true;
}

// Offers pictures 0 to 6 until the whole row has landed, then 7 to 19.
bool CMGHogPlotUtka::Pick(float x, float y)
{
    const bool second = RowInPlace();
    const std::int32_t first = second ? kRowCount : 0;
    const std::int32_t last = second ? kPictureCount : kRowCount;
    bool taken = false;
    for (std::int32_t i = first; i < last; ++i)
    {
        Picture& picture = m_Pictures[std::size_t(i)];
        if (!picture.takeable || !kit::HitTest(picture.pickArea, x, y))
            continue;
        m_Carried = i;
        m_State = State::kCarrying;
        m_CursorState = 2;
        kit::Hide(picture.image);
        picture.takeable = false;
        picture.inHand = true;
        taken = true;
        CMinigameHud::Get().PlaySound("click");
        if (i >= kRowCount)
            // One picture in hand: overlapping areas under the click would otherwise leave the
            // others hidden and out of reach.
            break;
        // A row picture is not held: it takes off at once and the carrying state set above is
        // undone, so the loop can go on and launch others under the same click. Picture 3, for
        // example, heads for x = 280 + 70 * 3 = 490, y = 50.
        kit::Show(picture.clip.Get());
        picture.flying = true;
        picture.target = SlotOf(i);
        m_Hints.Remove(i);
        m_State = State::kPlaying;
        m_Carried = -1;
        m_CursorState = 0;
    }
    return taken;
}

bool CMGHogPlotUtka::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    // With a picture in hand every click is a drop, and Drop returns true, so neither a pick nor a
    // hint can come of it.
    if (m_State == State::kCarrying && m_Carried >= 0)
        return Drop();
    if (m_State == State::kPlaying && Pick(float(x), float(y)))
        return true;
    if (hog::IsWideHintPress(float(x), float(y)) && !m_Hints.IsEmpty())
        return m_Hints.ShowRandom();
    return false;
}

void CMGHogPlotUtka::Render(CRenderer& renderer)
{
    m_Hints.Render(renderer);
    if (!m_Started)
        return;
    for (const Picture& picture : m_Pictures)
    {
        if (!picture.flying || picture.carried == nullptr)
            continue;
        kit::Place(picture.carried, picture.carriedAt.x, picture.carriedAt.y);
        picture.carried->Render(renderer);
    }
    // Pick leaves the carried image hidden, so this direct call is what draws it, last and over
    // the hints. It ends when Drop sets m_Carried to -1.
    if (m_Carried >= 0 && Pic(m_Carried).inHand && Pic(m_Carried).carried != nullptr)
        Pic(m_Carried).carried->Render(renderer);
}

// The array is static, so the returned span stays valid after the call.
std::span<const char* const> CMGHogPlotUtka::GetRefusalKinds() const
{
    static constexpr const char* kKinds[] = {kRefusedPut};
    return kKinds;
}
} // namespace hx::game
