#pragma once

#include <cstdint>

namespace hx::platform::gpu
{

// Base of every device resource: counted references, as the renderer expects of device objects.
// A resource is deleted when its last reference goes; the device holds references of its own to
// what is bound, so an object released by its owner while a draw still needs it stays alive.
class CGpuObject
{
public:
    CGpuObject() = default;
    CGpuObject(const CGpuObject&) = delete;
    CGpuObject& operator=(const CGpuObject&) = delete;

    void AddRef() { ++m_RefCount; }
    // Returns the references left; the object is gone when that is 0.
    uint32_t Release()
    {
        uint32_t left = --m_RefCount;
        if (left == 0)
        {
            delete this;
        }
        return left;
    }
    uint32_t GetRefCount() const { return m_RefCount; }

protected:
    virtual ~CGpuObject() = default;

private:
    uint32_t m_RefCount = 1;
};

} // namespace hx::platform::gpu
