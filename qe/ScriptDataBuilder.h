#pragma once

#include "qe/QuestImageWriter.h"
#include "qe/QuestSource.h"
#include "qe/ScriptDataFormat.h"

#include <string>
#include <vector>

namespace qe
{
// Builds the script image from the quest source: the same bytes "properties/quest_script.bindump"
// holds. One level record per level and one scene-script record per scene, in the scene order of
// the scene image, so both images line up.
class CScriptDataBuilder
{
public:
    // Every element left out and every text cut is logged and, when problems is given, added to it.
    static std::vector<unsigned char> Build(const hx::core::CSettingsGroup& root,
                                            std::vector<std::string>* problems = nullptr);

private:
    using Group = hx::core::CSettingsGroup;

    CScriptDataBuilder(const Group& root, std::vector<std::string>* problems) : m_Source(root, problems) {}
    void WriteLevel(const Group& level);
    // Returns the number of blocks written.
    std::uint32_t WriteSceneScript(const Group& scene);
    std::uint32_t WriteBlocks(const Group* scripts, BlockKind kind);
    // Elements of the scene's scripts that no block kind takes are reported, not written.
    void ReportUnknownElements(const Group& scripts) const;
    void ReportUnknownChildren(const Group& block, BlockKind kind) const;
    void WriteBlock(const Group& block, BlockKind kind);
    void WriteBlockBody(const Group& block, BlockKind kind, std::size_t start);

    // Writes the list and returns its count.
    std::uint32_t WriteGuidList(const Group& block, const char* listName);
    std::uint32_t WriteMembers(const Group& block);
    std::uint32_t WritePerItemLists(const Group& block);
    // The tree under the first child named commandsName; false (nothing written) when absent.
    bool WriteTree(const Group& block, const char* commandsName);
    void WriteCommand(const Group& element);
    void WriteKeyed(const Group& element, std::string_view text);

    CQuestSource m_Source;
    CQuestImageWriter m_Out;
};
} // namespace qe
