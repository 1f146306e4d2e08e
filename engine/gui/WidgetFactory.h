#pragma once

#include <functional>
#include <vector>

#include "engine/misc/FixedString.h"

namespace hx::gui
{
class CWidget;

// The process-wide table from control kind names to their creators, sorted byte for byte and
// searched by binary search. The first registration of a name wins.
class CWidgetFactory
{
public:
    using Creator = std::function<CWidget*()>;

    // Created on first use, never destroyed.
    static CWidgetFactory& Instance();

    void Register(const FixedString& kind, Creator creator);
    bool Holds(const FixedString& kind) const;
    // A new control in its factory form (reference count 0), or null for a kind not held.
    CWidget* Create(const FixedString& kind) const;
    std::size_t Size() const { return m_Entries.size(); }

private:
    CWidgetFactory() = default;

    struct Entry
    {
        NameKey kind;
        Creator creator;
    };
    std::vector<Entry>::const_iterator LowerBound(const FixedString& kind) const;

    std::vector<Entry> m_Entries;
};

// Registers the control kinds that exist, once, during application start-up.
void RegisterWidgetTypes();
} // namespace hx::gui
