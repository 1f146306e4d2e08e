#pragma once

#include "engine/gui/Window.h"

namespace hx::game
{
// The base of the game's menu windows (main menu, options, profiles, edit profile, damaged
// profile): a window of the GUI description that can centre itself on its parent or on the design
// screen and builds itself from its description. Main thread only.
class CBaseGameWindow : public gui::CWindow
{
public:
    CBaseGameWindow() = default;

    // Centred in the parent window; a removed widget counts as 0 x 0. Nothing without a parent.
    virtual void CenterOnParent();
    // Nothing here; the modal menus centre themselves in the design space.
    virtual void PlaceOnScreen() {}
    // Nothing here; every menu builds itself from its own description.
    virtual void Build() {}
};
} // namespace hx::game
