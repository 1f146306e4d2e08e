#pragma once

#include "qe/QuestImageWriter.h"
#include "qe/QuestSource.h"

#include <string>
#include <vector>

namespace qe
{
// Builds the scene image from the quest source: the same bytes "properties/quest.bindump" holds.
class CSceneDataBuilder
{
public:
    // root: the group "properties/quest.xml" was loaded into. Without a "Structure" the image holds
    // only the magic.
    // Every element left out and every text cut is logged and, when problems is given, added to it.
    static std::vector<unsigned char> Build(const hx::core::CSettingsGroup& root,
                                            std::vector<std::string>* problems = nullptr);

private:
    CSceneDataBuilder(const hx::core::CSettingsGroup& root, std::vector<std::string>* problems)
        : m_Source(root, problems)
    {
    }
    void WriteLevel(const hx::core::CSettingsGroup& level);
    void WriteScene(const hx::core::CSettingsGroup& scene);
    // Writes the objects among children (unknown element names are left out, with a log line) and
    // returns how many it wrote.
    std::uint32_t WriteObjects(const std::vector<const hx::core::CSettingsGroup*>& children);
    void WriteObject(const hx::core::CSettingsGroup& object, std::uint32_t kind);
    void WriteGroup(const hx::core::CSettingsGroup& group);
    void WriteArea(const hx::core::CSettingsGroup& area);
    void WriteImage(const hx::core::CSettingsGroup& image);
    void WriteClip(const hx::core::CSettingsGroup& clip);
    void WriteVideo(const hx::core::CSettingsGroup& video);
    void WriteColor(const hx::core::CSettingsGroup& element);
    void WritePoint(const hx::core::CSettingsGroup& element, const char* attribute);

    CQuestSource m_Source;
    CQuestImageWriter m_Out;
};
} // namespace qe
