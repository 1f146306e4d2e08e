#include "engine/misc/XmlElementWriter.h"

#include "engine/misc/TextConversion.h"
#include "engine/misc/XmlWriter.h"

#include <string>

namespace hx
{
CXmlElementWriter::CXmlElementWriter(CXmlWriter& writer, const char* name) : m_Name(name), m_Writer(writer)
{
    m_Writer.Append("<");
    m_Writer.Append(m_Name);
    m_Writer.Append(" ");
}

void CXmlElementWriter::WriteAttribute(const char* name, const char* value)
{
    // Escaped all the same: ids and numbers pass unchanged, and a value that came back from a
    // tampered file with a quote in it cannot break the document and lose the rest of it.
    const std::string text = XmlEscape(value);
    m_Writer.Append(name);
    m_Writer.Append("=\"");
    m_Writer.Append(text.data(), static_cast<std::ptrdiff_t>(text.size()));
    m_Writer.Append("\" ");
}

void CXmlElementWriter::WriteAttributeW(const char* name, WStringView value)
{
    const std::string text = WideToXmlText(value);
    m_Writer.Append(name);
    m_Writer.Append("=\"");
    m_Writer.Append(text.data(), static_cast<std::ptrdiff_t>(text.size()));
    m_Writer.Append("\" ");
}

void CXmlElementWriter::Close()
{
    if (m_Closed)
        return;
    m_Closed = true;
    m_Writer.Append("/>\n");
}
} // namespace hx
