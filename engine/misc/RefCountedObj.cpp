/*
 * Counts an object's holders and deletes it when the last one lets go.
 */
#include "engine/misc/RefCountedObj.h"

#include "engine/misc/DiagnosticsHook.h"

namespace hx::misc
{
namespace
{
constexpr std::uint8_t kStuck = 255;
}

void CRefCountedObj::AddRef()
{
    if (m_RefCount == kStuck)
    {
        return;
    }
    if (++m_RefCount == kStuck)
    {
        ReportDiagnostic("misc", 2, "object at %p reached 255 holders; it will not be freed",
                         static_cast<void*>(this));
    }
}

void CRefCountedObj::Release()
{
    // At 0 a decrement would wrap to 255, the stuck value; at 255 the true number of holders is
    // unknown.
    if (m_RefCount == kStuck || m_RefCount == 0)
    {
        return;
    }
    if (--m_RefCount == 0)
    {
        delete this;
    }
}
} // namespace hx::misc
