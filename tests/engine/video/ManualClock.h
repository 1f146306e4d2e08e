#pragma once

#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"

namespace hx::test
{
// Drives the engine clock by hand: each Tick is one frame of exactly that many milliseconds.
class ManualClock
{
public:
    ManualClock()
    {
        CTimeSource::SetReader([this] { return m_now; });
        CTimeSystem::Instance().Update();
        Tick(0);
    }
    ~ManualClock() { CTimeSource::SetReader(nullptr); }

    void Tick(int ms)
    {
        m_now += ms;
        CTimeSystem::Instance().Update();
    }

private:
    double m_now = 1000.0;
};
} // namespace hx::test
