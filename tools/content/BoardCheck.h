#pragma once

#include <string>
#include <vector>

namespace hx::core
{
class CSettingsGroup;
}

namespace hx::tools
{
// Finds a puzzle made twice: two rooms whose minigames are variants of one puzzle (their names
// alike but for a number at the end, "MG_Klubki" and "MG_Klubki2") and where one room's board is
// the other's again. A board is what the room lays out for its minigame: its numbered objects
// ("img0".."img7", "take0".. in groups too), each run of one name with at least three members a
// piece of the board, as the places of its members and which of them show the same picture. A
// run is another's like when, moved to the same middle and scaled to the same spread, each member
// lies by one of the other's and the pictures pair off alike; the names of the pictures do not
// count, so a copy drawn in other colours is still a copy. When every run of one room has its like
// in the other, the first room is the other's board again.
class CBoardCheck
{
public:
    // quest: the top element of the quest file, named file in the problems. One problem per room
    // whose board is another's, naming both rooms and their minigames.
    static void Check(const core::CSettingsGroup& quest, const std::string& file,
                      std::vector<std::string>& problems);
};
} // namespace hx::tools
