/*
 * Supplies real time in milliseconds through a replaceable reader, and measures elapsed time from
 * a stored start reading. All calls share one state record. Init takes the start reading once;
 * SetReader takes a new one, because the old and new readers may count from different origins.
 */
#include "engine/core/TimeSource.h"

#include "engine/core/Log.h"
#include "engine/platform/system/Clock.h"

namespace hx
{
namespace
{
double SteadyMs()
{
    return double(platform::MonotonicUs()) / 1000.0;
}

struct SourceState
{
    CTimeSource::Reader reader = &SteadyMs;
    double start = 0.0;
    bool initialised = false;
};

SourceState& State()
{
    // Allocated and not freed, so it stays usable during static destruction.
    static SourceState* state = new SourceState();
    return *state;
}
} // namespace

void CTimeSource::Init()
{
    SourceState& s = State();
    if (s.initialised)
    {
        return;
    }
    s.initialised = true;
    s.start = s.reader();
    // The steady clock has millisecond resolution everywhere here; the counter path is never needed.
    CLog::Instance().Write("core", kLogInfo, "Time system choose multimedia timer");
}

double CTimeSource::ReadMs()
{
    return State().reader();
}

double CTimeSource::GetTimeMs()
{
    return ReadMs() - State().start;
}

void CTimeSource::SetReader(Reader reader)
{
    SourceState& s = State();
    s.reader = reader ? std::move(reader) : Reader(&SteadyMs);
    s.start = s.reader();
}
} // namespace hx
