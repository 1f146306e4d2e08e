/*
 * Cross-fades a pressed button from its current picture to the next and ends the puzzle when the
 * wanted three are showing. A press only picks the button and restarts the timer; Update then does
 * the fade frame by frame, with m_State and m_Fading carrying the choice between them. One button
 * fades at a time, because a press counts only in kWaiting. Init has to run first, since it finds
 * the objects and sets that state.
 */
#include "game/minigames/MG_Sunduk6.h"

#include "game/interface/MinigamePanel.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace hx::game
{
namespace
{
constexpr std::array<const char*, CMG_Sunduk6::kButtonCount> kPictureNames = {"leftBtn", "midleBtn",
                                                                              "rightBtn"};
constexpr std::array<const char*, CMG_Sunduk6::kButtonCount> kAreaNames = {"areaLeft", "areaMidle",
                                                                           "areaRight"};

void SetAlpha(qe::CImageObject* image, std::int32_t alpha)
{
    if (image != nullptr)
    {
        image->SetColor({255, 255, 255, std::int16_t(alpha)});
    }
}
} // namespace

void CMG_Sunduk6::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("BackGround"));
    for (std::int32_t b = 0; b < kButtonCount; ++b)
    {
        Button& button = m_Buttons[std::size_t(b)];
        // Back to from 0, to 1 and shown 0, which agrees with the alphas set below: picture 0
        // opaque, the others clear.
        button = Button{};
        for (std::int32_t j = 0; j < kPictureCount; ++j)
        {
            qe::CImageObject* picture =
                kit::RequireImage(scene, kit::ObjectName(kPictureNames[std::size_t(b)], j));
            button.pictures[std::size_t(j)] = picture;
            kit::Show(picture);
            SetAlpha(picture, j == 0 ? 255 : 0);
        }
        button.area = kit::RequireArea(scene, NameKey(kAreaNames[std::size_t(b)]));
    }
    m_State = State::kWaiting;
    m_Fading = 0;
    m_FadeTimer = 0;
    m_Solved = false;
}

void CMG_Sunduk6::Activate(qe::CSceneView* view)
{
    ViewOnlyActivate(view);
    CMinigameHud& hud = CMinigameHud::Get();
    hud.PushMode(CMinigameHud::kModeMinigame);
    hud.SetPanelTitle(CMinigameHud::kNoText);
    hud.SetHintButtonEnabled(false);
    if (hud.GetDifficulty() == 0)
    {
        hud.GetPanel().SetMinigame(this);
        hud.PrepareSkip(false, CMinigameHud::kSkipDurationMs);
    }
    // Comes after PrepareSkip, so the skip is hidden at difficulty 0 as well.
    hud.SetSkipShown(false);
    hud.SetPanelShown(true);
}

// Changes only when a fade ends, so a fading button still reports its old picture. An index out of
// range gives 0, the same answer as the first picture.
std::int32_t CMG_Sunduk6::GetShown(std::int32_t button) const
{
    return button >= 0 && button < kButtonCount ? m_Buttons[std::size_t(button)].shown : 0;
}

bool CMG_Sunduk6::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kWaiting)
    {
        return false;
    }
    FloatPoint at = {float(x), float(y)};
    if (m_View != nullptr)
    {
        at = m_View->ScreenToScene(at);
    }
    m_FadeTimer = 0;
    // The loop runs on after a hit: where areas overlap, the last button hit is the one that
    // fades.
    for (std::int32_t b = 0; b < kButtonCount; ++b)
    {
        qe::CAreaObject* area = m_Buttons[std::size_t(b)].area;
        if (area != nullptr && area->HitTest(std::int32_t(at.x), std::int32_t(at.y)))
        {
            m_State = State::kFading;
            m_Fading = b + 1;
        }
    }
    return false;
}

void CMG_Sunduk6::Update()
{
    if (m_State != State::kFading || m_Fading == 0)
    {
        return;
    }
    Button& button = m_Buttons[std::size_t(m_Fading - 1)];
    // Copied before the indices move on, because the last frame must still write its alphas to the
    // pair that was fading.
    const std::int32_t from = button.from;
    const std::int32_t to = button.to;
    m_FadeTimer += kit::FrameTimeMs();
    const bool ended = m_FadeTimer >= kFadeMs;
    if (ended)
    {
        m_FadeTimer = kFadeMs;
        m_State = State::kWaiting;
        button.shown = button.to;
        button.from = (button.from + 1) % kPictureCount;
        button.to = (button.to + 1) % kPictureCount;
        // From the start, where all three show 0, one press on the middle button and two on the
        // right one get here.
        if (m_Buttons[0].shown == 0 && m_Buttons[1].shown == 1 && m_Buttons[2].shown == 2)
        {
            m_State = State::kSolved;
            EndSolved(MainObjectAfterEnd::kKept);
        }
    }
    // The two alphas always add up to 255: at 250 ms d is 127, so the old picture has 128 and the
    // new one 127. At 500 ms they are 0 and 255.
    const std::int32_t d = std::int32_t(float(m_FadeTimer) / float(kFadeMs) * 255.0f);
    SetAlpha(button.pictures[std::size_t(from)], 255 - d);
    SetAlpha(button.pictures[std::size_t(to)], d);
    if (ended)
    {
        m_Fading = 0;
    }
}
} // namespace hx::game
