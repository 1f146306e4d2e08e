/*
 * Ties an object's holder count to the lifetime of a pointer variable. Constructors from a pointer
 * or a copy go through Acquire, moves hand the reference over without touching the count, and
 * letting go goes through Reset. The assignments build a temporary and swap with it.
 */
#pragma once

#include <cstddef>
#include <utility>

#include "engine/misc/RefCountedObj.h"

namespace hx
{
// Holds one reference to a CRefCountedObj (or null): taking a pointer or copying adds a holder,
// destruction or reset lets go, and the last holder frees the object.
template <typename T> class RefPtr
{
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds a holder of its own, so a new object goes from count 0 to 1.
    RefPtr(T* object) : m_Object(object) { Acquire(); }
    RefPtr(const RefPtr& other) : m_Object(other.m_Object) { Acquire(); }
    RefPtr(RefPtr&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
    template <typename U> RefPtr(const RefPtr<U>& other) : m_Object(other.Get()) { Acquire(); }
    ~RefPtr() { Reset(); }

    RefPtr& operator=(const RefPtr& other)
    {
        // The new object gains its holder before the temporary's destructor releases the old one,
        // so self-assignment never drops the count to 0.
        RefPtr(other).Swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        RefPtr(std::move(other)).Swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object)
    {
        RefPtr(object).Swap(*this);
        return *this;
    }

    void Reset()
    {
        // The member is cleared before Release, so a destructor that leads back to this pointer
        // finds null and does not release twice.
        T* object = std::exchange(m_Object, nullptr);
        if (object != nullptr)
        {
            // The cast picks the base's Release even if T declares its own, and needs T to be a
            // complete type here.
            static_cast<misc::CRefCountedObj*>(object)->Release();
        }
    }
    void Swap(RefPtr& other) noexcept { std::swap(m_Object, other.m_Object); }

    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_Object == b.m_Object; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.m_Object == b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.m_Object == nullptr; }

private:
    void Acquire()
    {
        if (m_Object != nullptr)
        {
            static_cast<misc::CRefCountedObj*>(m_Object)->AddRef();
        }
    }

    T* m_Object = nullptr;
};
} // namespace hx
