#include "engine/misc/StringPool.h"

#include "engine/misc/BlockArena.h"

namespace hx
{
namespace
{
// A pooled key is laid out by hand in arena memory; this gives access to the header operations.
class PooledKey : public FixedString
{
public:
    explicit PooledKey(std::uint16_t capacity) : FixedString(capacity) {}
};
} // namespace

CStringPool& CStringPool::Instance()
{
    static CStringPool* pool = new CStringPool();
    return *pool;
}

FixedString* CStringPool::Intern(const FixedString& key)
{
    // A damaged key may claim more characters than it holds; never read past its text area.
    std::uint16_t length = key.Length();
    if (key.Capacity() > 0 && length > key.Capacity() - 1)
    {
        length = std::uint16_t(key.Capacity() - 1);
    }
    // The key's cached hash saves hashing its text; a wrong one cannot make a second copy.
    const std::uint32_t found =
        m_Index.FindText(key.TextBytes(), length, length == key.Length() ? key.CachedHash() : 0);
    if (found != CNameIndex::kNone)
    {
        return m_Keys[found];
    }
    const std::uint16_t capacity = std::uint16_t(length + 1 < 2 ? 2 : length + 1);
    const std::uint32_t size = std::uint32_t(FixedString::kHeaderSize) + (length == 0 ? 2u : length + 1u);
    void* memory = ArenaAlloc(size);
    if (memory == nullptr)
    {
        return nullptr;
    }
    auto* pooled = new (memory) PooledKey(capacity);
    pooled->AssignText(1, key.TextBytes(), length);
    pooled->SetCachedHash(key.CachedHash());
    // The index points at the pooled copy, which never moves or changes.
    m_Index.Add(*pooled, std::uint32_t(m_Keys.size()));
    m_Keys.push_back(pooled);
    return pooled;
}
} // namespace hx
