/*
 * Turns command records into command objects. Create recognises the two composite kinds by the
 * record's kind and looks every other record up by keyword in a map of factories. The constructor
 * fills that map with the built-in commands, and Register can add to it or replace entries later.
 */
#include "qe/scripts/CommandRegistry.h"

#include "engine/core/MessageBox.h"
#include "qe/ScriptDataFormat.h"
#include "qe/scripts/HideCommand.h"
#include "qe/scripts/ParallelCommand.h"
#include "qe/scripts/PlayAnimationCommand.h"
#include "qe/scripts/PlaySoundCommand.h"
#include "qe/scripts/SequenceCommand.h"
#include "qe/scripts/ShowCommand.h"
#include "qe/scripts/SleepCommand.h"
#include "qe/scripts/StopVideoCommand.h"

namespace qe::scripts
{
namespace
{
// Each instantiation is a plain function with the Factory signature, so T must have a constructor
// taking the record, the scene and the context.
template <typename T>
std::unique_ptr<CCommandBase> Make(const NamedCommandRecord& record, CScene* scene, void* context)
{
    return std::make_unique<T>(record, scene, context);
}
} // namespace

CCommandRegistry& CCommandRegistry::Instance()
{
    // Only the pointer is static, so no destructor runs at exit and the table outlasts other
    // statics.
    static CCommandRegistry* instance = new CCommandRegistry();
    return *instance;
}

CCommandRegistry::CCommandRegistry()
{
    Register("hide", &Make<CHideCommand>);
    Register("show", &Make<CShowCommand>);
    Register("sleep", &Make<CSleepCommand>);
    Register("play_sound", &Make<CPlaySoundCommand>);
    Register("play_animation", &Make<CPlayAnimationCommand>);
    Register("stop_video", &Make<CStopVideoCommand>);
}

void CCommandRegistry::Register(std::string_view keyword, Factory factory)
{
    m_Factories[std::string(keyword)] = factory;
}

std::unique_ptr<CCommandBase> CCommandRegistry::Create(const CommandRecord& record, CScene* scene,
                                                       void* context) const
{
    // The kind must be tested before the cast further down, which reads any record that is not
    // composite as a named one.
    if (record.kind == std::uint32_t(CommandKind::Parallel))
        return std::make_unique<CParallelCommand>(reinterpret_cast<const CompositeCommandRecord&>(record),
                                                  scene, context);
    if (record.kind == std::uint32_t(CommandKind::Sequence))
        return std::make_unique<CSequenceCommand>(reinterpret_cast<const CompositeCommandRecord&>(record),
                                                  scene, context);
    const auto& named = reinterpret_cast<const NamedCommandRecord&>(record);
    // The map's transparent comparator allows a lookup by view, without building a std::string.
    const auto found = m_Factories.find(named.keyword.View());
    // A keyword registered with a null factory is treated like one that was not registered.
    if (found == m_Factories.end() || found->second == nullptr)
    {
        hx::ShowMessageBox("Error", "Command is not registered: '%s'", named.keyword.c_str());
        return nullptr;
    }
    return found->second(named, scene, context);
}
} // namespace qe::scripts
