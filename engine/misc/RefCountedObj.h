#pragma once

#include <cstdint>

namespace hx::misc
{
// The base of every widget and window: one unsigned 8-bit count, 0 after construction, and a
// virtual destructor through which the last holder frees the object. Counts change without atomics:
// reference-counted objects live on the main thread only.
class CRefCountedObj
{
public:
    CRefCountedObj() = default;
    // A copy is a new object: it starts without holders.
    CRefCountedObj(const CRefCountedObj&) {}
    CRefCountedObj& operator=(const CRefCountedObj&) { return *this; }
    virtual ~CRefCountedObj() = default;

    // One more holder. At 255 holders the count sticks and the object is never freed: a leak is
    // the safe failure here, an early delete is not.
    void AddRef();
    // One holder less; frees the object when that was the last one.
    void Release();

    std::uint8_t RefCount() const { return m_RefCount; }

private:
    std::uint8_t m_RefCount = 0;
};
} // namespace hx::misc
