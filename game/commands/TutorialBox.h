#pragma once

#include "qe/scripts/CommandBase.h"

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
class CTutorial;

// The running game's tutorial, which the tutorial commands drive; null without a game window.
CTutorial* RunningTutorial();

// "TutorialBox" (box x, box y, target x, target y, text id): a tutorial box with its arrow towards
// the target; the command lasts while the box is up.
class CTutorialBox : public qe::scripts::CCommandBase
{
public:
    CTutorialBox(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    void Update() override;
};
} // namespace hx::game
