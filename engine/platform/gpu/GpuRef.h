#pragma once

#include <utility>

namespace hx::platform::gpu
{

// Owning handle of one reference to a CGpuObject.
template <typename T> class GpuRef
{
public:
    GpuRef() = default;
    // Takes over a reference the caller already owns (a fresh object has one).
    static GpuRef Adopt(T* object)
    {
        GpuRef ref;
        ref.m_Object = object;
        return ref;
    }
    // Adds a reference of its own.
    static GpuRef Share(T* object)
    {
        if (object != nullptr)
        {
            object->AddRef();
        }
        return Adopt(object);
    }
    GpuRef(const GpuRef& other) : m_Object(other.m_Object)
    {
        if (m_Object != nullptr)
        {
            m_Object->AddRef();
        }
    }
    GpuRef(GpuRef&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
    GpuRef& operator=(GpuRef other) noexcept
    {
        std::swap(m_Object, other.m_Object);
        return *this;
    }
    ~GpuRef() { Reset(); }

    void Reset()
    {
        if (T* object = std::exchange(m_Object, nullptr))
        {
            object->Release();
        }
    }
    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }

private:
    T* m_Object = nullptr;
};

} // namespace hx::platform::gpu
