/*
 * Starts a person dialog, pushes an interface mode for it and polls the dialog's state until it
 * ends. While m_Open is true the pushed mode is still owed a pop, which either the update or the
 * destructor makes.
 */
#include "game/commands/Dialog.h"

#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "qe/ScriptDataFormat.h"

namespace hx::game
{
CDialog::CDialog(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    CGameWindow* game = CGameWindow::Instance();
    if (record.pairCount < 1 || game == nullptr)
    {
        Finish();
        return;
    }
    CInterface& hud = game->GetInterface();
    CPersonDialog& dialog = hud.GetPersonDialog();
    // Starting precedes the mode push, so a failed start leaves nothing to undo.
    if (!dialog.Start(ReadInt(record.Pair(0).value)))
    {
        Finish();
        return;
    }
    dialog.SetState(CPersonDialog::kStateAnswers);
    hud.PushMode(CInterface::kModePersonDialog);
    m_Open = true;
}

CDialog::~CDialog()
{
    CGameWindow* game = CGameWindow::Instance();
    if (!m_Open || game == nullptr)
        return;
    CInterface& hud = game->GetInterface();
    hud.GetPersonDialog().Reset();
    if (hud.GetMode() == CInterface::kModePersonDialog)
        hud.PopMode();
}

void CDialog::Update()
{
    CGameWindow* game = CGameWindow::Instance();
    if (IsFinished() || game == nullptr)
        return;
    CInterface& hud = game->GetInterface();
    if (hud.GetPersonDialog().GetState() != CPersonDialog::kStateEnded)
        return;
    hud.PopMode();
    // Keeps the destructor from resetting the dialog and popping a second mode.
    m_Open = false;
    Finish();
}
} // namespace hx::game
