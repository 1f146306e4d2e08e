/*
 * Ties each script keyword to a function that builds the matching command object. The registry
 * stores plain function pointers, all instances of one template, so the commands share a single
 * creation signature. Many of these commands do their whole work in the constructor, so creating
 * one through the registry already runs it, and the order of creation is the order of effect.
 */
#include "game/commands/GameCommands.h"

#include "game/commands/AddNoteCommand.h"
#include "game/commands/AddScore.h"
#include "game/commands/ClearActiveObject.h"
#include "game/commands/CloseMinisceneCommand.h"
#include "game/commands/CloseSayBox.h"
#include "game/commands/CloseTarget.h"
#include "game/commands/CompleteLevelCommand.h"
#include "game/commands/CutSceneCommand.h"
#include "game/commands/Dialog.h"
#include "game/commands/DisableSound.h"
#include "game/commands/HideHelp.h"
#include "game/commands/HideHud.h"
#include "game/commands/HogToggleCommand.h"
#include "game/commands/OpenCheckPoint.h"
#include "game/commands/OpenHelp.h"
#include "game/commands/OpenNotePage.h"
#include "game/commands/OpenSceneCommand.h"
#include "game/commands/PrintHog.h"
#include "game/commands/RemoveCommand.h"
#include "game/commands/SayBox.h"
#include "game/commands/SayBubbleCommand.h"
#include "game/commands/SayCommand.h"
#include "game/commands/SayPersonazh.h"
#include "game/commands/SetCursorSwitcher.h"
#include "game/commands/SetMap.h"
#include "game/commands/TakeCommand.h"
#include "game/commands/TakeToCursorCommand.h"
#include "game/commands/TakeToInventaryCommand.h"
#include "game/commands/TutorialBox.h"
#include "game/commands/TutorialDialog.h"
#include "qe/scripts/CommandRegistry.h"

#include <memory>

namespace hx::game
{
namespace
{
// Adapts a constructor to the registry's function type, since the address of a constructor cannot
// be taken. T must derive from CCommandBase and accept exactly these three arguments; the
// unique_ptr to T then converts to one to the base, which owns the command from there on.
template <typename T>
std::unique_ptr<qe::scripts::CCommandBase> Make(const qe::NamedCommandRecord& record, qe::CScene* scene,
                                                void* context)
{
    return std::make_unique<T>(record, scene, context);
}
} // namespace

void RegisterGameCommands()
{
    // The registry is a shared instance, so the entries outlive this call.
    qe::scripts::CCommandRegistry& registry = qe::scripts::CCommandRegistry::Instance();
    // A new command needs its header included above and a line here; without the line its keyword
    // has no factory from this function.
    registry.Register("dialog", &Make<CDialog>);
    registry.Register("say", &Make<CSayCommand>);
    registry.Register("take", &Make<CTakeCommand>);
    registry.Register("take_inventory", &Make<CTakeToInventaryCommand>);
    registry.Register("remove", &Make<CRemoveCommand>);
    registry.Register("print_hog", &Make<CPrintHog>);
    registry.Register("close_target", &Make<CCloseTarget>);
    registry.Register("add_score", &Make<CAddScore>);
    registry.Register("cut_scene", &Make<CCutSceneCommand>);
    registry.Register("hog_toggle", &Make<CHogToggleCommand>);
    registry.Register("open_scene", &Make<COpenSceneCommand>);
    registry.Register("say_bubble", &Make<CSayBubbleCommand>);
    registry.Register("open_check_point", &Make<COpenCheckPoint>);
    registry.Register("take_to_cursor", &Make<CTakeToCursorCommand>);
    registry.Register("complete_level", &Make<CCompleteLevelCommand>);
    registry.Register("close_miniscene", &Make<CCloseMinisceneCommand>);
    registry.Register("open_help", &Make<COpenHelp>);
    registry.Register("hide_help", &Make<CHideHelp>);
    registry.Register("say_box", &Make<CSayBox>);
    registry.Register("close_say_box", &Make<CCloseSayBox>);
    // Keyword and class name differ here, so look a script word up in this table rather than by
    // class.
    registry.Register("stop_sound", &Make<CDisableSound>);
    registry.Register("say_personazh", &Make<CSayPersonazh>);
    // The keyword lacks the "e" of the class name, and scripts must use the keyword's spelling.
    registry.Register("ClearActivObject", &Make<CClearActiveObject>);
    registry.Register("HideHud", &Make<CHideHud>);
    registry.Register("set_map", &Make<CSetMap>);
    registry.Register("add_note", &Make<CAddNoteCommand>);
    registry.Register("open_note_page", &Make<COpenNotePage>);
    registry.Register("TutorialBox", &Make<CTutorialBox>);
    registry.Register("TutorialDialog", &Make<CTutorialDialog>);
    // One factory for both: the command tells them apart by its keyword.
    registry.Register("Cursor_switch_ON", &Make<CSetCursorSwitcher>);
    registry.Register("Cursor_switch_OFF", &Make<CSetCursorSwitcher>);
}
} // namespace hx::game
