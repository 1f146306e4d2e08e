/*
 * Fills a font declaration one attribute at a time, in whatever order the attributes arrive. Names
 * and file path are copied out of the given text, so nothing refers to the document afterwards.
 */
#include "engine/graphics/FontDeclaration.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace hx::core
{
void FontDeclaration::ParseAttribute(std::string_view name, std::string_view value)
{
    if (NameEqualsIgnoringCase(name, "id"))
    {
        m_Id = InternName(value);
    }
    else if (NameEqualsIgnoringCase(name, "image"))
    {
        m_Image = InternName(value);
    }
    else if (NameEqualsIgnoringCase(name, "file"))
    {
        m_File.assign(value);
        for (char& c : m_File)
            if (c == '\\')
                c = '/';
    }
    else if (NameEqualsIgnoringCase(name, "color"))
    {
        // Copied because strtoll needs a terminated string, which a view does not promise.
        const std::string text(value);
        char* end = nullptr;
        // Digits at the start are enough, and text after them is ignored. For example, -16777216
        // has the bits 0xFF000000, opaque black.
        const long long parsed = std::strtoll(text.c_str(), &end, 10);
        if (end == text.c_str())
        {
            CLog::Instance().Write("resdecl", kLogWarning, "font color \"%s\" is not a number", text.c_str());
            // A value that is no number gives all bits zero, not the opaque white of a missing
            // attribute.
            m_Color = Color16::FromArgb(0);
            return;
        }
        // The bits of the signed value: -1 is opaque white.
        m_Color = Color16::FromArgb(std::uint32_t(std::uint64_t(parsed) & 0xFFFFFFFFu));
    }
}
} // namespace hx::core
