#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hx
{
// One shared attribute value of the settings tree. Values are pooled process-wide by text, so the
// large GUI description costs one text per distinct value. The pool is swept on release once it holds
// more than 4096 bytes of which more than 10 % are unreferenced. Main thread only.
class CSettingsRefCountedConstString
{
public:
    // The pooled value with this text, added with no reference when new.
    static CSettingsRefCountedConstString* Intern(std::string_view text);
    // Drops one reference and sweeps the pool when it holds too much unreferenced text; value may be
    // gone afterwards.
    static void Release(CSettingsRefCountedConstString* value);

    // Sum of (length + 1) over all pooled values, and over those with references.
    static std::size_t TotalBytes();
    static std::size_t ReferencedBytes();

    void AddRef();
    const std::string& Text() const { return m_Text; }
    std::size_t Length() const { return m_Text.size(); }
    std::uint32_t RefCount() const { return m_RefCount; }

    explicit CSettingsRefCountedConstString(std::string_view text) : m_Text(text) {}

private:
    std::string m_Text;
    std::uint32_t m_RefCount = 0;
};
} // namespace hx
