#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace hx::core
{
class CSettingsGroup;
}

namespace hx::tools
{
// Finds the puzzle rooms that leave a player guessing: a room that runs a puzzle (a minigame
// block whose minigame is not a hidden-object scene) shows on its own screen what the goal is and
// how its controls work, in every language the game ships. The room marks the objects that carry
// that text with `role="instruction"` (the game ignores the attribute); each must be a clip whose
// clip (or a clip nested in it) shows texts taken from the strings ("$id"), and each of those
// strings must say something in the main table and in every language's table; together they name
// how a move is made (a press, a drag, a click) in every language.
class CInstructionCheck
{
public:
    // One language's strings: the file they come from, named in the problems, and their texts by id.
    struct Language
    {
        std::string file;
        std::map<std::string, std::string> texts;
    };

    // The texts of a strings document by id; false when it is not a whole XML document.
    static bool ReadStrings(const std::string& document, std::map<std::string, std::string>& texts);

    // hogs: the minigames that make a room a hidden-object scene; quest: the top element of the
    // quest file, named file in the problems; clips: the top element of the clips file. One problem
    // per puzzle room without an instruction, and per instruction that shows no text of the strings
    // or whose string a language lacks or leaves empty, each naming the room and what is missing.
    static void Check(const std::set<std::string>& hogs, const core::CSettingsGroup& quest,
                      const std::string& file, const core::CSettingsGroup& clips,
                      const std::vector<Language>& languages, std::vector<std::string>& problems);
};
} // namespace hx::tools
