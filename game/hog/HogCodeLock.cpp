/*
 * Turns three wheels, each positioned by its clip's time in milliseconds, and reports when their
 * digits match the combination. Init binds and hides the scene objects, which Render then draws. A
 * press passes through Click, which advances one wheel by a step, then Release, then the Update
 * calls in which Settle finishes the turn and the digits are compared. m_LastTurned and m_Released
 * carry this state: between Release and rest no wheel turns, and without Release none settles.
 */
#include "game/hog/HogCodeLock.h"

#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

namespace hx::game
{
void HogCodeLock::Init(const qe::CScene* scene)
{
    qe::CGroupObject* window = kit::RequireGroup(scene, NameKey("window"));
    if (window == nullptr)
        return;
    m_Background = window->GetImage(NameKey("tfon"));
    m_Note = window->GetImage(NameKey("tcod"));
    kit::Hide(m_Background);
    kit::Hide(m_Note);
    for (std::int32_t n = 0; n < kWheels; ++n)
    {
        Wheel& wheel = m_Wheels[std::size_t(n)];
        wheel.image = window->GetImage(kit::ObjectName("tf", n));
        wheel.clip = window->GetClip(kit::ObjectName("cn", n));
        kit::Hide(wheel.image);
        kit::Hide(wheel.clip);
        wheel.length = wheel.clip != nullptr ? wheel.clip->GetDuration() : 0;
        // A looping or empty clip has no readings; it stays at 0 rather than dividing by it.
        if (wheel.length < 0)
            wheel.length = 0;
        wheel.step = float(wheel.length) / float(kSteps);
    }
}

std::int32_t HogCodeLock::Wrap(const Wheel& wheel, std::int32_t value)
{
    // One correction is enough: a click adds a tenth of the length, and settling adds 20 only to a
    // value already above 20.
    if (value < 0)
        value += wheel.length;
    if (value > wheel.length)
        value -= wheel.length;
    return value;
}

void HogCodeLock::ShowTime(Wheel& wheel, std::int32_t ms)
{
    if (wheel.clip == nullptr)
        return;
    wheel.clip->GetClip().SetTime(ms);
    wheel.clip->GetClip().Update();
}

bool HogCodeLock::Click(float x, float y)
{
    if (m_Solved)
        return false;
    for (std::int32_t n = 0; n < kWheels; ++n)
    {
        Wheel& wheel = m_Wheels[std::size_t(n)];
        if (!kit::HitTest(wheel.image, x, y))
            continue;
        // Without the note, or while a wheel settles, nothing turns, but the press still counts as
        // the lock's.
        if (m_NoteShown && !m_Released)
        {
            wheel.value = Wrap(wheel, std::int32_t(float(wheel.value) + wheel.step));
            wheel.turned = 1;
            ShowTime(wheel, wheel.value);
            m_LastTurned = n;
        }
        return true;
    }
    return kit::HitTest(m_Background, x, y);
}

void HogCodeLock::Release()
{
    if (m_LastTurned != -1)
        m_Released = true;
}

bool HogCodeLock::Settle(Wheel& wheel)
{
    // Guards the division below; the resting digit 0 occurs nowhere in the combination.
    if (wheel.step <= 0.0f)
    {
        wheel.digit = 0;
        return true;
    }
    // With a length of 1004 the step is 100.4 and a click from 0 gives 100: d is 0, so the
    // remainder 100 exceeds 20 and value moves to 120. Now d is 1, s is 100, the remainder is 20,
    // and the wheel rests on digit 1.
    const std::int32_t d = std::int32_t(float(wheel.value) / wheel.step);
    const std::int32_t s = std::int32_t(float(d) * wheel.step);
    if (wheel.value - s > kSettleStepMs)
    {
        wheel.value = Wrap(wheel, wheel.value + kSettleStepMs * wheel.turned);
        ShowTime(wheel, wheel.value);
        return false;
    }
    ShowTime(wheel, s);
    wheel.digit = std::int32_t(float(wheel.value) / wheel.step);
    return true;
}

void HogCodeLock::Update()
{
    if (m_Solved || !IsSettling())
        return;
    if (!Settle(m_Wheels[std::size_t(m_LastTurned)]))
        return;
    m_LastTurned = -1;
    m_Released = false;
    bool reads = true;
    for (std::int32_t n = 0; n < kWheels; ++n)
        reads = reads && m_Wheels[std::size_t(n)].digit == kCombination[std::size_t(n)];
    if (reads)
        m_Combination = true;
}

void HogCodeLock::Render(CRenderer& renderer)
{
    for (Wheel& wheel : m_Wheels)
    {
        if (wheel.image != nullptr)
            wheel.image->Render(renderer);
        if (wheel.clip != nullptr)
            wheel.clip->Render(renderer);
    }
    // Drawn after the wheels, so the background lies over them and the note over both.
    if (m_Background != nullptr)
        m_Background->Render(renderer);
    if (m_NoteShown && m_Note != nullptr)
        m_Note->Render(renderer);
}

bool HogCodeLock::OverWheel(float x, float y) const
{
    for (const Wheel& wheel : m_Wheels)
        if (kit::HitTest(wheel.image, x, y))
            return true;
    return false;
}

std::int32_t HogCodeLock::GetDigit(std::int32_t wheel) const
{
    return wheel >= 0 && wheel < kWheels ? m_Wheels[std::size_t(wheel)].digit : -1;
}

std::int32_t HogCodeLock::GetValue(std::int32_t wheel) const
{
    return wheel >= 0 && wheel < kWheels ? m_Wheels[std::size_t(wheel)].value : -1;
}
} // namespace hx::game
