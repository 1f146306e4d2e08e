/*
 * Lets the player carry a key to one of ten cells, driven by a single state that says whether the
 * key lies at home, is in hand, or a result clip is running. A press moves the state from idle to
 * in hand and then to right or wrong, and Update waits for the clip before it returns the key or
 * ends the puzzle. Init must run before any of this, since it records the key's home position
 * while the key still lies there.
 */
#include "game/minigames/MG_Yacheyki.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/ScenePoint.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

namespace hx::game
{
namespace
{
// Rewinds before showing, so a second wrong try plays from the start and not from where the last
// one stopped.
void RestartClip(qe::CClipObject* clip)
{
    if (clip != nullptr)
    {
        clip->GetClip().SetTime(0);
    }
    kit::Show(clip);
}
} // namespace

void CMG_Yacheyki::Init()
{
    const qe::CScene* scene = GetScene();
    m_KeyArea = kit::RequireArea(scene, NameKey("Area_Key"));
    m_Key = kit::RequireImage(scene, NameKey("Texture_Key"));
    m_KeyHome = m_Key != nullptr ? m_Key->GetPosition() : FloatPoint{};
    m_RightClip = kit::RequireClip(scene, NameKey("Clip_True"));
    m_WrongClip = kit::RequireClip(scene, NameKey("Clip_False"));
    for (std::int32_t i = 0; i < kCells; ++i)
    {
        // Names count from 1 while the array counts from 0, so the right cell, number 5, is index
        // 4.
        m_Cells[std::size_t(i)] = kit::RequireArea(scene, kit::ObjectName("Area_", i + 1));
    }
    m_MainObject = kit::FindObject(scene, NameKey("Texture_fon"));
    // A failed lookup leaves the placeholder in its out value: keep null, or the key would be
    // held inside the placeholder's rectangle.
    qe::CAreaObject* working = nullptr;
    m_WorkingArea =
        scene != nullptr && scene->TryGetArea(NameKey("working_area"), working) ? working : nullptr;
}

void CMG_Yacheyki::Activate(qe::CSceneView* view)
{
    // Kept because both mouse handlers need the view to turn pointer positions into scene points.
    m_View = view;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

// Treats positions as centres and compares edges through half sizes. If the area's centre is x 400
// and its width 600, the right edge is 700; a key 100 wide asked to stand at 680 would reach 730,
// so it is moved to 650.
void CMG_Yacheyki::PlaceKey(float x, float y)
{
    if (m_Key == nullptr)
    {
        return;
    }
    if (m_WorkingArea != nullptr)
    {
        const FloatPoint c = m_WorkingArea->GetPosition();
        const FloatPoint area = m_WorkingArea->GetSize();
        const FloatPoint key = m_Key->GetSize();
        const float hw = area.x / 2.0f;
        const float hh = area.y / 2.0f;
        const float kw = key.x / 2.0f;
        const float kh = key.y / 2.0f;
        if (x + kw > c.x + hw)
        {
            x = c.x + hw - kw;
        }
        else if (x - kw < c.x - hw)
        {
            x = c.x - hw + kw;
        }
        if (y + kh > c.y + hh)
        {
            y = c.y + hh - kh;
        }
        else if (y - kh < c.y - hh)
        {
            y = c.y - hh + kh;
        }
    }
    m_Key->SetPosition(x, y);
}

bool CMG_Yacheyki::OnMouseMove(std::int32_t x, std::int32_t y)
{
    StoreMousePosition(x, y);
    if (m_State != State::kInHand)
    {
        return false;
    }
    const FloatPoint at = kit::ToScene(m_View, x, y);
    // The key moves only while the pointer is inside the working area. In a scene without one it
    // stays where the pick-up press placed it.
    if (m_WorkingArea != nullptr && kit::HitTest(m_WorkingArea, at.x, at.y))
    {
        PlaceKey(at.x + kKeyDx, at.y + kKeyDy);
    }
    return false;
}

bool CMG_Yacheyki::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    const FloatPoint at = kit::ToScenePixel(m_View, x, y);
    CMinigameHud::Get().PlaySound("minigame_parcel_select");
    if (m_State == State::kIdle)
    {
        if (!kit::HitTest(m_KeyArea, at.x, at.y))
        {
            return false;
        }
        m_State = State::kInHand;
        PlaceKey(at.x + kKeyDx, at.y + kKeyDy);
        return true;
    }
    if (m_State != State::kInHand)
    {
        return false;
    }
    for (std::int32_t i = 0; i < kCells; ++i)
    {
        qe::CAreaObject* cell = m_Cells[std::size_t(i)];
        if (!kit::HitTest(cell, at.x, at.y))
        {
            continue;
        }
        // Both outcomes hide the key. After a wrong cell Update shows it again; after the right
        // one it stays hidden.
        kit::Hide(m_Key);
        m_ClipTime = 0;
        if (i + 1 == kRightCell)
        {
            m_State = State::kRight;
            RestartClip(m_RightClip);
        }
        else
        {
            m_State = State::kWrong;
            const FloatPoint c = cell->GetPosition();
            // The one "wrong" clip serves every wrong cell, so it is moved next to the tried one
            // before it plays.
            kit::Place(m_WrongClip, c.x + kWrongDx, c.y + kWrongDy);
            RestartClip(m_WrongClip);
            CMinigameHud::Get().AnswerRefusal({.kind = kRefusedCell, .marked = true});
        }
        return true;
    }
    // A press that hits no cell sends the key home without a refusal.
    PlaceKey(m_KeyHome.x, m_KeyHome.y);
    m_State = State::kIdle;
    return true;
}

void CMG_Yacheyki::Update()
{
    if (m_State != State::kWrong && m_State != State::kRight)
    {
        return;
    }
    m_ClipTime += kit::FrameTimeMs();
    qe::CClipObject* clip = m_State == State::kWrong ? m_WrongClip : m_RightClip;
    if (clip != nullptr)
    {
        clip->GetClip().Update();
    }
    // A missing clip counts as length 0, so the state still ends on the first update that adds
    // time, and the puzzle cannot hang here.
    const std::int32_t duration = clip != nullptr ? clip->GetDuration() : 0;
    if (m_ClipTime <= duration)
    {
        return;
    }
    if (m_State == State::kWrong)
    {
        // The key is moved home before it is shown, so it does not flash at the place where it was
        // tried.
        PlaceKey(m_KeyHome.x, m_KeyHome.y);
        kit::Show(m_Key);
        kit::Hide(m_WrongClip);
        m_State = State::kIdle;
        return;
    }
    PopHudMode();
    if (!m_Solved)
    {
        Complete();
    }
    m_Solved = true;
    m_MainObject = nullptr;
    // Update ignores this state, so the ending above is not repeated.
    m_State = State::kSolved;
}

std::span<const char* const> CMG_Yacheyki::GetRefusalKinds() const
{
    // Holds the same constant that OnLButtonDown passes to AnswerRefusal; a new kind of refusal
    // has to be added in both places.
    static constexpr const char* kKinds[] = {kRefusedCell};
    return kKinds;
}
} // namespace hx::game
