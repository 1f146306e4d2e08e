/*
 * Keeps effect creators in a vector sorted by name, so that Register and Find can both use binary
 * search with the same ordering. Create goes through Find and runs the stored creator.
 */
#include "engine/gui/WidgetEffectFactory.h"

#include <algorithm>

namespace hx::gui
{
CWidgetEffectFactory& CWidgetEffectFactory::Instance()
{
    static CWidgetEffectFactory* factory = new CWidgetEffectFactory();
    return *factory;
}

void CWidgetEffectFactory::Register(WStringView name, Creator creator)
{
    auto at = std::lower_bound(m_Entries.begin(), m_Entries.end(), name,
                               [](const Entry& entry, WStringView key) { return entry.name < key; });
    if (at != m_Entries.end() && at->name == name)
        return;
    // Inserting at the lower bound keeps the order that Find depends on.
    m_Entries.insert(at, Entry{WString(name), std::move(creator)});
}

const CWidgetEffectFactory::Entry* CWidgetEffectFactory::Find(WStringView name) const
{
    auto at = std::lower_bound(m_Entries.begin(), m_Entries.end(), name,
                               [](const Entry& entry, WStringView key) { return entry.name < key; });
    return at != m_Entries.end() && at->name == name ? &*at : nullptr;
}

bool CWidgetEffectFactory::Holds(WStringView name) const
{
    return Find(name) != nullptr;
}

RefPtr<CWidgetEffect> CWidgetEffectFactory::Create(WStringView name) const
{
    const Entry* entry = Find(name);
    // An entry with an empty creator gives null too, since calling an empty std::function would
    // throw.
    return entry != nullptr && entry->creator ? RefPtr<CWidgetEffect>(entry->creator()) : nullptr;
}
} // namespace hx::gui
