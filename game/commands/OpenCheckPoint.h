#pragma once

#include "engine/misc/FixedString.h"
#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "open_check_point" (scene name, state name): at its first update the notepad map's chip of that
// scene is revealed ("FishkaOk"), locked ("FishkaClose") or hidden ("FishkaHide").
class COpenCheckPoint : public qe::scripts::CCommandBase
{
public:
    COpenCheckPoint(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // The first update sets the chip and ends the command.
    void Update() override;

private:
    NameKey m_Scene;
    NameKey m_State;
};
} // namespace hx::game
