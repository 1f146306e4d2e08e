/*
 * Walks a quest tree depth first with its own stack, gathering scene ids by guid and the scene
 * content groups in file order. The result holds pointers into the tree, not copies.
 */
#include "tools/content/QuestRooms.h"

#include "engine/core/SettingsGroup.h"
#include "tools/content/MediaValues.h"

#include <algorithm>
#include <cstddef>

namespace hx::tools
{
QuestRooms CollectQuestRooms(const core::CSettingsGroup& quest)
{
    QuestRooms rooms;
    std::vector<const core::CSettingsGroup*> pending{&quest};
    while (!pending.empty())
    {
        const core::CSettingsGroup* group = pending.back();
        pending.pop_back();
        const std::string name = KeyText(group->GetName());
        // If two scenes share a guid, the later one in the file replaces the earlier.
        if (name == "scene" && group->HasAttribute("guid"))
            rooms.sceneOfGuid[group->GetAttribute("guid")] = group->GetAttribute("id");
        if (name == "scene_content")
        {
            // Nothing below a scene content is searched.
            rooms.contents.push_back(group);
            continue;
        }
        // Pushed last child first, so the children are taken in the file's order.
        const std::size_t first = pending.size();
        for (const core::CSettingsGroup* child = group->GetFirstChildOrNull(); child != nullptr;
             child = child->GetNextSibling())
            pending.push_back(child);
        // Children a, b, c become c, b, a on the stack, so a is popped first and its whole subtree
        // is done before b.
        std::reverse(pending.begin() + std::ptrdiff_t(first), pending.end());
    }
    return rooms;
}
} // namespace hx::tools
