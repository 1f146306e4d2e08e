#pragma once

#include <string>
#include <vector>

namespace hx::core
{
class CSettingsGroup;
}

namespace hx::tools
{
// Finds the scene objects that lie under the interface: a piece, a door or a text under the
// minigame bar, the side panel, the hint button or the hint character's core is covered or has its
// presses taken by the interface, and nothing in the game reports it. Which parts of the interface
// are there depends on the kind of room: a plain room shows the inventory strip, a hidden-object
// scene and a running minigame the bar; most running minigames hide the hint button, a few leave it
// shown. The areas and the kinds are data (the rules' `interface_areas` element): each `area` has
// an id, a `rect` (x y w h) or a `circle` (x y r) in design pixels and the `rooms` kinds it is part
// of; `hog` lists the minigame names that make a room a hidden-object scene, any other minigame
// block makes it a running minigame and a room without one is plain; `hinted` lists the minigames
// that leave the hint shown, whose rooms are "hinted" rooms besides "minigame" ones, so that the
// areas of either kind count there; `modeless` lists the minigames that leave the interface as it
// is, whose rooms are plain rooms. Objects that cover at least `backdrop` square pixels are the
// room's backdrop and are left out. An object, or a group around it, says that an overlap is
// intended with the attribute `interface_overlap` holding the ids of the areas it may lie under.
class CInterfaceOverlapCheck
{
public:
    // areas: the rules' element; quest: the top element of the quest file, named file in the
    // problems. Adds one problem per object and area it lies under, naming the scene, the room's
    // kind, the object's path and box and the area; a malformed area is one problem.
    static void Check(const core::CSettingsGroup& areas, const core::CSettingsGroup& quest, const std::string& file,
                      std::vector<std::string>& problems);
};
} // namespace hx::tools
