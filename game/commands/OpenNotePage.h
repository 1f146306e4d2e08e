#pragma once

#include "engine/misc/FixedString.h"
#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "open_note_page" (page name, "<2i+1>-<2i+2>"): the diary's page pair opens at the command's
// first update and the side panel flashes its diary.
class COpenNotePage : public qe::scripts::CCommandBase
{
public:
    COpenNotePage(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // The first update opens the page and ends the command.
    void Update() override;

private:
    NameKey m_Name;
};
} // namespace hx::game
