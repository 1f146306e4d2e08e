/*
 * Fills windows from the application's settings and gives them shared helpers for finding
 * controls, comparing ids and centring. Failed lookups are logged and returned as false or null,
 * so callers must check before they use a control.
 */
#include "game/WindowDescription.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsGroup.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/CodeName.h"
#include "engine/sound/AudioManager.h"

namespace hx::game
{
namespace
{
constexpr float kDesignWidth = 1280.0f;
constexpr float kDesignHeight = 800.0f;

// The view holds no copy of the text, so use it only for an immediate comparison.
std::string_view IdText(const gui::CBaseWidget& widget)
{
    const FixedString& id = widget.GetId();
    return {reinterpret_cast<const char*>(id.TextBytes()), id.Length()};
}
} // namespace

bool LoadWindowDescription(gui::CWindow& window, const char* descriptionId)
{
    core::CApplication* application = core::CApplication::GetInstance();
    // Each step passes null on, so a missing application, group or window entry ends in the one
    // error below.
    const core::CSettingsGroup* gui =
        application != nullptr ? application->GetSettings().FindChildOrNull("GUI") : nullptr;
    const core::CSettingsGroup* element =
        gui != nullptr ? gui->FindChildByAttributeOrNull("window", "id", descriptionId, true) : nullptr;
    if (element == nullptr)
    {
        CLog::Instance().Write("game", kLogError, "Window description %s not found", descriptionId);
        return false;
    }
    // A missing templates group reads as an empty one: every template then gives its defaults.
    static const core::CSettingsGroup noTemplates;
    const core::CSettingsGroup* templates = application->GetSettings().FindChildOrNull("GUITemplates");
    window.Load(*element, templates != nullptr ? *templates : noTemplates);
    return true;
}

gui::CWidget* FindDrivenWidget(const gui::CBaseWidget& window, const char* id)
{
    RefPtr<gui::CWidget> child = window.FindChild(id, false);
    if (!child)
    {
        CLog::Instance().Write("game", kLogError, "Window has no control %s", id);
    }
    // The local reference ends here; the raw pointer is good only while something else holds the
    // widget.
    return child.Get();
}

bool HasId(const gui::CBaseWidget* widget, std::string_view id)
{
    return widget != nullptr && IdText(*widget) == id;
}

// Two null widgets do not count as the same.
bool SameId(const gui::CBaseWidget* a, const gui::CBaseWidget* b)
{
    return a != nullptr && b != nullptr && IdText(*a) == IdText(*b);
}

gui::WidgetSize GetDesignSize()
{
    if (core::CApplication* application = core::CApplication::GetInstance())
    {
        const CRenderer::SourceSize source = application->GetRenderer().GetSourceSize();
        return {float(source.width), float(source.height)};
    }
    return {kDesignWidth, kDesignHeight};
}

// The parent's position is taken off because the window's own is set relative to it. On 1280 by
// 800, a 400 by 300 window belongs at (440, 250); under a parent at (100, 50) it is set to (340,
// 200).
void PlaceOnDesignScreen(gui::CBaseWindow& window)
{
    const auto [width, height] = GetDesignSize();
    FloatPoint parent;
    if (const gui::CBaseWindow* above = window.GetParentWindow())
    {
        parent = above->GetPosition(true);
    }
    const gui::WidgetSize size = window.GetSize();
    window.SetPosition((width - size.width) * 0.5f - parent.x, (height - size.height) * 0.5f - parent.y);
}

void PlayClickSound()
{
    AudioManager::Instance().PlaySound(NameKey(names::Sound("click").c_str()));
}
} // namespace hx::game
