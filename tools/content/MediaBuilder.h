#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hx::core
{
class CSettingsGroup;
}

namespace hx::tools
{
// Where a media description's outputs go and which programs it may run.
struct MediaBuildOptions
{
    std::string looseRoot;    // the content folder: files the game reads loose (pack="")
    std::string stageRoot;    // <stageRoot>/<pack>/... holds what goes into each pack
    std::string fragmentPath; // resource declarations of the description's pictures
    std::string fontTool;     // hx_font
    std::string fontFolder;   // where the TrueType fonts are
    // Texels drawn plus samples synthesized, over the whole description; more is refused. A game's
    // content stays far below the default; a harness feeding arbitrary descriptions sets less.
    std::uint64_t workBudget = std::uint64_t(1) << 34;
};

// Makes everything one media description declares (image, sound, video, font; define holds
// shapes that pictures use) and writes the resource declarations of its pictures as a fragment
// that the resources merge turns into "properties/resources.xml". The description is data: a new
// room is a new file, never a change here. Fails, with every problem listed, when the description
// does not read or any of its parts cannot be made; the fragment is written last, so its presence
// means the whole description was built.
class CMediaBuilder
{
public:
    explicit CMediaBuilder(MediaBuildOptions options) : m_Options(std::move(options)) {}

    bool Build(const std::string& descriptionPath);
    const std::vector<std::string>& GetProblems() const { return m_Problems; }
    const std::vector<std::string>& GetWritten() const { return m_Written; }

private:
    bool BuildImage(const core::CSettingsGroup& image);
    bool BuildSound(const core::CSettingsGroup& sound);
    bool BuildVideo(const core::CSettingsGroup& video);
    bool BuildFont(const core::CSettingsGroup& font);
    // Where an output named by a path of the description goes: inside the loose folder, or inside
    // the stage folder of the element's pack. False, with the problem under where, for a path or a
    // pack that would reach outside them.
    bool OutputPath(const core::CSettingsGroup& element, const std::string& relative,
                    const std::string& where, std::string& output);
    void Declare(const std::string& id, const std::string& path, const std::string& group, int cellWidth,
                 int cellHeight, int columns, int rows, int frames, const core::CSettingsGroup* animation);
    bool Fail(const std::string& where, const std::string& problem);
    // False, with the problem, when the work does not fit what is left of the budget.
    bool Spend(const std::string& where, std::uint64_t work);

    MediaBuildOptions m_Options;
    std::string m_Source;
    std::string m_DefaultPack;
    std::string m_DefaultGroup;
    std::string m_DefaultChars; // the characters of every font that names none
    std::map<std::string, const core::CSettingsGroup*> m_Definitions;
    std::string m_Fragment;
    std::vector<std::string> m_Problems;
    std::vector<std::string> m_Written;
    std::uint64_t m_WorkLeft = 0;
};

// Cairo keeps the fonts its text used for the rest of the process; this gives them back. Call it
// once, at the end, after the last build; a leak checker then sees only what is really lost.
void ReleaseDrawingCaches();

// The XML attribute value with &, <, > and " escaped.
std::string XmlEscape(const std::string& text);
} // namespace hx::tools
