/*
 * Keeps a text's source and rebuilds its displayed form from it through the string table, with
 * construction and later changes sharing one path.
 */
#include "engine/graphics/LocalizedText.h"

#include "engine/graphics/StringTable.h"

namespace hx
{
void CLocalizedText::ConstructFromString(WStringView text)
{
    SetText(text);
}

void CLocalizedText::SetText(WStringView text)
{
    m_Source = text;
    Update();
}

void CLocalizedText::Update()
{
    m_Displayed = CStringTable::Instance().ExpandReferences(m_Source);
}
} // namespace hx
