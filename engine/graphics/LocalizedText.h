#pragma once

#include "engine/misc/WideChar.h"

namespace hx
{
// A text as a widget holds it: the source as supplied and its displayable form with string-table
// references expanded. The displayed text is fixed when the source is set and does not follow later
// changes of the table.
class CLocalizedText
{
public:
    CLocalizedText() = default;

    void ConstructFromString(WStringView text);
    void SetText(WStringView text);
    // Expands the source again through the process-wide string table.
    void Update();

    const WString& GetText() const { return m_Displayed; }
    const WString& GetSource() const { return m_Source; }

private:
    WString m_Source;
    WString m_Displayed;
};
} // namespace hx
