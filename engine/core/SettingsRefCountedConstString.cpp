/*
 * Pools attribute texts so that equal values share one reference-counted object. Intern finds or
 * adds a value without counting a reference, AddRef and Release move its bytes in and out of the
 * referenced total, and a sweep starts from Release alone. Callers must AddRef what Intern
 * returned before the next Release, since a sweep deletes each value whose count is zero.
 */
#include "engine/core/SettingsRefCountedConstString.h"

#include "engine/core/Log.h"

#include <array>
#include <map>
#include <memory>

namespace hx
{
namespace
{
constexpr std::size_t kMapCount = 17;
constexpr std::size_t kSweepAboveBytes = 4096;
constexpr std::size_t kSweepUnreferencedPercent = 10;

struct ValuePool
{
    // By length (the last map holds 16 bytes and more), so most lookups compare short keys only.
    std::array<std::map<std::string, std::unique_ptr<CSettingsRefCountedConstString>, std::less<>>, kMapCount>
        maps;
    std::size_t totalBytes = 0;
    std::size_t referencedBytes = 0;

    // Lengths 0 to 15 have a map each: 15 goes to maps[15], while 16 and 40 both go to maps[16].
    auto& MapFor(std::size_t length) { return maps[length < kMapCount - 1 ? length : kMapCount - 1]; }

    void Sweep()
    {
        CLog::Instance().Write("core", kLogDetail,
                               "CSettingsRefCountedConstString strings gc start. bytes: %u",
                               static_cast<unsigned>(totalBytes));
        for (auto& map : maps)
        {
            for (auto it = map.begin(); it != map.end();)
            {
                if (it->second->RefCount() == 0)
                {
                    // Subtracted before the erase, which destroys the value. referencedBytes stays
                    // as it is, because the value left it when its count fell to zero.
                    totalBytes -= it->second->Length() + 1;
                    it = map.erase(it);
                }
                else
                    ++it;
            }
        }
        CLog::Instance().Write("core", kLogDetail, "CSettingsRefCountedConstString strings gc end. bytes: %u",
                               static_cast<unsigned>(totalBytes));
    }
};

ValuePool& Pool()
{
    // Never destroyed: groups that live in other process-wide objects release into it at exit.
    static ValuePool* pool = new ValuePool();
    return *pool;
}
} // namespace

CSettingsRefCountedConstString* CSettingsRefCountedConstString::Intern(std::string_view text)
{
    ValuePool& pool = Pool();
    auto& map = pool.MapFor(text.size());
    auto found = map.find(text);
    if (found != map.end())
        return found->second.get();
    auto value = std::make_unique<CSettingsRefCountedConstString>(text);
    CSettingsRefCountedConstString* raw = value.get();
    map.emplace(std::string(text), std::move(value));
    pool.totalBytes += text.size() + 1;
    return raw;
}

void CSettingsRefCountedConstString::AddRef()
{
    // Only the step up from zero adds the bytes, so a value with many owners is counted once.
    if (m_RefCount++ == 0)
        Pool().referencedBytes += Length() + 1;
}

void CSettingsRefCountedConstString::Release(CSettingsRefCountedConstString* value)
{
    ValuePool& pool = Pool();
    if (value != nullptr && value->m_RefCount > 0 && --value->m_RefCount == 0)
        pool.referencedBytes -= value->Length() + 1;
    // The size test comes first and also rules out a division by zero. The division drops the
    // fraction: of 5000 bytes, 4500 referenced gives 10 and no sweep, 4440 gives 11 and a sweep.
    if (pool.totalBytes > kSweepAboveBytes &&
        (pool.totalBytes - pool.referencedBytes) * 100 / pool.totalBytes > kSweepUnreferencedPercent)
        pool.Sweep();
}

std::size_t CSettingsRefCountedConstString::TotalBytes()
{
    return Pool().totalBytes;
}

std::size_t CSettingsRefCountedConstString::ReferencedBytes()
{
    return Pool().referencedBytes;
}
} // namespace hx
