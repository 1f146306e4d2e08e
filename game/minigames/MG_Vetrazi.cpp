/*
 * Runs a glass-cutting puzzle as one small state machine per pane, with the current pane's index
 * deciding which one the mouse works on. Init finds each pane's scene objects by name prefix and
 * copies their rectangles. Presses and mouse moves then record the cut line and change the state,
 * Update advances fades and flight by elapsed time, and Render draws from the state, rectangles
 * and alphas left there. Init has to come first, because left presses, updates and drawing are
 * skipped until it sets the playing state.
 */
#include "game/minigames/MG_Vetrazi.h"

#include "engine/core/Log.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Matrix3x3.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hx::game
{
namespace
{
// The type tag is checked before the static_cast, so a scene object of another kind gives null
// instead of a wrongly typed pointer.
qe::CImageObject* AsImage(qe::CSceneObject* object)
{
    return object != nullptr && object->GetType() == qe::CSceneObject::kTypeImage
               ? static_cast<qe::CImageObject*>(object)
               : nullptr;
}

const CImage* HandleOf(const qe::CImageObject* image)
{
    return image != nullptr ? image->GetImageHandle() : nullptr;
}

// Clamps first, so a timer that ran past its end cannot leave the 0 to 255 range. The fraction is
// cut off: a share of 0.5 gives 127.
std::int16_t AlphaOf(float share)
{
    return std::int16_t(std::clamp(share, 0.0f, 1.0f) * 255.0f);
}
} // namespace

void CMG_Vetrazi::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey(""));
    m_LineImage = HandleOf(kit::RequireImage(scene, NameKey("line")));
    for (std::int32_t i = 0; i < kPaneCount; ++i)
    {
        // Starting from a fresh Pane empties the cut point list; BindPane appends to it, so a
        // second Init would otherwise double the outline.
        m_Panes[std::size_t(i)] = Pane{};
        BindPane(m_Panes[std::size_t(i)], kit::RequireGroup(scene, kit::ObjectName("steklo", i)));
    }
    m_Current = -1;
    m_PaneCount = kPaneCount;
    m_State = State::kPlaying;
}

// Sorts the group's children into the pane by the start of their names. A null group leaves the
// pane at its defaults, with null objects and no cut points. For "atake" and "aput" the first
// match is kept; for the picture prefixes and "cross" a later match replaces an earlier one.
void CMG_Vetrazi::BindPane(Pane& pane, const qe::CGroupObject* group)
{
    if (group == nullptr)
    {
        return;
    }
    for (const auto& owned : group->GetChildren())
    {
        qe::CSceneObject* child = owned.get();
        if (child == nullptr)
        {
            continue;
        }
        if (pane.take == nullptr && kit::StartsWith(child->GetId(), "atake"))
        {
            pane.take = child;
        }
        if (pane.place == nullptr && kit::StartsWith(child->GetId(), "aput"))
        {
            pane.place = child;
        }
        if (kit::StartsWith(child->GetId(), "pt"))
        {
            // Child order becomes the outline order that CheckCut follows, so the points must
            // stand in the scene in sequence round the glass.
            pane.cutPoints.push_back(child);
        }
        if (kit::StartsWith(child->GetId(), "imgtake"))
        {
            pane.waiting = child;
        }
        if (kit::StartsWith(child->GetId(), "imgfon"))
        {
            pane.sheet = AsImage(child);
        }
        if (kit::StartsWith(child->GetId(), "imgput"))
        {
            pane.placed = child;
        }
        if (kit::StartsWith(child->GetId(), "imgtarget"))
        {
            pane.target = AsImage(child);
        }
        if (kit::StartsWith(child->GetId(), "imgcut"))
        {
            pane.cut = AsImage(child);
        }
        if (kit::StartsWith(child->GetId(), "cross"))
        {
            pane.cross = child;
        }
    }
    // The clicked count wraps at the line's length, so a longer outline can never be closed.
    if (pane.cutPoints.size() + 1 >= std::size_t(kLinePoints))
    {
        // With 18 points 19 clicks are needed, and 19 is the highest value the count reaches
        // before it wraps to 0. The pane is still bound after the message.
        CLog::Instance().Write("game", kLogError, "Glass pane '%s' has %d cut points; at most %d can be cut",
                               std::string(group->GetId().View()).c_str(), int(pane.cutPoints.size()),
                               kLinePoints - 2);
    }
    // The extra click closes the outline on its first point: four cut points need five clicks.
    pane.clicksNeeded = std::int32_t(pane.cutPoints.size()) + 1;
    pane.sheetColour.a = 0;
    // Only the waiting sheet starts visible in the scene. The sheet, target and cut pictures stay
    // hidden there because Render draws them itself, with its own alpha.
    kit::Show(pane.waiting);
    kit::Hide(pane.sheet);
    kit::Hide(pane.placed);
    kit::Hide(pane.target);
    kit::Hide(pane.cut);
    kit::Hide(pane.cross);
    pane.sheetRect = kit::GetScaledObjectRect(pane.sheet, 1.0f);
    pane.crossRect = kit::GetScaledObjectRect(pane.cross, 1.0f);
    pane.targetRect = kit::GetScaledObjectRect(pane.target, 1.0f);
    pane.cutRect = kit::GetScaledObjectRect(pane.cut, 1.0f);
    // The flight rewrites cutRect every frame, so the starting size and centre are kept apart as
    // the fixed values it is computed from.
    pane.cutWidth = pane.cutRect.width;
    pane.cutHeight = pane.cutRect.height;
    pane.cutCentre = {pane.cutRect.x + pane.cutRect.width / 2.0f,
                      pane.cutRect.y + pane.cutRect.height / 2.0f};
    // Without an "aput" object the destination is the pane's own centre, so it shrinks and fades
    // on the spot.
    pane.placeAt = pane.place != nullptr ? pane.place->GetPosition() : pane.cutCentre;
}

void CMG_Vetrazi::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

// Gives -1 for an index out of range, since 0 is already the waiting state.
std::int32_t CMG_Vetrazi::GetPaneState(std::int32_t pane) const
{
    return pane >= 0 && pane < kPaneCount ? m_Panes[std::size_t(pane)].state : -1;
}

std::int32_t CMG_Vetrazi::GetClickedCount(std::int32_t pane) const
{
    return pane >= 0 && pane < kPaneCount ? m_Panes[std::size_t(pane)].clicked : 0;
}

std::int32_t CMG_Vetrazi::GetSheetAlpha(std::int32_t pane) const
{
    return pane >= 0 && pane < kPaneCount ? m_Panes[std::size_t(pane)].sheetColour.a : 0;
}

std::int32_t CMG_Vetrazi::GetLineAlpha(std::int32_t pane) const
{
    return pane >= 0 && pane < kPaneCount ? m_Panes[std::size_t(pane)].lineColour.a : 0;
}

FloatRect CMG_Vetrazi::GetCutRect(std::int32_t pane) const
{
    return pane >= 0 && pane < kPaneCount ? m_Panes[std::size_t(pane)].cutRect : FloatRect{};
}

// Handles a press in order: let go of a finished pane, continue a cut in progress, ignore the
// press while the current pane is animating, and last look for a waiting sheet to take.
bool CMG_Vetrazi::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kPlaying)
    {
        return false;
    }
    if (m_Current >= 0)
    {
        // UpdatePane does not touch m_Current, so a pane that has landed stays current until the
        // next press. Releasing it here lets that same press take another sheet.
        const std::int32_t state = m_Panes[std::size_t(m_Current)].state;
        if (state == kWaiting || state == kPlaced)
        {
            m_Current = -1;
        }
    }
    const FloatPoint at{float(x), float(y)};
    if (m_Current >= 0 && m_Panes[std::size_t(m_Current)].state == kCutting)
    {
        Pane& pane = m_Panes[std::size_t(m_Current)];
        if (kit::Contains(pane.sheetRect, at.x, at.y))
        {
            // Stores the click, moves on, and seeds the following slot and the live end with the
            // same point, so the new loose segment starts with no length until the mouse moves.
            pane.line[std::size_t(pane.clicked)] = at;
            pane.clicked = (pane.clicked + 1) % kLinePoints;
            pane.live = at;
            pane.line[std::size_t(pane.clicked)] = at;
            if (pane.clicked < pane.clicksNeeded)
            {
                return true;
            }
            if (CheckCut(pane))
            {
                kit::Show(pane.cross);
                pane.cutTime = 0;
                pane.state = kCut;
                return true;
            }
            // The click count is left as it is, so the wrong line stays drawn while it fades;
            // UpdatePane sets it to 0 when the fade ends.
            pane.lineFadeTime = kFadeMs;
            pane.state = kFailed;
            CMinigameHud::Get().AnswerRefusal({.kind = kRefusedCut, .marked = true});
            return false;
        }
        // A press beside the sheet lets go of the pane at once, so another can be taken while this
        // one fades. This one can be taken again only after UpdatePane has brought it back to
        // kWaiting.
        kit::Show(pane.waiting);
        pane.fadeTime = kFadeMs;
        pane.state = kPutBack;
        m_Current = -1;
        return false;
    }
    if (m_Current >= 0)
    {
        return false;
    }
    for (std::int32_t i = 0; i < kPaneCount; ++i)
    {
        Pane& pane = m_Panes[std::size_t(i)];
        if (pane.state == kWaiting && kit::HitTest(pane.take, at.x, at.y))
        {
            kit::Hide(pane.waiting);
            // Old points remain in the line array, but a count of 0 keeps DrawLine from showing
            // them.
            pane.clicked = 0;
            pane.fadeTime = 0;
            pane.state = kTaken;
            m_Current = i;
            return true;
        }
    }
    return false;
}

// Finds which cut point the first click hit, then tests all clicks against the outline walked both
// ways from there. With four points and a start at 2, the accepted orders are 2, 3, 0, 1, 2 and 2,
// 1, 0, 3, 2. A pane without cut points fails.
bool CMG_Vetrazi::CheckCut(Pane& pane) const
{
    const std::int32_t count = std::int32_t(pane.cutPoints.size());
    if (count == 0 || pane.clicked < 1 || pane.clicked > pane.clicksNeeded)
    {
        return false;
    }
    const auto lies = [&](std::int32_t j, std::int32_t point)
    {
        const FloatPoint p = pane.line[std::size_t(j)];
        return kit::HitTest(pane.cutPoints[std::size_t(point)], p.x, p.y);
    };
    std::int32_t start = -1;
    for (std::int32_t k = 0; k < count; ++k)
    {
        if (lies(0, k))
        {
            // The search does not stop at the first hit, so where hit areas overlap the highest
            // index becomes the start.
            start = k;
        }
    }
    if (start < 0)
    {
        return false;
    }
    bool forwards = true;
    bool backwards = true;
    for (std::int32_t j = 0; j < pane.clicked; ++j)
    {
        forwards = forwards && lies(j, (start + j) % count);
        // The remainder of a negative number is negative or zero in C++, hence the second step:
        // start 0, j 1 and count 4 give -1, then 3.
        backwards = backwards && lies(j, ((start - j) % count + count) % count);
    }
    return forwards || backwards;
}

// Uses the same fade as a wrong cut, after which the pane returns to kCutting with no clicks. The
// sheet stays in hand, unlike after a press beside it.
bool CMG_Vetrazi::OnRButtonDown(std::int32_t, std::int32_t)
{
    if (m_Current >= 0 && m_Panes[std::size_t(m_Current)].state == kCutting)
    {
        Pane& pane = m_Panes[std::size_t(m_Current)];
        pane.lineFadeTime = kFadeMs;
        pane.state = kFailed;
    }
    return false;
}

bool CMG_Vetrazi::OnMouseMove(std::int32_t x, std::int32_t y)
{
    StoreMousePosition(x, y);
    if (m_State == State::kPlaying && m_Current >= 0)
    {
        Pane& pane = m_Panes[std::size_t(m_Current)];
        // Outside the sheet the live end stays at the last point inside it. The slot written is
        // the one after the last click, which the next click overwrites, so fixed points are not
        // disturbed.
        if (kit::Contains(pane.sheetRect, m_CursorX, m_CursorY))
        {
            pane.live = {m_CursorX, m_CursorY};
            pane.line[std::size_t(pane.clicked)] = pane.live;
        }
    }
    return false;
}

// Advances one pane by the frame's milliseconds. Each timer is clamped at its end before the alpha
// is computed, so a long frame finishes a stage exactly at its final value.
void CMG_Vetrazi::UpdatePane(Pane& pane, std::int32_t ms)
{
    switch (pane.state)
    {
    case kTaken:
        pane.fadeTime += ms;
        if (pane.fadeTime >= kFadeMs)
        {
            pane.fadeTime = kFadeMs;
            pane.lineColour.a = 255;
            pane.state = kCutting;
        }
        pane.sheetColour.a = AlphaOf(float(pane.fadeTime) / float(kFadeMs));
        break;
    case kCutting:
        // Sets the line opaque again after kFailed, whose last frame leaves its alpha at 0.
        pane.sheetColour.a = 255;
        pane.lineColour.a = 255;
        pane.fadeTime = kFadeMs;
        break;
    case kFailed:
        pane.lineFadeTime -= ms;
        if (pane.lineFadeTime <= 0)
        {
            pane.lineFadeTime = 0;
            pane.lineColour.a = 255;
            pane.clicked = 0;
            pane.fadeTime = kFadeMs;
            pane.state = kCutting;
        }
        pane.lineColour.a = AlphaOf(float(pane.lineFadeTime) / float(kFadeMs));
        break;
    case kPutBack:
        pane.fadeTime -= ms;
        if (pane.fadeTime <= 0)
        {
            pane.fadeTime = 0;
            pane.lineFadeTime = kFadeMs;
            pane.cutTime = 0;
            pane.flightTime = 0;
            pane.state = kWaiting;
        }
        pane.sheetColour.a = AlphaOf(float(pane.fadeTime) / float(kFadeMs));
        // The unfinished line fades together with the sheet it was drawn on.
        pane.lineColour.a = pane.sheetColour.a;
        break;
    case kCut:
        pane.cutTime += ms;
        if (pane.cutTime >= kCutMs)
        {
            pane.cutTime = kCutMs;
            pane.flightTime = 0;
            pane.state = kFlying;
        }
        // From here the alpha belongs to the cut piece and starts again from 0, while Render gives
        // the sheet the remainder. After 500 of 2000 ms the piece has 63 and the sheet 192.
        pane.sheetColour.a = AlphaOf(float(pane.cutTime) / float(kCutMs));
        break;
    case kFlying:
    {
        pane.flightTime += ms;
        if (pane.flightTime >= kFlightMs)
        {
            pane.flightTime = kFlightMs;
            pane.state = kPlaced;
            kit::Show(pane.placed);
            // The tick marks the cut on the board; left there, it would stand over the next sheet.
            kit::Hide(pane.cross);
        }
        const float d = float(pane.flightTime) / float(kFlightMs);
        // Computed from the stored size, because shrinking the current rectangle would compound
        // from frame to frame. Halfway, d is 0.5: the piece has 75% of its size and alpha 127. At
        // the end it has half its size and alpha 0, just as the scene's placed picture appears.
        pane.cutRect.width = pane.cutWidth * (1.0f - d / 2.0f);
        pane.cutRect.height = pane.cutHeight * (1.0f - d / 2.0f);
        pane.sheetColour.a = std::int16_t(255.0f - d * 255.0f);
        const FloatPoint centre = kit::Lerp(pane.cutCentre, pane.placeAt, d);
        // Position follows from the moving centre and the new size, so the piece shrinks about its
        // middle.
        pane.cutRect.x = centre.x - pane.cutRect.width / 2.0f;
        pane.cutRect.y = centre.y - pane.cutRect.height / 2.0f;
        break;
    }
    default:
        break;
    }
}

void CMG_Vetrazi::Update()
{
    if (m_State != State::kPlaying)
    {
        return;
    }
    const std::int32_t ms = kit::FrameTimeMs();
    bool allPlaced = true;
    // All panes are advanced, not just the current one, since one that was put back may still be
    // fading while another is in hand.
    for (Pane& pane : m_Panes)
    {
        UpdatePane(pane, ms);
        allPlaced = allPlaced && pane.state == kPlaced;
    }
    if (allPlaced && !m_Solved)
    {
        // Leaving kPlaying before the call makes the ending run once; later updates return at the
        // top.
        m_State = State::kFinished;
        Finish();
    }
}

// Draws one stretched picture per segment. Five clicks give four fixed segments; while clicks are
// still missing, one more runs from the last click to the live point.
void CMG_Vetrazi::DrawLine(CRenderer& renderer, const Pane& pane) const
{
    if (m_LineImage == nullptr || pane.clicked <= 0)
    {
        return;
    }
    const auto segment = [&](FloatPoint from, FloatPoint to)
    {
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float angle = std::atan2(dy, dx);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        Matrix3x3 turn;
        // The first three values are the direction along the segment, the next three its normal,
        // and the last three the start point. The rectangle can then lie flat from the origin,
        // half its thickness on either side of the axis.
        turn.Set(c, s, 0.0f, -s, c, 0.0f, from.x, from.y, 1.0f);
        renderer.PushTransform();
        renderer.MultiplyTransform(turn);
        const FloatRect rect{0.0f, -kLineThickness / 2.0f, std::sqrt(dx * dx + dy * dy), kLineThickness};
        renderer.DrawImageFrame(m_LineImage, rect, unsigned(-1), &pane.lineColour);
        renderer.PopTransform();
    };
    for (std::int32_t i = 0; i + 1 < pane.clicked; ++i)
    {
        segment(pane.line[std::size_t(i)], pane.line[std::size_t(i + 1)]);
    }
    if (pane.clicked < pane.clicksNeeded)
    {
        segment(pane.line[std::size_t(pane.clicked - 1)], pane.live);
    }
}

void CMG_Vetrazi::Render(CRenderer& renderer)
{
    if (m_State != State::kPlaying)
    {
        return;
    }
    for (const Pane& pane : m_Panes)
    {
        switch (pane.state)
        {
        case kTaken:
        case kCutting:
        case kFailed:
        case kPutBack:
            renderer.DrawImageFrame(HandleOf(pane.target), pane.targetRect, unsigned(-1), &pane.sheetColour);
            renderer.DrawImageFrame(HandleOf(pane.sheet), pane.sheetRect, unsigned(-1), &pane.sheetColour);
            DrawLine(renderer, pane);
            break;
        case kCut:
        {
            // The pane is const here, so the sheet's complementary alpha goes into a copy.
            Color16 fading = pane.sheetColour;
            fading.a = std::int16_t(255 - pane.sheetColour.a);
            renderer.DrawImageFrame(HandleOf(pane.sheet), pane.sheetRect, unsigned(-1), &fading);
            DrawLine(renderer, pane);
            renderer.DrawImageFrame(HandleOf(pane.cut), pane.cutRect, unsigned(-1), &pane.sheetColour);
            break;
        }
        case kFlying:
            renderer.DrawImageFrame(HandleOf(pane.cut), pane.cutRect, unsigned(-1), &pane.sheetColour);
            break;
        default:
            break;
        }
    }
}

std::span<const char* const> CMG_Vetrazi::GetRefusalKinds() const
{
    // Static storage keeps the array alive after the return, because a span does not own what it
    // refers to.
    static constexpr const char* kKinds[] = {kRefusedCut};
    return kKinds;
}
} // namespace hx::game
