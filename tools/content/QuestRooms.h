#pragma once

#include <map>
#include <string>
#include <vector>

namespace hx::core
{
class CSettingsGroup;
}

namespace hx::tools
{
// The rooms of a quest file as the checks walk them: the structure names the scenes, and each
// scene's content, found by its guid, holds its objects and its blocks. The groups are borrowed
// from the quest tree and live as long as it does.
struct QuestRooms
{
    // A scene's guid to its id.
    std::map<std::string, std::string> sceneOfGuid;
    // Every scene content, in the file's order, so that problems read as the rooms do.
    std::vector<const core::CSettingsGroup*> contents;
};

// Walks the tree without recursion, so a deeply nested file cannot exhaust the stack.
QuestRooms CollectQuestRooms(const core::CSettingsGroup& quest);
} // namespace hx::tools
