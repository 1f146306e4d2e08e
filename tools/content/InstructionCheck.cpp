/*
 * Walks every puzzle room of a quest and reports the ones whose instructions are absent, show no
 * string, or fail in some language. Check indexes the clips by id, picks the rooms with a minigame
 * outside the hidden-object set, and hands their objects to one CRoomWalk. The walk follows a
 * marked object to its clip, from there to the texts of nested clips, and from the "$id"
 * references in those to each language's table. ReadStrings fills such a table through the XML
 * callbacks, which share a StringCollector passed as the user pointer. Findings are appended to
 * the caller's problem list, and the walk carries on after one.
 */
#include "tools/content/InstructionCheck.h"

#include "engine/core/SettingsGroup.h"
#include "engine/misc/XmlReader.h"
#include "tools/content/MediaValues.h"
#include "tools/content/QuestRooms.h"

#include <algorithm>
#include <array>
#include <functional>

namespace hx::tools
{
namespace
{
const char* const kRole = "role";
const char* const kInstruction = "instruction";

// The strings document read as the game's table reads it: an element's id and the text inside it.
struct StringCollector
{
    // Borrowed from the caller of ReadStrings; it must be set before parsing starts, since OnEnd
    // writes through it.
    std::map<std::string, std::string>* texts = nullptr;
    std::string id;
    // True from an id attribute until the next element end, which takes the id.
    bool haveId = false;
    // One slot per nesting depth, so a parent's text survives while its children write theirs.
    std::array<std::string, kXmlMaxDepth> content;
};

void OnStart(void* user, XmlStackEntry*, int depth)
{
    // Siblings share a depth slot: without this reset an element with no text would take over the
    // text of the one before it.
    static_cast<StringCollector*>(user)->content[std::size_t(depth)].clear();
}

void OnAttribute(void* user, XmlStackEntry*, int, XmlSpan name, XmlSpan value, bool)
{
    // Setting bit 0x20 folds ASCII capitals, so "id", "Id" and "ID" all match. The length is
    // tested first so that both characters exist before they are read.
    if (name.length != 2 || (name.data[0] | 0x20) != 'i' || (name.data[1] | 0x20) != 'd')
        return;
    auto& collector = *static_cast<StringCollector*>(user);
    collector.id.assign(value.data, value.length);
    collector.haveId = true;
}

void OnText(void* user, XmlStackEntry* stack, int depth, bool)
{
    static_cast<StringCollector*>(user)->content[std::size_t(depth)].assign(stack[depth].text,
                                                                            stack[depth].textLength);
}

void OnEnd(void* user, XmlStackEntry*, int depth)
{
    // The id is used up here, so an enclosing element without an id that closes later adds
    // nothing. emplace keeps the first text when an id occurs twice.
    auto& collector = *static_cast<StringCollector*>(user);
    if (!collector.haveId)
        return;
    collector.texts->emplace(collector.id, collector.content[std::size_t(depth)]);
    collector.haveId = false;
}

// The words that name how a move is made, in every language the game ships: an instruction
// without one says what to reach but not how a press or a drag gets there.
const char* const kMoveWords[] = {"press", "click", "drag", "tap", "drück", "druck", "klick", "zieh", "tipp"};

// Looks for the words anywhere in the text, so "Pressing" counts through "press". The text comes
// by value because it is folded in place.
bool NamesAMove(std::string text)
{
    // Only ASCII capitals are folded. The bytes of a letter such as the ü in "drück" stay as they
    // are and must match the list exactly.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return std::any_of(std::begin(kMoveWords), std::end(kMoveWords),
                       [&](const char* word) { return text.find(word) != std::string::npos; });
}

// An empty text is blank too, as all_of is true for an empty range.
bool Blank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// The "$id" references of a shown text; a text with none is shown as it is written.
std::vector<std::string> References(const std::string& value)
{
    std::vector<std::string> ids;
    // "$12 and $7" gives "12" and "7". A "$" with no digit after it gives nothing, and the search
    // resumes one character on, so "$$5" still gives "5".
    for (std::size_t at = value.find('$'); at != std::string::npos; at = value.find('$', at + 1))
    {
        std::size_t end = at + 1;
        while (end < value.size() && value[end] >= '0' && value[end] <= '9')
            ++end;
        if (end > at + 1)
            ids.push_back(value.substr(at + 1, end - at - 1));
    }
    return ids;
}

// Visits direct children only, in order. Callers that need the whole tree pass a visitor that
// calls Children again.
void Children(const core::CSettingsGroup& group,
              const std::function<void(const core::CSettingsGroup&)>& visit)
{
    for (const core::CSettingsGroup* child = group.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
        visit(*child);
}

// Holds references to the clips, languages and problems, which must outlive it. The other members
// belong to the room being walked and are reset by Room, so one walk serves many rooms.
class CRoomWalk
{
public:
    CRoomWalk(const std::map<std::string, const core::CSettingsGroup*>& clips,
              const std::vector<CInstructionCheck::Language>& languages, std::vector<std::string>& problems)
        : m_Clips(clips), m_Languages(languages), m_Problems(problems)
    {
    }

    // The room's marked objects, each followed to the strings it shows; false when none is marked.
    bool Room(const std::string& where, const core::CSettingsGroup& objects)
    {
        m_Where = where;
        m_Marked = 0;
        m_Said.assign(m_Languages.size(), std::string());
        Objects(objects, "");
        // The instructions are judged together: "Find the gears." in one and "Drag them into
        // place." in another pass. A language whose collected text is blank is skipped because the
        // cause, such as a missing string or clip, has already been reported.
        for (std::size_t i = 0; i < m_Languages.size() && m_Marked != 0; ++i)
            if (!Blank(m_Said[i]) && !NamesAMove(m_Said[i]))
                m_Problems.push_back(m_Where +
                                     ": the instruction does not say how a move is made (press, drag, "
                                     "click...) in " +
                                     m_Languages[i].file);
        return m_Marked != 0;
    }

private:
    void Objects(const core::CSettingsGroup& parent, const std::string& path)
    {
        Children(parent,
                 [&](const core::CSettingsGroup& object)
                 {
                     // Ids are joined with dots through the groups, so "help" inside "panel" is
                     // reported as "panel.help".
                     const std::string id = path + object.GetAttribute("id");
                     if (object.GetAttribute(kRole) == kInstruction)
                         Instruction(object, id);
                     if (KeyText(object.GetName()) == "group")
                         Objects(object, id + ".");
                 });
    }

    void Instruction(const core::CSettingsGroup& object, const std::string& id)
    {
        // Counted before the checks below, so a faulty instruction is reported for its own fault
        // and not also as a room without one.
        ++m_Marked;
        const std::string kind = KeyText(object.GetName());
        const std::string where = m_Where + ": instruction " + kind + " \"" + id + "\"";
        if (kind != "clip")
        {
            m_Problems.push_back(where + " is not a clip, so it shows no text");
            return;
        }
        std::vector<std::pair<std::string, std::string>> texts; // (clip, tx)
        // Fresh for each instruction, so two instructions that show the same clip are both
        // followed in full.
        std::set<std::string> seen;
        // Texts has already reported the undeclared clip; going on would judge an incomplete list
        // of texts.
        if (!Texts(object.GetAttribute("clip_id"), texts, seen, where))
            return;
        if (texts.empty())
        {
            m_Problems.push_back(where + ": clip \"" + object.GetAttribute("clip_id") + "\" shows no text");
            return;
        }
        for (const auto& [clip, text] : texts)
        {
            const std::vector<std::string> ids = References(text);
            if (ids.empty())
                m_Problems.push_back(where + ": clip \"" + clip + "\" shows \"" + text +
                                     "\" as written, not a string of every language");
            for (const std::string& string : ids)
                for (std::size_t i = 0; i < m_Languages.size(); ++i)
                {
                    const CInstructionCheck::Language& language = m_Languages[i];
                    const auto found = language.texts.find(string);
                    // The space keeps the end of one string and the start of the next from forming
                    // a move word together.
                    if (found != language.texts.end())
                        m_Said[i] += found->second + " ";
                    if (found == language.texts.end())
                        m_Problems.push_back(where + ": string " + string + " is missing from " +
                                             language.file);
                    else if (Blank(found->second))
                        m_Problems.push_back(where + ": string " + string + " is empty in " + language.file);
                }
        }
    }

    // The texts the clip shows, its nested clips' among them; false (a problem) for a clip that
    // is not declared.
    bool Texts(const std::string& clipId, std::vector<std::pair<std::string, std::string>>& texts,
               std::set<std::string>& seen, const std::string& where)
    {
        // Stops clips that nest each other in a loop, and keeps a clip nested twice from adding
        // its texts twice. A repeat is not a failure, hence true.
        if (!seen.insert(clipId).second)
            return true;
        const auto clip = m_Clips.find(clipId);
        if (clip == m_Clips.end())
        {
            m_Problems.push_back(where + ": no clip \"" + clipId + "\"");
            return false;
        }
        bool good = true;
        std::function<void(const core::CSettingsGroup&)> visit = [&](const core::CSettingsGroup& element)
        {
            const std::string name = KeyText(element.GetName());
            if (name == "text" && element.HasAttribute("tx"))
                texts.emplace_back(clipId, element.GetAttribute("tx"));
            // The call stands before "&& good" so that it runs even after a failure, and every
            // undeclared nested clip gets reported.
            if (name == "clip" && element.HasAttribute("clip_id"))
                good = Texts(element.GetAttribute("clip_id"), texts, seen, where) && good;
            Children(element, visit);
        };
        Children(*clip->second, visit);
        return good;
    }

    const std::map<std::string, const core::CSettingsGroup*>& m_Clips;
    const std::vector<CInstructionCheck::Language>& m_Languages;
    std::vector<std::string>& m_Problems;
    std::string m_Where;
    int m_Marked = 0;
    std::vector<std::string> m_Said; // the room's instruction texts, one per language
};
} // namespace

// Entries added before a parse failure stay in texts, so callers must go by the result.
bool CInstructionCheck::ReadStrings(const std::string& document, std::map<std::string, std::string>& texts)
{
    StringCollector collector;
    collector.texts = &texts;
    return ParseXml(document.data(), document.size(), &collector, &OnStart, &OnAttribute, nullptr, &OnEnd,
                    &OnText);
}

void CInstructionCheck::Check(const std::set<std::string>& hogs, const core::CSettingsGroup& quest,
                              const std::string& file, const core::CSettingsGroup& clips,
                              const std::vector<Language>& languages, std::vector<std::string>& problems)
{
    std::map<std::string, const core::CSettingsGroup*> clipsById;
    std::function<void(const core::CSettingsGroup&)> collectClips = [&](const core::CSettingsGroup& group)
    {
        // A declared clip is not searched for further declarations. If two share an id, emplace
        // keeps the first.
        if (KeyText(group.GetName()) == "Clip" && group.HasAttribute("id"))
            clipsById.emplace(group.GetAttribute("id"), &group);
        else
            Children(group, collectClips);
    };
    collectClips(clips);

    const QuestRooms rooms = CollectQuestRooms(quest);
    const std::map<std::string, std::string>& sceneOfGuid = rooms.sceneOfGuid;
    const std::vector<const core::CSettingsGroup*>& contents = rooms.contents;

    CRoomWalk walk(clipsById, languages, problems);
    for (const core::CSettingsGroup* content : contents)
    {
        std::string puzzle;
        std::function<void(const core::CSettingsGroup&)> findPuzzle = [&](const core::CSettingsGroup& group)
        {
            // Ends the search at the first puzzle found. Hidden-object blocks are passed over, so
            // a room holding both kinds still counts as a puzzle room.
            if (!puzzle.empty())
                return;
            if (KeyText(group.GetName()) == "minigame_block" &&
                hogs.count(group.GetAttribute("minigame")) == 0)
                puzzle = group.GetAttribute("minigame");
            Children(group, findPuzzle);
        };
        findPuzzle(*content);
        if (puzzle.empty())
            continue;
        const auto scene = sceneOfGuid.find(content->GetAttribute("guid"));
        const std::string where =
            file + ": scene \"" +
            (scene != sceneOfGuid.end() ? scene->second : content->GetAttribute("guid")) + "\" (puzzle \"" +
            puzzle + "\")";
        bool marked = false;
        Children(*content,
                 [&](const core::CSettingsGroup& objects)
                 {
                     // Room comes first in the "||" so that each objects element is walked even
                     // once an instruction has been found.
                     if (KeyText(objects.GetName()) == "objects")
                         marked = walk.Room(where, objects) || marked;
                 });
        if (!marked)
            problems.push_back(
                where + ": no object marked role=\"instruction\" tells the player the goal and the controls");
    }
}
} // namespace hx::tools
