#pragma once

#include <string>
#include <vector>

namespace hx::tools
{
// Joins the resource fragments of every media description into one "properties/resources.xml":
// all surfaces first (the table has no room for a surface after the first group), then one group
// per group name. Two descriptions that declare the same image id or the same picture file are an
// error naming both, since the engine would silently keep only the later one.
bool MergeResources(const std::vector<std::string>& fragments, const std::string& output,
                    std::vector<std::string>& problems);

// Writes the quest: the structure file (levels and their scenes) with every room's scene content
// placed inside its top element, rooms in the order given. Each room file holds scene_content
// elements under a top element of its own. The result must read as one XML document.
bool AssembleQuest(const std::string& structure, const std::vector<std::string>& rooms,
                   const std::string& output, std::vector<std::string>& problems);
} // namespace hx::tools
