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
    m_Writer.Append(name);
    m_Writer.Append("=\"");
    m_Writer.Append(value);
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
