#pragma once

#include <string>
#include <vector>

namespace hx::core
{
class CSettingsGroup;
}

namespace hx::tools
{
// Finds the hidden-object scenes whose items lie on a plain board: a scene must show at least as
// many decoys as it has findable items. A decoy is an element of a media description (a shape, a
// `g` or a `use`) marked `decoy="1"`; a scene's decoys are those of every picture its objects show,
// the backdrop included, an image once for each object that shows it, a clip's pictures through
// its clip. The scenes are those whose minigame block names one of the rules' hidden-object
// minigames (the `hog` list of `interface_areas`); the rule's `scenes` limits the check to the
// scenes it names, and without it every such scene is checked. A scene's items are found as its
// class binds them, by the rule's `items` elements (see the tool's notes): a checked scene whose
// minigame has none is a problem of the rules. Items and decoys may name what they are (`kind`: on
// the item's object in the scene, on a marked element or on the define a marked use draws); a decoy
// of a kind one of its scene's items names is a look-alike that would take a fair press for nothing.
class CDecoyCheck
{
public:
    // rule: the `decoys` element; rules: the rules' top element; quest and clips: the top elements
    // of the quest and clip files; descriptions: every media description read, each with the path
    // the problems name. Adds one problem per scene with fewer decoys than items, naming the scene,
    // its minigame and both counts, and one per kind of decoy that the scene's items name.
    static void Check(const core::CSettingsGroup& rule, const core::CSettingsGroup& rules,
                      const core::CSettingsGroup& quest, const core::CSettingsGroup* clips,
                      const std::vector<const core::CSettingsGroup*>& descriptions,
                      std::vector<std::string>& problems);

    // The decoys an image of the description draws: its marked elements, those inside the defines it
    // uses counted at each use, the first cell's frame element counted with the shapes of every cell.
    // A marked element counts once, whatever it holds.
    static int CountDecoys(const core::CSettingsGroup& description, const core::CSettingsGroup& image);
};
} // namespace hx::tools
