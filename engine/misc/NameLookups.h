#pragma once

#include "engine/misc/NamesTable.h"

#include <cstdint>
#include <string_view>

// Where the engine's lookups by name report each name they are asked for (pictures, fonts,
// sounds, clips, particle descriptions, texts, films), for a test that records what the game
// looks up while it plays. Nothing is reported while no observer is set, which is always the case
// outside tests. Main thread only.
namespace hx::names
{
using LookupObserver = void (*)(Kind kind, std::string_view name);

// nullptr stops the reports.
void SetLookupObserver(LookupObserver observer);

namespace detail
{
extern LookupObserver g_LookupObserver;
void ReportStringLookup(std::int32_t stringId);
} // namespace detail

inline void ReportLookup(Kind kind, std::string_view name)
{
    if (detail::g_LookupObserver != nullptr)
        detail::g_LookupObserver(kind, name);
}
// A text of the string table, by its id; inline up to the test, for the string table's hot path.
inline void ReportLookup(std::int32_t stringId)
{
    if (detail::g_LookupObserver != nullptr)
        detail::ReportStringLookup(stringId);
}
} // namespace hx::names
