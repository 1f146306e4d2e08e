#pragma once

#include "engine/core/SettingsGroup.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qe
{
// The quest source as both image builders read it: the top element of "properties/quest.xml",
// its "Structure" (the levels and their scenes) and the "scene_content" elements matched to scenes
// by their guid text, plus the attribute readings the two formats share.
class CQuestSource
{
public:
    // root: the group the file was loaded into (its first child is the top element). Every problem
    // found while reading is logged, and also added to problems when that is given (the baker fails
    // on any).
    explicit CQuestSource(const hx::core::CSettingsGroup& root, std::vector<std::string>* problems = nullptr);

    // Every child of "Structure", whatever its name, in document order.
    std::vector<const hx::core::CSettingsGroup*> Levels() const;
    // The level's "scene" children and every child of its "group" children, in document order.
    static std::vector<const hx::core::CSettingsGroup*> Scenes(const hx::core::CSettingsGroup& level);
    // The "scene_content" whose "guid" text equals the scene's; null (with a log line) when none.
    const hx::core::CSettingsGroup* FindSceneContent(const hx::core::CSettingsGroup& scene) const;

    static std::vector<const hx::core::CSettingsGroup*> Children(const hx::core::CSettingsGroup& parent);
    static std::vector<const hx::core::CSettingsGroup*> ChildrenNamed(const hx::core::CSettingsGroup& parent,
                                                                      std::string_view name);
    static bool IsNamed(const hx::core::CSettingsGroup& element, std::string_view name);

    // The attribute's text for a stored key: cut at its first NUL byte (a key holding one would not
    // validate) and at 87 bytes on a character boundary, each cut reported.
    std::string KeyText(const hx::core::CSettingsGroup& element, const char* attribute) const;
    // A text cut to a stored key the same way (for element and attribute names).
    std::string FitKey(std::string_view text, const hx::core::CSettingsGroup& element) const;
    // Logs the line and keeps it for the caller that asked for problems.
    void Report(const std::string& line) const;
    // Only the exact text "true".
    static bool IsTrue(const hx::core::CSettingsGroup& element, const char* attribute);
    // Up to count integers read as the C conversion "%i" does (0x hex, leading-0 octal); fields not
    // read stay 0.
    static void ScanInts(const std::string& text, std::int32_t* out, int count);
    // Up to two decimal floats separated by blanks; fields not read stay 0.
    static void ScanPoint(const std::string& text, float& x, float& y);

private:
    const hx::core::CSettingsGroup& m_Top;
    std::vector<std::string>* m_Problems;
};
} // namespace qe
