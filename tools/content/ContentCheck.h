#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hx::core
{
class CSettingsGroup;
}

namespace hx::tools
{
// Finds, before the game ever starts, every name that a file of a built content folder uses and
// the content does not declare: what the game would otherwise show the player as a message box or
// draw as nothing. The rules are data (a rules file): which attribute of which element of which
// file names what kind of thing (image, font, sound, clip, particle, string, text with "$id"
// references, scene, level, file), and which names the game's code needs whatever the scripts say
// (the names table, written as need rules by hx_names; a need may hold only when the content uses
// something, such as a dialog, which a use rule collects). Each problem names the file and the id.
// The folders after the first are searched for files too (the staging folders of the packs). A
// cover rule asks that every declared name of a kind has its entry in a file (every level its
// background sounds); an instructions rule asks every puzzle room to show its goal and controls in
// every language.
class CContentCheck
{
public:
    explicit CContentCheck(std::vector<std::string> roots);
    ~CContentCheck();

    // False when the rules or a declaring file do not read, or any reference is missing. The uses
    // of every rules file are collected before any need is weighed.
    bool Run(const std::vector<std::string>& rulesPaths);
    const std::vector<std::string>& GetProblems() const { return m_Problems; }
    // The names of the kinds the game looks up by name (image, font, sound, clip, particle, string,
    // file) that the content's own files name, one "kind name" a line, sorted: what the game may
    // look up that the names table does not hold. False with the reason when it cannot be written.
    bool WriteReferences(const std::string& path, std::string& error) const;

private:
    bool Load(const std::string& relative, core::CSettingsGroup& root, bool required);
    bool FileExists(const std::string& relative) const;
    void CollectDeclarations();
    void CollectImages();
    void CollectNamed(const std::string& file, const std::string& element, const std::string& kind);
    void CollectStrings();
    void CheckFiles(const std::string& file, const std::string& element, const std::string& attribute);
    void ApplyRule(const core::CSettingsGroup& rule);
    void ApplyNeed(const core::CSettingsGroup& rule);
    void CollectUses(const core::CSettingsGroup& rule);
    // The file's top element as a rule's walk sees it, loaded once; null when it does not read.
    const core::CSettingsGroup* RuleFile(const core::CSettingsGroup& rule);
    void ApplyCover(const core::CSettingsGroup& rule);
    // Every puzzle room shows its instruction in every language.
    void ApplyInstructions(const core::CSettingsGroup& rule);
    void CheckReference(const std::string& file, const std::string& element, const std::string& attribute,
                        const std::string& kind, const std::string& value);
    bool Declared(const std::string& kind, const std::string& id) const;
    // No level may have more minigames than the game holds.
    void CheckMinigameLimit();

    std::vector<std::string> m_Roots;
    std::map<std::string, std::set<std::string>> m_Declared;
    // What the content uses, by kind ("dialog": the numbers of the dialogs its scripts open).
    std::map<std::string, std::set<std::string>> m_Used;
    std::map<std::string, std::set<std::string>> m_Referenced;
    std::map<std::string, std::unique_ptr<core::CSettingsGroup>> m_Files;
    std::vector<std::string> m_Problems;
};
} // namespace hx::tools
