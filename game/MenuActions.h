#pragma once

#include <memory>

namespace hx::game
{
// Where the menus reach beyond themselves: starting or continuing a game and ending the program.
// The menus call nothing else outside the widget tree, the profile store and the sound manager,
// so the application wires these in one place and tests put a recording double here.
// Process-wide, main thread only.
class CMenuActions
{
public:
    virtual ~CMenuActions() = default;

    // The play button, after every sound has stopped: make the game window, continue the current
    // profile's saved game or start a new one, and make the game window the root.
    virtual void StartGame();
    // The quit confirmation's yes: the application's quit (its quit hook, then the loop ends).
    // Without an application nothing happens.
    virtual void QuitApplication();

    // The actions in use; the default ones until Install.
    static CMenuActions& Get();
    // Replaces the actions; null puts the defaults back.
    static void Install(std::unique_ptr<CMenuActions> actions);
};
} // namespace hx::game
