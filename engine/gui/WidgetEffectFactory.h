#pragma once

#include <functional>
#include <vector>

#include "engine/gui/WidgetEffect.h"
#include "engine/misc/RefPtr.h"
#include "engine/misc/WideChar.h"

namespace hx::gui
{
// The process-wide table of widget effects by wide name, kept sorted. Nothing registers an effect
// yet, so the show and hide effects named by window templates find nothing.
class CWidgetEffectFactory
{
public:
    using Creator = std::function<CWidgetEffect*()>;

    // Created on first use, never destroyed.
    static CWidgetEffectFactory& Instance();

    // The first registration of a name wins.
    void Register(WStringView name, Creator creator);
    bool Holds(WStringView name) const;
    // A new effect, or null for a name the table does not hold.
    RefPtr<CWidgetEffect> Create(WStringView name) const;

private:
    CWidgetEffectFactory() = default;

    struct Entry
    {
        WString name;
        Creator creator;
    };
    const Entry* Find(WStringView name) const;

    std::vector<Entry> m_Entries;
};
} // namespace hx::gui
