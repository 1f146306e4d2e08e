// Builds every window of a GUI description through the settings loader and the widget factory, lays
// it out, feeds it input in both passes and updates it. The document holds its templates in a
// GUITemplates element anywhere inside it.
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/gui/WidgetFactory.h"
#include "engine/gui/Window.h"

#include <cstddef>
#include <cstdint>

namespace
{
void Exercise(hx::gui::CWindow& window)
{
    window.DoLayout();
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool mask = pass == 1;
        window.OnMouseMove({5, 5}, 0, mask);
        window.OnMouseDown({5, 5}, 0, 0, mask);
        window.OnMouseMove({40, 30}, 0, mask);
        window.OnMouseUp({40, 30}, 0, 0, mask);
        window.OnDoubleClick({5, 5}, 0, mask);
        window.OnMouseWheel({5, 5}, -1, 0, mask);
    }
    window.OnKeyDown(10012, 0, 0, false);
    window.OnChar(u'a', 0, 0, false);
    window.Update();
    window.SetSize(window.GetSize().width + 13, window.GetSize().height + 7);
    window.Update();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = []
    {
        hx::gui::RegisterWidgetTypes();
        return true;
    }();
    (void)registered;
    hx::core::CSettingsGroup root;
    if (!hx::CSettings::LoadXmlBuffer(root, reinterpret_cast<const char*>(data), size, "fuzz-gui.xml"))
        return 0;
    const hx::core::CSettingsGroup& templates = root.FindChild("GUITemplates", true);
    int built = 0;
    for (const hx::core::CSettingsGroup* top = root.GetFirstChildOrNull(); top != nullptr && built < 8;
         top = top->GetNextSibling())
    {
        const hx::core::CSettingsGroup* window =
            top->GetName().CompareText(1, "window") == 0 ? top : top->FindChildOrNull("window", true);
        if (window == nullptr)
            continue;
        hx::RefPtr<hx::gui::CWindow> built_window = new hx::gui::CWindow();
        built_window->Load(*window, templates);
        Exercise(*built_window);
        ++built;
    }
    return 0;
}
