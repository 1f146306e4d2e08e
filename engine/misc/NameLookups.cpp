/*
 * Holds the observer pointer and turns string ids into decimal text for it.
 */
#include "engine/misc/NameLookups.h"

#include <string>

namespace hx::names
{
namespace detail
{
LookupObserver g_LookupObserver = nullptr;

void ReportStringLookup(std::int32_t stringId)
{
    // The inline caller has tested the pointer. The text is a temporary, gone after the call.
    g_LookupObserver(Kind::String, std::to_string(stringId));
}
} // namespace detail

void SetLookupObserver(LookupObserver observer)
{
    detail::g_LookupObserver = observer;
}
} // namespace hx::names
