/*
 * Scrolls one picture strip at a time and counts where each one rests. A click in kIdle only picks
 * the strip and clears the timer; Update then moves the image by elapsed time, raises the counter
 * when the scroll ends and compares all counters with kGoal. Each image position is derived from
 * the strip's start, counter and step, so these three must stay in agreement.
 */
#include "game/minigames/MG_Mashinka.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <cmath>

namespace hx::game
{
namespace
{
// With kGoal at 2, this layout needs 2, 1, 1, 2 and 2 clicks, eight in all.
constexpr std::int32_t kStartCounters[CMG_Mashinka::kStripCount] = {0, 1, 1, 0, 0};
} // namespace

void CMG_Mashinka::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Texture_Fon"));
    m_ClickArea = kit::RequireArea(scene, NameKey("Area_Click"));
    for (std::int32_t i = 0; i < kStripCount; ++i)
    {
        Strip& strip = m_Strips[std::size_t(i)];
        strip.image = kit::RequireImage(scene, kit::ObjectName("Texture_M", i + 1));
        // The unshifted position must be read before the Place below, as each later offset is
        // measured from it.
        strip.start = strip.image != nullptr ? strip.image->GetPosition() : FloatPoint{};
        strip.step = strip.image != nullptr ? strip.image->GetSize().y * 0.25f : 0.0f;
        strip.counter = kStartCounters[i];
        kit::Place(strip.image, strip.start.x, strip.start.y - float(strip.counter) * strip.step);
    }
    m_State = State::kIdle;
}

void CMG_Mashinka::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

std::int32_t CMG_Mashinka::GetCounter(std::int32_t strip) const
{
    return strip >= 0 && strip < kStripCount ? m_Strips[std::size_t(strip)].counter : -1;
}

bool CMG_Mashinka::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (!kit::HitTest(m_ClickArea, float(x), float(y)))
    {
        return false;
    }
    if (m_State != State::kIdle)
    {
        // Clicks inside the area are still taken during a scroll and after the solution, but
        // change nothing.
        return true;
    }
    for (std::int32_t i = 0; i < kStripCount; ++i)
    {
        Strip& strip = m_Strips[std::size_t(i)];
        if (!kit::HitTest(strip.image, float(x), float(y)))
        {
            continue;
        }
        // Counter 3 counts as 0 for the new scroll, so this click ends at 1: 3 becomes 0 here and
        // Update adds one.
        if (strip.counter == 3)
        {
            strip.counter = 0;
        }
        strip.direction = 1.0f;
        m_State = State::kScrolling;
        m_Scrolling = i;
        m_Elapsed = 0;
        return true;
    }
    return false;
}

void CMG_Mashinka::Update()
{
    if (m_State != State::kScrolling)
    {
        return;
    }
    Strip& strip = m_Strips[std::size_t(m_Scrolling)];
    m_Elapsed += kit::FrameTimeMs();
    const float moved = strip.step / float(kScrollMs) * float(m_Elapsed);
    // With a step of 100 px, 250 ms gives 25 px, and the scroll ends at about 1000 ms. A step of 0
    // ends it on the first Update.
    if (moved < strip.step)
    {
        const float m = moved > 275.0f ? 273.5f : moved;
        kit::Place(strip.image, strip.start.x,
                   strip.start.y - float(strip.counter) * strip.step - strip.direction * m);
        return;
    }
    m_State = State::kIdle;
    strip.counter += std::int32_t(std::trunc(strip.direction));
    for (const Strip& each : m_Strips)
    {
        if (each.counter != kGoal)
        {
            return;
        }
    }
    // Set before EndSolved, and only reached after a finished scroll, so the starting layout is
    // never tested.
    m_State = State::kSolvedState;
    EndSolved();
}
} // namespace hx::game
