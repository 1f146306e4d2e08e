/*
 * Maps control kind names to functions that make the controls, and fills that map with the
 * engine's kinds. RegisterWidgetTypes has to run before these kinds are created, because a kind
 * not yet registered yields null. Register, Holds and Create share LowerBound, so they agree on
 * one ordering of the sorted entries.
 */
#include "engine/gui/WidgetFactory.h"

#include <algorithm>

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/ComboBoxWidget.h"
#include "engine/gui/CheckboxWidget.h"
#include "engine/gui/ClipWidget.h"
#include "engine/gui/FlashWidget.h"
#include "engine/gui/ImageBoxWidget.h"
#include "engine/gui/ProgressBarWidget.h"
#include "engine/gui/EditWidget.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ListWidget.h"
#include "engine/gui/ScrollWidget.h"
#include "engine/gui/SliderWidget.h"
#include "engine/gui/TabWidget.h"
#include "engine/gui/TableWidget.h"

namespace hx::gui
{
CWidgetFactory& CWidgetFactory::Instance()
{
    // Held by pointer and never deleted, so code that runs during static destruction can still use
    // the table.
    static CWidgetFactory* factory = new CWidgetFactory();
    return *factory;
}

// Gives the first entry not less than the kind, which may be a different kind or the end; callers
// must check both before using it.
std::vector<CWidgetFactory::Entry>::const_iterator CWidgetFactory::LowerBound(const FixedString& kind) const
{
    return std::lower_bound(m_Entries.begin(), m_Entries.end(), kind,
                            [](const Entry& entry, const FixedString& key)
                            { return entry.kind.Compare(key) < 0; });
}

void CWidgetFactory::Register(const FixedString& kind, Creator creator)
{
    auto at = LowerBound(kind);
    if (at != m_Entries.end() && at->kind.Equals(kind))
        return;
    Entry entry{NameKey(), std::move(creator)};
    // The key is filled from the bytes and an explicit length, so this does not rely on a
    // terminating zero.
    entry.kind.Set(std::string_view(reinterpret_cast<const char*>(kind.TextBytes()), kind.Length()));
    m_Entries.insert(at, std::move(entry));
}

bool CWidgetFactory::Holds(const FixedString& kind) const
{
    auto at = LowerBound(kind);
    return at != m_Entries.end() && at->kind.Equals(kind);
}

CWidget* CWidgetFactory::Create(const FixedString& kind) const
{
    auto at = LowerBound(kind);
    // The creator is checked as well, because calling an empty std::function throws.
    if (at == m_Entries.end() || !at->kind.Equals(kind) || !at->creator)
        return nullptr;
    return at->creator();
}

// The order of the calls is free, since Register sorts, and a second run changes nothing, since
// names already held are skipped.
void RegisterWidgetTypes()
{
    CWidgetFactory& factory = CWidgetFactory::Instance();
    factory.Register(NameKey("image_widget"), [] { return new CImageWidget(); });
    factory.Register(
        NameKey("edit_widget"),
        [] { return new CEditWidget(CSprite(), CSprite(), WString(), nullptr, 0, 0, 0, 0, "", 0, 0); });
    factory.Register(NameKey("label_widget"), [] { return new CLabelWidget(); });
    factory.Register(NameKey("button_widget"), [] { return new CButtonWidget(); });
    factory.Register(NameKey("checkbox_widget"), [] { return new CCheckboxWidget(); });
    factory.Register(NameKey("image_box_widget"), [] { return new CImageBoxWidget(); });
    factory.Register(NameKey("progress_bar_widget"), [] { return new CProgressBarWidget(); });
    factory.Register(NameKey("clip_widget"), [] { return new CClipWidget(); });
    factory.Register(NameKey("flash_widget"), [] { return new CFlashWidget(); });
    factory.Register(NameKey("slider_widget"), [] { return new CSliderWidget(); });
    factory.Register(NameKey("scroll_widget"), [] { return new CScrollWidget(); });
    factory.Register(NameKey("list_widget"), [] { return new CListWidget(); });
    factory.Register(NameKey("combobox_widget"), [] { return new CComboBoxWidget(); });
    factory.Register(NameKey("tab_widget"), [] { return new CTabWidget(); });
    factory.Register(NameKey("table_widget"), [] { return new CTableWidget(); });
}
} // namespace hx::gui
