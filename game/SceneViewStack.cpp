/*
 * Keeps the open miniscenes in the first m_Count places of a fixed array, with the main view
 * beneath them. Opening one sets directions and speeds from the last click; UpdateZoom then moves
 * m_Elapsed up or down, StepZoomGeometry turns it into scales and offsets, and Draw only reads
 * these. The same timer drives the zoom of the main view, its shading and the growth of the
 * miniscenes. Clicks and hover are offered to the help frame, the top scene and the miniscene's
 * frame in a fixed order, and nothing gets them while a script is busy.
 */
#include "game/SceneViewStack.h"

#include "engine/core/MessageBox.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/Color16.h"
#include "engine/misc/Matrix3x3.h"
#include "game/interface/SayBoxPanel.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace hx::game
{
namespace
{
constexpr float kDesignWidth = 1280.0f;
constexpr float kDesignHeight = 800.0f;
constexpr float kMaxZoomGain = 0.5f;
constexpr float kGrowStartScale = 0.3f;
constexpr std::int16_t kDimAlpha = 64;
constexpr std::int32_t kHelpTextId = 894;
constexpr float kHelpX = 925.0f;
constexpr float kHelpY = 25.0f;
// Scenes with a behaviour of their own: a title card that takes no clicks, and a counter that
// shows at once without the grow-in.
constexpr const char* kNoClickScene = "suvey_zastavka";
constexpr const char* kNoGrowScene = "zoom_prilavok";
// Keeps the low 15 bits of rand(), so the value is 0 to 32767 whatever RAND_MAX is.
constexpr int kRandomMask = 0x7FFF;

// A unit vector, or none for a zero distance, so nothing becomes NaN.
FloatPoint Direction(float dx, float dy, float distance)
{
    return distance > 0.0f ? FloatPoint{dx / distance, dy / distance} : FloatPoint{};
}

bool SceneIdIs(const qe::CScene* scene, const char* id)
{
    return scene != nullptr && scene->GetId().View() == id;
}
} // namespace

// All five miniscene views are made here and reused from then on, so no place in the array is ever
// null, open or not.
CSceneViewStack::CSceneViewStack(CSayBoxPanel& sayBox) : m_SayBox(sayBox)
{
    for (auto& view : m_Miniscenes)
    {
        view = std::make_unique<CMinisceneView>();
    }
    m_MainView.SetFitMode(qe::CSceneView::kFitStretch);
    // Sized before any scene opens in it: a game is started before its window is first shown.
    m_MainView.SetViewSize(std::int32_t(kDesignWidth), std::int32_t(kDesignHeight));
    m_HelpFrame.OpenAt(kHelpX, kHelpY, kHelpTextId, true);
}

// Both pointers are kept without ownership and may be null. They must stay valid until the next
// Bind replaces them.
void CSceneViewStack::Bind(qe::CLevel* level, IOwner* owner)
{
    m_Level = level;
    m_Owner = owner;
}

qe::CSceneView* CSceneViewStack::GetTopView()
{
    return m_Count > 0 ? static_cast<qe::CSceneView*>(m_Miniscenes[m_Count - 1].get()) : &m_MainView;
}

bool CSceneViewStack::IsScriptRunning() const
{
    return m_Level != nullptr && m_Level->IsScriptBusy();
}

void CSceneViewStack::NotifyTopChanged()
{
    if (m_Owner != nullptr)
    {
        m_Owner->OnTopSceneChanged();
    }
}

// Without a bound level every id counts as not found. The player sees the message and the callers
// then do nothing.
qe::CScene* CSceneViewStack::FindScene(const NameKey& id) const
{
    qe::CScene* scene = m_Level != nullptr ? m_Level->FindScene(id) : nullptr;
    if (scene == nullptr)
    {
        ShowMessageBox("Error", "Scene not found: '%s'.", id.c_str());
    }
    return scene;
}

void CSceneViewStack::OpenSceneByName(const NameKey& id)
{
    if (qe::CScene* scene = FindScene(id))
    {
        OpenScene(scene);
    }
}

void CSceneViewStack::CloseSceneByName(const NameKey& id)
{
    if (qe::CScene* scene = FindScene(id))
    {
        CloseScene(scene);
    }
}

void CSceneViewStack::OpenScene(qe::CScene* scene)
{
    if (scene == nullptr)
    {
        return;
    }
    if (scene->HasFlag(kMinisceneFlag))
    {
        OpenMiniscene(scene);
        return;
    }
    m_MainView.SetScene(scene);
    for (std::uint32_t i = 0; i < m_Count; ++i)
    {
        m_Miniscenes[i]->SetScene(nullptr);
    }
    // The count drops before the owner is told, so GetTopView already answers with the main view
    // during the callback. The zoom is then cut to its resting state rather than played backwards.
    m_Count = 0;
    NotifyTopChanged();
    ResetZoom();
}

// With five open, a further miniscene is ignored and the owner is not told.
void CSceneViewStack::OpenMiniscene(qe::CScene* scene)
{
    if (m_Count == kMaxMiniscenes)
    {
        return;
    }
    // Taken before m_Count grows: the click was made on the view that was on top until now, so
    // that view must convert it to scene coordinates.
    qe::CSceneView* previousTop = GetTopView();
    CMinisceneView& view = *m_Miniscenes[m_Count];
    view.SetScene(scene);
    // The elapsed time stays: a miniscene opened over a settled zoom shows at its full size at once.
    m_ZoomState = kZoomingIn;

    const float dx = kDesignWidth / 2.0f - m_LastClick.x;
    const float dy = kDesignHeight / 2.0f - m_LastClick.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    m_PanDirection = Direction(dx, dy, d);
    // Design pixels per millisecond. A click at (0, 400) is 640 from the centre, which gives 640 /
    // 500 = 1.28 towards the right.
    m_PanSpeed = d / float(m_Duration);

    const FloatPoint g = previousTop->ScreenToScene(m_LastClick);
    m_GrowStart = g;
    m_GrowPosition = g;
    // Only a starting value: the next zoom step replaces it with the elapsed share of the
    // duration.
    m_GrowScale = {kGrowStartScale, kGrowStartScale};
    m_NewFrameOrigin = {float(view.GetFrameRect().x), float(view.GetFrameRect().y)};
    const float fx = m_NewFrameOrigin.x - g.x;
    const float fy = m_NewFrameOrigin.y - g.y;
    const float d2 = std::sqrt(fx * fx + fy * fy);
    // The division by d2 here and the multiplication by d2 in the speed cancel out, so the path
    // runs from g to (0, 0) in exactly m_Duration. From g = (300, 200) the position is (150, 100)
    // after 250 ms and (0, 0) after 500 ms.
    m_GrowDirection = Direction(-g.x, -g.y, d2);
    m_GrowSpeed = d2 / float(m_Duration);

    ++m_Count;
    NotifyTopChanged();
}

void CSceneViewStack::CloseScene(qe::CScene* scene)
{
    if (scene == nullptr)
    {
        return;
    }
    if (!scene->HasFlag(kMinisceneFlag))
    {
        ShowMessageBox("Error", "Can't close main scene: '%s'.", scene->GetId().c_str());
        return;
    }
    for (std::uint32_t i = 0; i < m_Count; ++i)
    {
        if (m_Miniscenes[i]->GetScene() == scene)
        {
            // Worked out before CloseAt lowers m_Count. The owner hears of it only when the top
            // view closes, since closing a lower one leaves the same scene on top.
            const bool wasTop = i + 1 == m_Count;
            CloseAt(i);
            if (wasTop)
            {
                NotifyTopChanged();
            }
            return;
        }
    }
}

void CSceneViewStack::CloseAt(std::uint32_t index)
{
    if (index >= m_Count)
    {
        return;
    }
    m_Miniscenes[index]->SetScene(nullptr);
    // Moves the emptied view behind the open ones without destroying it: closing index 0 of A, B,
    // C gives B, C, A with a count of two, and A is the next view to be opened.
    std::rotate(m_Miniscenes.begin() + index, m_Miniscenes.begin() + index + 1,
                m_Miniscenes.begin() + m_Count);
    --m_Count;
    if (m_Count == 0)
    {
        // m_Elapsed is left alone, so closing in the middle of a zoom runs back from the point
        // reached, and opening again during the zoom out climbs from there.
        m_ZoomState = kZoomingOut;
    }
}

void CSceneViewStack::ResetZoom()
{
    m_ZoomState = kIdle;
    m_ZoomScale = {1.0f, 1.0f};
    m_ZoomOffset = {};
    m_Elapsed = 0;
    m_Pan = {};
}

// Expects t as m_Elapsed / m_Duration, from 0 to 1, and reads m_Elapsed itself for the distances
// travelled. It sets everything anew from these, so no rounding builds up from frame to frame.
void CSceneViewStack::StepZoomGeometry(float t)
{
    // The main view moves half the way from the click to the centre: for a click at (0, 400) that
    // is 320 of the 640 pixels at the end.
    const float travelled = m_PanSpeed * float(m_Elapsed) * 0.5f;
    m_Pan = {m_PanDirection.x * travelled, m_PanDirection.y * travelled};
    const float s = t * kMaxZoomGain + 1.0f;
    m_ZoomScale = {s, s};
    // The first term keeps the centre fixed while scaling, the pan then shifts it. At t = 1 the
    // scale is 1.5 and the term is (1920 - 1280) * -0.5 = -320; with a pan of 320 the offset is 0
    // and the left edge just meets the screen's.
    m_ZoomOffset.x = (s * kDesignWidth - kDesignWidth) * -0.5f + m_Pan.x;
    m_ZoomOffset.y = (s * kDesignHeight - kDesignHeight) * -0.5f + m_Pan.y;
    if (m_ZoomState == kZoomingIn || m_ZoomState == kZoomed)
    {
        m_GrowScale = {t, t};
        const float grown = m_GrowSpeed * float(m_Elapsed);
        m_GrowPosition = {m_GrowStart.x + m_GrowDirection.x * grown,
                          m_GrowStart.y + m_GrowDirection.y * grown};
    }
    // The scaled main view always covers the design space: no gap at any edge.
    m_ZoomOffset.x = std::min(m_ZoomOffset.x, 0.0f);
    m_ZoomOffset.y = std::min(m_ZoomOffset.y, 0.0f);
    // If the right edge falls short of 1280, the view is pushed back until it meets it: at scale
    // 1.5 the offset never goes below -640. The bottom edge is treated alike.
    if (s * kDesignWidth + m_ZoomOffset.x < kDesignWidth)
    {
        m_ZoomOffset.x = -(s * kDesignWidth - kDesignWidth);
    }
    if (s * kDesignHeight + m_ZoomOffset.y < kDesignHeight)
    {
        m_ZoomOffset.y = -(s * kDesignHeight - kDesignHeight);
    }
}

void CSceneViewStack::UpdateZoom()
{
    const std::int32_t frame = CTimeSystem::Instance().GetFrameDelta();
    if (m_ZoomState == kZoomingIn)
    {
        m_Elapsed += frame;
        if (m_Elapsed > m_Duration)
        {
            // Capped so that t never passes 1: 490 ms plus a frame of 16 ms gives 500, not 506.
            m_Elapsed = m_Duration;
            m_ZoomState = kZoomed;
        }
        StepZoomGeometry(float(m_Elapsed) / float(m_Duration));
    }
    else if (m_ZoomState == kZoomingOut)
    {
        m_Elapsed -= frame;
        if (m_Elapsed < 0)
        {
            // ResetZoom sets the time back to 0, so the step below works with t = 0 and gives
            // scale 1 and no offset.
            ResetZoom();
        }
        StepZoomGeometry(float(m_Elapsed) / float(m_Duration));
    }
    if (m_Count > 0 && m_HelpFrameShown)
    {
        m_HelpFrame.Update();
    }
    GetTopView()->Update();
}

void CSceneViewStack::Draw(CRenderer& renderer)
{
    const float t = float(m_Elapsed) / float(m_Duration);
    Matrix3x3 scale;
    Matrix3x3 shift;
    Matrix3x3 zoom;
    Matrix3x3::Scale(scale, m_ZoomScale.x, m_ZoomScale.y);
    Matrix3x3::Translation(shift, m_ZoomOffset.x, m_ZoomOffset.y);
    scale.Multiply(zoom, shift);
    renderer.PushTransform();
    renderer.MultiplyTransform(zoom);
    renderer.PushColor();
    // The main scene darkens from 255 at t = 0 to 155 halfway and 55 when fully zoomed.
    const std::int16_t grey = std::int16_t(255 - std::int32_t(std::int32_t(400.0f * t) / 2));
    renderer.SetColor(Color16{grey, grey, grey, 255});
    // The shaded room is a backdrop: its labels fade out with it rather than stand there too dark
    // to read, and come back as it brightens.
    const std::int16_t fade = graphics::CTextRender::GetFade();
    // The fade is global to text drawing, so the old value is put back right after the main view;
    // otherwise the miniscenes' labels would fade too.
    graphics::CTextRender::SetFade(std::int16_t(fade - std::int32_t(float(fade) * t)));
    m_MainView.Draw(renderer);
    graphics::CTextRender::SetFade(fade);
    renderer.PopColor();
    renderer.PopTransform();
    if (m_Count == 0)
    {
        return;
    }

    // Drawing starts at the topmost miniscene with a frame, and those below it are skipped. With
    // framed, framed, frameless open, the second and third are drawn; if none has a frame, only
    // the top one is. Views above the starting one are all frameless, so the dimming quad is laid
    // down at most once.
    std::uint32_t first = m_Count - 1;
    for (std::uint32_t i = m_Count; i-- > 0;)
    {
        if (!m_Miniscenes[i]->IsFrameless())
        {
            first = i;
            break;
        }
    }
    const Color16 dim{0, 0, 0, kDimAlpha};
    for (std::uint32_t i = first; i < m_Count; ++i)
    {
        CMinisceneView& view = *m_Miniscenes[i];
        const bool frameless = view.IsFrameless();
        const bool grows = !SceneIdIs(view.GetScene(), kNoGrowScene);
        if (!frameless)
        {
            renderer.FillQuad({0.0f, 0.0f}, {kDesignWidth, 0.0f}, {kDesignWidth, kDesignHeight},
                              {0.0f, kDesignHeight}, &dim);
        }
        renderer.PushTransform();
        if (grows)
        {
            Matrix3x3 growShift;
            Matrix3x3 growScale;
            Matrix3x3 grow;
            Matrix3x3::Translation(growShift, m_GrowPosition.x, m_GrowPosition.y);
            Matrix3x3::Scale(growScale, m_GrowScale.x, m_GrowScale.y);
            growShift.Multiply(grow, growScale);
            renderer.MultiplyTransform(grow);
        }
        renderer.PushColor();
        // Growing miniscenes also fade in, reaching full opacity with t = 1.
        renderer.SetColor(
            Color16{255, 255, 255, grows ? std::int16_t(std::int32_t(t * 255.0f)) : std::int16_t(255)});
        view.Draw(renderer);
        if (!frameless)
        {
            view.DrawFrame(renderer);
        }
        renderer.PopColor();
        renderer.PopTransform();
    }
    // Drawn exactly while it takes presses, so its cross and box are never pressed unseen.
    if (m_HelpFrameShown)
    {
        m_HelpFrame.Render(renderer);
    }
}

// Drops the fraction towards zero, so 12.9 becomes 12 and -0.5 becomes 0.
FloatPoint CSceneViewStack::ToTopScene(std::int32_t x, std::int32_t y)
{
    const FloatPoint p = GetTopView()->ScreenToScene({float(x), float(y)});
    return {std::trunc(p.x), std::trunc(p.y)};
}

bool CSceneViewStack::OnClick(std::int32_t x, std::int32_t y, const char* heldItem)
{
    if (SceneIdIs(m_MainView.GetScene(), kNoClickScene))
    {
        return false;
    }
    // Stored before the script check, so a click made while a script runs still sets the point
    // from which the next miniscene grows.
    m_LastClick = {float(x), float(y)};
    if (IsScriptRunning())
    {
        return false;
    }
    if (m_Count > 0 && m_HelpFrameShown)
    {
        if (m_HelpFrame.OnClick(x, y))
        {
            return true;
        }
        // A click the help frame does not take can still find it hidden. The flag then drops,
        // which ends its drawing and input and is what SaveState records, and the click goes on to
        // the scene.
        if (!m_HelpFrame.IsShown())
        {
            m_HelpFrameShown = false;
        }
    }
    const FloatPoint p = ToTopScene(x, y);
    qe::CScene* scene = GetTopView()->GetScene();
    // The scene's overlay comes before the miniscene's frame, and the frame before the scene's
    // ordinary objects, so a press on the frame never reaches what lies under it.
    if (scene != nullptr && scene->OverlayClick(std::int32_t(p.x), std::int32_t(p.y)))
    {
        return true;
    }
    if (m_Count > 0 && m_Miniscenes[m_Count - 1]->OnFrameClick(x, y))
    {
        CloseAt(m_Count - 1);
        // CloseAt tells nobody, so the owner is told here.
        NotifyTopChanged();
        return true;
    }
    const char* item = heldItem != nullptr ? heldItem : "";
    if (scene != nullptr && scene->Click(std::int32_t(p.x), std::int32_t(p.y), item))
    {
        return true;
    }
    // The hero speaks only for a held item whose name contains "icon" or a slash, and the click
    // still counts as not taken.
    if (*item != '\0' && (std::strstr(item, "icon") != nullptr || std::strchr(item, '/') != nullptr))
    {
        constexpr int kTexts = int(std::size(CSceneViewStack::kNothingHappensTexts));
        // The remainder by five picks an entry: 32767 gives index 2, text 55. Text 57 stands in
        // the list twice, so it comes up about twice as often as the others.
        m_SayBox.SayText(CSceneViewStack::kNothingHappensTexts[(std::rand() & kRandomMask) % kTexts], -1);
    }
    return false;
}

// Tries the help frame, the miniscene's frame and the scene in turn; the first to take the pointer
// keeps it from the rest.
bool CSceneViewStack::OnMouseMove(std::int32_t x, std::int32_t y, const char* heldItem)
{
    if (IsScriptRunning())
    {
        return false;
    }
    if (m_Count > 0 && m_HelpFrameShown && m_HelpFrame.OnMouseMove(x, y))
    {
        return true;
    }
    if (m_Count > 0 && m_Miniscenes[m_Count - 1]->OnFrameHover(x, y))
    {
        return true;
    }
    const FloatPoint p = ToTopScene(x, y);
    qe::CScene* scene = GetTopView()->GetScene();
    return scene != nullptr &&
           scene->UpdateHover(std::int32_t(p.x), std::int32_t(p.y), heldItem != nullptr ? heldItem : "");
}

void CSceneViewStack::OnShow()
{
    m_MainView.SetViewSize(std::int32_t(kDesignWidth), std::int32_t(kDesignHeight));
    for (auto& view : m_Miniscenes)
    {
        view->OnShow();
    }
}

// Only the help frame and its flag are written, not the open scenes or the zoom. LoadState must
// read in this same order.
void CSceneViewStack::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(m_HelpFrameShown ? 1 : 0);
    m_HelpFrame.SaveState(writer);
}

bool CSceneViewStack::LoadState(qe::CStateReader& reader)
{
    m_HelpFrameShown = reader.ReadInt() != 0;
    m_HelpFrame.LoadState(reader);
    // Checked after both reads, so on failure the flag and the help frame may already have
    // changed.
    return !reader.HasFailed();
}
} // namespace hx::game
