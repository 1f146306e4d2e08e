/*
 * Pressing spots drives a small state machine. OnLButtonDown judges a press at once, raising
 * m_Progress or setting m_Wrong, and starts the dust; Update acts on that verdict only when
 * StepDust reports that the clip has run out. Presses are refused until the state is kWaiting
 * again. m_Progress is both the count of right presses and the number of kSequence entries that
 * Render draws as keys, so it has to fall back to zero together with the spots' marked flags.
 */
#include "game/minigames/MG_Sklep.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/ScenePoint.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

#include <cmath>

namespace hx::game
{
void CMG_Sklep::Init()
{
    qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("TextureFon"));
    for (std::size_t i = 0; i < m_Spots.size(); ++i)
    {
        m_Spots[i].area = kit::RequireArea(scene, kit::ObjectName("a", i));
        m_Spots[i].marked = false;
    }
    m_Dust = kit::RequireClip(scene, NameKey("Clip_Dust"));
    m_Key = kit::RequireImage(scene, NameKey("TextureKeyTen"));
    // The fields about the last press need no reset here: OnLButtonDown sets them before kDust or
    // kResetDust reads them.
    m_State = State::kWaiting;
    m_Progress = 0;
}

void CMG_Sklep::Activate(qe::CSceneView* view)
{
    m_View = view;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

bool CMG_Sklep::IsMarked(std::int32_t spot) const
{
    return spot >= 0 && spot < kSpotCount && m_Spots[std::size_t(spot)].marked;
}

// Unlike IsMarked this does not check the number, so callers must pass 0 to 9. Without a view the
// scene position is returned unconverted.
FloatPoint CMG_Sklep::ScreenPoint(std::int32_t spot) const
{
    const qe::CAreaObject* area = m_Spots[std::size_t(spot)].area;
    const FloatPoint at = area != nullptr ? area->GetPosition() : FloatPoint{};
    return m_View != nullptr ? m_View->SceneToScreen(at) : at;
}

void CMG_Sklep::RestartDust()
{
    // The count and the clip must restart together, since StepDust ends by m_DustTime while the
    // picture follows the clip's own time.
    m_DustTime = 0;
    if (m_Dust != nullptr)
    {
        m_Dust->GetClip().SetTime(0);
    }
}

bool CMG_Sklep::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kWaiting)
    {
        return false;
    }
    const FloatPoint at = kit::ToScenePixel(m_View, x, y);
    for (std::int32_t i = 0; i < kSpotCount; ++i)
    {
        Spot& spot = m_Spots[std::size_t(i)];
        if (!kit::HitTest(spot.area, at.x, at.y))
        {
            continue;
        }
        // A marked spot takes the press without sound or dust, so pressing it again is not judged
        // as a wrong press.
        if (spot.marked)
        {
            return true;
        }
        // Taken as wrong until the sequence test below agrees. Render uses it to show a passing
        // key at a spot that earned no lasting one.
        m_LastWrong = true;
        CMinigameHud::Get().PlaySound("minigame_parcel_select");
        m_State = State::kDust;
        RestartDust();
        const FloatPoint screen = ScreenPoint(i);
        kit::Place(m_Dust, screen.x + kDustDX, screen.y + kDustDY);
        m_LastSpot = i;
        // Spots that overlap can take one press twice; the sequence has only four places.
        if (m_Progress < std::int32_t(kSequence.size()) && i == kSequence[std::size_t(m_Progress)])
        {
            // With m_Progress at 2 the expected spot is 5: pressing 5 makes the progress 3, while
            // pressing 3 goes to the else branch and leaves it at 2 until the dust has settled.
            m_LastWrong = false;
            spot.marked = true;
            ++m_Progress;
            m_Wrong = false;
        }
        else
        {
            m_Wrong = true;
        }
    }
    return false;
}

bool CMG_Sklep::StepDust()
{
    m_DustTime += kit::FrameTimeMs();
    // Without a clip the dust counts as finished on the first step, so the states still move on.
    if (m_Dust == nullptr)
    {
        return true;
    }
    m_Dust->GetClip().Update();
    return m_DustTime >= m_Dust->GetDuration();
}

void CMG_Sklep::Update()
{
    if (m_State == State::kDust)
    {
        if (!StepDust())
        {
            return;
        }
        m_State = State::kWaiting;
        if (m_Progress == std::int32_t(kSequence.size()))
        {
            m_State = State::kSolved;
            CMinigameHud::Get().PopMode();
            if (!m_Solved)
            {
                Complete();
            }
            m_Solved = true;
            m_MainObject = nullptr;
        }
        // After a wrong first press there are no marks to clear, so the state stays kWaiting and
        // no second dust is raised.
        if (m_Wrong && m_Progress != 0)
        {
            m_State = State::kResetDust;
            RestartDust();
        }
    }
    else if (m_State == State::kResetDust)
    {
        if (!StepDust())
        {
            return;
        }
        // Cleared only now, because Render needs m_Progress during kResetDust to find the spots
        // that still show a key and dust.
        m_Progress = 0;
        m_State = State::kWaiting;
        for (Spot& spot : m_Spots)
        {
            spot.marked = false;
        }
    }
}

void CMG_Sklep::DrawKeyAt(CRenderer& renderer, std::int32_t spot)
{
    if (m_Key != nullptr)
    {
        const FloatPoint at = ScreenPoint(spot);
        m_Key->SetPosition(at.x, at.y);
        m_Key->Render(renderer);
    }
}

// One clip serves all spots by being moved and rendered again for each. StepDust advances it once
// per update, so all the clouds show the same moment.
void CMG_Sklep::DrawDustAt(CRenderer& renderer, std::int32_t spot)
{
    if (m_Dust != nullptr)
    {
        const FloatPoint at = ScreenPoint(spot);
        m_Dust->SetPosition(at.x + kDustDX, at.y + kDustDY);
        m_Dust->GetClip().Render(renderer);
    }
}

void CMG_Sklep::Render(CRenderer& renderer)
{
    if (!CMinigameHud::Get().IsZoomSettled())
    {
        return;
    }
    for (std::int32_t k = 0; k < m_Progress && k < std::int32_t(kSequence.size()); ++k)
    {
        DrawKeyAt(renderer, kSequence[std::size_t(k)]);
    }
    if (m_State == State::kDust)
    {
        if (m_LastWrong)
        {
            DrawKeyAt(renderer, m_LastSpot);
        }
        if (m_Dust != nullptr)
        {
            m_Dust->GetClip().Render(renderer);
        }
    }
    else if (m_State == State::kResetDust)
    {
        // After presses 1, 7 and 2 the loop above has drawn keys at 1 and 7; this adds the one at
        // 2, and the dust then covers 2, 1 and 7.
        DrawKeyAt(renderer, m_LastSpot);
        DrawDustAt(renderer, m_LastSpot);
        for (std::int32_t k = 0; k < m_Progress && k < std::int32_t(kSequence.size()); ++k)
        {
            DrawDustAt(renderer, kSequence[std::size_t(k)]);
        }
    }
}
} // namespace hx::game
