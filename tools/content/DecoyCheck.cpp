/*
 * Compares, for each hidden-object scene of a quest, the decoys its pictures draw with the items
 * the player looks for, and reports a scene with fewer decoys than items or with a decoy of the
 * same kind as an item. Check first reads how each minigame's items are found, then counts the
 * decoys of every described image once and looks them up for each placed object, through clips
 * where needed. The scenes come from the quest, picked by the minigames the rules name. Scenes,
 * defines and clips are held as plain pointers into the caller's element trees, which must stay
 * unchanged while a check runs.
 */
#include "tools/content/DecoyCheck.h"

#include "engine/core/SettingsGroup.h"
#include "tools/content/MediaValues.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace hx::tools
{
namespace
{
// Defines nest in defines; one that uses itself would never end (the painter stops at the same depth).
constexpr int kMaxGroupDepth = 16;
// The list scene names at most this many items, whatever the scene holds.
constexpr int kListEntries = 12;

// Splits at any run of white space, so an empty or blank attribute gives no words.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string Name(const core::CSettingsGroup& element)
{
    return KeyText(element.GetName());
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Visits direct children only, in order; a caller that wants the whole tree recurses itself. The
// next sibling is read after the visit, so the visit must not remove the child.
template <typename Visit> void ForEachChild(const core::CSettingsGroup& parent, Visit visit)
{
    for (const core::CSettingsGroup* child = parent.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
        visit(*child);
}

// The decoys a picture draws: how many, and the kinds they name (a marked element's `kind`, else
// that of the define a marked use draws), each kind once for each decoy of it.
struct Decoys
{
    // May be larger than the number of kinds: a decoy that names no kind is counted but adds
    // nothing to the list.
    int count = 0;
    std::vector<std::string> kinds;

    void Add(const Decoys& more)
    {
        count += more.count;
        kinds.insert(kinds.end(), more.kinds.begin(), more.kinds.end());
    }
};

// Counts the shapes marked decoy="1" in the images of one description, following groups and the
// defines that uses draw. It keeps pointers into the description, which must outlive it.
class CDecoyCounter
{
public:
    explicit CDecoyCounter(const core::CSettingsGroup& description)
    {
        ForEachChild(description,
                     [&](const core::CSettingsGroup& child)
                     {
                         if (Name(child) == "define")
                             m_Defines[child.GetAttribute("id")] = &child;
                     });
    }

    // Adds the shapes that stand outside frames to those of the first frame only, so frames do not
    // add up. One decoy outside and frames with 3 and 5 give 4, not 9.
    Decoys Image(const core::CSettingsGroup& image) const
    {
        Decoys decoys;
        bool firstFrame = true;
        ForEachChild(image,
                     [&](const core::CSettingsGroup& child)
                     {
                         if (Name(child) != "frame")
                             Shape(child, 0, decoys);
                         else if (firstFrame)
                         {
                             firstFrame = false;
                             Children(child, 0, decoys);
                         }
                     });
        return decoys;
    }

private:
    void Children(const core::CSettingsGroup& parent, int depth, Decoys& decoys) const
    {
        ForEachChild(parent, [&](const core::CSettingsGroup& child) { Shape(child, depth, decoys); });
    }

    void Shape(const core::CSettingsGroup& shape, int depth, Decoys& decoys) const
    {
        if (shape.GetAttribute("decoy") == "1")
        {
            // A marked shape is one decoy however much it is made of.
            ++decoys.count;
            std::string kind = shape.GetAttribute("kind");
            // The shape's own kind wins; only a marked use without one borrows the kind of its
            // define, so a define can name it once for all its uses.
            if (kind.empty() && Name(shape) == "use")
            {
                const auto found = m_Defines.find(shape.GetAttribute("ref"));
                if (found != m_Defines.end())
                    kind = found->second->GetAttribute("kind");
            }
            if (!kind.empty())
                decoys.kinds.push_back(kind);
            // Stops here so that marks inside a marked group, or inside the define it draws, are
            // not counted again.
            return;
        }
        // A group passes the depth on unchanged, as plain nesting ends by itself; only a step
        // through a define can loop.
        if (Name(shape) == "g")
            return Children(shape, depth, decoys);
        // Other unmarked shapes add nothing. At depth 16 a use is no longer followed, which ends a
        // define that draws itself.
        if (Name(shape) != "use" || depth >= kMaxGroupDepth)
            return;
        // An unmarked use brings in the decoys of its define each time it is drawn: two uses of a
        // define with 3 decoys count 6. A ref to no define counts none.
        const auto found = m_Defines.find(shape.GetAttribute("ref"));
        if (found != m_Defines.end())
            Children(*found->second, depth + 1, decoys);
    }

    std::map<std::string, const core::CSettingsGroup*> m_Defines;
};

// What the rules say of one minigame's items: how its class finds them in its scene.
struct ItemRule
{
    // One of list, groups, objects or numbered; Check drops a rule with another value before it
    // gets here, and CountItems takes what is neither list nor groups as a search by id prefix.
    std::string by;
    // The start of the items' ids, or with groups the start of the ids of the groups.
    std::string prefix;
    // Used with groups only: the start of the ids of the members that are items. Empty makes each
    // group itself one item.
    std::string child;
    // When set, a word in the key of the block's argument whose value takes the place of prefix.
    std::string prefixArgument;
};

// A scene's content: its top-level objects and its minigame block.
struct Scene
{
    std::string id;
    const core::CSettingsGroup* objects = nullptr;
    const core::CSettingsGroup* block = nullptr;
};

// Returns the value of the first "a" element under the block, depth first, whose key contains the
// word and not the skip text; empty when there is none. With the word "index" and skip
// "leave_area", a key "leave_area_index" is passed over and a later "index" is taken.
std::string Argument(const core::CSettingsGroup& block, const std::string& word, const std::string& skip = "")
{
    std::string value;
    bool found = false;
    std::function<void(const core::CSettingsGroup&)> walk = [&](const core::CSettingsGroup& element)
    {
        // ForEachChild cannot be broken off, so after a find the remaining visits return at once.
        // The flag is separate from the value because a found value may be empty.
        if (found)
            return;
        const std::string key = element.GetAttribute("key");
        if (Name(element) == "a" && (skip.empty() || key.find(skip) == std::string::npos) &&
            key.find(word) != std::string::npos)
        {
            value = element.GetAttribute("value");
            found = true;
            return;
        }
        ForEachChild(element, walk);
    };
    walk(block);
    return value;
}

// True for the prefix followed by one or more digits and nothing else: with "item_", "item_12"
// passes while "item_" and "item_1a" do not. The cast is needed because isdigit is undefined for a
// negative char.
bool Numbered(const std::string& id, const std::string& prefix)
{
    return id.size() > prefix.size() && StartsWith(id, prefix) &&
           std::all_of(id.begin() + std::ptrdiff_t(prefix.size()), id.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Every object of the scene, those inside groups too.
void ForEachObject(const core::CSettingsGroup& parent,
                   const std::function<void(const core::CSettingsGroup&)>& visit)
{
    ForEachChild(parent,
                 [&](const core::CSettingsGroup& object)
                 {
                     visit(object);
                     if (Name(object) == "group")
                         ForEachObject(object, visit);
                 });
}

// The scene's items as its class binds them, each with the `kind` its object names (empty without one).
int CountItems(const Scene& scene, const ItemRule& rule, std::vector<std::string>& kinds)
{
    // kinds gets one entry for each matching object, empty ones too, while the number returned may
    // be lower for a list.
    int count = 0;
    const auto item = [&](const core::CSettingsGroup& object)
    {
        ++count;
        kinds.push_back(object.GetAttribute("kind"));
    };
    if (rule.by == "list")
    {
        // The list scene's item ids hold "hog<index>_", the index its block's; a "*" marks a click shape.
        const std::string index = Argument(*scene.block, "index", "leave_area");
        // An index of "3" gives "hog3_"; a missing one reads as 0 and gives "hog0_". The closing
        // underscore keeps index 1 from matching the items of "hog12_".
        const std::string part = "hog" + std::to_string(std::atoi(index.c_str())) + "_";
        ForEachChild(*scene.objects,
                     [&](const core::CSettingsGroup& object)
                     {
                         const std::string id = object.GetAttribute("id");
                         // The part may stand anywhere in the id, and only top-level objects are
                         // looked at.
                         if (id.find(part) != std::string::npos && id.find('*') == std::string::npos)
                             item(object);
                     });
        // Fifteen matching objects ask for 12 decoys, yet the kinds of all fifteen stay in the
        // list and are compared with the decoys.
        return std::min(count, kListEntries);
    }
    if (rule.by == "groups")
    {
        // Only top-level groups count, so a matching group inside another is not an item.
        ForEachChild(*scene.objects,
                     [&](const core::CSettingsGroup& group)
                     {
                         if (Name(group) != "group" || !StartsWith(group.GetAttribute("id"), rule.prefix))
                             return;
                         if (rule.child.empty())
                             item(group);
                         else
                             ForEachChild(group,
                                          [&](const core::CSettingsGroup& child)
                                          {
                                              if (StartsWith(child.GetAttribute("id"), rule.child))
                                                  item(child);
                                          });
                     });
        return count;
    }
    // The prefix can differ from scene to scene, so it is read from the scene's own block when the
    // rule names an argument for it.
    const std::string prefix =
        rule.prefixArgument.empty() ? rule.prefix : Argument(*scene.block, rule.prefixArgument);
    ForEachObject(*scene.objects,
                  [&](const core::CSettingsGroup& object)
                  {
                      const std::string id = object.GetAttribute("id");
                      // Groups are walked but are never items themselves here; their members are
                      // tested one by one.
                      if (Name(object) != "group" &&
                          (rule.by == "numbered" ? Numbered(id, prefix) : StartsWith(id, prefix)))
                          item(object);
                  });
    return count;
}

// Gathers all scenes and contents in one walk and joins them by guid afterwards, so a content may
// stand before the scene it belongs to.
std::vector<Scene> HiddenObjectScenes(const core::CSettingsGroup& quest, const std::set<std::string>& hogs)
{
    std::map<std::string, std::string> idOfGuid;
    std::vector<const core::CSettingsGroup*> contents;
    std::function<void(const core::CSettingsGroup&)> walk = [&](const core::CSettingsGroup& element)
    {
        if (Name(element) == "scene" && element.HasAttribute("guid"))
            idOfGuid[element.GetAttribute("guid")] = element.GetAttribute("id");
        if (Name(element) == "scene_content")
        {
            contents.push_back(&element);
            // The inside of a content is left to the second walk below, which looks only for its
            // objects and its block.
            return;
        }
        ForEachChild(element, walk);
    };
    walk(quest);
    std::vector<Scene> scenes;
    for (const core::CSettingsGroup* content : contents)
    {
        Scene scene;
        const auto id = idOfGuid.find(content->GetAttribute("guid"));
        // A content whose guid no scene carries goes by the guid, so problems can still name it.
        scene.id = id != idOfGuid.end() ? id->second : content->GetAttribute("guid");
        std::function<void(const core::CSettingsGroup&)> find = [&](const core::CSettingsGroup& element)
        {
            // The first objects element and the first block with a hidden-object minigame are
            // kept; later ones do not replace them.
            if (Name(element) == "objects" && scene.objects == nullptr)
                scene.objects = &element;
            if (Name(element) == "minigame_block" && scene.block == nullptr &&
                hogs.count(element.GetAttribute("minigame")) != 0)
                scene.block = &element;
            ForEachChild(element, find);
        };
        find(*content);
        // A scene without such a block is of another sort and is dropped. Both pointers are set in
        // what is returned, which lets CountItems and Check use them without a test.
        if (scene.block != nullptr && scene.objects != nullptr)
            scenes.push_back(scene);
    }
    return scenes;
}

// Takes the names from the hog elements at any depth under the interface_areas rules, so the decoy
// rule needs no list of its own of which minigames are hidden-object ones.
std::set<std::string> HogMinigames(const core::CSettingsGroup& rules)
{
    std::set<std::string> hogs;
    std::function<void(const core::CSettingsGroup&)> walk = [&](const core::CSettingsGroup& element)
    {
        if (Name(element) == "hog")
            for (const std::string& name : Words(element.GetAttribute("minigames")))
                hogs.insert(name);
        ForEachChild(element, walk);
    };
    ForEachChild(rules,
                 [&](const core::CSettingsGroup& rule)
                 {
                     if (Name(rule) == "interface_areas")
                         walk(rule);
                 });
    return hogs;
}

// Answers how many decoys a placed object draws. Images are counted once in the constructor; clips
// are only indexed there and walked at each question.
class CPictureDecoys
{
public:
    CPictureDecoys(const std::vector<const core::CSettingsGroup*>& descriptions,
                   const core::CSettingsGroup* clips)
    {
        for (const core::CSettingsGroup* description : descriptions)
        {
            // Each description gets its own counter, so a use finds only the defines of the
            // description it stands in. The results are copied out before the counter goes.
            const CDecoyCounter counter(*description);
            ForEachChild(*description,
                         [&](const core::CSettingsGroup& image)
                         {
                             if (Name(image) == "image")
                                 m_OfImage[image.GetAttribute("id")] = counter.Image(image);
                         });
        }
        std::function<void(const core::CSettingsGroup&)> walk = [&](const core::CSettingsGroup& element)
        {
            // A Clip is indexed and not searched further; every other element is. An id met twice
            // keeps its last clip.
            if (Name(element) == "Clip")
                m_Clips[element.GetAttribute("id")] = &element;
            else
                ForEachChild(element, walk);
        };
        // Without a clips tree, objects of the type clip count no decoys.
        if (clips != nullptr)
            walk(*clips);
    }

    // A group gives none of its own: the caller visits its members as objects, so counting them
    // here too would double them.
    Decoys OfObject(const core::CSettingsGroup& object) const
    {
        const std::string type = Name(object);
        if (type == "image")
            return OfImage(object.GetAttribute("image_id"));
        if (type == "clip")
            return OfClip(object.GetAttribute("clip_id"), 0);
        return {};
    }

private:
    Decoys OfImage(const std::string& id) const
    {
        const auto found = m_OfImage.find(id);
        // An image no description holds counts no decoys and raises no problem here.
        return found != m_OfImage.end() ? found->second : Decoys{};
    }

    // A clip's pictures, and those of the clips it holds.
    Decoys OfClip(const std::string& id, int depth) const
    {
        const auto found = m_Clips.find(id);
        // Each clip inside a clip adds one to the depth, so a clip that holds itself ends at 16
        // instead of recursing forever.
        if (found == m_Clips.end() || depth >= kMaxGroupDepth)
            return {};
        Decoys decoys;
        std::function<void(const core::CSettingsGroup&)> walk = [&](const core::CSettingsGroup& element)
        {
            // A picture placed twice in the clip counts twice. This walk matches "image" and
            // "clip" elements by other attributes than scene objects use: i_id here, image_id
            // there.
            if (Name(element) == "image")
                decoys.Add(OfImage(element.GetAttribute("i_id")));
            else if (Name(element) == "clip")
                decoys.Add(OfClip(element.GetAttribute("clip_id"), depth + 1));
            ForEachChild(element, walk);
        };
        ForEachChild(*found->second, walk);
        return decoys;
    }

    std::map<std::string, Decoys> m_OfImage;
    std::map<std::string, const core::CSettingsGroup*> m_Clips;
};
} // namespace

// Needs the whole description besides the image, because a use in the image may draw a define that
// stands elsewhere in it.
int CDecoyCheck::CountDecoys(const core::CSettingsGroup& description, const core::CSettingsGroup& image)
{
    return CDecoyCounter(description).Image(image).count;
}

void CDecoyCheck::Check(const core::CSettingsGroup& rule, const core::CSettingsGroup& rules,
                        const core::CSettingsGroup& quest, const core::CSettingsGroup* clips,
                        const std::vector<const core::CSettingsGroup*>& descriptions,
                        std::vector<std::string>& problems)
{
    // By minigame name; a name in two items rules keeps the later one.
    std::map<std::string, ItemRule> itemRules;
    ForEachChild(rule,
                 [&](const core::CSettingsGroup& items)
                 {
                     const ItemRule read{items.GetAttribute("by"), items.GetAttribute("prefix"),
                                         items.GetAttribute("child"), items.GetAttribute("prefix_argument")};
                     const bool known = read.by == "list" || read.by == "groups" || read.by == "objects" ||
                                        read.by == "numbered";
                     // A bad rule is reported and left out, and the check goes on with the others.
                     if (Name(items) != "items" || !known)
                     {
                         problems.push_back("rules: decoys: <" + Name(items) + " by=\"" + read.by +
                                            "\"> is not items found by list, groups, objects or numbered");
                         return;
                     }
                     for (const std::string& minigame : Words(items.GetAttribute("minigames")))
                         itemRules[minigame] = read;
                 });
    // A missing scenes attribute asks for every hidden-object scene. One that is present but empty
    // names none, so no scene is checked.
    const bool every = !rule.HasAttribute("scenes");
    std::set<std::string> named;
    for (const std::string& scene : Words(rule.GetAttribute("scenes")))
        named.insert(scene);
    const CPictureDecoys pictures(descriptions, clips);
    const std::string file = rule.GetAttribute("file");
    for (const Scene& scene : HiddenObjectScenes(quest, HogMinigames(rules)))
    {
        // The erase both tests whether the scene was asked for and ticks it off; what is left in
        // the set at the end was not found. With scenes "a b" and only a in the quest, b remains.
        if (!every && named.erase(scene.id) == 0)
            continue;
        const std::string minigame = scene.block->GetAttribute("minigame");
        const auto items = itemRules.find(minigame);
        if (items == itemRules.end())
        {
            // Without a way to find its items the scene cannot be weighed, so the gap itself is a
            // problem.
            problems.push_back("rules: decoys: no items rule for the minigame \"" + minigame +
                               "\" of scene \"" + scene.id + "\"");
            continue;
        }
        Decoys decoys;
        // Counts by placement: an image with 2 decoys placed three times, in groups or out, gives
        // 6.
        ForEachObject(*scene.objects,
                      [&](const core::CSettingsGroup& object) { decoys.Add(pictures.OfObject(object)); });
        std::vector<std::string> kinds;
        const int count = CountItems(scene, items->second, kinds);
        // Equal numbers pass: 10 decoys for 10 items are enough, 9 are reported.
        if (decoys.count < count)
            problems.push_back(file + ": scene \"" + scene.id + "\" (" + minigame +
                               "): " + std::to_string(decoys.count) + " decoys for " + std::to_string(count) +
                               " items; a hidden-object scene hides each item among decoys (decoy=\"1\")");
        // A look-alike of a listed thing is a fair press that never counts: its kind may not be listed.
        const std::set<std::string> listed(kinds.begin(), kinds.end());
        // The scene's own set, apart from the scene names above: it holds the kinds already
        // reported, so three decoys of one listed kind give one message. Items without a kind
        // match nothing, as a decoy's empty kind is never stored.
        std::set<std::string> named;
        for (const std::string& kind : decoys.kinds)
            if (listed.count(kind) != 0 && named.insert(kind).second)
                problems.push_back(file + ": scene \"" + scene.id + "\" (" + minigame +
                                   "): a decoy of the kind \"" + kind +
                                   "\", which its items name; a listed thing is the only one of its kind");
    }
    // Must come after the loop, when each scene found has taken its name out; a misspelt name
    // would otherwise go unchecked without a word.
    for (const std::string& scene : named)
        problems.push_back("rules: decoys: \"" + scene + "\" is not a hidden-object scene");
}
} // namespace hx::tools
