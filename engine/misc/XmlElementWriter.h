#pragma once

#include "engine/misc/WideChar.h"

namespace hx
{
class CXmlWriter;

// Writes one element that holds only attributes: "<name a=\"v\" .../>" and a line feed. The name
// must stay alive until Close. Callers close every element they open.
class CXmlElementWriter
{
public:
    CXmlElementWriter(CXmlWriter& writer, const char* name);

    // A narrow value (ids, numbers), escaped so that no value can break the document.
    void WriteAttribute(const char* name, const char* value);
    // The value is converted to UTF-8 and escaped, so any player text survives.
    void WriteAttributeW(const char* name, WStringView value);
    // Ends the element; later calls do nothing.
    void Close();

private:
    const char* m_Name;
    CXmlWriter& m_Writer;
    bool m_Closed = false;
};
} // namespace hx
