#pragma once

#include "engine/gui/Widget.h"
#include "engine/gui/Window.h"
#include "engine/misc/RefPtr.h"

#include <string_view>

namespace hx::game
{
// Loads the window from the `window` element whose id is descriptionId under the group "GUI" of
// the application's settings root, with "GUITemplates" as its templates; no layout. False, with a
// log line naming the description, when there is no application or no such element: the window
// then stays empty and every control it looks for is missing.
bool LoadWindowDescription(gui::CWindow& window, const char* descriptionId);

// The direct child of window with the id, when it is a T; otherwise null and a log line, so a
// description that lacks a control leaves only that control's part of the window dead.
gui::CWidget* FindDrivenWidget(const gui::CBaseWidget& window, const char* id);
template <typename T> RefPtr<T> FindDriven(const gui::CBaseWidget& window, const char* id)
{
    T* typed = dynamic_cast<T*>(FindDrivenWidget(window, id));
    return RefPtr<T>(typed);
}

// Whether the widget is there and has exactly that id.
bool HasId(const gui::CBaseWidget* widget, std::string_view id);

// The design space: the renderer's source size, 1280 x 800 without an application.
gui::WidgetSize GetDesignSize();

// Whether both widgets are there and their ids are equal.
bool SameId(const gui::CBaseWidget* a, const gui::CBaseWidget* b);

// Centres the window in the design space (the renderer's source size, 1280 x 800 without an
// application), whatever its parent window's place on screen.
void PlaceOnDesignScreen(gui::CBaseWindow& window);

// The click a taken press makes, in the menus and dialogs as on the game window's HUD and scenes,
// with its declared defaults.
void PlayClickSound();
} // namespace hx::game
