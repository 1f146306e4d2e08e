/*
 * Joins the separately made content files into the two documents the game reads. MergeResources
 * reads fragments as trees and writes a new resources document from their attributes, while
 * AssembleQuest splices the raw text of the room files into the structure file. Both go on past a
 * bad input to gather more problems, and neither writes its output while the problem list holds
 * anything.
 */
#include "tools/content/ContentAssembly.h"

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "tools/content/MediaBuilder.h"
#include "tools/content/MediaValues.h"
#include "tools/content/OutputFile.h"

#include <filesystem>
#include <map>

namespace hx::tools
{
namespace
{
// Gives both the raw text and the parsed tree, since one caller cuts the text and the other reads
// the tree. The root is a holder whose first child is the top element; refusing a document without
// one lets callers use GetFirstChild untested.
bool LoadDocument(const std::string& path, core::CSettingsGroup& root, std::string& text,
                  std::vector<std::string>& problems)
{
    std::string error;
    if (!ReadInputFile(path, text, error))
    {
        problems.push_back(error);
        return false;
    }
    if (!CSettings::LoadXmlBuffer(root, text.data(), text.size(), path) ||
        root.GetFirstChildOrNull() == nullptr)
    {
        problems.push_back(path + ": not a complete XML document");
        return false;
    }
    return true;
}

// Returns the value with its quotes, escaped again because it goes from the parsed tree back into
// XML text.
std::string Attribute(const core::CSettingsGroup& group, const char* name)
{
    return "\"" + XmlEscape(group.GetAttribute(name)) + "\"";
}

// The text between the end of the XML declaration (and the top element's start tag) and the top
// element's end tag.
bool InnerText(const std::string& text, const std::string& path, std::string& inner,
               std::vector<std::string>& problems)
{
    // Steps over declarations and comments until the first other "<", which begins the top
    // element's start tag.
    std::size_t start = 0;
    while (true)
    {
        start = text.find('<', start);
        if (start == std::string::npos)
            break;
        if (text.compare(start, 2, "<?") == 0 || text.compare(start, 4, "<!--") == 0)
        {
            // Moves to the closing mark, from where the next round looks for another "<". When the
            // mark is not found, start becomes npos and the next search ends the loop.
            start = text.find(text.compare(start, 2, "<?") == 0 ? "?>" : "-->", start);
            continue;
        }
        break;
    }
    const std::size_t open = start == std::string::npos ? start : text.find('>', start);
    // The last end tag of a complete document is the top element's, so everything between it and
    // the start tag is the content.
    const std::size_t close = text.rfind("</");
    if (open == std::string::npos || close == std::string::npos || close < open)
    {
        problems.push_back(path + ": no top element to take the content of");
        return false;
    }
    inner = text.substr(open + 1, close - open - 1);
    return true;
}
} // namespace

bool MergeResources(const std::vector<std::string>& fragments, const std::string& output,
                    std::vector<std::string>& problems)
{
    std::string surfaces;
    // Groups come out in order of name because the map is ordered, whatever the order of the
    // fragments; images within a group keep the order in which they were read.
    std::map<std::string, std::string> groups;
    std::map<std::string, std::string> imageSource, surfaceSource;
    for (const std::string& path : fragments)
    {
        core::CSettingsGroup root;
        std::string text;
        // Goes on to the next fragment so that one run reports the faults of all of them; the
        // check after the loop keeps a partial table from being written.
        if (!LoadDocument(path, root, text, problems))
            continue;
        const core::CSettingsGroup& fragment = root.GetFirstChild();
        const std::string source = fragment.GetAttribute("source");
        for (const core::CSettingsGroup* entry = fragment.GetFirstChildOrNull(); entry != nullptr;
             entry = entry->GetNextSibling())
        {
            const std::string kind = KeyText(entry->GetName());
            if (kind == "surface")
            {
                const std::string surface = entry->GetAttribute("path");
                // emplace leaves an existing entry alone, so the map still names the first maker
                // and the problem can name both descriptions.
                if (!surfaceSource.emplace(surface, source).second)
                {
                    problems.push_back(source + ": picture file \"" + surface + "\" is also made by " +
                                       surfaceSource[surface]);
                    continue;
                }
                surfaces += "    <surface path=" + Attribute(*entry, "path") +
                            " width=" + Attribute(*entry, "width") +
                            " height=" + Attribute(*entry, "height") + "/>\n";
                continue;
            }
            if (kind != "image")
                continue;
            const std::string id = entry->GetAttribute("id");
            if (!imageSource.emplace(id, source).second)
            {
                problems.push_back(source + ": image \"" + id + "\" is also declared by " + imageSource[id]);
                continue;
            }
            std::string& group = groups[entry->GetAttribute("group")];
            group += "    <image id=" + Attribute(*entry, "id") + " path=" + Attribute(*entry, "path");
            // Copied only where the fragment has them, so an absent attribute stays absent instead
            // of becoming an empty value.
            for (const char* optional : {"cols", "rows", "anim_type", "frame_delay"})
                if (entry->HasAttribute(optional))
                    group += std::string(" ") + optional + "=" + Attribute(*entry, optional);
            group += ">";
            for (const core::CSettingsGroup* part = entry->GetFirstChildOrNull(); part != nullptr;
                 part = part->GetNextSibling())
                group += "<part rect_x=" + Attribute(*part, "rect_x") +
                         " rect_y=" + Attribute(*part, "rect_y") + " rect_w=" + Attribute(*part, "rect_w") +
                         " rect_h=" + Attribute(*part, "rect_h") + "/>";
            group += "</image>\n";
        }
    }
    // The list belongs to the caller, so problems already in it on entry also stop the write.
    if (!problems.empty())
        return false;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Made by hx_content from the media "
                      "descriptions. -->\n"
                      "<resources>\n  <surfaces>\n" +
                      surfaces + "  </surfaces>\n";
    for (const auto& [name, images] : groups)
        xml += "  <group id=\"" + XmlEscape(name) + "\">\n" + images + "  </group>\n";
    xml += "</resources>\n";
    std::string error;
    if (!WriteOutputText(output, xml, error))
    {
        problems.push_back(error);
        return false;
    }
    return true;
}

bool AssembleQuest(const std::string& structure, const std::vector<std::string>& rooms,
                   const std::string& output, std::vector<std::string>& problems)
{
    core::CSettingsGroup root;
    std::string text;
    if (!LoadDocument(structure, root, text, problems))
        return false;
    const std::size_t close = text.rfind("</");
    std::string rooms_text;
    for (const std::string& room : rooms)
    {
        core::CSettingsGroup roomRoot;
        std::string roomText, inner;
        // Here the tree only proves that the room reads as XML; the text itself is joined, which
        // keeps the room's own comments and layout.
        if (!LoadDocument(room, roomRoot, roomText, problems) || !InnerText(roomText, room, inner, problems))
            continue;
        // The marker takes the name of the folder that holds the room file:
        // "rooms/cellar/room.xml" is marked as room cellar.
        rooms_text +=
            "\n<!-- room " + std::filesystem::path(room).parent_path().filename().string() + " -->" + inner;
    }
    if (!problems.empty())
        return false;
    // Cuts the structure just before its last end tag, puts the rooms there and adds that end tag
    // again, so the room contents become children of the structure's top element after its own.
    const std::string quest = text.substr(0, close) + rooms_text + "\n" + text.substr(close);
    // Pieces that each read well may still not join into one document, so the result is parsed
    // once before it is written. The output path serves only as the name handed to the parser at
    // this point.
    core::CSettingsGroup check;
    if (!CSettings::LoadXmlBuffer(check, quest.data(), quest.size(), output))
    {
        problems.push_back(output + ": the joined quest does not read as one XML document");
        return false;
    }
    std::string error;
    if (!WriteOutputText(output, quest, error))
    {
        problems.push_back(error);
        return false;
    }
    return true;
}
} // namespace hx::tools
