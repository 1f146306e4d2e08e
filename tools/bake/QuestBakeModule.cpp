/*
 * Builds two cache images, scenes and scripts, from one settings tree parsed out of a single XML
 * document. Both builders read that tree and add their complaints to one list, and a single
 * complaint is enough to stop the bake. Both images must then validate before either is written,
 * so up to that point a failure leaves the existing caches alone.
 */
#include "tools/bake/QuestBakeModule.h"

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "qe/SceneDataBuilder.h"
#include "qe/SceneDataFormat.h"
#include "qe/ScriptDataBuilder.h"
#include "qe/ScriptDataFormat.h"
#include "tools/bake/BakeOutput.h"

#include <string>

namespace hx::bake
{
namespace
{
constexpr const char* kSource = "properties/quest.xml";
constexpr const char* kScenesCache = "properties/quest.bindump";
constexpr const char* kScriptsCache = "properties/quest_script.bindump";
} // namespace

const char* CQuestBakeModule::Description() const
{
    return "properties/quest.xml -> properties/quest.bindump, properties/quest_script.bindump";
}

bool CQuestBakeModule::Bake(const BakeContext& context)
{
    const std::filesystem::path source = context.contentRoot / kSource;
    if (!SourceExists(context, "quest", source))
        return true;
    std::vector<unsigned char> xml;
    if (!ReadModuleSource(context, "quest", source, xml))
        return false;
    core::CSettingsGroup root;
    // The engine would build from what it could read, but a cache must not freeze a broken source.
    if (!CSettings::LoadXmlBuffer(root, reinterpret_cast<const char*>(xml.data()), xml.size(), kSource))
    {
        context.ReportProblem("quest: " + source.string() + " is not a complete XML document");
        return false;
    }
    // The engine would play what the builders could make of it, but a cache must not freeze a cut id
    // or a left-out element without the author hearing of it.
    std::vector<std::string> problems;
    // Both builders run before the list is looked at, so one bake tells the author what each of
    // them found.
    const std::vector<unsigned char> scenes = qe::CSceneDataBuilder::Build(root, &problems);
    const std::vector<unsigned char> scripts = qe::CScriptDataBuilder::Build(root, &problems);
    if (!problems.empty())
    {
        for (const std::string& problem : problems)
            context.Report("quest: " + source.string() + ": " + problem);
        context.Report("quest: " + std::to_string(problems.size()) + " content errors in " + source.string() +
                       ", nothing written");
        return false;
    }
    std::string reason;
    // The reason belongs to the first image that fails: when the scene image is bad, the script
    // image is not checked.
    if (!qe::ValidateSceneImage(scenes.data(), scenes.size(), &reason) ||
        !qe::ValidateScriptImage(scripts.data(), scripts.size(), &reason))
    {
        context.ReportProblem("quest: the images built from " + source.string() +
                              " do not validate: " + reason);
        return false;
    }
    // The walk follows the records inside the scene image, so it comes after validation. A null
    // record ends it, and a null first record gives 0 levels.
    unsigned levels = 0;
    for (const qe::LevelRecord* level = qe::FirstLevel(scenes.data(), scenes.size()); level != nullptr;
         level = qe::NextLevel(scenes.data(), scenes.size(), level))
        ++levels;
    const std::string summary = std::to_string(levels) + " levels, ";
    // The scenes go first, and a failed write there skips the scripts. Both summaries carry the
    // same level count but their own size, as in "3 levels, 4096 bytes".
    return WriteModuleCache(context, "quest", context.outputRoot / kScenesCache, scenes,
                            summary + std::to_string(scenes.size()) + " bytes") &&
           WriteModuleCache(context, "quest", context.outputRoot / kScriptsCache, scripts,
                            summary + std::to_string(scripts.size()) + " bytes");
}
} // namespace hx::bake
