/*
 * Checks finished content against rule files and collects every problem as a line of text. Run
 * first reads the rule files, then gathers the declared names of each kind into m_Declared, then
 * the values named by "use" rules into m_Used, and only then applies the remaining rules, which
 * look names up in both. Some rules go to checkers of their own; the general ones walk a file and
 * pass attribute values to CheckReference, which also fills m_Referenced for WriteReferences. A
 * run succeeds when m_Problems is empty.
 */
#include "tools/content/ContentCheck.h"

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "tools/content/BoardCheck.h"
#include "tools/content/ClipBoundsCheck.h"
#include "tools/content/DecoyCheck.h"
#include "tools/content/InstructionCheck.h"
#include "tools/content/InterfaceOverlapCheck.h"
#include "tools/content/MediaValues.h"
#include "tools/content/OutputFile.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

namespace hx::tools
{
namespace
{
// Visits the group itself, then its children depth first in document order, so a visitor also sees
// the element it was started on.
void Walk(const core::CSettingsGroup& group, const std::function<void(const core::CSettingsGroup&)>& visit)
{
    visit(group);
    for (const core::CSettingsGroup* child = group.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
        Walk(*child, visit);
}

// Paths in the content may use backslashes; with forward slashes they resolve on every platform.
std::string Normalised(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

const char* const kLanguageFolder = "!langs";
// The game holds at most this many minigames of a level; a further one is never made.
constexpr int kMostMinigamesOfALevel = 30;
} // namespace

// At least one root is needed, and the order matters: Load reads content documents from the first
// root alone, while FileExists and ApplyDecoys search all of them.
CContentCheck::CContentCheck(std::vector<std::string> roots) : m_Roots(std::move(roots)) {}
CContentCheck::~CContentCheck() = default;

bool CContentCheck::FileExists(const std::string& relative) const
{
    const std::string path = Normalised(relative);
    // The overloads that take an error code do not throw on a path that cannot be looked at; it
    // simply counts as not there.
    std::error_code code;
    for (const std::string& root : m_Roots)
        if (std::filesystem::is_regular_file(std::filesystem::path(root) / path, code))
            return true;
    return false;
}

// The flag required only decides whether a file that cannot be read is a problem. One that reads
// but is not complete XML is reported either way. The problem names the relative path, not the
// place on disk.
bool CContentCheck::Load(const std::string& relative, core::CSettingsGroup& root, bool required)
{
    const std::string path = (std::filesystem::path(m_Roots.front()) / relative).string();
    std::string bytes, error;
    if (!ReadInputFile(path, bytes, error))
    {
        if (required)
            m_Problems.push_back(relative + ": missing");
        return false;
    }
    if (!CSettings::LoadXmlBuffer(root, bytes.data(), bytes.size(), relative))
    {
        m_Problems.push_back(relative + ": not a complete XML document");
        return false;
    }
    return true;
}

void CContentCheck::CollectNamed(const std::string& file, const std::string& element, const std::string& kind)
{
    core::CSettingsGroup root;
    if (!Load(file, root, true))
        return;
    // The entry is made even when no element matches, so a kind with no names is still a known
    // kind to CheckReference and ApplyCover. Further calls for the same kind add to the set.
    std::set<std::string>& names = m_Declared[kind];
    Walk(root,
         [&](const core::CSettingsGroup& group)
         {
             if (KeyText(group.GetName()) == element && group.HasAttribute("id"))
                 names.insert(group.GetAttribute("id"));
         });
}

void CContentCheck::CollectImages()
{
    core::CSettingsGroup root;
    if (!Load("properties/resources.xml", root, true))
        return;
    std::set<std::string>& images = m_Declared["image"];
    Walk(root,
         [&](const core::CSettingsGroup& group)
         {
             if (KeyText(group.GetName()) != "image")
                 return;
             const std::string id = group.GetAttribute("id");
             // Declared before its file is looked for, so an image whose file is absent gives one
             // problem here and not another at each place that uses it.
             images.insert(id);
             if (!FileExists(group.GetAttribute("path")))
                 m_Problems.push_back("properties/resources.xml: image \"" + id + "\": no file \"" +
                                      group.GetAttribute("path") + "\"");
         });
}

void CContentCheck::CollectStrings()
{
    core::CSettingsGroup root;
    if (!Load("properties/strings.xml", root, true))
        return;
    std::set<std::string>& strings = m_Declared["string"];
    Walk(root,
         [&](const core::CSettingsGroup& group)
         {
             // An id counts on whichever element carries it, not just on one element name.
             if (group.HasAttribute("id"))
                 strings.insert(group.GetAttribute("id"));
         });
    // Every language folder must say everything the main table says, or a player of that language
    // meets an empty text.
    std::error_code code;
    const std::filesystem::path languages = std::filesystem::path(m_Roots.front()) / kLanguageFolder;
    if (!std::filesystem::is_directory(languages, code))
        return;
    for (const auto& entry : std::filesystem::directory_iterator(languages, code))
    {
        const std::string relative =
            std::string(kLanguageFolder) + "/" + entry.path().filename().string() + "/properties/strings.xml";
        core::CSettingsGroup language;
        // A language folder without its own string table is passed over, which is why the load is
        // not required.
        if (!Load(relative, language, false))
            continue;
        std::set<std::string> present;
        Walk(language,
             [&](const core::CSettingsGroup& group)
             {
                 if (group.HasAttribute("id"))
                     present.insert(group.GetAttribute("id"));
             });
        // The comparison goes one way: a string that only the language has is not reported.
        for (const std::string& id : strings)
            if (present.count(id) == 0)
                m_Problems.push_back(relative + ": no string \"" + id + "\"");
    }
}

// Reports the elements whose attribute names a file found under none of the roots. The load is not
// required because a CollectNamed call on the same document comes before it and reports its
// absence.
void CContentCheck::CheckFiles(const std::string& file, const std::string& element,
                               const std::string& attribute)
{
    core::CSettingsGroup root;
    if (!Load(file, root, false))
        return;
    Walk(root,
         [&](const core::CSettingsGroup& group)
         {
             if (KeyText(group.GetName()) == element && group.HasAttribute(attribute) &&
                 !FileExists(group.GetAttribute(attribute)))
                 m_Problems.push_back(file + ": " + element + " \"" + group.GetAttribute("id") +
                                      "\": no file \"" + group.GetAttribute(attribute) + "\"");
         });
}

// Fills the tables that Declared answers from, so it has to run before any rule is applied. It
// reports missing documents and files along the way.
void CContentCheck::CollectDeclarations()
{
    CollectImages();
    CollectNamed("properties/fonts.xml", "font", "font");
    CheckFiles("properties/fonts.xml", "font", "file");
    CollectNamed("properties/sounds.xml", "sound", "sound");
    CheckFiles("properties/sounds.xml", "sound", "file");
    CollectNamed("properties/clips.xml", "Clip", "clip");
    CollectNamed("properties/quest.xml", "scene", "scene");
    CollectNamed("properties/quest.xml", "level", "level");
    // Five element names share the one kind "object", so a reference does not have to say which of
    // them it means.
    for (const char* object : {"image", "clip", "video", "group", "area"})
        CollectNamed("properties/quest.xml", object, "object");
    CollectNamed("properties/cutscenes.xml", "cutscene", "cutscene");
    CollectStrings();
    std::error_code code;
    const std::filesystem::path particles = std::filesystem::path(m_Roots.front()) / "properties/particles";
    // Particle names are gathered from every XML file of the folder. Without the folder the kind
    // gets no entry at all.
    if (std::filesystem::is_directory(particles, code))
        for (const auto& entry : std::filesystem::directory_iterator(particles, code))
            if (entry.path().extension() == ".xml")
                CollectNamed("properties/particles/" + entry.path().filename().string(), "particle",
                             "particle");
}

bool CContentCheck::Declared(const std::string& kind, const std::string& id) const
{
    // Files have no table of names; they are looked for on disk each time.
    if (kind == "file")
        return FileExists(id);
    const auto found = m_Declared.find(kind);
    return found != m_Declared.end() && found->second.count(id) != 0;
}

// Judges one attribute value. A "text" is searched for string numbers and an "object" is taken
// apart as a path, while any other kind is looked up whole. Apart from objects, names are also
// noted in m_Referenced.
void CContentCheck::CheckReference(const std::string& file, const std::string& element,
                                   const std::string& attribute, const std::string& kind,
                                   const std::string& value)
{
    if (kind == "text")
    {
        // Texts shown to the player may hold "$id" references into the string table.
        for (std::size_t at = value.find('$'); at != std::string::npos; at = value.find('$', at + 1))
        {
            // Only digits belong to the id: "$12 coins" refers to string "12". A "$" with no digit
            // after it leaves the id empty and is taken as plain text.
            std::size_t end = at + 1;
            while (end < value.size() && value[end] >= '0' && value[end] <= '9')
                ++end;
            const std::string id = value.substr(at + 1, end - at - 1);
            if (!id.empty())
                m_Referenced["string"].insert(id);
            if (!id.empty() && !Declared("string", id))
                m_Problems.push_back(file + ": " + element + " " + attribute + "=\"" + value +
                                     "\": no string \"" + id + "\"");
        }
        return;
    }
    if (kind == "object")
    {
        // "scene/object" and "group.child" paths: every part after the scene must be an object.
        const std::string path = value.substr(value.find('/') == std::string::npos ? 0 : value.find('/') + 1);
        // For "hall/box.lid" the path is "box.lid", and "box" and "lid" are looked up in turn.
        // Each part is looked up by itself; whether the lid is inside the box is not tested. The
        // loop runs while start equals the size too, so "box." ends with an empty part that is
        // looked up like the others.
        std::size_t start = 0;
        while (start <= path.size())
        {
            const std::size_t dot = std::min(path.find('.', start), path.size());
            if (!Declared("object", path.substr(start, dot - start)))
            {
                m_Problems.push_back(file + ": " + element + " " + attribute + "=\"" + value +
                                     "\": no object \"" + path.substr(start, dot - start) + "\"");
                // One problem per path is enough: the parts after the first unknown one are not
                // looked at.
                return;
            }
            start = dot + 1;
        }
        return;
    }
    // A kind without a table is a mistake in the rules, not in the content, and is reported as
    // such. "file" is excepted because it has no table by design.
    if (kind != "file" && m_Declared.find(kind) == m_Declared.end())
    {
        m_Problems.push_back("rules: unknown kind \"" + kind + "\"");
        return;
    }
    // Noted before the lookup, so the written references also list names that turn out to be
    // undeclared.
    m_Referenced[kind].insert(value);
    if (!Declared(kind, value))
        m_Problems.push_back(file + ": " + element + " " + attribute + "=\"" + value + "\": no " + kind +
                             " \"" + value + "\"");
}

// Chooses the check by the name of the rule element. The special kinds return early; what is left
// must be a plain "rule", which tests one attribute of one element name throughout a file.
void CContentCheck::ApplyRule(const core::CSettingsGroup& rule)
{
    const std::string kindOfRule = KeyText(rule.GetName());
    if (kindOfRule == "need")
    {
        ApplyNeed(rule);
        return;
    }
    // Run has already handled these in its first pass, because "need" rules depend on them.
    if (kindOfRule == "use")
        return;
    if (kindOfRule == "cover")
    {
        ApplyCover(rule);
        return;
    }
    if (kindOfRule == "clip_bounds")
    {
        core::CSettingsGroup clips;
        if (Load(rule.GetAttribute("file"), clips, true))
            CClipBoundsCheck::Check(clips, rule.GetAttribute("file"), m_Problems);
        return;
    }
    if (kindOfRule == "decoys")
    {
        ApplyDecoys(rule);
        return;
    }
    if (kindOfRule == "interface_areas")
    {
        core::CSettingsGroup quest;
        if (Load(rule.GetAttribute("file"), quest, true))
            CInterfaceOverlapCheck::Check(rule, quest, rule.GetAttribute("file"), m_Problems);
        return;
    }
    if (kindOfRule == "boards")
    {
        core::CSettingsGroup quest;
        if (Load(rule.GetAttribute("file"), quest, true))
            CBoardCheck::Check(quest, rule.GetAttribute("file"), m_Problems);
        return;
    }
    if (kindOfRule == "instructions")
    {
        ApplyInstructions(rule);
        return;
    }
    if (kindOfRule != "rule")
    {
        m_Problems.push_back("rules: unknown element <" + kindOfRule + ">");
        return;
    }
    const std::string file = rule.GetAttribute("file");
    const std::string element = rule.GetAttribute("element");
    const std::string attribute = rule.GetAttribute("attribute");
    const std::string kind = rule.GetAttribute("kind");
    // Values that mean "none" (or another thing than the kind), separated by spaces.
    std::set<std::string> skip;
    {
        // An except of "none 0" puts "none" and "0" into the set. Values are compared whole, so
        // one that contains a space cannot be excepted.
        std::istringstream words(rule.GetAttribute("except"));
        for (std::string word; words >> word;)
            skip.insert(word);
    }
    // Null means the file did not load; RuleFile has already reported that unless the rule calls
    // the file optional.
    const core::CSettingsGroup* root = RuleFile(rule);
    if (root == nullptr)
        return;
    Walk(*root,
         [&](const core::CSettingsGroup& group)
         {
             const std::string name = KeyText(group.GetName());
             // An element of "*" matches every element that has the attribute, and the problem
             // then names the element actually found.
             if ((element == "*" || name == element) && group.HasAttribute(attribute))
             {
                 const std::string value = group.GetAttribute(attribute);
                 if (!value.empty() && skip.count(value) == 0)
                     CheckReference(file, name, attribute, kind, value);
             }
         });
}

// Parses each file once and keeps the tree, since many rules may name the same one. A failed load
// is kept as null, so it is reported once and not tried again; the first rule to name a file
// therefore decides whether its absence is a problem. The tree belongs to m_Files, and callers
// only borrow the pointer.
const core::CSettingsGroup* CContentCheck::RuleFile(const core::CSettingsGroup& rule)
{
    const std::string file = rule.GetAttribute("file");
    auto found = m_Files.find(file);
    if (found == m_Files.end())
    {
        auto root = std::make_unique<core::CSettingsGroup>();
        if (!Load(file, *root, rule.GetAttribute("optional") != "true"))
            root.reset();
        found = m_Files.emplace(file, std::move(root)).first;
    }
    return found->second.get();
}

// Notes every value an attribute takes, under the rule's kind, for the conditions of "need" rules.
// The element name must match exactly here; "*" has no special meaning.
void CContentCheck::CollectUses(const core::CSettingsGroup& rule)
{
    const std::string element = rule.GetAttribute("element");
    const std::string attribute = rule.GetAttribute("attribute");
    const core::CSettingsGroup* root = RuleFile(rule);
    if (root == nullptr)
        return;
    std::set<std::string>& used = m_Used[rule.GetAttribute("kind")];
    Walk(*root,
         [&](const core::CSettingsGroup& group)
         {
             if (KeyText(group.GetName()) == element && group.HasAttribute(attribute))
                 used.insert(group.GetAttribute(attribute));
         });
}

// Gathers what CDecoyCheck needs: the quest, the clips if the rule names them, and every media
// description under the listed folders of every root. Nothing is checked when the quest does not
// load.
void CContentCheck::ApplyDecoys(const core::CSettingsGroup& rule)
{
    core::CSettingsGroup quest;
    if (!Load(rule.GetAttribute("file"), quest, true))
        return;
    core::CSettingsGroup clips;
    // Without a clips attribute the check runs without clips. A file that is named but does not
    // load is reported by Load, and the check still runs with null in its place.
    const bool haveClips = rule.HasAttribute("clips") && Load(rule.GetAttribute("clips"), clips, true);
    // The marks are in the descriptions, which the built pictures no longer hold: every folder given
    // is searched for them.
    std::vector<std::unique_ptr<core::CSettingsGroup>> read;
    // These point into the documents that read owns. Moving a unique_ptr leaves the document where
    // it is, so the pointers hold as long as read does, which is past the call to Check.
    std::vector<const core::CSettingsGroup*> descriptions;
    std::istringstream folders(rule.GetAttribute("media"));
    for (std::string folder; folders >> folder;)
        for (const std::string& root : m_Roots)
        {
            std::error_code code;
            const std::filesystem::path base = std::filesystem::path(root) / folder;
            if (!std::filesystem::is_directory(base, code))
                continue;
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(base, code))
                if (entry.is_regular_file(code) && entry.path().extension() == ".xml")
                    files.push_back(entry.path());
            // A directory is listed in no set order; sorting keeps the descriptions, and the
            // problems that follow from them, in the same order on each run.
            std::sort(files.begin(), files.end());
            for (const std::filesystem::path& path : files)
            {
                std::string bytes, error;
                auto description = std::make_unique<core::CSettingsGroup>();
                // The folders may hold other XML too, so a file that does not read, does not parse
                // or has another top element than "media" is skipped without a problem.
                if (!ReadInputFile(path.string(), bytes, error) ||
                    !CSettings::LoadXmlBuffer(*description, bytes.data(), bytes.size(), path.string()) ||
                    description->GetFirstChildOrNull() == nullptr ||
                    KeyText(description->GetFirstChild().GetName()) != "media")
                    continue;
                descriptions.push_back(&description->GetFirstChild());
                read.push_back(std::move(description));
            }
        }
    if (rule.GetParent() == nullptr)
        return;
    CDecoyCheck::Check(rule, *rule.GetParent(), quest, haveClips ? &clips : nullptr, descriptions, m_Problems);
}

// Prepares the instruction check: the hidden-object minigames to leave out, the quest, the clips
// and the string table of each language. If one of these cannot be had, it is reported and the
// check does not run.
void CContentCheck::ApplyInstructions(const core::CSettingsGroup& rule)
{
    // The hidden-object scenes are the ones the interface's rules list; every other minigame is a
    // puzzle that has to explain itself.
    std::set<std::string> hogs;
    // The list is looked for among the rule's siblings, so it must stand in the same rules file as
    // the "instructions" rule.
    const core::CSettingsGroup* areas =
        rule.GetParent() != nullptr ? rule.GetParent()->FindChildOrNull("interface_areas") : nullptr;
    const core::CSettingsGroup* list = areas != nullptr ? areas->FindChildOrNull("hog") : nullptr;
    // With no list, every hidden-object scene would be taken for a puzzle, so the rule stops here
    // instead of reporting them all.
    if (list == nullptr)
    {
        m_Problems.push_back("rules: instructions: no <interface_areas> with its <hog minigames> list");
        return;
    }
    std::istringstream words(list->GetAttribute("minigames"));
    for (std::string word; words >> word;)
        hogs.insert(word);
    const std::string file = rule.GetAttribute("file");
    const std::string clipsFile = rule.GetAttribute("clips");
    const std::string stringsFile = rule.GetAttribute("strings");
    core::CSettingsGroup quest, clips;
    if (!Load(file, quest, true) || !Load(clipsFile, clips, true))
        return;
    // The main table, then each language's own.
    std::vector<std::string> tables{stringsFile};
    std::error_code code;
    const std::filesystem::path languages = std::filesystem::path(m_Roots.front()) / kLanguageFolder;
    if (std::filesystem::is_directory(languages, code))
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(languages, code))
            if (std::filesystem::is_regular_file(entry.path() / stringsFile, code))
                found.push_back(std::string(kLanguageFolder) + "/" + entry.path().filename().string() + "/" +
                                stringsFile);
        // Only the languages are sorted, before they are added, so the main table stays first.
        std::sort(found.begin(), found.end());
        tables.insert(tables.end(), found.begin(), found.end());
    }
    std::vector<CInstructionCheck::Language> read;
    for (const std::string& table : tables)
    {
        std::string bytes, error;
        CInstructionCheck::Language language{table, {}};
        if (!ReadInputFile((std::filesystem::path(m_Roots.front()) / table).string(), bytes, error) ||
            !CInstructionCheck::ReadStrings(bytes, language.texts))
        {
            // An empty error means the file was read but its strings were not, so the message says
            // which of the two failed.
            m_Problems.push_back(table + ": " + (error.empty() ? "not a complete XML document" : error));
            return;
        }
        read.push_back(std::move(language));
    }
    CInstructionCheck::Check(hogs, quest, file, clips, read, m_Problems);
}

// Reports a name that the rules require but the content does not declare. The attribute "by" says
// who needs it and opens the problem text.
void CContentCheck::ApplyNeed(const core::CSettingsGroup& rule)
{
    const std::string kind = rule.GetAttribute("kind");
    const std::string id = rule.GetAttribute("id");
    std::string by = rule.GetAttribute("by");
    // "dialog 4": needed only when the content uses dialog 4.
    const std::string when = rule.GetAttribute("when");
    if (!when.empty())
    {
        // "dialog 4" splits into the kind "dialog" and the value "4". Only the first space splits,
        // so the value may contain more. The need is dropped when there is no space, when no "use"
        // rule collected that kind, or when the value was not among those found.
        const std::size_t space = when.find(' ');
        const auto used = m_Used.find(when.substr(0, space));
        if (space == std::string::npos || used == m_Used.end() ||
            used->second.count(when.substr(space + 1)) == 0)
            return;
        by += " (" + when + ")";
    }
    if (!Declared(kind, id))
        m_Problems.push_back(by + ": needs " + kind + " \"" + id + "\"");
}

void CContentCheck::ApplyCover(const core::CSettingsGroup& rule)
{
    // Every declared name of the kind must have its entry in the file: a level without its
    // background sounds or arrows shows the player a message at each start.
    const std::string file = rule.GetAttribute("file");
    const std::string element = rule.GetAttribute("element");
    const std::string attribute = rule.GetAttribute("attribute");
    const std::string kind = rule.GetAttribute("kind");
    core::CSettingsGroup root;
    if (!Load(file, root, true))
        return;
    // The names that do have an entry. They are compared one way: an entry for a name nobody
    // declares is not reported here.
    std::set<std::string> present;
    Walk(root,
         [&](const core::CSettingsGroup& group)
         {
             if (KeyText(group.GetName()) == element && group.HasAttribute(attribute))
                 present.insert(group.GetAttribute(attribute));
         });
    // The kind must be one that CollectDeclarations filled; another is reported as a mistake in
    // the rules.
    const auto declared = m_Declared.find(kind);
    if (declared == m_Declared.end())
    {
        m_Problems.push_back("rules: unknown kind \"" + kind + "\"");
        return;
    }
    for (const std::string& id : declared->second)
        if (present.count(id) == 0)
            m_Problems.push_back(file + ": no " + element + " " + attribute + "=\"" + id + "\" for the " +
                                 kind + " \"" + id + "\"");
}

// Counts the minigame blocks of each level. Levels list scenes and scene contents hold the blocks,
// so the guid shared by a scene and its content links the two.
void CContentCheck::CheckMinigameLimit()
{
    const std::string file = "properties/quest.xml";
    core::CSettingsGroup root;
    // Not required here, because CollectDeclarations has already reported a missing quest.
    if (!Load(file, root, false))
        return;
    // The structure names each level's scenes by guid; each scene's content holds its blocks.
    std::map<std::string, std::string> levelOfScene;
    std::map<std::string, int> count;
    // Keeps the levels in document order, so the problems come in that order and not in the map's
    // order of names.
    std::vector<std::string> order;
    Walk(root,
         [&](const core::CSettingsGroup& level)
         {
             if (KeyText(level.GetName()) != "level")
                 return;
             order.push_back(level.GetAttribute("id"));
             Walk(level,
                  [&](const core::CSettingsGroup& scene)
                  {
                      if (KeyText(scene.GetName()) == "scene" && scene.HasAttribute("guid"))
                          levelOfScene[scene.GetAttribute("guid")] = level.GetAttribute("id");
                  });
         });
    // A second walk, because the table of scenes must be complete before contents are matched: a
    // content may stand before the level that lists its scene.
    Walk(root,
         [&](const core::CSettingsGroup& content)
         {
             if (KeyText(content.GetName()) != "scene_content")
                 return;
             const auto level = levelOfScene.find(content.GetAttribute("guid"));
             // A content whose guid no level lists belongs to no level and is not counted.
             if (level == levelOfScene.end())
                 return;
             Walk(content,
                  [&](const core::CSettingsGroup& block)
                  {
                      if (KeyText(block.GetName()) == "minigame_block")
                          ++count[level->second];
                  });
         });
    // Reading count makes a zero for a level without minigames. Exactly 30 passes and 31 is
    // reported.
    for (const std::string& level : order)
        if (count[level] > kMostMinigamesOfALevel)
            m_Problems.push_back(file + ": level \"" + level + "\" has " + std::to_string(count[level]) +
                                 " minigames; the game holds at most " +
                                 std::to_string(kMostMinigamesOfALevel));
}

// The rule files are all read before any content is, and one that cannot be read ends the run at
// once, as checking by half the rules would look like a pass for the rest.
bool CContentCheck::Run(const std::vector<std::string>& rulesPaths)
{
    std::vector<std::unique_ptr<core::CSettingsGroup>> files;
    for (const std::string& path : rulesPaths)
    {
        std::string bytes, error;
        auto rules = std::make_unique<core::CSettingsGroup>();
        if (!ReadInputFile(path, bytes, error) ||
            !CSettings::LoadXmlBuffer(*rules, bytes.data(), bytes.size(), path) ||
            rules->GetFirstChildOrNull() == nullptr)
        {
            m_Problems.push_back(path + ": " + (error.empty() ? "not a complete XML document" : error));
            return false;
        }
        files.push_back(std::move(rules));
    }
    CollectDeclarations();
    // Visits the rules of every file in the order given. Only the direct children of each top
    // element are rules; deeper elements belong to the rule that holds them.
    const auto each = [&](const std::function<void(const core::CSettingsGroup&)>& visit)
    {
        for (const auto& rules : files)
            for (const core::CSettingsGroup* rule = rules->GetFirstChild().GetFirstChildOrNull();
                 rule != nullptr; rule = rule->GetNextSibling())
                visit(*rule);
    };
    // A pass of its own for the "use" rules: a "need" may stand before the "use" it depends on, or
    // in another file, and must find m_Used complete.
    each(
        [&](const core::CSettingsGroup& rule)
        {
            if (KeyText(rule.GetName()) == "use")
                CollectUses(rule);
        });
    each([&](const core::CSettingsGroup& rule) { ApplyRule(rule); });
    CheckMinigameLimit();
    // Problems gather over the life of the object, so those of an earlier run would make a later
    // one fail too.
    return m_Problems.empty();
}

// Writes one line per referenced name, its kind first, as in "image door". The names come from the
// rules that Run applies, so before a run the text is empty.
bool CContentCheck::WriteReferences(const std::string& path, std::string& error) const
{
    std::string text;
    // The fixed list sets the order of the kinds. Other kinds, such as "scene" or "level", are
    // noted during the run but not written.
    for (const char* kind : {"image", "font", "sound", "clip", "particle", "string", "file"})
    {
        const auto found = m_Referenced.find(kind);
        if (found != m_Referenced.end())
            for (const std::string& name : found->second)
                text += std::string(kind) + " " + name + "\n";
    }
    return WriteOutputText(path, text, error);
}
} // namespace hx::tools
