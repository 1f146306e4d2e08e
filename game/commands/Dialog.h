#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "dialog" (dialog number): a conversation with one of the game's characters over the top of the
// screen; the command lasts until the dialog has ended. A number without a dialog ends at once.
class CDialog : public qe::scripts::CCommandBase
{
public:
    CDialog(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);
    // A dialog torn down with its level ends and takes its mode with it, which would otherwise
    // send every later press to a dialog that is not there.
    ~CDialog() override;

    void Update() override;

private:
    bool m_Open = false;
};
} // namespace hx::game
